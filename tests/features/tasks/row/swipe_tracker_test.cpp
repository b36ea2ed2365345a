// The swipe rule: damping of the whole distance, arming at 80 with a tick each time, one action per
// release, sides without an action, and a disabled row.
#include "features/tasks/public/swipe_tracker.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(SwipeTrackerTest, TheDistanceIsDampedWholeHoweverThePointerMoved)
{
    SwipeTracker oneStep;
    oneStep.setHasLeading(true);
    oneStep.start();
    oneStep.update(200);
    SwipeTracker manySteps;
    manySteps.setHasLeading(true);
    manySteps.start();
    // The tracker has to add up the raw moves and damp the total; damping each step by itself
    // could end somewhere other than 136.
    for (int i = 0; i < 200; ++i)
        manySteps.update(1);
    EXPECT_DOUBLE_EQ(oneStep.offset(), 136);
    EXPECT_DOUBLE_EQ(manySteps.offset(), 136);
    // The sign survives the damping, and a distance of 100 is still passed through whole.
    EXPECT_DOUBLE_EQ(dampedSwipeOffset(-200), -136);
    EXPECT_DOUBLE_EQ(dampedSwipeOffset(100), 100);

    QSignalSpy leading(&oneStep, &SwipeTracker::leadingTriggered);
    QSignalSpy trailing(&oneStep, &SwipeTracker::trailingTriggered);
    oneStep.end();
    EXPECT_EQ(leading.count(), 1);
    EXPECT_EQ(trailing.count(), 0);
    // The offset drops to 0 at the release, so releasedAt keeps the 136 at which the row was let
    // go.
    EXPECT_DOUBLE_EQ(oneStep.releasedAt(), 136);
    EXPECT_DOUBLE_EQ(oneStep.offset(), 0);
    EXPECT_FALSE(oneStep.armed());
    EXPECT_TRUE(oneStep.dragging()) << "until the snap back ends";
    oneStep.snapBackDone();
    EXPECT_FALSE(oneStep.dragging());
}

TEST(SwipeTrackerTest, ArmingTicksEachTimeTheThresholdIsCrossed)
{
    SwipeTracker tracker;
    tracker.setHasTrailing(true);
    QSignalSpy ticks(&tracker, &SwipeTracker::confirmTick);
    tracker.start();
    // -85 arms and ticks, +10 gives -75 and disarms without a tick, -10 gives -85 and ticks again:
    // two ticks for three moves.
    tracker.update(-85);
    EXPECT_TRUE(tracker.armed());
    tracker.update(10);
    EXPECT_FALSE(tracker.armed());
    tracker.update(-10);
    EXPECT_EQ(ticks.count(), 2);
    // Released short of 80: nothing runs.
    tracker.update(20);
    QSignalSpy trailing(&tracker, &SwipeTracker::trailingTriggered);
    // -85 plus 20 leaves -65, so the tracker is no longer armed here.
    tracker.end();
    EXPECT_EQ(trailing.count(), 0);
}

TEST(SwipeTrackerTest, ASideWithoutAnActionAndADisabledRowStayPut)
{
    SwipeTracker onlyTrailing;
    onlyTrailing.setHasTrailing(true);
    onlyTrailing.start();
    // A positive distance belongs to the leading side, which has no action here, so the row does
    // not follow the pointer at all.
    onlyTrailing.update(150);
    EXPECT_DOUBLE_EQ(onlyTrailing.offset(), 0);

    SwipeTracker disabled;
    disabled.setHasLeading(true);
    disabled.setEnabled(false);
    QSignalSpy leading(&disabled, &SwipeTracker::leadingTriggered);
    disabled.start();
    disabled.update(150);
    disabled.end();
    EXPECT_DOUBLE_EQ(disabled.offset(), 0);
    // An enabled tracker would still be dragging after end(), until its snap back is done; false
    // here shows that no drag is in progress.
    EXPECT_FALSE(disabled.dragging());
    EXPECT_EQ(leading.count(), 0);
}

} // namespace
} // namespace quellory
