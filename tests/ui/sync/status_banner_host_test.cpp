#include "ui/sync/sync_status_banner_view_model.h"

#include "core/time/app_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using enum ConnectivityStatus;

// The banner keeps itself current while offline with a single clock of its own, however many
// status events arrive, and leaves nothing behind when it goes away.
TEST(StatusBannerHost, OfflineEventsShareOneTimerThatEndsWithTheBanner)
{
    VirtualScheduler scheduler{ManualClock::defaultStart() + 12h};
    AppClock::Override useClock{scheduler.clock()};
    SyncStatusState state;
    const QString server = QStringLiteral("https://api.quellory.app");
    state.setServer(server, server);
    state.setLastSyncedAt(scheduler.now() - 20min);

    auto banner = std::make_unique<SyncStatusBannerViewModel>(state, scheduler);
    state.setEffectiveStatus(offline);
    state.setEffectiveStatus(unknown);
    state.setEffectiveStatus(offline);
    state.setQueuedOperationCount(2); // a second event while offline
    EXPECT_EQ(scheduler.pendingTimers(), 1u);
    EXPECT_EQ(banner->offlineText(), QStringLiteral("Offline, last synced 20m ago, 2 changes waiting"));

    state.setEffectiveStatus(online);
    EXPECT_EQ(scheduler.pendingTimers(), 0u) << "online cancels it";
    state.setEffectiveStatus(offline);
    EXPECT_EQ(scheduler.pendingTimers(), 1u) << "a later offline status starts a new one";

    // With no event the text moves on with the clock.
    scheduler.advance(1min);
    EXPECT_EQ(banner->offlineText(), QStringLiteral("Offline, last synced 21m ago, 2 changes waiting"));
    EXPECT_EQ(scheduler.pendingTimers(), 1u);

    // Gone while offline: its timer and its subscription end with it.
    banner.reset();
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    state.setEffectiveStatus(online);
    state.setEffectiveStatus(offline);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    scheduler.advance(1h);
}

} // namespace
} // namespace quellory
