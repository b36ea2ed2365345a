// The window-wide pointer during drags: followed from a drag's start to its end only.

#include "features/organisation/project_page/drag_pointer_follower.h"

#include "core/model/organisation.h"
#include "features/tasks/public/drop_coordinator.h"
#include "platform/async/scheduler.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

namespace quellory {
namespace {

void moveOver(QWindow &window, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
}

TEST(DragPointerFollowerTest, FollowsThePointerOnlyWhileADragLasts)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    DragPointerFollower follower(container);
    QWindow window;
    QSignalSpy moves(&follower, &DragPointerFollower::pointerMoved);
    QSignalSpy stops(&follower, &DragPointerFollower::stopped);

    moveOver(window, {10, 10});
    EXPECT_FALSE(follower.listening());
    EXPECT_EQ(moves.count(), 0) << "nothing is watched between drags";

    Section section;
    section.id = QStringLiteral("s1");
    startDragSession(container, sectionPayload(section, {}), {});
    EXPECT_TRUE(follower.dragging());
    EXPECT_TRUE(follower.listening());
    EXPECT_FALSE(follower.lastPointer());
    moveOver(window, {40, 300});
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(follower.lastPointer(), QPointF(40, 300));

    // A second start while dragging changes nothing; the end stops at once and forgets the pointer.
    follower.followDragging(true, true);
    EXPECT_TRUE(follower.listening());
    endDragSession(container);
    EXPECT_FALSE(follower.dragging());
    EXPECT_FALSE(follower.listening());
    EXPECT_EQ(stops.count(), 1);
    EXPECT_FALSE(follower.lastPointer());
    moveOver(window, {50, 50});
    EXPECT_EQ(moves.count(), 1);
    follower.followDragging(false, false);
    EXPECT_EQ(stops.count(), 1) << "an end without a drag is no end";
}

} // namespace
} // namespace quellory
