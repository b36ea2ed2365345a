// The mention chip's label repair, highlight runs, card placement and hover timing (virtual time).

#include "ui/controls/mention_chip.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// A high surrogate is sound only when a low one follows directly, and a low one only directly
// after a high. Each unpaired unit is replaced by one character, so the length of the label stays
// the same and its sound pairs are untouched.
TEST(MentionLabel, LoneSurrogatesBecomeReplacementCharacters)
{
    // With two highs then a low, the first high has no partner and is replaced, while the second
    // pairs with the low and survives as the emoji.
    const QChar high(0xD83D), low(0xDE00);
    const QString face = QString(high) + low; // one emoji, a sound pair
    const QChar replacement(QChar::ReplacementCharacter);
    const struct {
        const char *name;
        QString text;
        QString repaired;
    } cases[] = {
        {"plain", QStringLiteral("Plan trip"), QStringLiteral("Plan trip")},
        {"paired", QStringLiteral("Hi ") + face, QStringLiteral("Hi ") + face},
        {"lone high at the end", QStringLiteral("Cut ") + high, QStringLiteral("Cut ") + replacement},
        {"lone low first", QString(low) + QStringLiteral("x"), QString(replacement) + QStringLiteral("x")},
        {"high before a letter", QString(high) + QStringLiteral("a") + face,
         QString(replacement) + QStringLiteral("a") + face},
        {"two highs then a low", QString(high) + high + low, QString(replacement) + face},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(repairSurrogates(c.text), c.repaired);
    }
}

// The returned runs follow one another from 0 to the label's length without gaps, and the flag
// tells highlighted from plain text.
TEST(MentionLabel, HighlightRunsCoverTheLabelAndClampStrayRanges)
{
    using Runs = std::vector<HighlightRun>;
    // Ranges are half open, so {1, 3} covers characters 1 and 2. A range that starts inside the
    // previous one begins where that one ended: after {0, 3}, the range {2, 5} becomes {3, 5}. An
    // empty label still gives one plain run of no width.
    const struct {
        const char *name;
        int length;
        std::vector<std::pair<int, int>> ranges;
        Runs runs;
    } cases[] = {
        {"no ranges", 5, {}, {{0, 5, false}}},
        {"middle", 6, {{1, 3}}, {{0, 1, false}, {1, 3, true}, {3, 6, false}}},
        {"whole label", 4, {{0, 4}}, {{0, 4, true}}},
        {"two apart", 8, {{0, 2}, {4, 6}}, {{0, 2, true}, {2, 4, false}, {4, 6, true}, {6, 8, false}}},
        {"past the end is clamped", 5, {{3, 40}}, {{0, 3, false}, {3, 5, true}}},
        {"wholly past the end is dropped", 5, {{7, 9}}, {{0, 5, false}}},
        {"overlapping the previous is cut", 6, {{0, 3}, {2, 5}}, {{0, 3, true}, {3, 5, true}, {5, 6, false}}},
        {"inverted is dropped", 5, {{4, 2}}, {{0, 5, false}}},
        {"negative start", 5, {{-3, 2}}, {{0, 2, true}, {2, 5, false}}},
        {"empty label", 0, {{0, 3}}, {{0, 0, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(highlightRuns(c.length, c.ranges), c.runs);
    }
    // Positions count characters of the raw label, so the text has to be cut before it is escaped.
    // {1, 3} picks "a<" out of "@a<b"; counted after escaping, the cut would fall inside "&lt;".
    EXPECT_EQ(highlightMarkup(QStringLiteral("@a<b"), {{1, 3}}, QStringLiteral("#112233")),
              QStringLiteral("@<b><font color=\"#112233\">a&lt;</font></b>b"))
        << "the label is escaped";
}

// The card is 200 wide and 56 high here, with a gap of 8 to the chip. Centred on a chip at 300
// that is 60 wide, its left edge is 300 + 30 - 100 = 230. At the right edge it is held at 800 - 8
// - 200 = 592. A chip top of 78 leaves the card at 78 - 8 - 56 = 14, still above; 77 would leave
// 13, so the card goes below at 77 + 20 + 8 = 105.
TEST(MentionCard, OpensBelowNearTheTopAndStaysInsideTheEdges)
{
    const QSizeF overlay(800, 600);
    const struct {
        const char *name;
        QRectF chip;
        QPointF position;
        bool below;
    } cases[] = {
        {"middle: above, centred", QRectF(300, 300, 60, 20), QPointF(230, 300 - 8 - 56), false},
        {"near the top: below", QRectF(300, 40, 60, 20), QPointF(230, 68), true},
        {"77 px from the top: below", QRectF(300, 77, 60, 20), QPointF(230, 105), true},
        {"78 px from the top: above", QRectF(300, 78, 60, 20), QPointF(230, 14), false},
        {"left edge: 8 px in", QRectF(0, 300, 40, 20), QPointF(8, 236), false},
        {"right edge: 8 px in", QRectF(770, 300, 30, 20), QPointF(592, 236), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto placement = mentionCardPlacement(c.chip, overlay, 56);
        EXPECT_EQ(placement.position, c.position);
        EXPECT_EQ(placement.below, c.below);
    }
}

// The scheduler is declared first because the hover keeps using it: members are destroyed in
// reverse order, so the hover goes while its scheduler still exists.
class MentionHoverTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    MentionHover hover{scheduler};
};

TEST_F(MentionHoverTest, APassUnder300MsOpensNothing)
{
    hover.chipEntered();
    EXPECT_TRUE(hover.hovered());
    scheduler.advance(299ms);
    hover.chipExited();
    // The extra second runs far past the 300 ms mark, so an opening timer that survived the exit
    // would show itself here.
    scheduler.advance(1s);
    EXPECT_FALSE(hover.cardOpen());
    EXPECT_FALSE(hover.hovered());
}

TEST_F(MentionHoverTest, TheCardStaysWhileThePointerMovesOntoItAndClosesAfterLeaving)
{
    hover.chipEntered();
    scheduler.advance(300ms);
    ASSERT_TRUE(hover.cardOpen());

    // Leaving the chip starts a wait of 150 ms before the card closes. Entering the card at 149 ms
    // has to cancel that wait, or the following second would close it.
    hover.chipExited();
    scheduler.advance(149ms);
    hover.cardEntered();
    scheduler.advance(1s);
    EXPECT_TRUE(hover.cardOpen()) << "reached the card within 150 ms";

    hover.cardExited();
    scheduler.advance(149ms);
    EXPECT_TRUE(hover.cardOpen());
    scheduler.advance(1ms);
    EXPECT_FALSE(hover.cardOpen()) << "150 ms after leaving the card";
}

TEST_F(MentionHoverTest, BackOnTheChipKeepsTheCardAndClosingCancelsTheTimers)
{
    hover.chipEntered();
    scheduler.advance(300ms);
    // The chip is entered again 100 ms into the 150 ms wait, which must cancel the closing just as
    // entering the card does.
    hover.chipExited();
    scheduler.advance(100ms);
    hover.chipEntered();
    scheduler.advance(1s);
    EXPECT_TRUE(hover.cardOpen());

    hover.close(); // a click on the card
    EXPECT_FALSE(hover.cardOpen());
    // Closing also has to drop whatever was still scheduled, since a leftover timer could change
    // the state again later.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST(MentionHoverLifetime, ARemovedChipLeavesNoTimerBehind)
{
    VirtualScheduler scheduler;
    {
        MentionHover hover(scheduler);
        // The opening timer is now pending, and the block ends before its 300 ms are over, so the
        // destructor has to cancel it.
        hover.chipEntered();
    }
    scheduler.advance(1s); // would touch the freed chip if a timer were left
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

} // namespace
} // namespace quellory::testing
