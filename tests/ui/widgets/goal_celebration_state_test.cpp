/*
 * Plays a goal celebration by hand, with virtual time for its animations and the Qt event loop for
 * its first frame. The timed tests create a card, let the first frame through and only then
 * advance the clock, since the entrance counts from that frame. Feedback and dismissals come back
 * through ports that write into the fixture, where the tests count them.
 */
#include "ui/widgets/goal_celebration_state.h"

#include "platform/async/frame_scheduler.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quellory {
namespace {

using namespace std::chrono_literals;

class GoalCelebrationTest : public ::testing::Test {
protected:
    // The ports capture the fixture, so a card must not outlive it; the tests hold their cards as
    // locals, which end first.
    std::unique_ptr<GoalCelebrationState> makeCard(bool reducedMotion)
    {
        GoalCelebrationPorts ports;
        ports.celebrationFeedback = [this](bool strong) { feedback.push_back(strong); };
        ports.dismiss = [this] { ++dismissals; };
        return std::make_unique<GoalCelebrationState>(scheduler, frames, ports, reducedMotion);
    }
    // The first frame reaches the card through the event loop, so handling the pending events is
    // what sets it going.
    void firstFrame() { QCoreApplication::processEvents(); }

    VirtualScheduler scheduler;
    FrameScheduler frames;
    std::vector<bool> feedback;
    int dismissals = 0;
};

TEST_F(GoalCelebrationTest, FeedbackAtFortyPercentDetailsAtSixtyEachOnce)
{
    auto card = makeCard(false);
    EXPECT_EQ(card->entrance(), 0.0) << "nothing moves before the first frame";
    firstFrame();
    EXPECT_TRUE(card->decorativeRunning());

    // The marks are shares of the 1500 ms entrance: 40% is 600 ms and 60% is 900 ms. Each is
    // approached to within 1 ms, so an early or late trigger fails.
    scheduler.advance(599ms);
    EXPECT_TRUE(feedback.empty());
    scheduler.advance(1ms);
    EXPECT_EQ(feedback, std::vector<bool>{true}) << "600 ms into 1500: the stronger haptic";
    EXPECT_FALSE(card->detailsShown());
    scheduler.advance(299ms);
    EXPECT_FALSE(card->detailsShown());
    scheduler.advance(1ms);
    EXPECT_TRUE(card->detailsShown()) << "at 900 ms";

    scheduler.advance(600ms);
    EXPECT_DOUBLE_EQ(card->entrance(), 1.0);
    // This makes 1500 + 4500 = 6000 ms since the first frame. The loop therefore starts together
    // with the entrance, not after it.
    scheduler.advance(4500ms);
    EXPECT_NEAR(card->decorative(), 0.0, 1e-9) << "the loop starts again at 0 every 6 s";
    // Three seconds into the second round of six is 0.5.
    scheduler.advance(3000ms);
    EXPECT_NEAR(card->decorative(), 0.5, 1e-9) << "and never reverses";
    EXPECT_EQ(feedback.size(), 1u);
}

TEST_F(GoalCelebrationTest, UnderReducedMotionItStandsAtItsEndAfterTheFirstFrame)
{
    auto card = makeCard(true);
    firstFrame();
    EXPECT_EQ(feedback, std::vector<bool>{false}) << "once, without the stronger haptic";
    EXPECT_DOUBLE_EQ(card->entrance(), 1.0);
    EXPECT_TRUE(card->detailsShown());
    EXPECT_FALSE(card->decorativeRunning());
    // Long after the end, nothing may trigger the feedback a second time.
    scheduler.advance(10s);
    EXPECT_EQ(feedback.size(), 1u);
}

TEST_F(GoalCelebrationTest, ACardTakenDownBeforeItsFirstFrameDoesNothing)
{
    // The card goes while its first frame is still due. That frame must neither reach the
    // destroyed card nor start a timer.
    makeCard(false).reset();
    firstFrame();
    scheduler.advance(2s);
    EXPECT_TRUE(feedback.empty());
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST_F(GoalCelebrationTest, OnlyAKeyDownOfEscapeDismissesAndOnlyOnce)
{
    auto card = makeCard(false);
    struct Case {
        const char *what;
        int key;
        bool pressed;
        bool repeat;
        bool handled;
        int dismissals;
    };
    // The rows run in order on one card, so the dismissals are a running total. The last row shows
    // that a further key-down is still reported as handled while the count stays at 1.
    const Case cases[] = {
        {"key-up of Escape", Qt::Key_Escape, false, false, false, 0},
        {"repeat of Escape", Qt::Key_Escape, true, true, false, 0},
        {"another key", Qt::Key_Return, true, false, false, 0},
        {"key-down of Escape", Qt::Key_Escape, true, false, true, 1},
        {"again while dismissing", Qt::Key_Escape, true, false, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(card->keyEvent(c.key, c.pressed, c.repeat), c.handled);
        EXPECT_EQ(dismissals, c.dismissals);
    }
    EXPECT_TRUE(card->dismissing());
}

TEST_F(GoalCelebrationTest, TheButtonDismissesOnceAndEscapeThenOnlyReportsTheKey)
{
    auto card = makeCard(false);
    card->dismiss();
    card->dismiss();
    EXPECT_EQ(dismissals, 1);
    // The key is claimed although the card is already on its way out and there is nothing left to
    // dismiss.
    EXPECT_TRUE(card->keyEvent(Qt::Key_Escape, true, false));
    EXPECT_EQ(dismissals, 1);
}

} // namespace
} // namespace quellory
