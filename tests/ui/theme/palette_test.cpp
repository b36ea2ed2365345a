/*
 * Pins the colour tokens of the light and dark palettes and the rules that choose between tokens
 * or palettes. Exact values are compared as 0xAARRGGBB, while derived tokens are recomputed from
 * the ink, so changing an ink without its derived tokens fails. Palettes are compared by address:
 * light() and dark() must each return one lasting object, and the lookups must return one of these
 * two, not a copy.
 */
#include "ui/theme/app_palette.h"
#include "ui/theme/color_text.h"
#include "ui/theme/theme_data.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(AppPalette, TokensHoldTheirExactValuesInBothPalettes)
{
    // One or more tokens of every family: grounds, inks, ink-derived, accents, states, overlays,
    // priorities and the fixed colours.
    struct Case {
        const char *token;
        // A pointer to member lets one row read the same token from both palettes through the .*
        // operator.
        Argb AppPalette::*member;
        quint32 light;
        quint32 dark;
    };
    const Case cases[] = {
        {"background", &AppPalette::background, 0xFFF5F0E7, 0xFF17130F},
        {"surfaceSunken", &AppPalette::surfaceSunken, 0xFFEEE7DA, 0xFF1F1B18},
        {"surfaceRaised", &AppPalette::surfaceRaised, 0xFFFFFEFB, 0xFF39322E},
        {"ink", &AppPalette::ink, 0xFF1C1A19, 0xFFF3ECDE},
        {"inkTertiary", &AppPalette::inkTertiary, 0xFF666056, 0xFFA39D94},
        {"inkMuted", &AppPalette::inkMuted, 0xFF6C6660, 0xFFA09C95},
        {"border", &AppPalette::border, 0x211C1A19, 0x21F3ECDE},
        {"accentTint", &AppPalette::accentTint, 0xFFFBEAE2, 0x1FE2725B},
        {"accent", &AppPalette::accent, 0xFFB0432A, 0xFFEA967D},
        {"warning", &AppPalette::warning, 0xFF895E1B, 0xFFD99C3B},
        {"selectionFill", &AppPalette::selectionFill, 0x0E3E5766, 0x1A3E5766},
        {"shadowTint", &AppPalette::shadowTint, 0xFF3C2814, 0xFF000000},
        {"scrim", &AppPalette::scrim, 0x591C1A19, 0x8C000000},
        {"priorityMedium", &AppPalette::priorityMedium, 0xFFC28400, 0xFFE6C158},
        {"accentInk", &AppPalette::accentInk, 0xFF8F3520, 0xFFEA967D},
        {"accentFixed", &AppPalette::accentFixed, 0xFFB0432A, 0xFFB0432A},
        {"celebrationFixed", &AppPalette::celebrationFixed, 0xFF87602E, 0xFF87602E},
    };
    for (const Case &c : cases) {
        EXPECT_EQ((AppPalette::light().*c.member).value, c.light) << c.token;
        EXPECT_EQ((AppPalette::dark().*c.member).value, c.dark) << c.token;
    }
}

// Positions count here, not just contents: the order of the scale and of the shadow layers is part
// of the palette. The light scale starts at its lightest step and the dark one at its darkest. The
// light shadow layers use the RGB of shadowTint, 3C2814, with their own alpha.
TEST(AppPalette, ScaleAndShadowsHoldTheirLayersInOrder)
{
    EXPECT_EQ(AppPalette::light().intensityScale.front().value, 0xFFA9B18Eu);
    EXPECT_EQ(AppPalette::light().intensityScale.back().value, 0xFF626A4Du);
    EXPECT_EQ(AppPalette::dark().intensityScale.front().value, 0xFF5A644Cu) << "dark runs dark to light";
    EXPECT_EQ(AppPalette::dark().intensityScale.back().value, 0xFF9CA783u);

    EXPECT_EQ(AppPalette::light().shadowSmall[1], (ShadowLayer{{0x153C2814}, 0, 6, 18, -10}));
    EXPECT_EQ(AppPalette::dark().shadowSmall[0], (ShadowLayer{{0x26000000}, 0, 1, 1, 0}));
    EXPECT_EQ(AppPalette::light().shadowLarge[0], (ShadowLayer{{0x263C2814}, 0, 8, 24, 0}));
}

// The stored constants must equal the ink with the given opacity. For the light border, 0.13 times
// 255 is 33.15, rounded to 33 or 0x21, which with the ink 1C1A19 gives 0x211C1A19, the value in
// the table above.
TEST(AppPalette, InkDerivedTokensAreThePalettesInkAtTheirOpacity)
{
    const std::pair<Argb AppPalette::*, double> derived[] = {
        {&AppPalette::divider, 0.07},
        {&AppPalette::border, 0.13},
        {&AppPalette::hoverOverlay, 0.06},
        {&AppPalette::pressedOverlay, 0.11},
    };
    for (const AppPalette *palette : {&AppPalette::light(), &AppPalette::dark()})
        for (const auto &[member, opacity] : derived)
            EXPECT_EQ((palette->*member).value, withOpacity(palette->ink, opacity).rgba()) << opacity;
}

// Values outside the usual range still get a colour: everything above 2 counts as high, so 7 looks
// like 3, and -1 is treated like 0.
TEST(AppPalette, PriorityMarksTestGreaterThanTwoForHigh)
{
    const std::pair<int, Argb AppPalette::*> cases[] = {
        {-1, &AppPalette::inkTertiary},   {0, &AppPalette::inkTertiary},  {1, &AppPalette::priorityLow},
        {2, &AppPalette::priorityMedium}, {3, &AppPalette::priorityHigh}, {7, &AppPalette::priorityHigh},
    };
    for (const AppPalette *palette : {&AppPalette::light(), &AppPalette::dark()})
        for (const auto &[priority, member] : cases)
            EXPECT_EQ(palette->priorityColor(priority), palette->*member) << priority;
}

// Both a null theme and a theme that carries no palette must give the light one, so callers always
// get a usable reference.
TEST(AppPalette, LookupFallsBackToLightWithoutAPalette)
{
    ThemeData bare;
    const ThemeData dark = buildDarkTheme();
    EXPECT_EQ(&AppPalette::of(nullptr), &AppPalette::light());
    EXPECT_EQ(&AppPalette::of(&bare), &AppPalette::light());
    EXPECT_EQ(&AppPalette::of(&dark), &AppPalette::dark());
}

// Backgrounds above 0.5 in relative luminance count as light and get the dark palette. Luminance
// is not linear in the channel value: 0x77 comes to about 0.18 and 0xC0, three quarters of the
// range, only to about 0.53. A plain average of the channels would put the limit elsewhere.
TEST(AppPalette, OppositePaletteFollowsTheBackgroundsLuminance)
{
    EXPECT_EQ(&AppPalette::oppositeOf(AppPalette::light().background), &AppPalette::dark());
    EXPECT_EQ(&AppPalette::oppositeOf(AppPalette::dark().background), &AppPalette::light());
    // Mid grey #777777 is below 0.5 in relative luminance although its channels are near half.
    EXPECT_EQ(&AppPalette::oppositeOf(QColor(0x77, 0x77, 0x77)), &AppPalette::light());
    EXPECT_EQ(&AppPalette::oppositeOf(QColor(0xC0, 0xC0, 0xC0)), &AppPalette::dark());
}

} // namespace
} // namespace quellory
