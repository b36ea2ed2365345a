/*
 * Binds the tasks domain's providers to the window's store, connectivity, service client and
 * offline queue. The lambdas that reach connectivity or the queue hold them weakly and lock them
 * at each call, so they neither prolong the services' lives nor fail once these are gone, but
 * answer with a fallback. The bindings are returned as a list for the container to install.
 */
#include "features/tasks/integration/tasks_domain_overrides.h"

#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/connections/public/link_providers.h"
#include "features/goals/public/goal_providers.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/integration/task_catch_up.h"
#include "features/tasks/public/task_mutations.h"

namespace quellory {

namespace {

// Gives a plain lambda a finished task to return, so the lambda itself need not be a coroutine.
QCoro::Task<bool> answerFalse()
{
    co_return false;
}

CollectionReadContext readContext(Ref &ref)
{
    CollectionReadContext context;
    context.cache = ref.read(syncEntityCacheProvider);
    // The context may be kept longer than the service; once that is gone, the status reads as
    // unknown.
    const std::weak_ptr<ConnectivityService> weak = ref.read(connectivityServiceProvider);
    context.connectivity = [weak] {
        const auto connectivity = weak.lock();
        return connectivity ? connectivity->effectiveStatus() : ConnectivityStatus::unknown;
    };
    // A plain pointer, so the context must not be used after the container's scheduler has gone.
    context.scheduler = &ref.scheduler();
    return context;
}

std::shared_ptr<RefreshRegistry> domainRegistry()
{
    auto registry = std::make_shared<RefreshRegistry>();
    registerStoreLists(*registry);
    registerCompletedLists(*registry);
    registerPinnedFilters(*registry);
    registerLinkProviders(*registry);
    registerGoals(*registry);
    return registry;
}

DropQueuedDelete dropThroughQueue(Ref &ref)
{
    const std::weak_ptr<OfflineQueueService> weak = ref.read(offlineQueueServiceProvider);
    // Covers a null queue as well. An empty function, rather than one that answers false, lets the
    // mutations see that nothing is bound.
    if (weak.expired())
        return {};
    return [weak](QString root, QString id) -> QCoro::Task<bool> {
        // A plain lambda returning the queue's own task: never a coroutine that captures.
        if (const auto queue = weak.lock())
            return queue->dropQueuedDelete(std::move(root), std::move(id));
        return answerFalse();
    };
}

// Unlike dropThroughQueue, this returns a working function even without a queue and reports the
// absence as null on each call. The stream pointer does not keep the queue alive.
ReplayedActionsSource replaysOfQueue(Ref &ref)
{
    const std::weak_ptr<OfflineQueueService> weak = ref.read(offlineQueueServiceProvider);
    return [weak]() -> CompletionTickets::ReplayStream * {
        const auto queue = weak.lock();
        return queue ? &queue->replayedActions() : nullptr;
    };
}

} // namespace

std::vector<Override> tasksDomainOverrides()
{
    std::vector<Override> overrides;
    overrides.push_back(collectionReadContextProvider.overrideWith(readContext));
    overrides.push_back(taskCollectionSessionProvider.overrideWith([](Ref &ref) -> CollectionFetch {
        // The client is watched, so a replaced client leads to a new session; the store is only
        // read.
        return taskCatchUpFetch(ref.watch(apiClientProvider), ref.read(syncEntityCacheProvider));
    }));
    overrides.push_back(refreshRegistryProvider.overrideWith([](Ref &) { return domainRegistry(); }));
    overrides.push_back(dropQueuedDeleteProvider.overrideWith(dropThroughQueue));
    overrides.push_back(replayedActionsSourceProvider.overrideWith(replaysOfQueue));
    overrides.push_back(activeGoalsProvider.overrideWith(activeGoalsOf));
    return overrides;
}

} // namespace quellory
