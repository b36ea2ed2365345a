/*
 * Checks the style functions and row models of the small widgets as plain C++, without a window or
 * a QML engine. A style function gets the widget's state and, where colours matter, a palette, and
 * returns values that are compared with the palette's own tokens. The models are driven through
 * setters and tap(), and their callbacks write into local lists, so that both the arguments and
 * the order of calls can be checked.
 */
#include "ui/widgets/small_widgets.h"

#include "ui/theme/app_palette.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quellory {
namespace {

// Expected colours are read from the same palette that is handed to the code under test, so a new
// token value keeps these tests green while a switch to another token breaks them.
const AppPalette &palette()
{
    return AppPalette::light();
}

// A glyph wins over the dot: the first case has a colour and asks for a dot, yet leads with the
// glyph. A dot needs both the flag and a colour; lacking either, there is no mark, and its size
// and gap are 0. Padding follows the size alone, 8 by 4 for a chip and 6 by 2 for a badge.
TEST(TintedDotChipTest, LeadingMarkBackgroundAndPaddingFollowColourGlyphAndSize)
{
    const QColor red(0xE5, 0x48, 0x4D);
    const struct {
        const char *name;
        std::optional<QColor> colour;
        bool glyph;
        ChipSize size;
        bool dot;
        ChipLeadingMark leading;
        double markSize;
        double gap;
        double padH;
        double padV;
    } cases[] = {
        {"glyph chip", red, true, ChipSize::chip, true, ChipLeadingMark::glyph, 12, 4, 8, 4},
        {"glyph badge", std::nullopt, true, ChipSize::badge, false, ChipLeadingMark::glyph, 10, 4, 6, 2},
        {"dot", red, false, ChipSize::chip, true, ChipLeadingMark::dot, 6, 4, 8, 4},
        {"dot turned off", red, false, ChipSize::badge, false, ChipLeadingMark::none, 0, 0, 6, 2},
        {"dot without colour", std::nullopt, false, ChipSize::chip, true, ChipLeadingMark::none, 0, 0, 8, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto style = tintedDotChipStyle(c.colour, c.glyph, c.size, c.dot, palette());
        EXPECT_EQ(style.leading, c.leading);
        // Rows without a mark are compared through glyphSize, so that field must be 0 when nothing
        // leads.
        EXPECT_EQ(c.leading == ChipLeadingMark::dot ? style.dotSize : style.glyphSize, c.markSize);
        EXPECT_EQ(style.leadingGap, c.gap);
        EXPECT_EQ(style.paddingHorizontal, c.padH);
        EXPECT_EQ(style.paddingVertical, c.padV);
        EXPECT_EQ(style.radius, 4);
        if (c.colour) {
            // rgb() leaves the alpha out, so the hue is compared here and the tint strength on the
            // next line: 0.12 × 255 = 30.6, rounded to 31.
            EXPECT_EQ(style.background.rgb(), c.colour->rgb());
            EXPECT_EQ(style.background.alpha(), 31); // 12 %
            EXPECT_EQ(style.foreground, palette().ink.color());
        } else {
            // Without a colour the tint is made from ink, and 0.05 × 255 = 12.75 rounds to 13. The
            // text then steps back to the secondary ink.
            EXPECT_EQ(style.background.rgb(), palette().ink.color().rgb());
            EXPECT_EQ(style.background.alpha(), 13); // 5 %
            EXPECT_EQ(style.foreground, palette().inkSecondary.color());
        }
    }
}

// Selection overrides a tile's own fill and border with the accent pair. Unselected, the two
// optionals apply, and a missing border gives outline width 0 as well as no colour.
TEST(SelectableTileTest, SelectionDecidesFillAndOutline)
{
    const QColor fill(10, 20, 30);
    const QColor border(40, 50, 60);
    const struct {
        const char *name;
        bool selected;
        std::optional<QColor> fill;
        std::optional<QColor> border;
        BoxDecoration expected;
    } cases[] = {
        {"selected ignores the unselected look",
         true,
         fill,
         border,
         {palette().accentTint.color(), palette().accent.color(), 1, 8}},
        {"unselected with its own look", false, fill, border, {fill, border, 1, 8}},
        {"unselected without a border has no outline",
         false,
         std::nullopt,
         std::nullopt,
         {QColor(Qt::transparent), QColor(), 0, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The 8 passed here comes back as the last number of each expected box. QColor() is
        // invalid and differs from QColor(Qt::transparent), so "no outline" and "no fill" are not
        // interchangeable in the expectations.
        EXPECT_EQ(selectableTileDecoration(c.selected, c.fill, c.border, 8, palette()), c.expected);
    }
    // The flag turns the transition off: 150 ms without it, 0 with it.
    EXPECT_EQ(selectableTileDurationMs(false), 150);
    EXPECT_EQ(selectableTileDurationMs(true), 0);
}

// Both states keep an outline of width 1 and the same last value, 6, so toggling changes the
// colours and the label weight but not the box's measures.
TEST(ToggleChipTest, SelectedChipIsSunkenOutlinedAndBold)
{
    const auto on = toggleChipStyle(true, palette());
    const auto off = toggleChipStyle(false, palette());
    EXPECT_EQ(on.box, (BoxDecoration{palette().surfaceSunken.color(), palette().border.color(), 1, 6}));
    EXPECT_EQ(on.labelWeight, 700);
    EXPECT_EQ(off.box, (BoxDecoration{QColor(Qt::transparent), palette().divider.color(), 1, 6}));
    EXPECT_EQ(off.labelWeight, 500);
}

// Positions outside 0 to 1 are clamped: -1 gives the colour of 0 and 2 gives the colour of 1.
TEST(SegmentColourTest, RunsFromTertiaryToInk)
{
    EXPECT_EQ(segmentContentColor(0, palette()), palette().inkTertiary.color());
    EXPECT_EQ(segmentContentColor(1, palette()), palette().ink.color());
    EXPECT_EQ(segmentContentColor(-1, palette()), palette().inkTertiary.color());
    EXPECT_EQ(segmentContentColor(2, palette()), palette().ink.color());
}

TEST(ButtonTooltipTest, FallsBackToTheAccessibilityLabel)
{
    EXPECT_EQ(compactButtonTooltip(QStringLiteral("Search"), std::nullopt), QStringLiteral("Search"));
    EXPECT_EQ(compactButtonTooltip(QStringLiteral("Search"), QStringLiteral("Search (Ctrl+K)")),
              QStringLiteral("Search (Ctrl+K)"));
}

// The row is controlled from outside: tap() hands the opposite of the current value to the
// callback and leaves the value itself alone. Without a callback the row is not interactive, takes
// no hover highlight and ignores taps.
TEST(SwitchRowTest, WithoutACallbackTapsAndHoverDoNothing)
{
    SwitchRowModel row;
    EXPECT_FALSE(row.interactive());
    EXPECT_FALSE(row.hoverHighlight(true));
    row.tap();
    EXPECT_FALSE(row.value());

    std::vector<bool> requested;
    row.setOnChanged([&](bool value) { requested.push_back(value); });
    // Set to true first, so the tap below must ask for false. The single entry in the list also
    // shows that setValue() does not report back through the callback.
    row.setValue(true);
    EXPECT_TRUE(row.hoverHighlight(true));
    EXPECT_FALSE(row.hoverHighlight(false));
    row.tap();
    EXPECT_EQ(requested, std::vector<bool>{false});
    EXPECT_TRUE(row.value()); // the owner decides
}

// Ink colours hold while the row is hovered or focused, but the 1.02 scale needs the pointer.
TEST(AddItemRowTest, FocusKeepsTheInkColoursWhileHoverAloneDrivesTheScale)
{
    AddItemRowModel row(QStringLiteral("Add task"), [] {});
    const struct {
        bool hovered;
        bool focused;
        bool ink;
        double scale;
    } states[] = {
        {false, false, false, 1.0},
        {true, false, true, 1.02},
        {true, true, true, 1.02},
        {false, true, true, 1.0}, // pointer left while focused
    };
    // One model walks through the states in order, so the last row is a real change from hovered
    // and focused to focused alone, not a fresh start.
    for (const auto &s : states) {
        row.setHovered(s.hovered);
        row.setFocused(s.focused);
        SCOPED_TRACE(QStringLiteral("hovered %1 focused %2").arg(s.hovered).arg(s.focused).toStdString());
        EXPECT_EQ(row.glyphColor(palette()), s.ink ? palette().ink.color() : palette().inkMuted.color());
        EXPECT_EQ(row.badgeFill(palette()).alpha(), s.ink ? 15 : 0); // ink at 6 %
        EXPECT_EQ(row.scale(), s.scale);
    }
}

// The constructor takes the action first and the tick second, while tap() runs them the other way
// round. Both append to one list, which makes the order visible.
TEST(AddItemRowTest, TapTicksBeforeRunningTheAction)
{
    QStringList calls;
    AddItemRowModel row(
        QStringLiteral("Add note"), [&] { calls << QStringLiteral("action"); },
        [&] { calls << QStringLiteral("tick"); });
    row.tap();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("tick"), QStringLiteral("action")}));
}

TEST(DropdownSelectTest, ChoosingNothingNeitherTicksNorCalls)
{
    QStringList calls;
    const std::function<void()> tick = [&] { calls << QStringLiteral("tick"); };
    const std::function<void(const int &)> changed = [&](const int &v) { calls << QString::number(v); };
    // An empty choice must stay silent altogether; a tick here would signal a change that did not
    // happen.
    chooseDropdownValue<int>(std::nullopt, tick, changed);
    EXPECT_TRUE(calls.isEmpty());
    chooseDropdownValue<int>(3, tick, changed);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("tick"), QStringLiteral("3")}));
}

TEST(DropdownSelectTest, BoxChevronAndMenuUseTheirTokens)
{
    // Going through both palettes catches a colour fixed to the light one wherever the two differ.
    // The loop keeps addresses, so light() and dark() have to return references to lasting
    // objects.
    for (const AppPalette *tokens : {&AppPalette::light(), &AppPalette::dark()}) {
        const DropdownSelectStyle style = dropdownSelectStyle(*tokens);
        EXPECT_EQ(style.box, (BoxDecoration{tokens->surfaceSunken.color(), tokens->divider.color(), 1, 8}));
        EXPECT_EQ(style.chevronColor, tokens->inkTertiary.color());
        EXPECT_EQ(style.menuFill, tokens->surface.color());
        EXPECT_EQ(style.textColor, tokens->ink.color());
        EXPECT_EQ(style.chevronCodePoint, 0xE353);
    }
}

// The height is the larger of viewport minus preceding content and the child's own height: 600 -
// 200 = 400 is used as it is, 600 - 580 = 20 is raised to 50, and 600 - 900 = -300 is raised to 50
// too, so the result never turns negative.
TEST(BottomPinnedFillTest, TakesTheRestOfTheViewportButNeverLessThanItsChild)
{
    const struct {
        double viewport, preceding, child, height;
    } cases[] = {
        {600, 200, 50, 400}, // fills what is left
        {600, 580, 50, 50},  // the child still fits
        {600, 900, 50, 50},  // preceding content already scrolls
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preceding);
        EXPECT_DOUBLE_EQ(bottomPinnedFillHeight(c.viewport, c.preceding, c.child), c.height);
    }
}

TEST(RefreshIndicatorTest, InkTertiaryStrokeAtFortyPixels)
{
    const RefreshIndicatorStyle style = refreshIndicatorStyle(palette());
    EXPECT_EQ(style.colour, palette().inkTertiary.color());
    EXPECT_DOUBLE_EQ(style.displacement, 40);
    EXPECT_DOUBLE_EQ(style.edgeOffset, 0);
    EXPECT_DOUBLE_EQ(style.strokeWidth, 2.5);
}

} // namespace
} // namespace quellory
