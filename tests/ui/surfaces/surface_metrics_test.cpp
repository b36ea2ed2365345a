/*
 * Pins the numbers that decide how an overlay looks and where it goes: the presentation for an
 * intent and width, the size of a choice menu, the timing of a sheet and the place of a menu. The
 * calculations are called directly, with no overlay open. Two of them work in pairs: the measured
 * row height feeds the menu's maximum height, and the insets from `menuPositionAt` feed
 * `menuOrigin`.
 */
#include "ui/surfaces/surface_metrics.h"
#include "ui/surfaces/surface_presentation.h"

#include "ui/theme/theme_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellory {
namespace {

TEST(SurfacePresentation, FollowsIntentAndWidth)
{
    // Ordered comparisons with NaN are false, so the two rows that use it pin which side of the
    // 600 limit an unusable width falls on: dialog.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        SurfaceIntent intent;
        double width;
        SurfacePresentation expected;
    };
    using I = SurfaceIntent;
    using P = SurfacePresentation;
    // Only compose and read depend on the width, and they switch at exactly 600. The 599.5 row
    // guards against rounding the width up before it is compared.
    const Case cases[] = {
        {I::pick, 320, P::popover},          {I::pick, 1200, P::popover},      {I::confirm, 320, P::dialog},
        {I::confirm, 1200, P::dialog},       {I::compose, 599, P::sheet},      {I::compose, 599.5, P::sheet},
        {I::compose, 600, P::dialog},        {I::read, 0, P::sheet},           {I::read, 600, P::dialog},
        {I::compose, notANumber, P::dialog}, {I::read, notANumber, P::dialog},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((toString(c.intent) + " at " + QString::number(c.width)).toStdString());
        EXPECT_EQ(presentationFor(c.intent, c.width), c.expected);
    }
}

TEST(ChoiceMenuSize, RowsAndHeightFollowTheTextScale)
{
    struct Case {
        int items;
        double textScale;
        bool title;
        double rowHeight;
        double maxHeight;
    };
    const double scaledRow = 14 * 3 * 1.43 + 12; // the row title at three times the size, plus 12
    // At normal scale a row is 14 * 1.43 + 12 = 32.02, which is raised to the minimum of 44. The
    // height is rows plus 16, so 12 * 44 + 16 = 544; a title adds another 44 for 588. Three rows
    // would need only 148 and get the floor of 420. At triple scale the row is 72.06, and eight of
    // them plus 16 make 592.48.
    const Case cases[] = {
        {12, 1, false, 44, 544},
        {3, 1, false, 44, 420},
        {12, 1, true, 44, 588},
        {8, 3, false, scaledRow, 8 * scaledRow + 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items);
        const double row = choiceMenuRowHeight(measureTextLineHeight(AppTextStyles::rowTitle(), c.textScale));
        EXPECT_NEAR(row, c.rowHeight, 1e-9);
        EXPECT_NEAR(choiceMenuMaxHeight(c.items, row, c.title), c.maxHeight, 1e-9);
    }
}

TEST(SheetMotion, RunsTheOverlayCurveInAndItsFlipOut)
{
    const auto motion = sheetMotion(false);
    EXPECT_EQ(motion.durationMs, 180);
    EXPECT_EQ(motion.reverseDurationMs, 140);
    const auto reduced = sheetMotion(true);
    EXPECT_EQ(reduced.durationMs, 0);
    EXPECT_EQ(reduced.reverseDurationMs, 0);
    for (const double t : {0.0, 0.1, 0.3, 0.5, 0.9, 1.0}) {
        SCOPED_TRACE(t);
        // The way out is the way in turned by half a turn: at t = 0.1 `reverse` must give 1 -
        // forward(0.9).
        EXPECT_NEAR(motion.reverse(t), 1.0 - motion.forward(1.0 - t), 1e-12);
    }
    EXPECT_NEAR(motion.forward(0), 0, 1e-9);
    EXPECT_NEAR(motion.forward(1), 1, 1e-9);
    // A decelerating curve: most of the way in the first half, so the flip lags there.
    EXPECT_GT(motion.forward(0.5), 0.8);
    EXPECT_LT(motion.reverse(0.5), 0.2);
}

TEST(MenuPosition, IsInsetsWithinTheOverlay)
{
    // The last two numbers are distances from the right and bottom edges, not coordinates: 1000 -
    // 120 = 880 and 800 - 30 = 770.
    EXPECT_EQ(menuPositionAt(QSizeF(1000, 800), QPointF(120, 30)), (MenuPosition{120, 30, 880, 770}));
}

TEST(MenuPosition, TheMenuOpensAtItsPointAndStaysInsideTheOverlay)
{
    const QSizeF overlay(1000, 800);
    const QSizeF menu(240, 460);
    // The menu keeps 8 from the edges. From y = 700 it would end at 1160, so it flips to 700 - 460
    // = 240. From y = 400 it fits neither below (860) nor above (-60), so it moves to 800 - 8 -
    // 460 = 332. A menu 900 high would get -108 that way, and there the top margin of 8 wins.
    // Starting at 332 it ends at 792, which still counts as fitting.
    struct Case {
        const char *name;
        QPointF point;
        QSizeF size;
        QPointF origin;
    } cases[] = {
        {"room right and below", {100, 50}, menu, {100, 50}},
        {"no room below: above the point", {645, 700}, menu, {645, 240}},
        {"no room right: left of the point", {900, 50}, menu, {660, 50}},
        {"room on neither side vertically: moved up to 8 from the bottom", {100, 400}, menu, {100, 332}},
        {"near the top left edge: 8 in", {2, 3}, menu, {8, 8}},
        {"taller than the overlay: 8 from the top", {100, 400}, QSizeF(240, 900), {100, 8}},
        {"exactly fits at the bottom edge", {100, 332}, menu, {100, 332}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menuOrigin(menuPositionAt(overlay, c.point), c.size, overlay), c.origin);
    }
}

} // namespace
} // namespace quellory
