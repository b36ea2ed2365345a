// The layout boxes' arithmetic: where the page header puts its actions, how the capped rows share
// their width, when the fit box scales, and the card grid's columns.

#include "ui/layout/layout_boxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quellory {
namespace {

// A title block whose text wraps onto a second line below its natural width.
BoxChild wrappingTitle(double natural, double lineHeight)
{
    BoxChild child;
    child.minWidth = natural;
    child.maxWidth = natural;
    child.heightAt = [natural, lineHeight](double width) { return width < natural ? 2 * lineHeight : lineHeight; };
    return child;
}

struct HeaderCase {
    const char *name;
    double width;
    double minTitleWidth;
    double titleBlockWidth;
    bool withActions;
    bool withProgress;
    std::optional<HeaderActionsPlacement> placement;
    double titleWidth;
    QPointF icons;
    QPointF actions;
    QPointF progress;
    double height;
};

TEST(SlottedHeaderLayoutTest, PlacesTheActionsByTheRoomTheTitleLeaves)
{
    // Icons 88 x 44, actions 100 x 30, progress 120 x 20, title lines of 34.
    const HeaderCase cases[] = {
        // The title fits beside icons and actions: actions directly left of the icons, 6 px up.
        {"iconRow", 600, 200, 200, true, false, HeaderActionsPlacement::iconRow, 600 - 12 - 188, {512, -6},
         {412, 1}, {}, 44},
        // The one-line title does not fit, the whole block does: actions under the icons, progress
        // below the actions.
        {"underIcons", 400, 300, 250, true, true, HeaderActionsPlacement::underIcons, 400 - 12 - 120, {312, -6},
         {300, 38}, {280, 74}, 94},
        // Not even the block fits: actions on their own line, 4 px under the taller column.
        {"ownLine", 300, 300, 250, true, true, HeaderActionsPlacement::ownLine, 300 - 12 - 120, {212, -6},
         {200, 72}, {180, 44}, 102},
        // Without actions there is no placement; the progress sits right under the icon row.
        {"noActions", 300, 300, 250, false, true, std::nullopt, 300 - 12 - 120, {212, -6}, {}, {180, 44}, 68},
        // An unmeasurable title never lands on the icon row, and falls onto its own line.
        {"nanTitle", 600, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), true,
         false,
         HeaderActionsPlacement::ownLine, 600 - 12 - 88, {512, -6}, {500, 48}, {}, 78},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        SlottedHeaderChildren children;
        children.title = wrappingTitle(c.titleBlockWidth, 34);
        children.icons = BoxChild::fixed({88, 44});
        if (c.withActions)
            children.actions = BoxChild::fixed({100, 30});
        if (c.withProgress)
            children.progress = BoxChild::fixed({120, 20});
        children.minTitleWidth = c.minTitleWidth;

        const SlottedHeaderLayout layout = layoutSlottedHeader(children, BoxConstraints::tightWidth(c.width));
        EXPECT_EQ(layout.placement, c.placement);
        EXPECT_DOUBLE_EQ(layout.title.size.width(), c.titleWidth);
        EXPECT_EQ(layout.title.offset, QPointF(0, 0));
        EXPECT_EQ(layout.icons.offset, c.icons);
        if (c.withActions)
            EXPECT_EQ(layout.actions.offset, c.actions);
        if (c.withProgress)
            EXPECT_EQ(layout.progress.offset, c.progress);
        EXPECT_DOUBLE_EQ(layout.size.width(), c.width);
        EXPECT_DOUBLE_EQ(layout.size.height(), c.height);
        // The measured height is the real layout's.
        EXPECT_DOUBLE_EQ(slottedHeaderIntrinsicHeight(children, c.width), c.height);
    }
}

TEST(SlottedHeaderLayoutTest, UnboundedWidthTakesTitleGapActionsAndIcons)
{
    SlottedHeaderChildren children;
    children.title = wrappingTitle(230, 34);
    children.icons = BoxChild::fixed({88, 44});
    children.actions = BoxChild::fixed({100, 30});
    children.progress = BoxChild::fixed({500, 20});
    children.minTitleWidth = 230;

    EXPECT_DOUBLE_EQ(slottedHeaderMaxIntrinsicWidth(children), 230 + 12 + 100 + 88);
    EXPECT_DOUBLE_EQ(slottedHeaderMinIntrinsicWidth(children), 88);
    const SlottedHeaderLayout layout = layoutSlottedHeader(children, {});
    EXPECT_DOUBLE_EQ(layout.size.width(), 430);
    // The progress does not widen the header; it is laid out under the room there is.
    EXPECT_DOUBLE_EQ(layout.progress.size.width(), 430);
}

TEST(CappedRowTest, TheLeadingRowKeepsItsReserveForTheTrailingChild)
{
    const BoxChild narrow = BoxChild::fixed({40, 14});
    const BoxChild wide = BoxChild::fixed({400, 14});
    const BoxChild hairline = BoxChild::fixed({10, 20});

    // A narrow title leaves all the rest to the trailing child, centred vertically.
    CappedRowLayout row = layoutLeadingCappedRow(narrow, hairline, 36, BoxConstraints::tightWidth(300));
    EXPECT_DOUBLE_EQ(row.leading.size.width(), 40);
    EXPECT_DOUBLE_EQ(row.trailing.size.width(), 260);
    EXPECT_EQ(row.trailing.offset, QPointF(40, 0));
    EXPECT_EQ(row.leading.offset, QPointF(0, 3));
    EXPECT_EQ(row.size, QSizeF(300, 20));

    // A long title stops short of the reserve.
    row = layoutLeadingCappedRow(wide, hairline, 36, BoxConstraints::tightWidth(300));
    EXPECT_DOUBLE_EQ(row.leading.size.width(), 264);
    EXPECT_DOUBLE_EQ(row.trailing.size.width(), 36);

    // Unbounded: the trailing child gets at most the reserve.
    row = layoutLeadingCappedRow(wide, BoxChild::fixed({90, 20}), 36, {});
    EXPECT_DOUBLE_EQ(row.trailing.size.width(), 36);
    EXPECT_DOUBLE_EQ(row.size.width(), 436);
    EXPECT_DOUBLE_EQ(leadingCappedRowMaxIntrinsicWidth(wide, 36), 436);
    EXPECT_DOUBLE_EQ(leadingCappedRowIntrinsicHeight(wrappingTitle(400, 14), hairline, 36, 300), 28);
}

TEST(CappedRowTest, TheTrailingRowCapsItsTrailingChildAndFillsTheRestExactly)
{
    const BoxChild title = BoxChild::fixed({500, 20});
    struct Case {
        double trailingNatural;
        double trailingWidth;
    } cases[] = {{50, 50}, {228, 228}, {400, 228}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trailingNatural);
        const CappedRowLayout row =
            layoutTrailingCappedRow(title, BoxChild::fixed({c.trailingNatural, 12}), kTrailingCappedRowReserve,
                                    CrossAlignment::center, BoxConstraints::tightWidth(300));
        EXPECT_DOUBLE_EQ(row.trailing.size.width(), c.trailingWidth);
        EXPECT_DOUBLE_EQ(row.leading.size.width(), 300 - c.trailingWidth);
        EXPECT_DOUBLE_EQ(row.trailing.offset.x(), 300 - c.trailingWidth);
        EXPECT_DOUBLE_EQ(row.trailing.offset.y(), 4);
    }
    const auto crossOf = [&](CrossAlignment cross) {
        return layoutTrailingCappedRow(title, BoxChild::fixed({60, 12}), kTrailingCappedRowReserve, cross,
                                       BoxConstraints::tightWidth(300))
            .trailing.offset.y();
    };
    EXPECT_DOUBLE_EQ(crossOf(CrossAlignment::start), 0);
    EXPECT_DOUBLE_EQ(crossOf(CrossAlignment::end), 8);
    const CappedRowLayout unbounded = layoutTrailingCappedRow(BoxChild::fixed({100, 20}), BoxChild::fixed({60, 12}),
                                                              kTrailingCappedRowReserve, CrossAlignment::center, {});
    EXPECT_DOUBLE_EQ(unbounded.size.width(), 160);
    EXPECT_DOUBLE_EQ(unbounded.trailing.offset.x(), 100);
}

TEST(ScaleDownToFitTest, ScalesTheNaturalWidthDownOnlyWhenTheSlotIsNarrower)
{
    const BoxChild label = BoxChild::fixed({100.2, 20});
    EXPECT_DOUBLE_EQ(scaleDownNaturalWidth(label), 101);

    ScaleDownFit fit = layoutScaleDownToFit(label, BoxConstraints::looseWidth(50));
    EXPECT_DOUBLE_EQ(fit.childSize.width(), 101);
    EXPECT_NEAR(fit.factor, 50.0 / 101, 1e-10);
    EXPECT_LE(fit.naturalWidth * fit.factor, 50);
    EXPECT_NEAR(fit.size.width(), 50, 1e-9);
    EXPECT_NEAR(fit.size.height(), 20 * 50.0 / 101, 1e-9);
    EXPECT_NEAR(scaleDownIntrinsicHeight(label, 50), 20 * 50.0 / 101, 1e-9);

    for (double room : {101.0, 150.0, kUnboundedExtent, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(room);
        fit = layoutScaleDownToFit(label, BoxConstraints::looseWidth(room));
        EXPECT_EQ(fit.factor, 1.0);
        EXPECT_DOUBLE_EQ(fit.childSize.width(), 100.2);
    }
    // Whatever the division rounds to, the scaled child never overflows its slot.
    for (double room = 1; room < 101; room += 0.37)
        EXPECT_LE(101 * scaleDownFactor(101, room), room);

    fit = layoutScaleDownToFit(std::nullopt, {10, 40, 5, 40});
    EXPECT_EQ(fit.size, QSizeF(10, 5));
}

TEST(CenteredPairTest, TheCompanionLendsItsHeightAndTheChildIsCentred)
{
    const CenteredPairLayout pair = layoutCenteredPair(BoxChild::fixed({30, 10}), BoxChild::fixed({80, 40}),
                                                       BoxConstraints::looseWidth(200));
    EXPECT_EQ(pair.size, QSizeF(30, 40));
    EXPECT_EQ(pair.child.offset, QPointF(0, 15));
    EXPECT_EQ(layoutCenteredPair(BoxChild::fixed({30, 10}), std::nullopt, BoxConstraints::tightWidth(50)).child.offset,
              QPointF(10, 0));
}

TEST(CardGridTest, ColumnsAimAtTilesOf340WithGapsOf12)
{
    struct Case {
        double width;
        int columns;
        double tileWidth;
    } cases[] = {{700, 2, 344}, {704, 2, 346}, {705, 3, 227}, {300, 1, 300}, {0, 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const CardGridMetrics grid = cardGridMetrics(c.width, 0.85);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_DOUBLE_EQ(grid.tileWidth, c.tileWidth);
        EXPECT_DOUBLE_EQ(grid.tileHeight, c.tileWidth / 0.85);
        EXPECT_DOUBLE_EQ(grid.mainStep, grid.tileHeight + 12);
        EXPECT_DOUBLE_EQ(grid.crossStep, grid.tileWidth + 12);
    }
    const CardGridMetrics grid = cardGridMetrics(700, 0.95);
    EXPECT_DOUBLE_EQ(cardGridCrossOffset(grid, 700, 1, false), 356);
    // Right to left: the first column sits at the right edge.
    EXPECT_DOUBLE_EQ(cardGridCrossOffset(grid, 700, 0, true), 356);
    EXPECT_DOUBLE_EQ(cardGridCrossOffset(grid, 700, 1, true), 0);
}

} // namespace
} // namespace quellory
