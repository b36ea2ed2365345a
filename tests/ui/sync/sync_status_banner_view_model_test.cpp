/*
 * Checks when the banner shows its custom server row and its offline row, what they say and which
 * one takes the window's top inset. `computeSyncBannerRows` derives the rows from the state and a
 * given time, and the view model repeats that on state changes and on a timer while offline. Time
 * comes from a virtual scheduler, so staleness is reached by advancing it rather than by waiting.
 */
#include "ui/sync/sync_button_view_model.h"
#include "ui/sync/sync_status_banner_view_model.h"

#include "core/time/app_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using enum ConnectivityStatus;

const QString defaultServer = QStringLiteral("https://api.quellory.app");

// The member order matters: the clock override uses the scheduler's clock, so the scheduler has to
// be built first and destroyed last. The constructor makes the server equal to the default, so no
// custom server row shows unless a test changes it.
class SyncStatusBannerTest : public ::testing::Test {
protected:
    SyncStatusBannerTest() { state.setServer(defaultServer, defaultServer); }

    // Stores a point in time, not an age: the sync keeps getting older as the scheduler advances.
    void syncedAgo(Duration ago) { state.setLastSyncedAt(scheduler.now() - ago); }

    // Midday, so that hours ago stay on the same calendar day.
    VirtualScheduler scheduler{ManualClock::defaultStart() + 12h};
    AppClock::Override useClock{scheduler.clock()};
    SyncStatusState state;
};

TEST_F(SyncStatusBannerTest, RowsFollowServerConnectivityAndLastSync)
{
    struct Case {
        const char *name;
        const char *baseUrl;
        ConnectivityStatus status;
        std::optional<Duration> syncedAgo;
        int queued;
        SyncBannerRows rows;
    };
    // The offline row needs the offline status and a sync that is stale or never happened;
    // `unknown` is not enough, and neither are queued changes. The custom server row does not
    // depend on connectivity. Its text keeps the port but drops the scheme and the path.
    const Case cases[] = {
        {"online default", "https://api.quellory.app", online, std::nullopt, 4, {}},
        {"offline, synced 9 min ago", "https://api.quellory.app", offline, Duration(9min), 0, {}},
        {"unknown never synced", "https://api.quellory.app", unknown, std::nullopt, 0, {}},
        {"offline never synced, 1 queued",
         "https://api.quellory.app",
         offline,
         std::nullopt,
         1,
         {false, {}, true, QStringLiteral("Offline, not synced yet, 1 change waiting")}},
        {"custom server online",
         "https://dev.example.org:8443/api",
         online,
         Duration(1min),
         2,
         {true, QStringLiteral("dev.example.org:8443"), false, {}}},
        {"custom server and stale offline",
         "https://dev.example.org",
         offline,
         Duration(2h),
         0,
         {true, QStringLiteral("dev.example.org"), true, QStringLiteral("Offline, last synced 2h ago")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state.setServer(QString::fromUtf8(c.baseUrl), defaultServer);
        state.setEffectiveStatus(c.status);
        // No age means never synced, and it is set explicitly so that the time from the previous
        // case does not stay behind.
        state.setLastSyncedAt(c.syncedAgo ? std::optional(scheduler.now() - *c.syncedAgo) : std::nullopt);
        state.setQueuedOperationCount(c.queued);
        EXPECT_EQ(computeSyncBannerRows(state, scheduler.now()), c.rows);
    }
}

TEST_F(SyncStatusBannerTest, OfflineRowAppearsOnceTheLastSyncGetsStaleWithoutAnyStateChange)
{
    syncedAgo(9min);
    state.setEffectiveStatus(offline);
    SyncStatusBannerViewModel banner(state, scheduler);
    QSignalSpy changed(&banner, &SyncStatusBannerViewModel::changed);
    EXPECT_FALSE(banner.shown());

    // 9 min + 60 s is exactly 10 min, and the limit must be passed, not just reached. One second
    // later the row appears, and "10m" shows that the age is rounded down.
    scheduler.advance(60s);
    EXPECT_FALSE(banner.shown()) << "exactly ten minutes is not yet stale";
    scheduler.advance(1s);
    EXPECT_TRUE(banner.offlineRowVisible());
    EXPECT_EQ(banner.offlineText(), QStringLiteral("Offline, last synced 10m ago"));
    // One signal for the row appearing; the check at exactly ten minutes must not have sent one.
    EXPECT_EQ(changed.count(), 1);

    // The relative time moves on with the clock.
    scheduler.advance(59s);
    // 10 min 1 s + 59 s is 11 min sharp. Another 50 min makes 61 min, which is shown as "1h"
    // without the minutes.
    EXPECT_EQ(banner.offlineText(), QStringLiteral("Offline, last synced 11m ago"));
    scheduler.advance(50min);
    EXPECT_EQ(banner.offlineText(), QStringLiteral("Offline, last synced 1h ago"));
}

TEST_F(SyncStatusBannerTest, FollowsStateChangesAndStopsTimersWhenBackOnline)
{
    SyncStatusBannerViewModel banner(state, scheduler);
    QSignalSpy changed(&banner, &SyncStatusBannerViewModel::changed);

    // Queued changes alone do not show or change anything while no offline row shows.
    state.setQueuedOperationCount(5);
    EXPECT_FALSE(banner.shown());
    EXPECT_EQ(changed.count(), 0);

    state.setEffectiveStatus(offline);
    // Never synced counts as stale, so going offline shows the row at once, with the count that
    // was set while it was hidden.
    EXPECT_EQ(banner.offlineText(), QStringLiteral("Offline, not synced yet, 5 changes waiting"));
    state.setQueuedOperationCount(1);
    EXPECT_EQ(banner.offlineText(), QStringLiteral("Offline, not synced yet, 1 change waiting"));

    syncedAgo(30s);
    EXPECT_FALSE(banner.shown()) << "a fresh sync hides the offline row";
    EXPECT_EQ(scheduler.pendingTimers(), 1u) << "waiting for the sync to get stale";

    state.setEffectiveStatus(online);
    // Online the age of the sync does not matter, so no timer may be left. The hour that follows
    // makes the sync stale and still must not bring the row back.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    scheduler.advance(1h);
    EXPECT_FALSE(banner.shown());
}

TEST_F(SyncStatusBannerTest, TopInsetGoesToTheTopRowOrToTheContent)
{
    SyncStatusBannerViewModel banner(state, scheduler);
    banner.setTopInset(28);
    struct Case {
        const char *name;
        bool customServer;
        bool staleOffline;
        qreal customInset;
        qreal offlineInset;
        qreal contentInset;
    };
    // The inset goes to whatever is topmost: the custom server row, else the offline row, else the
    // content. In each case the three values add up to 28, so the space is neither lost nor
    // counted twice.
    const Case cases[] = {
        {"nothing shown", false, false, 0, 0, 28},
        {"offline row alone", false, true, 0, 28, 0},
        {"custom server alone", true, false, 28, 0, 0},
        {"both rows", true, true, 28, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state.setServer(c.customServer ? QStringLiteral("https://self.hosted") : defaultServer,
                        defaultServer);
        // No sync time is set in this test, so offline alone is enough to show the row.
        state.setEffectiveStatus(c.staleOffline ? offline : online);
        EXPECT_EQ(banner.customServerRowInset(), c.customInset);
        EXPECT_EQ(banner.offlineRowInset(), c.offlineInset);
        EXPECT_EQ(banner.contentTopInset(), c.contentInset);
    }
    // Relies on the last case, which leaves the custom server set.
    EXPECT_EQ(banner.customServerText(), QStringLiteral("Custom server, self.hosted"));
    EXPECT_EQ(banner.customServerTooltip(),
              QStringLiteral("Warning: connected to non-default server self.hosted"));
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// The icons are glyphs of the icon font (server, cloud off, sync), not the design code points, which
// the font does not have and which drew as stray text.
TEST(SyncIconsTest, BannerAndButtonIconsAreGlyphsOfTheIconFont)
{
    SyncStatusState state;
    VirtualScheduler scheduler;
    SyncStatusBannerViewModel banner(state, scheduler);
    SyncButtonViewModel button(state);
    const struct {
        const char *name;
        QString icon;
        char16_t glyph;
    } cases[] = {
        {"custom server", banner.customServerIcon(), 0xE875},
        {"offline", banner.offlineIcon(), 0xE2C1},
        {"sync", button.icon(), 0xE627},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole string, so the icon must be this one character with nothing around
        // it.
        EXPECT_EQ(c.icon, QString(QChar(c.glyph)));
    }
    // A glyph code has its meaning only within its font, so both models must name the same family.
    EXPECT_EQ(banner.iconFontFamily(), button.iconFontFamily());
}

} // namespace
} // namespace quellory
