/*
 * Checks when FrameScheduler runs the callbacks given to afterFrame(). Without a window, or with
 * one that is not shown, they run on the next turn of the event loop; with a shown window they
 * wait for a presented frame. The tests turn the real Qt event loop, so the shown-window cases
 * wait with a time limit instead of counting turns.
 */
#include "platform/async/frame_scheduler.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace quellory;

TEST(FrameScheduler, HeadlessRunsOnTheNextTurnInOrderOnce)
{
    FrameScheduler frames;
    std::vector<std::string> order;
    frames.afterFrame([&] {
        order.push_back("a");
        // Queued while the batch is running, so it belongs to the next one: the first turn gives a
        // and b, the second adds this.
        frames.afterFrame([&] { order.push_back("queued while running"); });
    });
    frames.afterFrame([&] { order.push_back("b"); });
    EXPECT_TRUE(order.empty()) << "never inline";

    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "queued while running"}));

    // Gives the loop time for further turns, in which a callback that had been kept would run
    // again.
    QTest::qWait(20);
    EXPECT_EQ(order.size(), 3u) << "each callback runs once";
}

TEST(FrameScheduler, HiddenWindowFallsBackToTheNextTurn)
{
    QQuickWindow window;
    // The window is never shown, so waiting for a frame would leave the callback hanging.
    FrameScheduler frames(&window);
    bool ran = false;
    frames.afterFrame([&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(FrameScheduler, ShownWindowRunsAfterARenderedFrame)
{
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    // The window has to be on screen before callbacks are queued; otherwise the hidden-window
    // fallback could run them without a frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FrameScheduler frames(&window);
    int swaps = 0;
    // Direct, so the count goes up as the signal is emitted. The render thread may emit it, and a
    // queued call could arrive only after the callbacks had read the count.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&] { ++swaps; }, Qt::DirectConnection);
    std::vector<int> swapsSeen;
    frames.afterFrame([&] { swapsSeen.push_back(swaps); });
    frames.afterFrame([&] { swapsSeen.push_back(swaps); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return swapsSeen.size() == 2; }, 5000));
    EXPECT_GE(swapsSeen.front(), 1) << "ran after a frame was presented";
    // Equal counts show that both callbacks ran after the same frame.
    EXPECT_EQ(swapsSeen.front(), swapsSeen.back()) << "one batch";
}

TEST(FrameScheduler, WindowDestroyedWhileWaitingStillRunsCallbacks)
{
    auto window = std::make_unique<QQuickWindow>();
    window->resize(64, 64);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    FrameScheduler frames(window.get());
    bool ran = false;
    frames.afterFrame([&] { ran = true; });
    // The frame the callback waits for will not come now, so it has to be run some other way.
    window.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    // The scheduler does not own the window and must not keep a dangling pointer to it.
    EXPECT_EQ(frames.window(), nullptr);
}

TEST(FrameScheduler, AViewsStepRunsOnlyWhileTheViewIsMounted)
{
    FrameScheduler frames;
    std::vector<std::string> ran;
    auto kept = std::make_unique<QObject>();
    auto removed = std::make_unique<QObject>();
    // The object passed first ties the step to its lifetime: once it is destroyed, the step is
    // dropped and the others still run.
    frames.afterFrame(kept.get(), [&] { ran.push_back("kept"); });
    frames.afterFrame(removed.get(), [&] { ran.push_back("removed"); });
    removed.reset(); // taken down before its first frame
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}
