/*
 * Checks the layout, motion, shortcut and tint helpers as plain functions of their arguments,
 * mostly through small tables. Boundary values are the point of these tables: the width just below
 * and at the breakpoint, both accessibility flags alone and together, and the rounding of tint
 * alphas.
 */
#include "ui/theme/layout_tokens.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellory {
namespace {

// The breakpoint belongs to the wide side: 599.9 is compact with rows of 44, 600 is wide with rows
// of 28. Every ordering comparison with NaN is false, so wide cannot simply be "not compact"; the
// row height follows the compact test and gives 28.
TEST(LayoutTokens, OneBreakpointAt600DecidesLayoutAndRowHeight)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double width;
        bool compact;
        bool wide;
        int rowHeight;
    };
    const Case cases[] =
        {
            {0, true, false, 44},    {320, true, false, 44},   {599.9, true, false, 44},
            {600, false, true, 28},  {600.1, false, true, 28}, {1920, false, true, 28},
            {nan, false, false, 28}, // an unknown width is neither compact nor wide
        };
    for (const Case &c : cases) {
        EXPECT_EQ(isCompactWidth(c.width), c.compact) << c.width;
        EXPECT_EQ(isWideLayout(c.width), c.wide) << c.width;
        EXPECT_EQ(platformRowHeight(c.width), c.rowHeight) << c.width;
    }
}

// One flag is enough. Reduced motion turns the 180 ms of the overlay into 0, so the change happens
// at once instead of more slowly.
TEST(LayoutTokens, EitherAccessibilitySettingAsksForReducedMotion)
{
    const std::pair<AccessibilitySettings, bool> cases[] = {
        {{false, false}, false},
        {{true, false}, true},
        {{false, true}, true},
        {{true, true}, true},
    };
    for (const auto &[settings, reduced] : cases) {
        EXPECT_EQ(prefersReducedMotion(settings), reduced);
        EXPECT_EQ(Motion::duration(Motion::overlayInMs, reduced), reduced ? 0 : 180);
    }
}

// On Apple platforms the sign U+2318 stands directly before the key, with no plus. The call
// without a platform uses that of the build, so its expected label holds for Linux.
TEST(LayoutTokens, ShortcutLabelsUseCtrlExceptOnApplePlatforms)
{
    const std::tuple<QString, TargetPlatform, QString> cases[] = {
        {QStringLiteral("K"), TargetPlatform::linuxDesktop, QStringLiteral("Ctrl+K")},
        {QStringLiteral("/"), TargetPlatform::windows, QStringLiteral("Ctrl+/")},
        {QStringLiteral("K"), TargetPlatform::macOS, QStringLiteral("\u2318K")},
        {QStringLiteral("Z"), TargetPlatform::iOS, QStringLiteral("\u2318Z")},
    };
    for (const auto &[key, platform, label] : cases)
        EXPECT_EQ(shortcutLabel(key, platform), label);
    EXPECT_EQ(shortcutLabel(QStringLiteral("K")), QStringLiteral("Ctrl+K")) << "this build runs on Linux";
}

// The subtle tint is ink at 4 %, an editor's text selection ink at 10 %.
TEST(LayoutTokens, InkTintsAreThePalettesInkAtTheirShare)
{
    // The alphas are the shares of 255, rounded: 4 % is 10.2 and becomes 10, 10 % is 25.5 and
    // becomes 26. Holding the functions as pointers lets one loop check both tints in both
    // palettes.
    const std::pair<QColor (*)(const AppPalette &), int> tints[] = {{subtleTintColor, 10},
                                                                    {textSelectionColor, 26}};
    for (const auto &[tintOf, alpha] : tints)
        for (const AppPalette *palette : {&AppPalette::light(), &AppPalette::dark()}) {
            const QColor tint = tintOf(*palette);
            EXPECT_EQ(tint.alpha(), alpha);
            // rgb() leaves the alpha out, so this compares the ink's channels alone.
            EXPECT_EQ(tint.rgb(), palette->ink.color().rgb());
        }
}

// The ends are pinned to 0 and 1 so that an overlay starts and lands exactly in place. After a
// quarter of the time more than 0.7 of the way is done, where a linear curve would be at 0.25.
TEST(LayoutTokens, OverlayCurveEasesOutFast)
{
    const QEasingCurve curve = Motion::overlayCurve();
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1), 1);
    EXPECT_GT(curve.valueForProgress(0.25), 0.7) << "most of the movement happens early";
}

} // namespace
} // namespace quellory
