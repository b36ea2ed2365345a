#pragma once

#include <QtGlobal>

namespace quellory {

// A colour as 0xAARRGGBB, the layout of QRgb (QColor::fromRgba(color.argb) shows it), kept free of
// QtGui so that headless code can compute with colours.
struct ArgbColor {
    quint32 argb = 0;

    constexpr int alpha() const { return int((argb >> 24) & 0xFF); }
    constexpr int red() const { return int((argb >> 16) & 0xFF); }
    constexpr int green() const { return int((argb >> 8) & 0xFF); }
    constexpr int blue() const { return int(argb & 0xFF); }

    static constexpr ArgbColor fromArgb(int a, int r, int g, int b)
    {
        return {(quint32(a & 0xFF) << 24) | (quint32(r & 0xFF) << 16) | (quint32(g & 0xFF) << 8) |
                quint32(b & 0xFF)};
    }

    friend constexpr bool operator==(ArgbColor, ArgbColor) = default;
};

// Hue in degrees [0, 360), saturation, lightness and alpha in [0, 1].
struct HslColor {
    double alpha = 1.0;
    double hue = 0.0;
    double saturation = 0.0;
    double lightness = 0.0;
};

HslColor toHsl(ArgbColor color);
// Rounds each channel to the nearest of 0..255.
ArgbColor fromHsl(const HslColor &color);

// The faded form of a colour: saturation x 0.3 and lightness x 1.08, each clamped to [0, 1].
ArgbColor mutedAccentColor(ArgbColor color);

} // namespace quellory
