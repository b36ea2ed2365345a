/*
 * Follows the board's numbers in the order it uses them: a column width, the scroll offsets that
 * centre each column, the offset a release settles on, and the label of the current column. The
 * offsets of one narrow board, 0, 304 and 608, serve both the offset test and the settling test.
 */
#include "ui/layout/snapping_columns.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellory {
namespace {

TEST(SnappingColumns, ColumnWidthFollowsRoomCountAndDensity)
{
    // The last two rows pin a threshold: three comfortable columns are 320 wide from 1100 up and
    // 280 at 1099. The compact rows show 320 giving way to 240 when the room is only 250.
    const struct {
        int count;
        BoardDensity density;
        bool compact;
        double width;
        double expected;
    } cases[] = {
        {3, BoardDensity::comfortable, true, 400, 320},
        {3, BoardDensity::comfortable, true, 250, 240},
        {7, BoardDensity::comfortable, false, 1200, 240},
        {2, BoardDensity::comfortable, false, 1000, 280},
        {10, BoardDensity::fill, false, 1300, 241.6},
        {0, BoardDensity::comfortable, false, 1300, 240},
        {1, BoardDensity::fill, false, 2000, 360},
        {3, BoardDensity::comfortable, false, 1100, 320},
        {3, BoardDensity::comfortable, false, 1099, 280},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(boardColumnWidth(c.count, c.density, c.compact, c.width), c.expected, 1e-9)
            << c.count << " columns at " << c.width;
    // Unbounded room must still give a finite width.
    EXPECT_DOUBLE_EQ(boardColumnWidth(3, BoardDensity::fill, false, std::numeric_limits<double>::infinity()), 240);
}

// A narrow board 400 wide with three 320-px columns (12 apart) and the 12-px pad.
std::vector<double> narrowBoardOffsets()
{
    // Each child is its start and its extent, where a column's extent includes the gap after it:
    // 320 + 12. The content drops the last gap and adds a pad on both sides, 1008 in all, so the
    // range ends at 608.
    const std::vector<BoardChild> children = {{0, 332}, {332, 332}, {664, 332}};
    const double contentWidth = 3 * 332 - 12 + 24;
    return boardSnapOffsets(children, 3, 12, 400, 0, contentWidth - 400);
}

TEST(SnappingColumns, OffsetsCentreEachColumnWithinTheScrollRange)
{
    const std::vector<double> offsets = narrowBoardOffsets();
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_DOUBLE_EQ(offsets[0], 0); // 12 + 160 - 200 < 0: clamped
    EXPECT_DOUBLE_EQ(offsets[1], 332 + 12 + 160 - 200);
    EXPECT_DOUBLE_EQ(offsets[2], 608); // the end of the range
    // The trailing element counts its whole width.
    const auto withTrailing = boardSnapOffsets({{0, 332}, {332, 100}}, 1, 12, 400, 0, 1000);
    // With a count of 1 the second child is no column, so no gap is taken from its 100 and its
    // centre lies 50 in, giving 194.
    EXPECT_DOUBLE_EQ(withTrailing[1], 332 + 12 + 50 - 200);
}

TEST(SnappingColumns, NearestPrefersTheEarlierOnATieAndTheLastOfEqualOffsets)
{
    EXPECT_EQ(nearestSnapIndex({0, 100, 200}, 50), 0);
    EXPECT_EQ(nearestSnapIndex({0, 100, 200}, 51), 1);
    EXPECT_EQ(nearestSnapIndex({0, 100, 200}, 150), 1);
    // Clamping can give neighbouring columns the same offset. Then the later index wins, while a
    // tie between different offsets, as at 50 above, goes to the earlier.
    EXPECT_EQ(nearestSnapIndex({0, 0, 100}, 10), 1);
    EXPECT_EQ(nearestSnapIndex({0}, 500), 0);
}

TEST(SnappingColumns, ReleaseSettlesAheadBackOrNearest)
{
    // A velocity of 5 still counts as slow: 200 goes to 304 because it is past the halfway point,
    // 152. At 800 the direction decides, so 100 goes to 304 although 0 is nearer.
    const std::vector<double> offsets = narrowBoardOffsets(); // 0, 304, 608
    const struct {
        double position;
        double velocity;
        std::optional<double> target;
    } cases[] = {
        {100, 0, 0},         // slow release: nearest
        {200, 5, 304},
        {100, 800, 304},     // fling forward: the next column
        {400, -800, 304},    // fling back: the previous column
        {304, 800, 608},
        {303.6, 0, std::nullopt}, // already there
        {0, -800, std::nullopt},  // at the start, moving out
        {608, 800, std::nullopt}, // at the end, moving out
        {152, 0, 0},              // exactly halfway: the earlier one
    };
    for (const auto &c : cases)
        EXPECT_EQ(boardSettleTarget(offsets, c.position, c.velocity, 0, 608), c.target)
            << c.position << " at " << c.velocity;
    EXPECT_EQ(boardSettleTarget({}, 100, 0, 0, 608), std::nullopt) << "not laid out yet";
}

TEST(SnappingColumns, IndicatorNamesTheColumn)
{
    EXPECT_EQ(boardColumnLabel(0, 3), QStringLiteral("Column 1 of 3"));
    const QVariantList offsets = {0.0, 304.0, 608.0};
    EXPECT_EQ(SnappingColumnsRules::currentIndex(offsets, 500, 3), 2);
    // 500 is nearest to 608, index 2, but two dots allow 1 at most.
    EXPECT_EQ(SnappingColumnsRules::currentIndex(offsets, 500, 2), 1) << "clamped to the dots";
    EXPECT_EQ(SnappingColumnsRules::currentIndex({}, 500, 3), 0);
}

} // namespace
} // namespace quellory
