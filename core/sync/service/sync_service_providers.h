#pragma once

#include "core/sync/service/sync_service.h"
#include "platform/providers/providers.h"

#include <memory>

namespace quellory {

// What the interface shows of syncing: a cycle is running, and how many cycles saved their cursor
// (screens reload when it grows).
struct SyncStatus {
    bool syncing = false;
    int completedCycles = 0;
    friend bool operator==(const SyncStatus &, const SyncStatus &) = default;
};

// Follows the window's sync service.
class SyncStatusNotifier final : public Notifier<SyncStatus> {
public:
    SyncStatus build(Ref &ref) override;

private:
    StreamSubscription m_syncing;
    StreamSubscription m_completed;
};

// The window engine's one sync service, stopped when the container lets it go. The session wires
// it with SyncService::attach once a user is signed in.
extern const Provider<std::shared_ptr<SyncService>> syncServiceProvider;

extern const NotifierProvider<SyncStatusNotifier> syncStatusProvider;

} // namespace quellory
