#pragma once

// The application's colours: 31 named tokens in a light and a dark instance. Views take every
// colour from the palette of their theme, never a literal.

#include <QColor>
#include <QtGlobal>

#include <array>

namespace quellory {

struct ThemeData;

// An exact 8-bit ARGB value that can live in a constant expression (QColor cannot).
struct Argb {
    quint32 value = 0;

    constexpr int alpha() const { return int(value >> 24); }
    QColor color() const { return QColor::fromRgba(value); }
    operator QColor() const { return color(); }
    constexpr bool operator==(const Argb &) const = default;
};

struct ShadowLayer {
    Argb color;
    double offsetX = 0;
    double offsetY = 0;
    double blurRadius = 0;
    double spreadRadius = 0;

    constexpr bool operator==(const ShadowLayer &) const = default;
};

struct AppPalette {
    Argb background;
    Argb surfaceSunken;
    Argb surface;
    Argb surfaceRaised;
    Argb ink;
    Argb inkSoft;
    Argb inkSecondary;
    Argb inkTertiary;
    Argb inkMuted;
    Argb divider;
    Argb border;
    // Low to high intensity.
    std::array<Argb, 4> intensityScale;
    Argb accentTint;
    Argb info;
    Argb accent;
    Argb warning;
    Argb celebration;
    Argb success;
    Argb selectionFill;
    std::array<ShadowLayer, 2> shadowSmall;
    std::array<ShadowLayer, 1> shadowLarge;
    Argb shadowTint;
    Argb scrim;
    Argb hoverOverlay;
    Argb pressedOverlay;
    Argb priorityHigh;
    Argb priorityMedium;
    Argb priorityLow;
    Argb accentInk;
    Argb accentFixed;
    Argb celebrationFixed;

    constexpr bool operator==(const AppPalette &) const = default;

    static const AppPalette &light();
    static const AppPalette &dark();
    // The palette the theme carries; a theme without one (or no theme) means the light palette.
    static const AppPalette &of(const ThemeData *theme);
    // For views drawn on top of `background`: the dark palette on a light colour, else the light one.
    static const AppPalette &oppositeOf(const QColor &background);

    // The mark of a priority 0..3: above 2 high, 2 medium, 1 low, else tertiary ink.
    Argb priorityColor(int priority) const;
};

// Relative luminance (sRGB, linearised), 0 for black and 1 for white.
double relativeLuminance(const QColor &color);

} // namespace quellory
