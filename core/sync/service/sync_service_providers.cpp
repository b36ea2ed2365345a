/*
 * Creates the sync service for a container and joins its running state and cycle count into one
 * SyncStatus; build() returns the first value, and the two listeners publish the later ones.
 */
#include "core/sync/service/sync_service_providers.h"

namespace quellory {

const Provider<std::shared_ptr<SyncService>> syncServiceProvider(
    QStringLiteral("syncServiceProvider"),
    [](Ref &ref) {
        auto service = std::make_shared<SyncService>(ref.scheduler());
        ref.onDispose([service] { service->stop(); });
        return service;
    },
    KeepAlive::yes);

const NotifierProvider<SyncStatusNotifier> syncStatusProvider(QStringLiteral("syncStatusProvider"));

SyncStatus SyncStatusNotifier::build(Ref &ref)
{
    const auto service = ref.watch(syncServiceProvider);
    const std::weak_ptr<SyncService> weak = service;
    // Held weakly, so the listeners do not extend the service's life and publish nothing once it
    // is gone.
    auto publish = [this, weak] {
        if (const auto current = weak.lock())
            setState({current->isSyncing(), current->completedCycles()});
    };
    m_syncing = service->syncingChanges().listen([publish](bool) { publish(); });
    m_completed = service->completedCycleChanges().listen([publish](int) { publish(); });
    return {service->isSyncing(), service->completedCycles()};
}

} // namespace quellory
