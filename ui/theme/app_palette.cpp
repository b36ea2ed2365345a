/*
 * Defines the light and dark palettes and picks between them, either from a theme or from the
 * brightness of a background. Callers get references to the shared constants or to the theme's own
 * palette, not copies. The brightness test rests on relative luminance, computed from linearised
 * colour channels.
 */
#include "ui/theme/app_palette.h"

#include "ui/theme/theme_data.h"

#include <cmath>

namespace quellory {
namespace {

// Designated initialisers must keep the order in which AppPalette declares its members. The
// divider, border, scrim and overlays repeat the ink's colour with a lower alpha, the leading
// byte, so a new ink has to be carried over to them by hand.
constexpr AppPalette kLight{
    .background = {0xFFF5F0E7},
    .surfaceSunken = {0xFFEEE7DA},
    .surface = {0xFFFDFCF8},
    .surfaceRaised = {0xFFFFFEFB},
    .ink = {0xFF1C1A19},
    .inkSoft = {0xFF2B2724},
    .inkSecondary = {0xFF55504B},
    .inkTertiary = {0xFF666056},
    .inkMuted = {0xFF6C6660},
    .divider = {0x121C1A19},
    .border = {0x211C1A19},
    .intensityScale = {Argb{0xFFA9B18E}, Argb{0xFF929D73}, Argb{0xFF7A885C}, Argb{0xFF626A4D}},
    .accentTint = {0xFFFBEAE2},
    .info = {0xFF3E5766},
    .accent = {0xFFB0432A},
    .warning = {0xFF895E1B},
    .celebration = {0xFF87602E},
    .success = {0xFF626A4D},
    .selectionFill = {0x0E3E5766},
    .shadowSmall = {ShadowLayer{{0x083C2814}, 0, 1, 1, 0}, ShadowLayer{{0x153C2814}, 0, 6, 18, -10}},
    .shadowLarge = {ShadowLayer{{0x263C2814}, 0, 8, 24, 0}},
    .shadowTint = {0xFF3C2814},
    .scrim = {0x591C1A19},
    .hoverOverlay = {0x0F1C1A19},
    .pressedOverlay = {0x1C1C1A19},
    .priorityHigh = {0xFFBE3718},
    .priorityMedium = {0xFFC28400},
    .priorityLow = {0xFF0F62BE},
    .accentInk = {0xFF8F3520},
    .accentFixed = {0xFFB0432A},
    .celebrationFixed = {0xFF87602E},
};

// The divider, border and overlays follow this palette's ink, but the scrim and shadows are black.
// The two fixed colours have the same values as in the light palette.
constexpr AppPalette kDark{
    .background = {0xFF17130F},
    .surfaceSunken = {0xFF1F1B18},
    .surface = {0xFF2C2723},
    .surfaceRaised = {0xFF39322E},
    .ink = {0xFFF3ECDE},
    .inkSoft = {0xFFDCD5C9},
    .inkSecondary = {0xFFB9B3A8},
    .inkTertiary = {0xFFA39D94},
    .inkMuted = {0xFFA09C95},
    .divider = {0x12F3ECDE},
    .border = {0x21F3ECDE},
    // Dark to light here, so the strongest step stands out most against the dark background.
    .intensityScale = {Argb{0xFF5A644C}, Argb{0xFF717D58}, Argb{0xFF86926B}, Argb{0xFF9CA783}},
    .accentTint = {0x1FE2725B},
    .info = {0xFF9DB8CA},
    .accent = {0xFFEA967D},
    .warning = {0xFFD99C3B},
    .celebration = {0xFFC49A60},
    .success = {0xFF96A17C},
    .selectionFill = {0x1A3E5766},
    .shadowSmall = {ShadowLayer{{0x26000000}, 0, 1, 1, 0}, ShadowLayer{{0x59000000}, 0, 6, 18, -10}},
    .shadowLarge = {ShadowLayer{{0x59000000}, 0, 8, 24, 0}},
    .shadowTint = {0xFF000000},
    .scrim = {0x8C000000},
    .hoverOverlay = {0x0FF3ECDE},
    .pressedOverlay = {0x1CF3ECDE},
    .priorityHigh = {0xFFEE8468},
    .priorityMedium = {0xFFE6C158},
    .priorityLow = {0xFF63AEE6},
    .accentInk = {0xFFEA967D},
    .accentFixed = {0xFFB0432A},
    .celebrationFixed = {0xFF87602E},
};

// Undoes the sRGB transfer curve for one channel in the range 0 to 1: a straight line near black,
// a power curve above it.
double linearised(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

const AppPalette &AppPalette::light()
{
    return kLight;
}

const AppPalette &AppPalette::dark()
{
    return kDark;
}

const AppPalette &AppPalette::of(const ThemeData *theme)
{
    // A missing theme, or one without a palette, falls back to light.
    if (theme && theme->palette)
        return *theme->palette;
    return kLight;
}

const AppPalette &AppPalette::oppositeOf(const QColor &background)
{
    // A light background gets the dark palette and the reverse. The switch lies well above middle
    // grey, because luminance is linear: grey 187 of 255 gives about 0.497 and the light palette,
    // grey 188 about 0.503 and the dark one.
    return relativeLuminance(background) > 0.5 ? kDark : kLight;
}

Argb AppPalette::priorityColor(int priority) const
{
    // Every value above 2 counts as high, so 3 and 7 look alike; 0 and negative values fall
    // through to the neutral ink.
    if (priority > 2)
        return priorityHigh;
    if (priority == 2)
        return priorityMedium;
    if (priority == 1)
        return priorityLow;
    return inkTertiary;
}

double relativeLuminance(const QColor &color)
{
    // Converted first so that colours given in another model, such as HSV, are read as RGB. Alpha
    // plays no part in the result. The weights add up to 1, so black gives 0 and white 1.
    const QColor rgb = color.toRgb();
    return 0.2126 * linearised(rgb.redF()) + 0.7152 * linearised(rgb.greenF()) +
           0.0722 * linearised(rgb.blueF());
}

} // namespace quellory
