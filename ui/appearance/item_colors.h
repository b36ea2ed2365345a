#pragma once

// The colours an area, project or saved filter can take: the eighteen named colours, the three
// tones of a custom colour, and the OKLCH arithmetic that turns a hue and a tone into a colour the
// screen can show, with the contrast check against both page backgrounds.

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace quellory {

struct NamedColor {
    const char *name;
    const char *hex;
};

// In the order pickers show them.
extern const std::array<NamedColor, 18> kNamedColors;

// The named colour equal to `color` in all three channels, or none.
const NamedColor *namedColorFor(const QColor &color);

enum class ColorTone { light, medium, deep };

inline constexpr std::array<ColorTone, 3> kColorTones = {ColorTone::light, ColorTone::medium,
                                                          ColorTone::deep};

QString colorToneLabel(ColorTone tone);
double colorToneLightness(ColorTone tone);
double colorToneChroma(ColorTone tone);

struct LinearRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct OklchColor {
    double lightness = 0;
    double chroma = 0;
    double hue = 0; // degrees, 0 <= hue < 360

    static OklchColor fromTone(ColorTone tone, double hue);
    // The opaque sRGB colour, with the chroma lowered in steps of 0.002 until it fits the gamut;
    // lightness and hue never change.
    QColor toColor() const;
};

OklchColor oklchFromColor(const QColor &color);
LinearRgb oklchToLinearRgb(double lightness, double chroma, double hueDegrees);

// The tone whose lightness is nearest; the earlier tone wins a tie.
ColorTone nearestColorTone(const QColor &color);

// The WCAG 2 contrast ratio, at least 1.
double contrastRatio(const QColor &first, const QColor &second);

inline const QColor kLightPageBackground{0xF5, 0xF0, 0xE7};
inline const QColor kDarkPageBackground{0x17, 0x13, 0x0F};

// "Hard to see in dark mode." or "Hard to see in light mode." when the colour stands out poorly on
// one page background; none when it reads on both.
std::optional<QString> contrastWarning(const QColor &color);

// The hue scale: the colours of hues 0, 30, ..., 360 in `tone`, left to right.
QList<QColor> hueScaleColors(ColorTone tone);

// The colour a custom colour starts from: Medium at hue 190 for no colour, else the colour's own hue
// in its nearest tone.
QColor customColorStart(const std::optional<QColor> &current);

} // namespace quellory
