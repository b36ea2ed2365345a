/*
 * Checks the arithmetic that places a popover, without a window or any items. popoverPlacement
 * picks the side and the origin of growth from the geometry alone, and popoverPosition then turns
 * that placement and the real size into a top left corner inside the margins. The origin runs from
 * -1 at the left or top edge to 1 at the right or bottom edge.
 */
#include "ui/surfaces/popover_layout.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// A 1000 x 800 window without safe-area padding: margins of 8 all round.
PopoverGeometry geometry(std::optional<AnchorRect> anchor, double maxHeight = 420, double width = 296,
                         PopoverAlignment alignment = PopoverAlignment::start)
{
    return {anchor, alignment, width, maxHeight, QSizeF(1000, 800), popoverMargins({}, 0)};
}

// An anchor 20 high with `above` free over it and `below` free under it (gaps of 6 and margins of 8
// already taken off), in a window made just tall enough.
PopoverGeometry withRoom(double above, double below, double maxHeight)
{
    // With 219 above and 220 below, the anchor starts at y = 233 and the window is 487 high.
    const double top = 8 + 6 + above;
    auto g = geometry(AnchorRect(100, top, 80, 20), maxHeight);
    g.overlay.setHeight(top + 20 + 6 + below + 8);
    return g;
}

TEST(PopoverLayout, ChoosesTheSideByTheRoomAroundTheAnchor)
{
    struct Case {
        const char *name;
        double above, below, maxHeight;
        PopoverSide side;
    };
    // With a maximum height of 420, a side needs 220 free to be used; if neither has that, the
    // popover docks. Below wins if it has the full 420 or more room than above, so 500 over 300
    // opens above, but 600 over 420 opens below.
    const Case cases[] = {
        {"219 free both ways docks", 219, 219, 420, PopoverSide::docked},
        {"220 below is enough to open below", 219, 220, 420, PopoverSide::below},
        {"220 above alone opens above", 220, 219, 420, PopoverSide::above},
        {"more room above and below short of the height", 500, 300, 420, PopoverSide::above},
        {"more room below", 250, 300, 420, PopoverSide::below},
        {"below fits the maximum height though above is larger", 600, 420, 420, PopoverSide::below},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(popoverPlacement(withRoom(c.above, c.below, c.maxHeight)).side, c.side);
    }
}

TEST(PopoverLayout, PlacesThePopoverInsideTheMargins)
{
    struct Case {
        const char *name;
        std::optional<AnchorRect> anchor;
        PopoverAlignment alignment;
        QSizeF size;
        QPointF position;
        PopoverPlacement placement;
    };
    // Below, y is the anchor's bottom plus the gap: 100 + 20 + 6 = 126. Above, it is 700 - 6 - 200
    // = 494. End alignment matches right edges, 580 - 296 = 284. The origin follows the anchor's
    // centre even when the popover is pushed sideways.
    const Case cases[] = {
        {"no anchor: centred",
         std::nullopt,
         PopoverAlignment::start,
         {296, 200},
         {352, 300},
         {PopoverSide::docked, 0, 0}},
        {"below, start-aligned",
         AnchorRect(100, 100, 80, 20),
         PopoverAlignment::start,
         {296, 200},
         {100, 126},
         {PopoverSide::below, (140.0 - 100) / 296 * 2 - 1, -1}},
        {"below, end-aligned",
         AnchorRect(500, 100, 80, 20),
         PopoverAlignment::end,
         {296, 200},
         {284, 126},
         {PopoverSide::below, (540.0 - 284) / 296 * 2 - 1, -1}},
        {"above",
         AnchorRect(100, 700, 80, 20),
         PopoverAlignment::start,
         {296, 200},
         {100, 494},
         {PopoverSide::above, (140.0 - 100) / 296 * 2 - 1, 1}},
        {"start-aligned near the right edge is pushed left",
         AnchorRect(900, 100, 80, 20),
         PopoverAlignment::start,
         {296, 200},
         {1000 - 8 - 296, 126},
         {PopoverSide::below, (940.0 - 696) / 296 * 2 - 1, -1}},
        {"end-aligned near the left edge is pushed right",
         AnchorRect(10, 100, 40, 20),
         PopoverAlignment::end,
         {296, 200},
         {8, 126},
         {PopoverSide::below, (30.0 - 8) / 296 * 2 - 1, -1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = geometry(c.anchor, 420, 296, c.alignment);
        // The side is chosen with the maximum height of 420, not the real height of 200, which
        // only popoverPosition is given.
        const auto placement = popoverPlacement(g);
        EXPECT_EQ(placement.side, c.placement.side);
        EXPECT_DOUBLE_EQ(placement.originX, c.placement.originX);
        EXPECT_DOUBLE_EQ(placement.originY, c.placement.originY);
        EXPECT_EQ(popoverPosition(g, placement, c.size), c.position);
    }
}

TEST(PopoverLayout, DockedPopoverSitsAtTheBottomCentredOnTheAnchor)
{
    auto g = geometry(AnchorRect(20, 200, 40, 20));
    g.overlay = QSizeF(400, 440); // 186 free above, 206 below
    const auto placement = popoverPlacement(g);
    // Both sides have less than 220 free. A docked popover grows from the middle of its bottom
    // edge, even though clamping moves it off the anchor's centre.
    ASSERT_EQ(placement, (PopoverPlacement{PopoverSide::docked, 0, 1}));
    // Centred on x = 40 would start at -108: clamped to the left margin.
    EXPECT_EQ(popoverPosition(g, placement, QSizeF(296, 150)), QPointF(8, 440 - 8 - 150));
}

TEST(PopoverLayout, AWindowTooSmallPinsThePopoverToTheMargins)
{
    auto g = geometry(AnchorRect(50, 50, 40, 20));
    g.overlay = QSizeF(200, 100);
    EXPECT_EQ(popoverMaximumSize(g), QSizeF(184, 84));
    // Wider and taller than the room: left edge and top both sit on the margin.
    EXPECT_EQ(popoverPosition(g, popoverPlacement(g), QSizeF(296, 420)), QPointF(8, 8));
    // Two margins of 8 exceed a window of 10, and the size stops at 0 instead of becoming -6.
    g.overlay = QSizeF(10, 10);
    EXPECT_EQ(popoverMaximumSize(g), QSizeF(0, 0));
}

TEST(PopoverLayout, MarginsFollowSafeAreaAndKeyboard)
{
    EXPECT_EQ(popoverMargins(QMarginsF(1, 2, 3, 4), 0), QMarginsF(9, 10, 11, 12));
    // The keyboard covers the bottom padding instead of adding to it: 300 + 8 = 308, not 312.
    EXPECT_EQ(popoverMargins(QMarginsF(1, 2, 3, 4), 300), QMarginsF(9, 10, 11, 308));
}

TEST(PopoverLayout, OriginIsCentredWhenTheWidthIsNotPositive)
{
    // The horizontal origin is a share of the width, so a width of 0 would divide by zero; the
    // middle, 0, is used instead.
    const auto g = geometry(AnchorRect(100, 100, 80, 20), 420, 0);
    EXPECT_EQ(popoverPlacement(g), (PopoverPlacement{PopoverSide::below, 0, -1}));
}

} // namespace
} // namespace quellory
