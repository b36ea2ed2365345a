#pragma once

// A list notifier whose first state comes from the cache (cacheFirst) and that follows later rows
// without spinners: background revalidation, silent refreshes and re-reads of the cache after a sync
// all replace the list, and never with an error.

#include "core/store/collections/cache_first.h"
#include "platform/async/alive_flag.h"
#include "platform/async/next_turn.h"
#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"

#include <QHash>

#include <cstdint>
#include <memory>
#include <optional>

namespace quellory {

template <typename T>
using CollectionDescriptorProvider = Provider<std::shared_ptr<const CollectionDescriptor<T>>>;

// Lists hold equal content when their records are equal one by one.
template <typename T> bool sameRecords(const DecodedList<T> &a, const DecodedList<T> &b)
{
    return std::ranges::equal(a, b,
                              [](const auto &x, const auto &y) { return x == y || (x && y && *x == *y); });
}

template <typename T> class CacheBackedNotifier : public Notifier<AsyncValue<DecodedList<T>>> {
public:
    using List = DecodedList<T>;
    using State = AsyncValue<List>;
    using DescriptorRef = std::shared_ptr<const CollectionDescriptor<T>>;

    struct Options {
        // Printed before "] Silent refresh failed: ".
        QString typeName;
        CollectionDescriptorProvider<T> source;
        Duration maxAge = std::chrono::seconds(300);
        // A silent refresh while one runs answers false instead of starting another.
        bool guarded = false;
    };

    explicit CacheBackedNotifier(Options options) : m_options(std::move(options)) {}

    State build(Ref &ref) override
    {
        m_descriptor = ref.watch(m_options.source);
        m_loadGuard.invalidate();
        if (!m_descriptor)
            return State::data({});
        auto outcome = std::make_shared<Outcome>();
        const AliveToken alive = m_loadGuard.token();
        const std::optional<quint64> stamp = cacheStamp(m_descriptor);
        const quint64 edits = localEditStamp();
        OnRevalidated<T> revalidated = [this, alive, stamp, edits](List list) {
            if (alive && this->mounted())
                deliverUnlessStale(std::move(list), stamp, edits, Receive::revalidated);
        };
        detach(settle(cacheFirst<T>(m_options.maxAge, m_descriptor, std::move(revalidated)), outcome),
               m_options.typeName);
        if (outcome->state)
            return *outcome->state;
        outcome->deliver = [this, alive, stamp, edits](State state) {
            if (!alive || !this->mounted())
                return;
            if (state.hasValue())
                state = State::data(withLocalEditsSince(state.value(), edits));
            this->setState(std::move(state));
            // The first list may have been read before a local change reached the cache.
            if (cacheStamp(m_descriptor) != stamp)
                detach(refreshFromCache(), m_options.typeName);
        };
        return State::loading();
    }

    const DescriptorRef &descriptor() const { return m_descriptor; }

    // The new list, unless the state already holds an equal one; nothing once unmounted. A record
    // equal to a loaded one with its id is replaced by the loaded object, so that a list read or
    // fetched again shares its unchanged records with the one before, as a local change does: the
    // lists and counts that follow this one by record identity then see only what changed.
    void replaceList(List list)
    {
        if (!this->mounted())
            return;
        if (this->state().hasValue() && shareUnchangedRecords(list))
            return;
        this->setState(State::data(std::move(list)));
    }
    // A change made here (an optimistic create, an edit, a removal) rather than a list read or
    // fetched: a list that keeps its local changes notes it, so a load that began before puts it back.
    virtual void applyLocalChange(List list) { replaceList(std::move(list)); }

    // The loaded record with this id (its first entry), or null. Looked up in an index by id, made
    // on the first look after the list changed, instead of a walk of the whole list.
    std::shared_ptr<const T> loadedRecord(const QString &id) const
    {
        const std::optional<std::size_t> at = placeOf(id);
        return at ? this->state().value()[*at] : nullptr;
    }

    // Puts these records in the places of the loaded ones with their ids, as a local change; the
    // other entries stay shared, and a record that is not loaded is left out.
    void replaceRecords(const std::vector<T> &records)
    {
        if (!this->mounted() || !this->state().hasValue())
            return;
        List list = this->state().value();
        bool replaced = false;
        for (const T &record : records) {
            if (const std::optional<std::size_t> at = placeOf(record.id)) {
                list[*at] = std::make_shared<const T>(record);
                replaced = true;
            }
        }
        if (!replaced)
            return;
        const std::uint64_t before = this->stateVersion();
        const bool indexed = m_indexedVersion == before;
        applyLocalChange(std::move(list));
        // Every record kept its place: the index still holds, unless something else changed the
        // list while this change was delivered.
        if (indexed && this->stateVersion() == before + 1)
            m_indexedVersion = before + 1;
    }

    // Fetches the collection again and replaces the list. True when done or nothing to do (offline);
    // false when it failed (logged, state kept) or when a guarded refresh was already running. Its
    // requests are sent from `context`.
    QCoro::Task<bool> silentRefresh(RequestContext context = {})
    {
        if (m_options.guarded && (m_running->future.isValid() || refreshRunsElsewhere()))
            return answer(false);
        if (!m_descriptor)
            return answer(true);
        return startRefresh(std::move(context)).task();
    }

    // The silent refresh running now, or a new one when none runs; answers what that refresh answers.
    // Readers that need the fresh list wait here instead of being turned away by the guard.
    QCoro::Task<bool> joinSilentRefresh()
    {
        if (m_running->future.isValid())
            return m_running->future.task();
        if (!m_descriptor)
            return answer(true);
        return startRefresh().task();
    }

    bool isRefreshing() const { return m_running->future.isValid(); }

    // Re-reads the cached rows (no request) and hands a list to receiveCached.
    QCoro::Task<> refreshFromCache()
    {
        return readCachedInto(this, m_alive.token(), m_descriptor, localEditStamp(), Receive::cached);
    }

protected:
    // What a list read from the cache does to the state; replace list by default.
    virtual void receiveCached(List list) { replaceList(std::move(list)); }
    // What a list revalidated in the background after the first read does; replace list by default.
    virtual void receiveRevalidated(List list) { replaceList(std::move(list)); }
    // Whether a refresh of the subclass's own is fetching the collection now; a guarded silent
    // refresh then answers false instead of fetching again.
    virtual bool refreshRunsElsewhere() const { return false; }
    // What a list fetched by a silent refresh does to the state; replace list by default (a list
    // whose empty state means "not set up yet" may ask for its defaults instead).
    virtual void receiveFetched(List list) { replaceList(std::move(list)); }
    // Local changes (an optimistic create, a reorder) are not in a list whose load began before
    // them: each load notes this stamp when it starts and hands its list through
    // withLocalEditsSince, which puts those changes back. By default a list has no local changes.
    virtual quint64 localEditStamp() const { return 0; }
    virtual List withLocalEditsSince(List list, quint64 /*stamp*/) const { return list; }

    // Which of the receivers above a list goes to.
    enum class Receive { cached, revalidated, fetched };
    // A list whose reading or fetching began before the cache last changed can miss that change (a
    // task created meanwhile): the cache is then read again and that list is delivered instead.
    static constexpr int kStaleRereads = 8;

    static std::optional<quint64> cacheStamp(const DescriptorRef &descriptor)
    {
        if (!descriptor || !descriptor->cache())
            return std::nullopt;
        return descriptor->cache()->changeCounter(descriptor->kind());
    }

    void deliverUnlessStale(List list, std::optional<quint64> stamp, quint64 edits, Receive receive)
    {
        if (cacheStamp(m_descriptor) == stamp) {
            deliver(withLocalEditsSince(std::move(list), edits), receive);
            return;
        }
        // Reading a large list again is a turn of its own: the turn that decoded it has held the
        // window's thread long enough (a first download of 100,000 tasks).
        const bool large = list.size() >= kLargeRowCount;
        detach(readCachedInto(this, m_alive.token(), m_descriptor, edits, receive, large),
               m_options.typeName);
    }

private:
    void deliver(List list, Receive receive)
    {
        switch (receive) {
        case Receive::cached:
            return receiveCached(std::move(list));
        case Receive::revalidated:
            return receiveRevalidated(std::move(list));
        case Receive::fetched:
            return receiveFetched(std::move(list));
        }
    }

    struct Outcome {
        std::optional<State> state;
        std::function<void(State)> deliver;
    };

    static QCoro::Task<bool> answer(bool value) { co_return value; }

    static QCoro::Task<> settle(QCoro::Task<List> load, std::shared_ptr<Outcome> outcome)
    {
        State state = State::loading();
        try {
            List list = co_await load;
            state = State::data(std::move(list));
        } catch (...) {
            state = State::fromError(std::current_exception());
        }
        if (outcome->deliver)
            outcome->deliver(std::move(state));
        else
            outcome->state = std::move(state);
    }

    // The latest silent refresh while it runs; `id` tells a finishing refresh whether it is still it.
    struct Running {
        SharedFuture<bool> future;
        quint64 id = 0;
        quint64 lastId = 0;
    };

    SharedFuture<bool> startRefresh(RequestContext context = {})
    {
        const quint64 id = ++m_running->lastId;
        SharedFuture<bool> future(runSilentRefresh(this, m_alive.token(), m_running, id, m_descriptor,
                                                   m_options.typeName, std::move(context)));
        if (!future.isReady()) {
            m_running->future = future;
            m_running->id = id;
        }
        return future;
    }

    static QCoro::Task<bool> runSilentRefresh(CacheBackedNotifier *self, AliveToken alive,
                                              std::shared_ptr<Running> running, quint64 id,
                                              DescriptorRef descriptor, QString typeName,
                                              RequestContext context)
    {
        std::exception_ptr failure;
        std::optional<List> rows;
        const std::optional<quint64> stamp = cacheStamp(descriptor);
        const quint64 edits = self->localEditStamp();
        try {
            rows = co_await descriptor->refresh(std::move(context));
        } catch (...) {
            failure = std::current_exception();
        }
        if (running->id == id)
            running->future = {};
        if (failure) {
            logLine(QLatin1Char('[') + typeName + QLatin1String("] Silent refresh failed: ") +
                    failureText(failure));
            co_return false;
        }
        if (rows && alive && self->mounted())
            self->deliverUnlessStale(std::move(*rows), stamp, edits, Receive::fetched);
        co_return true;
    }

    static QCoro::Task<> readCachedInto(CacheBackedNotifier *self, AliveToken alive, DescriptorRef descriptor,
                                        quint64 edits, Receive receive, bool laterTurn = false)
    {
        if (!descriptor)
            co_return;
        if (laterTurn) {
            co_await NextEventLoopTurn{};
            if (!alive || !self->mounted())
                co_return;
        }
        for (int attempt = 0;; ++attempt) {
            const std::optional<quint64> stamp = cacheStamp(descriptor);
            auto rows = co_await descriptor->readCached();
            if (!alive || !self->mounted())
                co_return;
            if (cacheStamp(descriptor) != stamp && attempt < kStaleRereads)
                continue;
            if (rows)
                self->deliver(self->withLocalEditsSince(std::move(*rows), edits), receive);
            co_return;
        }
    }

    // Puts in `list` the loaded object of each record equal to it; true when every entry then is
    // the loaded list's entry at its place (the lists are the same). A record is looked for where the
    // last one was found (a list read again mostly keeps its order), then by its id.
    bool shareUnchangedRecords(List &list) const
    {
        const List &loaded = this->state().value();
        bool same = loaded.size() == list.size();
        std::size_t next = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::shared_ptr<const T> &record = list[i];
            if (!record) {
                same = same && !loaded[i];
                continue;
            }
            std::optional<std::size_t> at;
            if (next < loaded.size() && loaded[next] &&
                (loaded[next] == record || loaded[next]->id == record->id))
                at = next;
            else
                at = placeOf(record->id);
            if (at) {
                if (loaded[*at] == record || *loaded[*at] == *record)
                    record = loaded[*at];
                next = *at + 1;
            }
            same = same && record == loaded[i];
        }
        return same;
    }

    std::optional<std::size_t> placeOf(const QString &id) const
    {
        const State &current = this->state();
        if (!current.hasValue())
            return std::nullopt;
        if (m_indexedVersion != this->stateVersion()) {
            const List &list = current.value();
            m_placeById.clear();
            m_placeById.reserve(qsizetype(list.size()));
            // From the end, so that the first entry of an id is the one kept.
            for (std::size_t i = list.size(); i-- > 0;) {
                if (list[i])
                    m_placeById.insert(list[i]->id, i);
            }
            m_indexedVersion = this->stateVersion();
        }
        const auto at = m_placeById.constFind(id);
        return at == m_placeById.cend() ? std::nullopt : std::optional<std::size_t>(*at);
    }

    Options m_options;
    DescriptorRef m_descriptor;
    // Where each id stands in the list of the state version noted beside it.
    mutable QHash<QString, std::size_t> m_placeById;
    mutable std::uint64_t m_indexedVersion = std::uint64_t(-1);
    std::shared_ptr<Running> m_running = std::make_shared<Running>();
    // Turned over on each build, so a load of an earlier build never lands.
    AliveFlag m_loadGuard;
    AliveFlag m_alive;
};

// Instantiated once, in cache_backed_notifier.cpp, for the app's own lists.
#define QUELLORY_NOTIFIED_RECORDS(X) X(Task) X(Note) X(Project) X(Habit) X(AreaWithProjects)
#define QUELLORY_EXTERN_NOTIFIER(T) extern template class CacheBackedNotifier<T>;
QUELLORY_NOTIFIED_RECORDS(QUELLORY_EXTERN_NOTIFIER)
#undef QUELLORY_EXTERN_NOTIFIER

} // namespace quellory
