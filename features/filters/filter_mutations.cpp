/*
 * Creates, updates, deletes and reorders saved filters, keeping the sidebar's list in step with
 * the repository. Create, and update of a filter the list does not hold, wait for the answer and
 * then touch the list. The other paths change the list first and describe sending, queueing and
 * undoing as steps for a shared optimistic runner. Whatever may run after a wait holds the
 * container pointer with an alive token and checks the token before using the pointer.
 */
#include "features/filters/filter_mutations.h"

#include "core/sync/outbox/optimistic_runners.h"
#include "features/filters/filter_record_repository.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "features/filters/public/filter_repository.h"
#include "features/organisation/public/optimistic_reorder.h"

#include <optional>

namespace quellory {

namespace {

PinnedFiltersNotifier &listOf(ProviderContainer &container)
{
    return container.notifier(pinnedFiltersProvider);
}

// Gives a copy of the record, which later serves as the old version to restore. An unread list
// gives none, just like an unknown id.
std::optional<PinnedFilter> heldFilter(ProviderContainer &container, const QString &id)
{
    const auto &state = listOf(container).state();
    if (!state.hasValue())
        return std::nullopt;
    for (const auto &filter : state.value()) {
        if (filter->id == id)
            return *filter;
    }
    return std::nullopt;
}

// Fills the steps that must return a task but have nothing to wait for.
QCoro::Task<> noStep()
{
    co_return;
}

// Turns the repository's task without a value into the bool that OptimisticCreateSteps<bool>
// expects; a failure still leaves as an exception.
QCoro::Task<bool> sendDelete(std::shared_ptr<FilterRecordRepository> repository, QString id)
{
    co_await repository->deleteFilter(std::move(id));
    co_return true;
}

QCoro::Task<std::optional<PinnedFilter>> keepLocal(PinnedFilter local)
{
    co_return local;
}

// A delete kept for later counts as done, and the filter stays out of the list.
QCoro::Task<bool> keptOut()
{
    co_return true;
}

QCoro::Task<PinnedFilter> createAndAppend(ProviderContainer *container, ProviderAliveToken alive,
                                          std::shared_ptr<FilterRecordRepository> repository,
                                          CreatePinnedFilterRequest request)
{
    PinnedFilter created = co_await repository->createFilter(std::move(request));
    // If the providers went away during the wait, the list is left alone, but the caller still
    // gets the created filter.
    if (alive)
        listOf(*container).addFilter(created);
    co_return created;
}

QCoro::Task<PinnedFilter> updateNotHeld(ProviderContainer *container, ProviderAliveToken alive,
                                        std::shared_ptr<FilterRecordRepository> repository, QString id,
                                        UpdatePinnedFilterRequest request)
{
    PinnedFilter updated = co_await repository->updateFilter(std::move(id), std::move(request));
    if (alive)
        listOf(*container).replaceFilter(updated);
    co_return updated;
}

QCoro::Task<PinnedFilter> updateHeld(ProviderContainer *container, ProviderAliveToken alive,
                                     std::shared_ptr<FilterRecordRepository> repository, PinnedFilter held,
                                     UpdatePinnedFilterRequest request)
{
    // Worked out once before sending, so the copy shown at once, the one kept for a queued write
    // and the fallback answer are the same.
    const PinnedFilter local = locallyUpdatedFilter(held, request);
    const QString id = held.id;
    // The one way this update writes to the list. It holds copies of the pointer and token, so the
    // steps can keep it beyond this scope.
    auto replace = [container, alive](const PinnedFilter &filter) {
        if (alive)
            listOf(*container).replaceFilter(filter);
    };
    OptimisticUpdateSteps<PinnedFilter> steps;
    steps.adopt = [replace](PinnedFilter current) {
        replace(current);
        return noStep();
    };
    steps.apply = [replace, local] { replace(local); };
    steps.commit = [replace](PinnedFilter answer) {
        replace(answer);
        return noStep();
    };
    // The id and request are captured by copy, so the step does not depend on when the runner
    // calls it or whether it does so again.
    steps.send = [repository, id, request] { return repository->updateFilter(id, request); };
    steps.keepQueued = [local] { return keepLocal(local); };
    steps.refetch = [repository, id] { return repository->getFilter(id); };
    // Puts back the record as it was before the local change, not one fetched anew.
    steps.rollback = [replace, held] { replace(held); };
    const std::optional<PinnedFilter> result = co_await runOptimisticUpdate<PinnedFilter>(std::move(steps));
    // When the runner gives no record, the caller gets the local copy.
    co_return result.value_or(local);
}

// Answers false without fetching once the providers are gone.
QCoro::Task<bool> refetchList(ProviderContainer *container, ProviderAliveToken alive)
{
    if (!alive)
        co_return false;
    const bool refreshed = co_await listOf(*container).silentRefresh();
    co_return refreshed;
}

PinnedFilterList heldList(ProviderContainer &container)
{
    const auto &state = listOf(container).state();
    return state.hasValue() ? state.value() : PinnedFilterList{};
}

} // namespace

PinnedFilter locallyUpdatedFilter(const PinnedFilter &held, const UpdatePinnedFilterRequest &request)
{
    // Colour and criteria are taken from the request as they are, so a caller who only renames
    // must still send the current ones. For a held "Work" in red, a request with an empty name and
    // blue gives "Work" in blue.
    PinnedFilter local = held;
    if (!request.name.isEmpty())
        local.name = request.name;
    local.color = request.color;
    local.criteria = request.criteria;
    return local;
}

// The notifier has no state of its own; the filters live in pinnedFiltersProvider.
std::monostate FilterMutations::build(Ref &)
{
    return {};
}

QCoro::Task<PinnedFilter> FilterMutations::createFilter(CreatePinnedFilterRequest request)
{
    // The container, token and repository are taken here and passed on, so the coroutine does not
    // need this notifier after its wait.
    ProviderContainer *container = &ref().container();
    return createAndAppend(container, aliveToken(), container->read(filterRecordRepositoryProvider),
                           std::move(request));
}

QCoro::Task<PinnedFilter> FilterMutations::updateFilter(QString id, UpdatePinnedFilterRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(filterRecordRepositoryProvider);
    // Decides the path: without a held copy there is nothing to change in advance or to roll back
    // to.
    std::optional<PinnedFilter> held = heldFilter(*container, id);
    if (!held)
        return updateNotHeld(container, aliveToken(), std::move(repository), std::move(id),
                             std::move(request));
    return updateHeld(container, aliveToken(), std::move(repository), std::move(*held), std::move(request));
}

QCoro::Task<> FilterMutations::deleteFilter(QString id)
{
    ProviderContainer *container = &ref().container();
    // Must be read before removeFilter below, since the rollback needs the full record and not
    // just its id.
    std::optional<PinnedFilter> held = heldFilter(*container, id);
    if (!held)
        co_return;
    auto repository = container->read(filterRecordRepositoryProvider);
    const ProviderAliveToken alive = aliveToken();
    listOf(*container).removeFilter(id);

    OptimisticCreateSteps<bool> steps;
    // Nothing to do here, because the filter was already taken out of the list above.
    steps.apply = [] {};
    steps.send = [repository, id] { return sendDelete(repository, id); };
    steps.commit = [](bool) { return noStep(); };
    steps.keepQueued = keptOut;
    // Back at the end of the list, not at its old place: the next fetch restores the order.
    steps.rollback = [container, alive, filter = *held] {
        if (alive)
            listOf(*container).addFilter(filter);
    };
    co_await runOptimisticCreate<bool>(std::move(steps));
}

QCoro::Task<> FilterMutations::reorder(QStringList order)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(filterRecordRepositoryProvider);
    const ProviderAliveToken alive = aliveToken();
    ReorderSteps<std::shared_ptr<const PinnedFilter>> steps;
    // The list as it stands now; an unread one gives an empty list.
    steps.items = heldList(*container);
    steps.idOf = [](const auto &filter) { return filter->id; };
    steps.orderedIds = order;
    // The records are shared and const, so the new position goes into a copy, and whoever still
    // holds the old record sees it unchanged.
    steps.renumber = [](const auto &filter, int index) {
        PinnedFilter copy = *filter;
        copy.sortOrder = index;
        return std::make_shared<const PinnedFilter>(std::move(copy));
    };
    steps.setItems = [container, alive](PinnedFilterList filters) {
        if (alive)
            listOf(*container).setFilters(std::move(filters));
    };
    // Sends the ids in the order the caller gave, the same list that orderedIds holds.
    steps.send = [repository, order] { return repository->reorderFilters(order); };
    steps.silentRefresh = [container, alive] { return refetchList(container, alive); };
    // The lanes come from a shared provider, so separate calls to this method meet in the lane
    // named "filters" and can wait for one another.
    steps.lanes = container->read(reorderLanesProvider);
    steps.lane = QStringLiteral("filters");
    return optimisticReorder(std::move(steps));
}

const NotifierProvider<FilterMutations> filterMutationsProvider(QStringLiteral("filterMutationsProvider"),
                                                                KeepAlive::yes);

} // namespace quellory
