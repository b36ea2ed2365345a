// The typing dots of the assistant's reply indicator and the copy action of a reply.

#include "features/chat/assistant_pieces.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quellory {
namespace {

TEST(TypingDotsTest, WithoutAPhaseTheDotsRestFaint)
{
    for (int dot = 0; dot < 3; ++dot)
        EXPECT_EQ(typingDot(dot, std::nullopt), (TypingDot{0.45, 0}));
}

TEST(TypingDotsTest, EachDotRunsAheadOfTheLastByAFixedShare)
{
    // At phase 0.5 the first dot is at the top of its swing; the later ones have passed it.
    const TypingDot first = typingDot(0, 0.5);
    EXPECT_DOUBLE_EQ(first.opacity, 1.0);
    EXPECT_DOUBLE_EQ(first.lift, 3.0);
    const TypingDot second = typingDot(1, 0.5);
    const TypingDot third = typingDot(2, 0.5);
    EXPECT_LT(second.lift, first.lift);
    EXPECT_LT(third.lift, second.lift);
    EXPECT_LT(third.opacity, second.opacity);
    EXPECT_NEAR(second.lift, 3 * std::sin(0.65 * std::numbers::pi), 1e-9);
    // The shift wraps: dot 2 at phase 0.9 stands where dot 0 stands at 0.2.
    EXPECT_NEAR(typingDot(2, 0.9).lift, typingDot(0, 0.2).lift, 1e-9);
    EXPECT_NEAR(typingDot(0, 0.0).opacity, 0.45, 1e-9);
}

TEST(ReplyCopyTest, EachCopyClearsTheFlagTwoSecondsLaterWithoutPuttingOffTheFirst)
{
    using namespace std::chrono_literals;
    VirtualScheduler scheduler;
    QStringList clipboard;
    ReplyCopyState bubble(scheduler, [&](const QString &text) { clipboard << text; });
    bubble.copy(QStringLiteral("**Done**: 3 tasks moved"));
    EXPECT_TRUE(bubble.copied());
    EXPECT_EQ(clipboard, QStringList{"**Done**: 3 tasks moved"});

    scheduler.advance(1500ms);
    bubble.copy(QStringLiteral("again"));
    scheduler.advance(499ms);
    EXPECT_TRUE(bubble.copied());
    scheduler.advance(1ms);
    EXPECT_FALSE(bubble.copied()) << "the first copy's clearing keeps its time";
    scheduler.advance(2s);
    EXPECT_FALSE(bubble.copied());
    EXPECT_EQ(clipboard.size(), 2);
}

TEST(ReplyCopyTest, ABubbleThatGoesTakesItsClearingsWithIt)
{
    using namespace std::chrono_literals;
    VirtualScheduler scheduler;
    {
        ReplyCopyState bubble(scheduler, {});
        bubble.copy(QStringLiteral("text"));
    }
    scheduler.advance(3s); // nothing runs on the gone bubble
    SUCCEED();
}

} // namespace
} // namespace quellory
