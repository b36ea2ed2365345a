/*
 * Checks the wording and the decisions behind the sync button and banner by calling the text
 * functions directly, with no window or view model. Most cases sit in local tables that a loop
 * walks, with SCOPED_TRACE naming the row that failed. Time is never read from the real clock: the
 * staleness check gets "now" as an argument, and the offline text runs under an overridden app
 * clock.
 */
#include "ui/sync/sync_status_texts.h"

#include "core/time/app_clock.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// Zero and negative counts both mean nothing is waiting: the plain tooltip and an empty badge. The
// wording turns plural at 2, and the badge changes between 9 and 10, while the tooltip goes on
// giving the full number.
TEST(SyncStatusTexts, CountWordingOfTooltipAndBadge)
{
    struct Case {
        int count;
        const char *tooltip;
        const char *badge;
    };
    const Case cases[] = {
        {0, "Sync now", ""},
        {-3, "Sync now", ""},
        {1, "Sync now, 1 change waiting", "1"},
        {2, "Sync now, 2 changes waiting", "2"},
        {9, "Sync now, 9 changes waiting", "9"},
        {10, "Sync now, 10 changes waiting", "9+"},
        {12, "Sync now, 12 changes waiting", "9+"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(syncButtonTooltip(c.count), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(syncBadgeText(c.count), QString::fromUtf8(c.badge));
    }
}

TEST(SyncStatusTexts, ServerIdentity)
{
    struct Case {
        const char *baseUrl;
        const char *defaultUrl;
        bool custom;
        const char *label;
    };
    const Case cases[] = {
        {"https://api.quellory.app", "https://api.quellory.app", false, "api.quellory.app"},
        // A trailing slash names the same server.
        {"https://api.quellory.app/", "https://api.quellory.app", false, "api.quellory.app"},
        {"https://api.quellory.app", "https://api.quellory.app/", false, "api.quellory.app"},
        {"https://staging.example.org/v2", "https://api.quellory.app", true, "staging.example.org"},
        {"http://127.0.0.1:8080", "https://api.quellory.app", true, "127.0.0.1:8080"},
        // No host to show: the text itself, never an empty label.
        {"localhost-no-scheme", "https://api.quellory.app", true, "localhost-no-scheme"},
        {"not a url at all", "https://api.quellory.app", true, "not a url at all"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.baseUrl);
        EXPECT_EQ(isCustomServer(QString::fromUtf8(c.baseUrl), QString::fromUtf8(c.defaultUrl)), c.custom);
        EXPECT_EQ(serverLabel(QString::fromUtf8(c.baseUrl)), QString::fromUtf8(c.label));
    }
}

// Only the offline status can be stale. The limit is exclusive: a sync exactly 600 s old is still
// fresh, and one tick of Duration more makes it stale. A missing sync time counts as stale when
// offline, but not when online or unknown.
TEST(SyncStatusTexts, StaleOfflineNeedsOfflineAndAnOldOrMissingSync)
{
    const TimePoint now = ManualClock::defaultStart();
    struct Case {
        ConnectivityStatus status;
        std::optional<Duration> syncedAgo;
        bool stale;
    };
    const Case cases[] = {
        {ConnectivityStatus::offline, std::nullopt, true},
        {ConnectivityStatus::offline, Duration(9min), false},
        {ConnectivityStatus::offline, Duration(600s), false},
        {ConnectivityStatus::offline, Duration(600s) + Duration(1), true},
        {ConnectivityStatus::offline, Duration(601s), true},
        {ConnectivityStatus::online, std::nullopt, false},
        {ConnectivityStatus::online, Duration(24h), false},
        {ConnectivityStatus::unknown, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // The table holds ages, turned into points in time here. An empty age stays empty and
        // means there has never been a sync.
        const auto lastSynced = c.syncedAgo ? std::optional(now - *c.syncedAgo) : std::nullopt;
        EXPECT_EQ(isStaleOffline(c.status, lastSynced, now), c.stale);
    }
}

TEST(SyncStatusTexts, OfflineTextWithRelativeTimeAndWaitingChanges)
{
    const ManualClock clock;
    // offlineBannerText takes no time argument, so the clock it reads has to be replaced for the
    // whole loop. The clock is declared first and so outlives the override that refers to it.
    const AppClock::Override useClock(clock);
    struct Case {
        std::optional<Duration> syncedAgo;
        int queued;
        const char *text;
    };
    // Ages are shown in whole minutes: 601 s is ten minutes and one second and reads "10m". With
    // nothing queued, the part about waiting changes is left out, comma included.
    const Case cases[] = {
        {std::nullopt, 0, "Offline, not synced yet"},
        {std::nullopt, 1, "Offline, not synced yet, 1 change waiting"},
        {Duration(601s), 0, "Offline, last synced 10m ago"},
        {Duration(45min), 3, "Offline, last synced 45m ago, 3 changes waiting"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto lastSynced = c.syncedAgo ? std::optional(clock.now() - *c.syncedAgo) : std::nullopt;
        EXPECT_EQ(offlineBannerText(lastSynced, c.queued), QString::fromUtf8(c.text));
    }
}

// The title holding "%1" guards the way the notice is put together. With chained QString::arg
// calls, a "%1" brought in by one argument would be taken as a placeholder by the next call and
// the title would be garbled.
TEST(SyncStatusTexts, FixedWordsOfRowsAndNotice)
{
    EXPECT_EQ(customServerBannerText(QStringLiteral("dev.local")),
              QStringLiteral("Custom server, dev.local"));
    EXPECT_EQ(customServerBannerTooltip(QStringLiteral("dev.local")),
              QStringLiteral("Warning: connected to non-default server dev.local"));
    EXPECT_EQ(offlineBannerTooltip(), QStringLiteral("Warning: offline, showing saved data"));
    // Placeholders in a title stay text.
    EXPECT_EQ(
        conflictNoticeText(QStringLiteral("note"), QStringLiteral("Plan %1 (conflict)")),
        QStringLiteral("This note was changed elsewhere. Your version is saved as \"Plan %1 (conflict)\"."));
}

} // namespace
} // namespace quellory
