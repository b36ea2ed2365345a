/*
 * Passes on nullopt when the slot holds nothing for the identity, and otherwise whatever
 * TodayPayload::read makes of its bytes.
 */
#include "widget/today_snapshot_store.h"

#include "shared-native/shared_auth_manager.h"

namespace quellory::TodaySnapshotStore {

std::optional<TodayPayload> load(const SharedSessionIdentity &identity)
{
    const auto bytes = SharedAuthManager::widgetSnapshot(WidgetSnapshotSlot::today, identity);
    if (!bytes)
        return std::nullopt;
    return TodayPayload::read(*bytes);
}

} // namespace quellory::TodaySnapshotStore
