#pragma once

// A cached collection as its repository describes it (entity-cache kind, row decoder, whole-collection
// fetch, log label, row order) and the reads built on it: what the cache holds, a fetch from the
// service, and a fetch that falls back to the cache. Decoded records are shared: a row that did not
// change is never decoded twice, and an unchanged paged collection is not decoded at all.

#include "core/api/handlers/no_retry_zone_interceptor.h"
#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/store/collection_decode.h"
#include "core/store/collection_row_order.h"
#include "core/store/decoded_rows.h"
#include "core/store/entity_cache.h"
#include "core/types/enums.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

// Decoded records of a collection, in list order.
template <typename T> using DecodedList = std::vector<std::shared_ptr<const T>>;

namespace detail {

inline QCoro::Task<std::vector<CachedRow>> sharedRows(QCoro::Task<std::vector<Json>> fetched)
{
    std::vector<Json> rows = co_await std::move(fetched);
    co_return asCachedRows(std::move(rows));
}

template <typename F>
concept FetchesFreshRows =
    std::same_as<std::invoke_result_t<F &, RequestContext>, QCoro::Task<std::vector<Json>>>;

} // namespace detail

// Yields the whole collection as rows; throws what the service client throws. Its requests are sent
// from the given context. A fetch that makes no requests of its own may ignore the context. A fetch
// may answer rows just read (row maps) or the cache's own rows (a catch-up that merged its pages
// into the cache): those stay shared, so their readers neither copy nor decode them again.
class CollectionFetch {
public:
    using Rows = QCoro::Task<std::vector<CachedRow>>;

    CollectionFetch() = default;
    template <typename F>
    requires std::invocable<F &, RequestContext> CollectionFetch(F fetch)
    {
        if constexpr (detail::FetchesFreshRows<F>)
            m_fetch = [fetch = std::move(fetch)](RequestContext context) mutable {
                return detail::sharedRows(fetch(std::move(context)));
            };
        else
            m_fetch = std::move(fetch);
    }
    template <typename F>
    requires(std::invocable<F &> && !std::invocable<F &, RequestContext>) CollectionFetch(F fetch)
        : CollectionFetch([fetch = std::move(fetch)](RequestContext) mutable { return fetch(); })
    {
    }

    Rows operator()(RequestContext context = {}) const { return m_fetch(std::move(context)); }
    explicit operator bool() const { return static_cast<bool>(m_fetch); }

private:
    std::function<Rows(RequestContext)> m_fetch;
};

// What every descriptor of a window shares.
struct CollectionReadContext {
    QPointer<EntityCache> cache;
    // Whether the service may be tried now; anything but online means no request.
    std::function<ConnectivityStatus()> connectivity;
    // Microtasks of revalidation; required by cacheFirst.
    Scheduler *scheduler = nullptr;
    // Staleness is measured against it; the system clock when not given.
    const Clock *clock = nullptr;
};

// "<what()>" of a failure, for log lines.
QString failureText(const std::exception_ptr &error);

// Whether a paged first download of the kind has begun and not reached its last page.
bool isFirstDownloadUnfinished(const std::optional<CollectionMeta> &meta);

// An unfinished paged catch-up (not complete, cursor present) is stale even for a synced kind; an age
// equal to maxAge is still fresh.
bool isCachedCollectionStale(const std::optional<CollectionMeta> &meta, bool syncedKind, TimePoint now,
                             Duration maxAge);

// The program-wide memo of records decoded from cached rows, one table per record type. An entry
// lives as long as its row is the cached one.
template <typename T> DecodedRowTable<T> &decodedRowMemo()
{
    static DecodedRowTable<T> table;
    return table;
}

template <typename T> class CollectionDescriptor;

namespace detail {

template <typename T> using DescriptorRef = std::shared_ptr<const CollectionDescriptor<T>>;

template <typename T> QCoro::Task<std::optional<DecodedList<T>>> readCachedRows(DescriptorRef<T> self);
template <typename T>
QCoro::Task<std::optional<DecodedList<T>>> refreshRows(DescriptorRef<T> self, RequestContext context);
template <typename T> QCoro::Task<DecodedList<T>> fetchOrCacheRows(DescriptorRef<T> self);
template <typename T>
QCoro::Task<std::optional<std::vector<CachedRow>>> readUndecodedRows(DescriptorRef<T> self);
template <typename T>
QCoro::Task<std::optional<std::vector<CachedRow>>> refreshUndecodedRows(DescriptorRef<T> self,
                                                                        RequestContext context);

} // namespace detail

template <typename T>
class CollectionDescriptor : public std::enable_shared_from_this<CollectionDescriptor<T>> {
public:
    using Record = T;
    using List = DecodedList<T>;
    using FromJson = std::function<T(const Json &)>;

    struct Options {
        CollectionReadContext context;
        QString kind;
        FromJson fromJson;
        CollectionFetch fetch;
        QString label;
        // The fetch answers the complete collection, which the refresh stores; otherwise a catch-up
        // session keeps the kind current page by page.
        bool wholeCollection = true;
        // The order of the raw rows, applied before decoding; none keeps the store's order.
        std::optional<RowOrder> orderRows;
    };

    static std::shared_ptr<CollectionDescriptor> create(Options options)
    {
        return std::shared_ptr<CollectionDescriptor>(new CollectionDescriptor(std::move(options)));
    }

    const CollectionReadContext &context() const { return m_options.context; }
    const QString &kind() const { return m_options.kind; }
    const QString &label() const { return m_options.label; }
    bool wholeCollection() const { return m_options.wholeCollection; }
    const CollectionFetch &fetch() const { return m_options.fetch; }
    EntityCache *cache() const { return m_options.context.cache.data(); }
    bool isOnline() const
    {
        return m_options.context.connectivity &&
               m_options.context.connectivity() == ConnectivityStatus::online;
    }

    // What the cache holds, decoded; nothing when the kind was never cached. Completes without
    // suspending when the rows are in memory and short enough to decode in place.
    QCoro::Task<std::optional<List>> readCached() const
    {
        return detail::readCachedRows<T>(this->shared_from_this());
    }
    // Fetches (only while online), stores a whole collection without waiting for the store, decodes.
    // Nothing when not online; failures of the fetch propagate. The fetch's requests are sent from
    // `context`.
    QCoro::Task<std::optional<List>> refresh(RequestContext context = {}) const
    {
        return detail::refreshRows<T>(this->shared_from_this(), std::move(context));
    }
    // Fetches when online; answers from the cache when offline or when the fetch fails.
    QCoro::Task<List> fetchOrCache() const { return detail::fetchOrCacheRows<T>(this->shared_from_this()); }
    // readCached and refresh answering the rows themselves, in the collection's order, for a reader
    // that builds its own form straight from the rows' texts instead of a record per row.
    QCoro::Task<std::optional<std::vector<CachedRow>>> readCachedUndecoded() const
    {
        return detail::readUndecodedRows<T>(this->shared_from_this());
    }
    QCoro::Task<std::optional<std::vector<CachedRow>>> refreshUndecoded(RequestContext context = {}) const
    {
        return detail::refreshUndecodedRows<T>(this->shared_from_this(), std::move(context));
    }
    // The rows in the collection's order. A large list is put in order on the cache's workers, so
    // a refresh of tens of thousands of rows does not hold the window's thread.
    QCoro::Task<std::vector<CachedRow>> inOrder(std::vector<CachedRow> rows) const
    {
        return rowsInOrder(m_options.orderRows, std::move(rows), workers());
    }

    // A paged collection whose first download is still coming in: what the cache holds of it is a
    // part only.
    bool firstDownloadUnderWay() const
    {
        EntityCache *entityCache = cache();
        return !wholeCollection() && entityCache &&
               isFirstDownloadUnfinished(entityCache->collectionMeta(kind()));
    }

    bool isStale(Duration maxAge) const
    {
        EntityCache *entityCache = cache();
        if (!entityCache)
            return true;
        entityCache->ensureServerScope();
        const Clock &clock = m_options.context.clock ? *m_options.context.clock : SystemClock::instance();
        return isCachedCollectionStale(entityCache->collectionMeta(kind()), entityCache->isSyncedKind(kind()),
                                       clock.now(), maxAge);
    }

    // Rows of the cache, decoded. An unchanged paged collection answers its last decode, or the one
    // under way: the readers that come together (the lists over one kind after a download, say) share
    // one decode of its rows.
    QCoro::Task<List> decodeCached(std::vector<CachedRow> rows) const
    {
        if (auto remembered = rememberedDecode())
            return std::move(*remembered);
        return decodeAndRemember(std::move(rows), cache() ? cache()->changeStamp(kind()) : ChangeStamp{});
    }

    // The last decode of a paged collection's cached rows, or the one under way, while the cache
    // holds the same rows; nothing otherwise. A reader that finds one need not list the rows at all.
    std::optional<QCoro::Task<List>> rememberedDecode() const
    {
        const ChangeStamp stamp = cache() ? cache()->changeStamp(kind()) : ChangeStamp{};
        if (wholeCollection() || !m_memo || m_memo->first != stamp)
            return std::nullopt;
        return m_memo->second.task();
    }

    // Rows just fetched, decoded. Never answered from the list memo: the fetched rows may differ from
    // the cached ones while the cache has not changed yet. A paged collection's fetch answers the
    // cache's own rows, whose records its readers share.
    QCoro::Task<List> decodeFetched(std::vector<CachedRow> rows) const
    {
        return decodeFetchedInOrder(this->shared_from_this(), std::move(rows));
    }

private:
    static QCoro::Task<std::vector<CachedRow>> rowsInOrder(std::optional<RowOrder> order,
                                                           std::vector<CachedRow> rows, QThreadPool *pool)
    {
        if (!order)
            co_return rows;
        if (rows.size() < kLargeRowCount) {
            quellory::orderRows(rows, *order);
            co_return rows;
        }
        QFuture<std::vector<CachedRow>> ordering =
            QtConcurrent::run(pool ? pool : QThreadPool::globalInstance(),
                              [by = *order, rows = std::move(rows)]() mutable {
                                  quellory::orderRows(rows, by);
                                  return std::move(rows);
                              });
        co_return co_await ordering;
    }

    static QCoro::Task<List> decodeFetchedInOrder(detail::DescriptorRef<T> self, std::vector<CachedRow> rows)
    {
        List decoded = co_await decodeInOrder(self, std::move(rows),
                                              self->wholeCollection() ? nullptr : &decodedRowMemo<T>());
        co_return decoded;
    }

    // The rows put in the kind's order and decoded, the records entered in `table` when given.
    static QCoro::Task<List> decodeInOrder(detail::DescriptorRef<T> self, std::vector<CachedRow> rows,
                                           DecodedRowTable<T> *table)
    {
        if (!self->m_options.orderRows) {
            List decoded =
                co_await decodeTypedRows<T>(std::move(rows), self->decoder(), table, self->workers());
            co_return decoded;
        }
        List decoded = co_await decodeTypedRowsInOrder<T>(std::move(rows), *self->m_options.orderRows,
                                                          self->decoder(), table, self->workers());
        co_return decoded;
    }

    explicit CollectionDescriptor(Options options) : m_options(std::move(options)) {}

    // The cache's pool: the window that owns the cache waits for it before freeing what it touches.
    QThreadPool *workers() const { return cache() ? &cache()->workers() : nullptr; }

    auto decoder() const
    {
        return [fromJson = m_options.fromJson, label = m_options.label](const Json &row) {
            return decodeRowOrSkip(fromJson, row, label);
        };
    }

    QCoro::Task<List> decodeAndRemember(std::vector<CachedRow> rows, ChangeStamp stamp) const
    {
        return decodeInOrderAndRemember(this->shared_from_this(), std::move(rows), stamp);
    }

    static QCoro::Task<List> decodeInOrderAndRemember(detail::DescriptorRef<T> self, std::vector<CachedRow> rows,
                                                      ChangeStamp stamp)
    {
        if (self->wholeCollection()) {
            List decoded = co_await decodeInOrder(self, std::move(rows), nullptr);
            co_return decoded;
        }
        SharedFuture<List> decoding(decodeInOrder(self, std::move(rows), &decodedRowMemo<T>()));
        self->m_memo.emplace(stamp, decoding);
        std::exception_ptr failure;
        try {
            co_await decoding.settled();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // A decode that failed is not an answer to keep: the next reader tries again.
            if (self->m_memo && self->m_memo->second.hasError())
                self->m_memo.reset();
            std::rethrow_exception(failure);
        }
        List decoded = decoding.value();
        co_return decoded;
    }

    Options m_options;
    // The decode of the cached rows at a change stamp, under way or done.
    mutable std::optional<std::pair<ChangeStamp, SharedFuture<List>>> m_memo;
};

namespace detail {

// The kind's cached rows themselves, shared with the cache (a row is never changed in place, so a
// reader keeps the version it was handed). Nothing when the kind is not in memory.
template <typename T>
std::optional<std::vector<CachedRow>> rowsInMemory(const CollectionDescriptor<T> &descriptor)
{
    EntityCache *cache = descriptor.cache();
    if (!cache)
        return std::nullopt;
    return cache->rowsNow(descriptor.kind());
}

// The same after loading the kind from the store.
template <typename T> QCoro::Task<std::optional<std::vector<CachedRow>>> loadRows(DescriptorRef<T> self)
{
    QPointer<EntityCache> cache = self->context().cache;
    if (!cache)
        co_return std::nullopt;
    auto rows = co_await cache->readRowList(self->kind());
    co_return rows;
}

template <typename T> QCoro::Task<std::optional<DecodedList<T>>> readCachedRows(DescriptorRef<T> self)
{
    if (auto remembered = self->rememberedDecode()) {
        DecodedList<T> decoded = co_await std::move(*remembered);
        co_return decoded;
    }
    auto rows = rowsInMemory(*self);
    if (rows && !rows->empty()) {
        DecodedList<T> decoded = co_await self->decodeCached(std::move(*rows));
        co_return decoded;
    }
    // Not answered from what the cache knows of the store so far: a start's first readers come
    // before its index is read. The load reads the index and answers nothing for a kind never stored.
    if (!self->cache())
        co_return std::nullopt;
    auto loaded = co_await loadRows<T>(self);
    if (!loaded || !self->cache())
        co_return std::nullopt;
    DecodedList<T> decoded = co_await self->decodeCached(std::move(*loaded));
    co_return decoded;
}

template <typename T>
QCoro::Task<std::optional<DecodedList<T>>> refreshRows(DescriptorRef<T> self, RequestContext context)
{
    if (!self->isOnline())
        co_return std::nullopt;
    std::vector<CachedRow> rows = co_await self->fetch()(std::move(context));
    // Stored before the list is handed on, so a reader that finds the cache changed meanwhile reads
    // the merged rows (local changes the fetch did not see included) rather than older ones.
    if (self->wholeCollection() && self->cache())
        co_await self->cache()->replaceCollectionRows(self->kind(), rows);
    DecodedList<T> decoded = co_await self->decodeFetched(std::move(rows));
    co_return decoded;
}

template <typename T>
QCoro::Task<std::optional<std::vector<CachedRow>>> readUndecodedRows(DescriptorRef<T> self)
{
    auto rows = rowsInMemory(*self);
    if (!rows || rows->empty()) {
        if (!self->cache())
            co_return std::nullopt;
        rows = co_await loadRows<T>(self);
        if (!rows || !self->cache())
            co_return std::nullopt;
    }
    *rows = co_await self->inOrder(std::move(*rows));
    co_return rows;
}

template <typename T>
QCoro::Task<std::optional<std::vector<CachedRow>>> refreshUndecodedRows(DescriptorRef<T> self,
                                                                        RequestContext context)
{
    if (!self->isOnline())
        co_return std::nullopt;
    std::vector<CachedRow> rows = co_await self->fetch()(std::move(context));
    if (self->wholeCollection() && self->cache())
        co_await self->cache()->replaceCollectionRows(self->kind(), rows);
    rows = co_await self->inOrder(std::move(rows));
    co_return rows;
}

template <typename T> QCoro::Task<DecodedList<T>> fetchOrCacheRows(DescriptorRef<T> self)
{
    if (self->isOnline()) {
        std::exception_ptr failure;
        try {
            auto fetched = co_await self->refresh();
            co_return fetched.value_or(DecodedList<T>{});
        } catch (...) {
            failure = std::current_exception();
        }
        logLine(QLatin1Char('[') + self->label() + QLatin1String("] Fetch failed, falling back to cache: ") +
                failureText(failure));
    }
    auto loaded = co_await loadRows<T>(self);
    if (!loaded)
        co_return DecodedList<T>{};
    DecodedList<T> decoded = co_await self->decodeCached(std::move(*loaded));
    co_return decoded;
}

} // namespace detail

// The app's own collections are instantiated once, in collection_descriptor.cpp, rather than in every
// unit that reads or overrides one (the typed pipeline is most of a test unit's compile cost).
#define QUELLORY_COLLECTION_RECORDS(X) X(Task) X(Note) X(Project) X(Habit) X(AreaWithProjects) X(PinnedFilter)
#define QUELLORY_COLLECTION_INSTANCES(PREFIX, T)                                                       \
    PREFIX template class CollectionDescriptor<T>;                                                     \
    PREFIX template QCoro::Task<std::optional<DecodedList<T>>> detail::readCachedRows<T>(              \
        detail::DescriptorRef<T>);                                                                     \
    PREFIX template QCoro::Task<std::optional<DecodedList<T>>> detail::refreshRows<T>(                 \
        detail::DescriptorRef<T>, RequestContext);                                                     \
    PREFIX template QCoro::Task<DecodedList<T>> detail::fetchOrCacheRows<T>(detail::DescriptorRef<T>);
#define QUELLORY_EXTERN_COLLECTION(T) QUELLORY_COLLECTION_INSTANCES(extern, T)
QUELLORY_COLLECTION_RECORDS(QUELLORY_EXTERN_COLLECTION)
#undef QUELLORY_EXTERN_COLLECTION

} // namespace quellory
