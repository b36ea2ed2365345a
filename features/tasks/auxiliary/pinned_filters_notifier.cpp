/*
 * Holds the list of pinned filters, first filled by a cache-first load and then kept up by
 * refreshes, cache rereads and local edits. Lists that arrive after the first load go through
 * adoptFetched, which answers an empty one by seeding defaults and passes a filled one to adopt,
 * where a list equal to the shown one is dropped. The coroutines get the notifier, a token from
 * m_buildGuard and the object they wait on as parameters, and they check the token after the wait,
 * because a rebuild may have happened meanwhile.
 */
#include "features/tasks/public/pinned_filters_notifier.h"

#include "core/store/collections/cache_backed_notifier.h"
#include "core/store/collections/cache_first.h"
#include "core/store/collections/list_registration.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "features/filters/public/filter_repository.h"

namespace quellory {

namespace {

const QString kSeedFailed = QStringLiteral("[PinnedFiltersNotifier] Default seeding failed: ");
const QString kRefreshFailed = QStringLiteral("[PinnedFiltersNotifier] Silent refresh failed: ");
const QString kTaskName = QStringLiteral("PinnedFiltersNotifier");

// A finished task for seedDefaults, which is no coroutine itself but still owes its caller a task.
QCoro::Task<> alreadySeeding()
{
    co_return;
}

} // namespace

PinnedFiltersNotifier::State PinnedFiltersNotifier::build(Ref &ref)
{
    // Kills the tokens of the previous build before a new one is taken below, so a load or seed
    // still running from then cannot write into this build.
    m_buildGuard.invalidate();
    // A seed cut off by the invalidation returns without clearing this flag; left true, it would
    // block seeding in this build.
    m_seeding = false;
    m_repository = ref.watch(filterRepositoryProvider);
    if (!m_repository || !m_repository->filters())
        return State::data({});
    // Shared with load, which may outlive this call. While pending is false, load leaves its state
    // here for build to return; once it is true, load has to publish through setState.
    auto outcome = std::make_shared<LoadOutcome>();
    detach(load(this, m_buildGuard.token(), m_repository->filters(), outcome), kTaskName);
    // A load that finished without waiting is the first state; a later one is set when it lands.
    if (outcome->state)
        return *outcome->state;
    outcome->pending = true;
    return State::loading();
}

QCoro::Task<>
PinnedFiltersNotifier::load(PinnedFiltersNotifier *self, AliveToken alive,
                            std::shared_ptr<const CollectionDescriptor<PinnedFilter>> descriptor,
                            std::shared_ptr<LoadOutcome> outcome)
{
    // Carries its own copy of the token, so a revalidation that lands after a rebuild is dropped.
    OnRevalidated<PinnedFilter> revalidated = [self, alive](PinnedFilterList filters) {
        if (alive)
            self->adoptFetched(std::move(filters));
    };
    State state;
    try {
        PinnedFilterList filters = co_await cacheFirst<PinnedFilter>(kMaxAge, descriptor, revalidated);
        state = State::data(std::move(filters));
    } catch (...) {
        state = State::fromError(std::current_exception());
    }
    // The outcome belongs to one build alone, so filling it needs no check, whereas setState needs
    // a live token and a mounted notifier.
    if (!outcome->pending)
        outcome->state = std::move(state);
    else if (alive && self->mounted())
        self->setState(std::move(state));
}

void PinnedFiltersNotifier::adoptFetched(PinnedFilterList filters)
{
    if (!mounted())
        return;
    // An empty list is not shown: the state stays as it is until the defaults reach adopt, and
    // stays for good if seeding fails.
    if (filters.empty()) {
        detach(seedDefaults(), kTaskName);
        return;
    }
    adopt(std::move(filters));
}

void PinnedFiltersNotifier::adopt(PinnedFilterList filters)
{
    if (!mounted())
        return;
    const State &current = state();
    // A loading or error state has no value to compare, so it is replaced even by an empty list.
    if (current.hasValue() && sameRecords<PinnedFilter>(current.value(), filters))
        return;
    setState(State::data(std::move(filters)));
}

QCoro::Task<> PinnedFiltersNotifier::seedDefaults()
{
    if (m_seeding || !m_repository)
        return alreadySeeding();
    // Set before seed is called, because a seed that finishes without waiting clears the flag
    // before it returns; setting it afterwards would leave it true.
    m_seeding = true;
    return seed(this, m_buildGuard.token(), m_repository);
}

QCoro::Task<> PinnedFiltersNotifier::seed(PinnedFiltersNotifier *self, AliveToken alive,
                                          std::shared_ptr<FilterRepository> repository)
{
    std::optional<PinnedFilterList> defaults;
    try {
        defaults = co_await repository->seedDefaultFilters();
    } catch (...) {
        logLine(kSeedFailed + exceptionMessage(std::current_exception()));
    }
    if (!alive)
        co_return;
    self->m_seeding = false;
    // Goes to adopt and not to adoptFetched, so an empty set of defaults is shown as empty instead
    // of starting another seed.
    if (defaults)
        self->adopt(std::move(*defaults));
}

QCoro::Task<bool> PinnedFiltersNotifier::silentRefresh(RequestContext context)
{
    return refetch(this, m_buildGuard.token(), m_repository ? m_repository->filters() : nullptr,
                   std::move(context));
}

QCoro::Task<bool>
PinnedFiltersNotifier::refetch(PinnedFiltersNotifier *self, AliveToken alive,
                               std::shared_ptr<const CollectionDescriptor<PinnedFilter>> descriptor,
                               RequestContext context)
{
    if (!descriptor)
        co_return true;
    std::optional<PinnedFilterList> rows;
    std::exception_ptr failure;
    try {
        rows = co_await descriptor->refresh(std::move(context));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(kRefreshFailed + exceptionMessage(failure));
        co_return false;
    }
    // Missing rows, or rows that arrive after a rebuild, are dropped and the answer is still true;
    // only an exception gives false.
    if (rows && alive)
        self->adoptFetched(std::move(*rows));
    co_return true;
}

QCoro::Task<> PinnedFiltersNotifier::refreshFromCache()
{
    return reread(this, m_buildGuard.token(), m_repository ? m_repository->filters() : nullptr);
}

QCoro::Task<>
PinnedFiltersNotifier::reread(PinnedFiltersNotifier *self, AliveToken alive,
                              std::shared_ptr<const CollectionDescriptor<PinnedFilter>> descriptor)
{
    if (!descriptor)
        co_return;
    // Nothing is caught here, unlike in refetch, so a failed cache read reaches whoever awaits the
    // task.
    auto rows = co_await descriptor->readCached();
    if (rows && alive)
        self->adoptFetched(std::move(*rows));
}

namespace {

// Returns a copy to edit. In a loading or error state it is empty, so addFilter then yields a list
// of just the new filter.
PinnedFilterList heldList(const PinnedFiltersNotifier::State &state)
{
    return state.hasValue() ? state.value() : PinnedFilterList{};
}

} // namespace

void PinnedFiltersNotifier::addFilter(PinnedFilter filter)
{
    if (!mounted())
        return;
    PinnedFilterList filters = heldList(state());
    filters.push_back(std::make_shared<const PinnedFilter>(std::move(filter)));
    setState(State::data(std::move(filters)));
}

void PinnedFiltersNotifier::replaceFilter(PinnedFilter filter)
{
    if (!mounted())
        return;
    PinnedFilterList filters = heldList(state());
    // The records are shared and const, so an edit swaps the pointer and copies of the old list
    // keep the old record. An unknown id swaps nothing, yet the state is still set.
    auto replacement = std::make_shared<const PinnedFilter>(std::move(filter));
    for (auto &held : filters) {
        if (held->id == replacement->id)
            held = replacement;
    }
    setState(State::data(std::move(filters)));
}

void PinnedFiltersNotifier::removeFilter(const QString &id)
{
    if (!mounted())
        return;
    PinnedFilterList filters = heldList(state());
    std::erase_if(filters, [&](const auto &held) { return held->id == id; });
    setState(State::data(std::move(filters)));
}

// Takes the list as it is: an equal list is set again, and an empty one starts no seeding.
void PinnedFiltersNotifier::setFilters(PinnedFilterList filters)
{
    if (mounted())
        setState(State::data(std::move(filters)));
}

void registerPinnedFilters(RefreshRegistry &registry)
{
    registerCacheBackedList(registry, pinnedFiltersProvider, InvalidationGroup::filters,
                            QStringLiteral("filter"));
}

const NotifierProvider<PinnedFiltersNotifier> pinnedFiltersProvider(QStringLiteral("pinnedFiltersProvider"),
                                                                    KeepAlive::yes);

} // namespace quellory
