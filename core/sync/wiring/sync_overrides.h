#pragma once

// The provider overrides that tie syncing together in a main window's root container: the offline
// queue behind the service client's outbox seam, the sync service's requests, connectivity, and the
// sync service and realtime client following the signed-in user.

#include "core/sync/bridge/sync_bridge.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/realtime/realtime_client.h"
#include "core/sync/refresh/changed_types_refresh.h"
#include "core/sync/service/sync_service.h"
#include "platform/providers/providers.h"

#include <memory>
#include <vector>

namespace quellory {

class EntityCache;
class LocalPreferences;
class NamedPortRegistry;
class WindowBusEndpoint;

// What a main window brings to its syncing.
struct SyncWiring {
    // The window's entity cache; must outlive the container. Without it nothing is queued or pulled.
    EntityCache *cache = nullptr;
    // The window's preferences (the older queue and cursor kept there); none skips both.
    std::shared_ptr<LocalPreferences> preferences;
    // What the realtime events other than invalidations do; none ignores them.
    std::shared_ptr<RealtimeEffects> realtimeEffects;
    // Off for a window that must not keep a realtime stream open.
    bool realtime = true;
    // The main window's end of the window bus (outlives the container) and its secondary windows:
    // while the sync service runs it answers them over the sync bridge. None: no bridge.
    WindowBusEndpoint *endpoint = nullptr;
    SecondaryWindowList secondaryWindows;
    // Where the running sync service registers its wake port (outlives the container); none: no port.
    NamedPortRegistry *wakePorts = nullptr;
};

// The wired cache and preferences (none by default).
extern const Provider<EntityCache *> syncEntityCacheProvider;
extern const Provider<std::shared_ptr<LocalPreferences>> syncPreferencesProvider;
extern const Provider<std::shared_ptr<RealtimeEffects>> realtimeEffectsProvider;

// The window's offline queue over the wired cache (none without a cache); disposed with the container.
extern const Provider<std::shared_ptr<OfflineQueueService>> offlineQueueServiceProvider;
// The cache kinds the offline queue's local writes changed, as a stream that can be left.
extern const Provider<Stream<QString>> queueChangedKindsProvider;
// The window's realtime client (none when the wiring turns it off); stopped with the container.
extern const Provider<std::shared_ptr<RealtimeClient>> realtimeClientProvider;
// The signed-in user the sync service and realtime client follow (empty while signed out). The root
// view watches it: while it is watched, signing in attaches and starts both, signing out stops them.
extern const Provider<QString> syncSessionProvider;

// Makes the reminder coordinator of each signed-in session; none: the session keeps no reminders.
using SyncRemindersFactory = std::function<std::shared_ptr<SyncReminders>(ProviderContainer &)>;
extern const Provider<SyncRemindersFactory> syncRemindersFactoryProvider;
// Applies a pass's changed daily notes to the loaded journal; none: the journal follows only the
// group refreshes.
using JournalFeedPatch = std::function<std::vector<QCoro::Task<bool>>(ProviderContainer &, DailyNoteChanges)>;
extern const Provider<JournalFeedPatch> journalFeedPatchProvider;

// Installed by a main window's root container:
//   outboxWriterProvider      -> offlineQueueServiceProvider
//   requestSyncProvider       -> syncServiceProvider's requestSync
//   connectivityViewProvider  -> connectivityServiceProvider (connectivityOverrides)
//   syncSessionProvider       -> the sync service's context: the cache's sync state, the outbox
//                                replay, the change feed, the refresh of changed types,
//                                connectivity and the auth state's signed-in test; and the
//                                realtime client's session; while signed in, the sync bridge on
//                                the wiring's endpoint and the wake port on its registry
std::vector<Override> syncOverrides(SyncWiring wiring);

// The sync service's context for the session signed in now in `ref`'s container.
SyncContext makeSyncContext(Ref &ref);

} // namespace quellory
