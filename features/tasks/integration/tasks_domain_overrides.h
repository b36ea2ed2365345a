#pragma once

// What a main window's root container adds for the tasks domain, on top of sessionOverrides() and
// syncOverrides(): the store seams its lists read, its refresh registry entries, and the outbox
// seams of the task mutations.

#include "platform/providers/providers.h"

#include <vector>

namespace quellory {

// Installs:
//   collectionReadContextProvider  -> the wired store (syncEntityCacheProvider), connectivity and
//                                     the container's scheduler
//   taskCollectionSessionProvider  -> the task catch-up session over the service client and store
//   refreshRegistryProvider        -> the store lists, the completed lists and the pinned filters
//   dropQueuedDeleteProvider       -> OfflineQueueService::dropQueuedDelete
//   replayedActionsSourceProvider  -> OfflineQueueService::replayedActions
// Without a wired store the outbox seams stay unbound (restores ask the service, completions made
// offline are not settled by replays).
std::vector<Override> tasksDomainOverrides();

} // namespace quellory
