#pragma once

// Typed records decoded from cached rows, remembered per row: the cache never changes a row in
// place, so a record stays valid exactly as long as its row is the cached one. Lists of
// kLargeRowCount rows or more are decoded on a background worker; the records come back immutable.

#include "core/store/cached_rows.h"
#include "core/store/collection_row_order.h"
#include "platform/async/next_turn.h"
#include "platform/async/shared_future.h"
#include "platform/json/shared_text.h"
#include "platform/memory/prefetch.h"

#include <QCoro/QCoroFuture>
#include <QHash>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quellory {

// Typed records remembered on the rows they were decoded from (CompactRow::remember): a record
// lives as long as its row, and a replaced row takes its record with it. A record holds nothing of
// its row, so nothing keeps a replaced row alive, but for the order of a large list, held for two
// seconds with its rows (Ordering).
template <typename T> class DecodedRowTable {
public:
    std::shared_ptr<const T> find(const CachedRow &row) const { return row ? row->decoded<T>() : nullptr; }

    void store(const CachedRow &row, std::shared_ptr<const T> record) const { row->remember<T>(std::move(record)); }

    // Rows that a decode on a worker is reading now, and their records once `done` completes: a
    // second decode of the same rows (two lists opening over one large kind at once) waits for them
    // instead of reading the rows again and holding a second copy of every record.
    struct Batch {
        std::shared_ptr<const std::vector<CachedRow>> rows; // held until the batch ends
        SharedFuture<> done;
        std::vector<std::shared_ptr<const T>> records;
        // Where each row stands in `rows`: made by the first decode that looks, so a batch that no
        // other decode meets costs nothing. Qt's hash keeps its entries in blocks: a batch of a
        // hundred thousand rows is then made and freed in a few hundred allocations, not one per row
        // (freeing those held the window's thread some 15 ms when a decode of 100,000 tasks ended).
        QHash<const CompactRow *, std::size_t> places;
    };
    struct PendingRecord {
        std::shared_ptr<Batch> batch;
        std::size_t at = 0;
    };

    // The order last worked out for a large list of rows, and those rows (held, so that an address
    // met again is the same row): the same rows read again soon after, as a list is after its
    // refresh, are not put in order again, which for 100,000 tasks took a worker 140 ms of reading
    // every row, while the window's thread shared the memory with it. Kept for kOrderingKeptMs only,
    // so that rows the cache has let go of are not held for long.
    struct Ordering {
        std::shared_ptr<const std::vector<CachedRow>> rows;
        RowOrder order{};
        std::shared_ptr<const std::vector<std::size_t>> places;
    };
    static constexpr int kOrderingKeptMs = 2000;
    std::shared_ptr<const std::vector<std::size_t>> placesOf(const std::vector<CachedRow> &rows,
                                                             RowOrder order) const
    {
        const Ordering &last = m_ordering->second;
        const bool same = last.rows && last.order == order && std::ranges::equal(*last.rows, rows);
        return same ? last.places : nullptr;
    }
    // Remembers `ordering`; `letGo(ordering)` is handed the one it replaces, and this one once its
    // time is up.
    template <typename LetGo> void rememberOrdering(Ordering ordering, LetGo letGo)
    {
        const quint64 serial = ++m_ordering->first;
        letGo(std::exchange(m_ordering->second, std::move(ordering)));
        QTimer::singleShot(kOrderingKeptMs, [kept = std::weak_ptr(m_ordering), serial, letGo] {
            if (const auto ordering = kept.lock(); ordering && ordering->first == serial)
                letGo(std::exchange(ordering->second, Ordering{}));
        });
    }

    bool hasBatches() const { return !m_batches.empty(); }
    // The batch reading `row`, if any. A batch holds its rows, so an address found in one is its row.
    std::optional<PendingRecord> pending(const CachedRow &row)
    {
        for (const std::shared_ptr<Batch> &batch : m_batches) {
            if (batch->places.empty()) {
                batch->places.reserve(qsizetype(batch->rows->size()));
                for (std::size_t i = 0; i < batch->rows->size(); ++i)
                    batch->places.emplace((*batch->rows)[i].get(), i);
            }
            if (const auto found = batch->places.constFind(row.get()); found != batch->places.cend())
                return PendingRecord{batch, found.value()};
        }
        return std::nullopt;
    }
    void beginBatch(std::shared_ptr<Batch> batch) { m_batches.push_back(std::move(batch)); }
    void endBatch(const std::shared_ptr<Batch> &batch) { std::erase(m_batches, batch); }

private:
    std::vector<std::shared_ptr<Batch>> m_batches;
    // The ordering and the number of the last one remembered; shared with its timers, which may
    // outlive the table.
    std::shared_ptr<std::pair<quint64, Ordering>> m_ordering =
        std::make_shared<std::pair<quint64, Ordering>>();
};

// Small records come by the hundred thousand (tag links, check-ins): a decode places them in one
// allocation that its records share, instead of an allocation and a free for each. A record then
// keeps the whole block alive, which for a small record costs little; larger ones stay apart, so
// an edited task never holds the rest of its first decode.
template <typename T> inline constexpr bool kDecodesIntoOneBlock = sizeof(T) <= 96;

namespace detail {

// Decodes `rows`; a row the decoder answers nothing for stays null.
template <typename T, typename Decoder>
std::vector<std::shared_ptr<const T>> decodeEach(const std::vector<CachedRow> &rows, const Decoder &decoder)
{
    // Each row is parsed for its decode alone: its record copies what it keeps, but for its own
    // identifier, which it shares with the row (and the cache's key).
    const auto decodeRow = [&decoder](const CachedRow &row) {
        std::optional<T> record(decoder(*row->json()));
        if constexpr (requires { requires std::is_same_v<decltype(T::id), QString>; }) {
            if (record && row->id() && record->id == *row->id())
                record->id = *row->id();
        }
        return record;
    };
    // The records of one list share the identifiers they refer to.
    ReferenceTextPool references;
    std::vector<std::shared_ptr<const T>> records;
    records.reserve(rows.size());
    if constexpr (kDecodesIntoOneBlock<T>) {
        auto block = std::make_shared<std::vector<T>>();
        block->reserve(rows.size()); // never moved: the records point into it
        for (const CachedRow &row : rows) {
            std::optional<T> record = decodeRow(row);
            if (!record) {
                records.push_back(nullptr);
                continue;
            }
            block->push_back(std::move(*record));
            records.push_back(std::shared_ptr<const T>(block, &block->back()));
        }
    } else {
        for (const CachedRow &row : rows) {
            std::optional<T> record = decodeRow(row);
            records.push_back(record ? std::make_shared<const T>(std::move(*record)) : nullptr);
        }
    }
    return records;
}

// Not a coroutine's lambda: g++ 12 mishandles lambdas built inside one.
template <typename T>
QCoro::Task<> fillBatch(std::shared_ptr<typename DecodedRowTable<T>::Batch> batch,
                        QFuture<std::vector<std::shared_ptr<const T>>> decoding)
{
    batch->records = co_await decoding;
}

// `missing` decoded on `pool`, in one job after `first` (when given), entered in `table` (when
// given) as a batch under way until it ends.
template <typename T, typename Decoder>
QCoro::Task<std::vector<std::shared_ptr<const T>>>
decodeOnWorker(std::vector<CachedRow> missing, Decoder decoder, DecodedRowTable<T> *table, QThreadPool *pool,
               std::function<void()> first = {})
{
    auto rows = std::make_shared<const std::vector<CachedRow>>(std::move(missing));
    QFuture<std::vector<std::shared_ptr<const T>>> decoding = QtConcurrent::run(
        pool ? pool : QThreadPool::globalInstance(), [rows, decoder, first = std::move(first)] {
            if (first)
                first();
            return decodeEach<T>(*rows, decoder);
        });
    if (!table)
        co_return co_await decoding;
    auto batch = std::make_shared<typename DecodedRowTable<T>::Batch>();
    batch->rows = rows;
    batch->done = SharedFuture<>(fillBatch<T>(batch, std::move(decoding)));
    table->beginBatch(batch);
    std::exception_ptr failure;
    try {
        co_await batch->done;
    } catch (...) {
        failure = std::current_exception();
    }
    table->endBatch(batch);
    if (failure)
        std::rethrow_exception(failure);
    // A copy named first: the task's return_value moves from any value handed to it, and the
    // batch's records are still to be read by the decodes waiting for them.
    std::vector<std::shared_ptr<const T>> records = batch->records;
    co_return records;
}

// What a decode of a list of rows starts from: the records of its rows already in the table, the
// rows another decode is reading, and the rows left to decode with their places in the list.
template <typename T> struct DecodePlan {
    std::vector<std::shared_ptr<const T>> records;
    std::vector<CachedRow> missing;
    std::vector<std::size_t> missingAt;
    std::vector<std::pair<std::size_t, typename DecodedRowTable<T>::PendingRecord>> awaited;
};

template <typename T> DecodePlan<T> planDecode(const std::vector<CachedRow> &rows, DecodedRowTable<T> *table)
{
    DecodePlan<T> plan;
    plan.records.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        plan.records[i] = table ? table->find(rows[i]) : nullptr;
        if (plan.records[i])
            continue;
        if (auto pending = table && table->hasBatches() ? table->pending(rows[i]) : std::nullopt) {
            plan.awaited.emplace_back(i, std::move(*pending));
            continue;
        }
        plan.missing.push_back(rows[i]);
        plan.missingAt.push_back(i);
    }
    return plan;
}

// Lets go of `held` on a worker of the global pool: a large list of shared rows or records, whose
// counts lie anywhere in memory, takes the window's thread milliseconds to let go of.
template <typename Held> void releaseOnWorker(Held held)
{
    auto box = std::make_shared<Held>(std::move(held));
    QThreadPool::globalInstance()->start([box = std::move(box)]() mutable { box.reset(); });
}

// Lets go of what a plan holds besides its records: its rows to decode, and the batches it waited
// for that nothing else holds now. A large list's are let go on a worker: a hundred thousand rows
// and records to let go of took the window's thread some 6 ms in the turn that hands the list on.
// A batch's rows and records only are moved there; its completion stays on this thread.
template <typename T> void letGoOnWorker(DecodePlan<T> &plan)
{
    using Batch = typename DecodedRowTable<T>::Batch;
    struct Held {
        std::vector<CachedRow> rows;
        std::vector<std::shared_ptr<const std::vector<CachedRow>>> batchRows;
        std::vector<std::vector<std::shared_ptr<const T>>> batchRecords;
        std::vector<QHash<const CompactRow *, std::size_t>> batchPlaces;
    };
    if (plan.missing.size() + plan.awaited.size() < kLargeRowCount)
        return;
    Held held;
    held.rows = std::move(plan.missing);
    plan.missingAt.clear();
    std::vector<std::shared_ptr<Batch>> batches;
    for (auto &[at, pending] : plan.awaited) {
        if (std::ranges::find(batches, pending.batch) == batches.end())
            batches.push_back(std::move(pending.batch));
    }
    plan.awaited.clear();
    for (const std::shared_ptr<Batch> &batch : batches) {
        if (batch.use_count() > 1) // another waiter still reads its records
            continue;
        held.batchRows.push_back(std::move(batch->rows));
        held.batchRecords.push_back(std::move(batch->records));
        held.batchPlaces.push_back(std::move(batch->places));
    }
    releaseOnWorker(std::move(held));
}

// The plan's records once `decoded` (of its missing rows) are entered and the rows other decodes
// were reading have come: one for each row of the list, null where the decoder answered nothing.
template <typename T>
QCoro::Task<std::vector<std::shared_ptr<const T>>>
finishDecode(DecodePlan<T> plan, std::vector<std::shared_ptr<const T>> decoded, DecodedRowTable<T> *table)
{
    // The rows and records of a large decode lie anywhere in memory: each is asked for some steps
    // ahead, so that the loop does not wait for them one after another (it held the window's thread
    // some 11 ms for 100,000 tasks).
    constexpr std::size_t kAhead = 16;
    for (std::size_t k = 0; k < decoded.size(); ++k) {
        if (k + kAhead < decoded.size()) {
            prefetchCount(decoded[k + kAhead]);
            if (table)
                plan.missing[k + kAhead]->prefetchRecord();
        }
        plan.records[plan.missingAt[k]] = decoded[k];
        if (table && decoded[k])
            table->store(plan.missing[k], decoded[k]);
    }
    const bool waited = !plan.awaited.empty();
    // Indexed rather than a range-for of bindings: those do not survive a suspension in g++ 12.
    for (std::size_t k = 0; k < plan.awaited.size(); ++k) {
        const typename DecodedRowTable<T>::PendingRecord &pending = plan.awaited[k].second;
        co_await pending.batch->done;
        plan.records[plan.awaited[k].first] = pending.batch->records[pending.at];
    }
    letGoOnWorker(plan);
    // A batch that ends resumes every decode waiting for it: they go on in a later turn, after the
    // frame and input queued meanwhile, so that the readers of a large list do not hold the
    // window's thread in the turn the batch ends in.
    if (waited)
        co_await NextEventLoopTurn{};
    co_return std::move(plan.records);
}

} // namespace detail

// The typed records of `rows` in order, dropping rows that the decoder (Json -> optional<T>)
// answers nothing for. Rows already in `table` are not decoded again, rows another decode is reading
// are waited for; new records are entered.
// Large lists are decoded on `pool` (the global pool when none).
template <typename T, typename Decoder>
QCoro::Task<std::vector<std::shared_ptr<const T>>> decodeTypedRows(std::vector<CachedRow> rows,
                                                                   Decoder decoder, DecodedRowTable<T> *table,
                                                                   QThreadPool *pool = nullptr)
{
    detail::DecodePlan<T> plan = detail::planDecode(rows, table);
    std::vector<std::shared_ptr<const T>> decoded;
    if (plan.missing.size() < kLargeRowCount)
        decoded = detail::decodeEach<T>(plan.missing, decoder);
    else
        decoded = co_await detail::decodeOnWorker<T>(plan.missing, decoder, table, pool);
    std::vector<std::shared_ptr<const T>> records =
        co_await detail::finishDecode<T>(std::move(plan), std::move(decoded), table);
    std::erase(records, nullptr);
    co_return records;
}

// The same of `rows` put in `order` first. A large list is put in order on `pool` in the same job
// that decodes its rows, so that the decode does not wait for the calling thread to come back
// between the two (at start-up the window's thread is drawing its first frame then).
template <typename T, typename Decoder>
QCoro::Task<std::vector<std::shared_ptr<const T>>>
decodeTypedRowsInOrder(std::vector<CachedRow> rows, RowOrder order, Decoder decoder,
                       DecodedRowTable<T> *table, QThreadPool *pool = nullptr)
{
    if (rows.size() < kLargeRowCount) {
        orderRows(rows, order);
        std::vector<std::shared_ptr<const T>> records =
            co_await decodeTypedRows<T>(std::move(rows), std::move(decoder), table, pool);
        co_return records;
    }
    detail::DecodePlan<T> plan = detail::planDecode(rows, table);
    std::shared_ptr<const std::vector<std::size_t>> places = table ? table->placesOf(rows, order) : nullptr;
    auto all = std::make_shared<const std::vector<CachedRow>>(std::move(rows));
    std::vector<std::shared_ptr<const T>> decoded;
    if (!places) {
        auto ordering = std::make_shared<std::vector<std::size_t>>();
        decoded =
            co_await detail::decodeOnWorker<T>(plan.missing, decoder, table, pool, [all, order, ordering] {
                *ordering = orderedPlaces(*all, order);
            });
        places = std::move(ordering);
        if (table) {
            table->rememberOrdering({all, order, places}, [](typename DecodedRowTable<T>::Ordering replaced) {
                if (replaced.rows)
                    detail::releaseOnWorker(std::move(replaced));
            });
        }
    } else if (plan.missing.size() < kLargeRowCount) {
        decoded = detail::decodeEach<T>(plan.missing, decoder);
    } else {
        decoded = co_await detail::decodeOnWorker<T>(plan.missing, decoder, table, pool);
    }
    std::vector<std::shared_ptr<const T>> records =
        co_await detail::finishDecode<T>(std::move(plan), std::move(decoded), table);
    std::vector<std::shared_ptr<const T>> ordered;
    ordered.reserve(records.size());
    for (const std::size_t place : *places) {
        if (records[place])
            ordered.push_back(std::move(records[place]));
    }
    detail::releaseOnWorker(std::move(all));
    co_return ordered;
}

} // namespace quellory
