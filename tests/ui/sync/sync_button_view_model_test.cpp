/*
 * Drives the sync button's model through a `SyncStatusState` and checks what the button would
 * show: badge, tooltip and spinning. The model takes the current readings when it is built, then
 * follows changes and signals only real ones. A tap goes the other way, through the request
 * callback set on the state.
 */
#include "ui/sync/sync_button_view_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

TEST(SyncButtonViewModel, ShowsTheQueuedCount)
{
    SyncStatusState state;
    SyncButtonViewModel button(state);
    QSignalSpy countChanged(&button, &SyncButtonViewModel::queuedCountChanged);
    struct Case {
        int count;
        bool badgeVisible;
        const char *badge;
        const char *tooltip;
    };
    // The badge stops at "9+" while the tooltip keeps the full number, and a count of 1 takes the
    // singular. Each count differs from the one before, so the three cases must give three
    // signals.
    const Case cases[] = {
        {12, true, "9+", "Sync now, 12 changes waiting"},
        {1, true, "1", "Sync now, 1 change waiting"},
        {0, false, "", "Sync now"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        state.setQueuedOperationCount(c.count);
        EXPECT_EQ(button.badgeVisible(), c.badgeVisible);
        EXPECT_EQ(button.badgeText(), QString::fromUtf8(c.badge));
        EXPECT_EQ(button.tooltip(), QString::fromUtf8(c.tooltip));
    }
    EXPECT_EQ(countChanged.count(), 3);

    // Other readings leave the count alone.
    state.setEffectiveStatus(ConnectivityStatus::offline);
    // Sets the 0 that is already there, so no signal may follow.
    state.setQueuedOperationCount(0);
    EXPECT_EQ(countChanged.count(), 3);
}

TEST(SyncButtonViewModel, SpinsWhileSyncingAndTapRequestsSyncWithCalendarEvents)
{
    SyncStatusState state;
    state.setQueuedOperationCount(3);
    state.setSyncing(true);
    // Built after the state was filled: the model has to read it at once, as no change signal will
    // come for these values.
    SyncButtonViewModel button(state);
    EXPECT_EQ(button.queuedCount(), 3) << "starts from the current state";
    EXPECT_TRUE(button.syncing());

    QSignalSpy syncingChanged(&button, &SyncButtonViewModel::syncingChanged);
    state.setSyncing(false);
    state.setSyncing(false);
    EXPECT_FALSE(button.syncing());
    EXPECT_EQ(syncingChanged.count(), 1);

    button.sync(); // nothing wired yet: ignored
    std::vector<bool> requests;
    state.setSyncRequest(
        [&requests](bool invalidateCalendarEvents) { requests.push_back(invalidateCalendarEvents); });
    // Each tap sends its own request, with `true` for the calendar events; two quick taps are not
    // merged.
    button.sync();
    button.sync();
    EXPECT_EQ(requests, (std::vector<bool>{true, true}));
}

} // namespace
} // namespace quellory
