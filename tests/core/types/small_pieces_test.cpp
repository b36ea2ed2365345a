#include "core/types/bridged_connectivity_source.h"
#include "core/types/enum_table.h"
#include "core/types/root_app.h"
#include "core/types/scheduled_reminder.h"
#include "tests/support/run_task.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

// ---- Reminder re-delivery predicate

TEST(IsSameReminderDueNow, SameIdentifierAndStrictlyWithinSixtySecondsOfNow)
{
    const DateTime now = DateTime::utc(2024, 3, 9, 7, 5);
    const std::int64_t taskKind = std::int64_t(1) << 28;
    const ScheduledReminder given{taskKind | 42, QStringLiteral("t1"), {}, {}, now};

    const struct {
        const char *label;
        std::int64_t id;
        Duration offset;
        bool expected;
    } cases[] = {
        {"at now", taskKind | 42, 0s, true},
        {"59 s before", taskKind | 42, -59s, true},
        {"59 s after", taskKind | 42, 59s, true},
        {"59.999999 s after", taskKind | 42, 60s - 1us, true},
        {"60 s before", taskKind | 42, -60s, false},
        {"60 s after", taskKind | 42, 60s, false},
        {"another identifier", taskKind | 43, 0s, false},
        {"same key, other kind", (std::int64_t(4) << 28) | 42, 0s, false},
    };
    for (const auto &c : cases) {
        const ScheduledReminder candidate{c.id, QStringLiteral("t1"), {}, {}, now + c.offset};
        EXPECT_EQ(isSameReminderDueNow(candidate, given, now), c.expected) << c.label;
    }
}

TEST(IsSameReminderDueNow, ComparesInstantsWhateverTheZoneFlag)
{
    const DateTime now = DateTime::utc(2024, 3, 9, 12, 0);
    const ScheduledReminder given{7, {}, {}, {}, now};
    const DateTime sameInstantLocal =
        DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + 30'000'000);
    EXPECT_TRUE(isSameReminderDueNow({7, {}, {}, {}, sameInstantLocal}, given, now));
}

// ---- Connectivity of a secondary window

TEST(BridgedConnectivitySource, SetOnlineAddsWifiOrNoneToTheChanges)
{
    BridgedConnectivitySource source;
    std::vector<ConnectivityResults> events;
    const auto subscription =
        source.changes().listen([&](const ConnectivityResults &e) { events.push_back(e); });

    source.setOnline(true);
    source.setOnline(false);
    source.setOnline(false);

    const std::vector<ConnectivityResults> expected{
        {ConnectivityResult::wifi}, {ConnectivityResult::none}, {ConnectivityResult::none}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(enumText(ConnectivityResult::wifi), QStringLiteral("ConnectivityResult.wifi"));
}

// ---- Tray show action

namespace {

// Records every step in order.
class FakeRootHost final : public MainWindowControl, public DockBadgeHost {
public:
    bool minimized = false;
    bool signedIn = true;
    int badgeCount = 0;
    QStringList steps;

    bool isMinimized() const override { return minimized; }
    void restore() override
    {
        minimized = false;
        steps << QStringLiteral("restore");
    }
    void showActive() override { steps << QStringLiteral("showActive"); }
    void focus() override { steps << QStringLiteral("focus"); }

    bool isSignedIn() const override { return signedIn; }
    QCoro::Task<int> readBadgeCount() override
    {
        steps << QStringLiteral("readBadgeCount");
        co_return badgeCount;
    }
    QCoro::Task<> setDockBadge(int count) override
    {
        steps << QStringLiteral("setDockBadge %1").arg(count);
        co_return;
    }
    QCoro::Task<> renewTrayTooltip(int count) override
    {
        steps << QStringLiteral("renewTrayTooltip %1").arg(count);
        co_return;
    }
};

} // namespace

TEST(RootAppShowAppFromTray, RunsTheThreeStepsInOrder)
{
    const struct {
        const char *label;
        bool minimized;
        bool signedIn;
        QStringList steps;
    } cases[] = {
        {"minimized, signed in",
         true,
         true,
         {"restore", "showActive", "focus", "readBadgeCount", "setDockBadge 3", "renewTrayTooltip 3"}},
        {"shown, signed in",
         false,
         true,
         {"showActive", "focus", "readBadgeCount", "setDockBadge 3", "renewTrayTooltip 3"}},
        {"minimized, signed out: the badge is not touched", true, false, {"restore", "showActive", "focus"}},
    };
    for (const auto &c : cases) {
        FakeRootHost host;
        host.minimized = c.minimized;
        host.signedIn = c.signedIn;
        host.badgeCount = 3;
        RootApp app(host, host);
        quellory::testing::runToEnd(app.showAppFromTray());
        EXPECT_EQ(host.steps, c.steps) << c.label;
        EXPECT_FALSE(host.minimized) << c.label;
    }
}

TEST(RootAppShowAppFromTray, RenewsTheTooltipOnlyWhenTheBadgeCountChanged)
{
    FakeRootHost host;
    RootApp app(host, host);
    QStringList tooltips;
    for (const int count : {2, 2, 5}) {
        host.badgeCount = count;
        host.steps.clear();
        quellory::testing::runToEnd(app.refreshDockBadge());
        EXPECT_TRUE(host.steps.contains(QStringLiteral("setDockBadge %1").arg(count))) << count;
        tooltips << host.steps.filter(QStringLiteral("renewTrayTooltip"));
    }
    EXPECT_EQ(tooltips, (QStringList{"renewTrayTooltip 2", "renewTrayTooltip 5"}));
}
