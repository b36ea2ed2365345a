/*
 * Checks the line that tells whether work is saved, from the wording of the elapsed time to the
 * timer that keeps it current. SaveStatus takes three inputs, a message, a running save and the
 * last save time, and shows the first of them that is set, in that order. Its clock and its timers
 * come from a VirtualScheduler, so the tests move time by hand, and a count of pending timers
 * shows whether a refresh is running or was left behind.
 */
#include "ui/controls/save_status.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

TEST(RelativeSaveTimeTest, EachUnitIsCutToWholeUnits)
{
    // Times are cut, not rounded: 59999 ms is still "59s ago" and 47 h 59 min still "1d ago".
    // Below 5 s, and for negative spans, the text is "just now".
    const struct {
        Duration elapsed;
        const char *text;
    } cases[] = {
        {0s, "just now"},
        {4s, "just now"},
        {4999ms, "just now"},
        {5s, "5s ago"},
        {59s, "59s ago"},
        {59999ms, "59s ago"},
        {60s, "1m ago"},
        {59min + 59s, "59m ago"},
        {60min, "1h ago"},
        {23h + 59min, "23h ago"},
        {24h, "1d ago"},
        {47h + 59min, "1d ago"},
        {24h * 9, "9d ago"},
        // A save time in the future (the clock was set back).
        {-1s, "just now"},
        {-3h, "just now"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(relativeSaveTime(c.elapsed), QLatin1String(c.text)) << c.text;
}

// The scheduler comes first so that it outlives the status, whose refresh timer is registered with
// it.
struct SaveStatusTest : ::testing::Test {
    VirtualScheduler scheduler;
    SaveStatus status{scheduler};
};

TEST_F(SaveStatusTest, ShowsTheFailureThenSavingThenTheSaveTimeThenNothing)
{
    EXPECT_EQ(status.kind(), QStringLiteral("none"));
    EXPECT_FALSE(status.shown());
    EXPECT_EQ(status.text(), QString());

    status.setSaving(true);
    EXPECT_EQ(status.text(), QStringLiteral("Saving…"));
    EXPECT_EQ(status.accessibleLabel(), QStringLiteral("Saving"));

    // The time is stored while the save runs and shows up only after setSaving(false). The 90 s
    // are then cut to 1 minute.
    status.setLastSavedAt(scheduler.now() - 90s);
    EXPECT_EQ(status.text(), QStringLiteral("Saving…")) << "a running save outranks the last save time";
    status.setSaving(false);
    EXPECT_EQ(status.text(), QStringLiteral("Saved · 1m ago"));
    EXPECT_EQ(status.accessibleLabel(), QStringLiteral("Saved"));

    int explained = 0;
    // The callback is what makes the message explainable, and showWhy() runs it once per call.
    status.setMessage(QStringLiteral("Not saved: deleted elsewhere"), [&] { ++explained; });
    status.setSaving(true);
    EXPECT_EQ(status.kind(), QStringLiteral("message")) << "a failure replaces everything else";
    EXPECT_EQ(status.text(), QStringLiteral("Not saved: deleted elsewhere"));
    EXPECT_EQ(status.accessibleLabel(), QStringLiteral("Not saved: deleted elsewhere"));
    EXPECT_TRUE(status.explainable());
    status.showWhy();
    EXPECT_EQ(explained, 1);

    // Clearing the message uncovers the save that was started underneath it, so setSaving(true)
    // must have been remembered while it was hidden.
    status.setMessage(std::nullopt);
    EXPECT_EQ(status.text(), QStringLiteral("Saving…"));
    status.showWhy();
    EXPECT_EQ(explained, 1) << "without a message a tap does nothing";
}

TEST_F(SaveStatusTest, AFailureWithoutShowWhyIsNoButton)
{
    status.setMessage(QStringLiteral("Not saved"));
    EXPECT_TRUE(status.shown());
    EXPECT_FALSE(status.explainable());
    // There is no callback to run, so the call has to return quietly; reaching the end of the test
    // is the check.
    status.showWhy();
}

TEST_F(SaveStatusTest, OnlyAShownSaveTimeIsRefreshedEveryThirtySeconds)
{
    QSignalSpy changes(&status, &SaveStatus::changed);
    status.setLastSavedAt(scheduler.now());
    EXPECT_TRUE(status.refreshing());
    EXPECT_EQ(status.text(), QStringLiteral("Saved · just now"));

    // Drops the signals sent by the setters, so the count below is the tick's alone.
    changes.clear();
    scheduler.advance(30s);
    EXPECT_EQ(changes.count(), 1) << "each tick redraws the line";
    EXPECT_EQ(status.text(), QStringLiteral("Saved · 30s ago"));
    scheduler.advance(30s);
    EXPECT_EQ(status.text(), QStringLiteral("Saved · 1m ago"));

    // While a save runs nothing ticks; once it ends with a save time the refresh starts again.
    status.setSaving(true);
    EXPECT_FALSE(status.refreshing());
    changes.clear();
    scheduler.advance(2min);
    EXPECT_EQ(changes.count(), 0);
    status.setLastSavedAt(scheduler.now());
    status.setSaving(false);
    EXPECT_TRUE(status.refreshing());

    status.setMessage(QStringLiteral("Not saved"));
    EXPECT_FALSE(status.refreshing()) << "a failure stands still";
    status.setMessage(std::nullopt);
    EXPECT_TRUE(status.refreshing());
    // With no message, no save and no time left, the timer has to be cancelled and not merely
    // ignored, which the pending count confirms.
    status.setLastSavedAt(std::nullopt);
    EXPECT_FALSE(status.refreshing()) << "nothing shown, nothing to refresh";
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

// The refresh starts at 0 s and the time is set again at 20 s. The running timer must stay, so its
// tick comes at 30 s, inside the last 10 s step; a restarted one would tick only at 50 s and the
// count would be 0.
TEST_F(SaveStatusTest, ASecondInputChangeKeepsTheRunningRefresh)
{
    status.setLastSavedAt(scheduler.now());
    scheduler.advance(20s);
    status.setLastSavedAt(scheduler.now() - 20s);
    EXPECT_EQ(scheduler.pendingTimers(), 1u);
    QSignalSpy changes(&status, &SaveStatus::changed);
    scheduler.advance(10s);
    EXPECT_EQ(changes.count(), 1) << "the tick keeps its first rhythm";
}

TEST(SaveStatusLifetimeTest, DisposalStopsTheRefresh)
{
    VirtualScheduler scheduler;
    {
        SaveStatus status(scheduler);
        status.setLastSavedAt(scheduler.now());
        EXPECT_EQ(scheduler.pendingTimers(), 1u);
    }
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    // Runs past two refresh intervals after the status is gone, so a leftover tick would reach a
    // destroyed object here.
    scheduler.advance(1min);
}

} // namespace
} // namespace quellory::testing
