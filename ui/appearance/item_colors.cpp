/*
 * Converts between screen colours and OKLCH so that a tone and a hue can stand for a custom
 * colour. One direction linearises sRGB and takes it through two matrices to lightness, chroma and
 * hue; the other reverses this and lowers the chroma until the screen can show the result. Tone
 * matching, the hue scale and the starting colour are built on these two paths, while the contrast
 * check needs only the linearised channels.
 */
#include "ui/appearance/item_colors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellory {

const std::array<NamedColor, 18> kNamedColors = {{
    {"Berry", "#995C74"},    {"Rose", "#BC8391"},   {"Brick", "#AE5F4D"}, {"Clay", "#C79472"},
    {"Amber", "#D99C3B"},    {"Gold", "#C9AB52"},   {"Olive", "#7A8560"}, {"Sage", "#8CA381"},
    {"Forest", "#587C5F"},   {"Teal", "#5E8B86"},   {"Sky", "#6B9DAE"},   {"Ocean", "#497490"},
    {"Slate", "#6B7DA3"},    {"Indigo", "#7B77A0"}, {"Lavender", "#9D91B6"}, {"Plum", "#8E6B8E"},
    {"Grey", "#8A9199"},     {"Stone", "#716A65"},
}};

const NamedColor *namedColorFor(const QColor &color)
{
    for (const NamedColor &named : kNamedColors) {
        // rgb() leaves the alpha out, so a translucent colour still matches its named colour.
        if (QColor(QLatin1String(named.hex)).rgb() == color.rgb())
            return &named;
    }
    return nullptr;
}

QString colorToneLabel(ColorTone tone)
{
    switch (tone) {
    case ColorTone::light:
        return QStringLiteral("Light");
    case ColorTone::medium:
        return QStringLiteral("Medium");
    case ColorTone::deep:
        return QStringLiteral("Deep");
    }
    return {};
}

double colorToneLightness(ColorTone tone)
{
    switch (tone) {
    case ColorTone::light:
        return 0.70;
    case ColorTone::medium:
        return 0.61;
    case ColorTone::deep:
        return 0.52;
    }
    // Reached only by a value outside the three enumerators, which gets the medium lightness.
    return 0.61;
}

double colorToneChroma(ColorTone tone)
{
    return tone == ColorTone::light ? 0.065 : 0.07;
}

namespace {

double wrapHue(double hue)
{
    // fmod keeps the sign of its input, so negative hues need the extra turn: -30 stays -30 and
    // becomes 330, while 360 becomes 0.
    const double wrapped = std::fmod(hue, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

double toLinear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double toGamma(double channel)
{
    return channel > 0.0031308 ? 1.055 * std::pow(channel, 1.0 / 2.4) - 0.055 : 12.92 * channel;
}

int toByte(double channel)
{
    return std::clamp(int(std::round(channel * 255.0)), 0, 255);
}

bool inGamut(const LinearRgb &rgb)
{
    // The small tolerance lets matrix rounding errors pass, so they cost no chroma; toColor clamps
    // what is left of them.
    const auto fits = [](double channel) { return channel >= -0.0001 && channel <= 1.0001; };
    return fits(rgb.red) && fits(rgb.green) && fits(rgb.blue);
}

} // namespace

OklchColor OklchColor::fromTone(ColorTone tone, double hue)
{
    return {colorToneLightness(tone), colorToneChroma(tone), wrapHue(hue)};
}

QColor OklchColor::toColor() const
{
    double currentChroma = chroma;
    LinearRgb rgb = oklchToLinearRgb(lightness, currentChroma, hue);
    // Only the chroma gives way, for example 0.070, 0.068, 0.066. Stopping at exactly 0 ends the
    // loop even when the lightness alone is out of range; the clamp below then settles the
    // channels.
    while (!inGamut(rgb) && currentChroma > 0) {
        currentChroma = std::max(0.0, currentChroma - 0.002);
        rgb = oklchToLinearRgb(lightness, currentChroma, hue);
    }
    const auto encode = [](double channel) { return toByte(toGamma(std::clamp(channel, 0.0, 1.0))); };
    return QColor(encode(rgb.red), encode(rgb.green), encode(rgb.blue));
}

OklchColor oklchFromColor(const QColor &color)
{
    const double r = toLinear(color.redF());
    const double g = toLinear(color.greenF());
    const double b = toLinear(color.blueF());
    // The cube roots here are undone by the cubes in oklchToLinearRgb, so the two sets of matrix
    // constants belong together and must change together.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    const double lightness = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
    const double labA = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    const double labB = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    // atan2 gives -180 to 180 degrees. Adding a turn and wrapping gives 270 for -90 and 90 for 90.
    // A grey has next to no chroma, so its hue carries little meaning.
    const double hue = wrapHue(std::atan2(labB, labA) * 180.0 / std::numbers::pi + 360.0);
    return {lightness, std::hypot(labA, labB), hue};
}

LinearRgb oklchToLinearRgb(double lightness, double chroma, double hueDegrees)
{
    const double radians = hueDegrees * std::numbers::pi / 180.0;
    const double labA = chroma * std::cos(radians);
    const double labB = chroma * std::sin(radians);
    // With the whole exponent 3, pow keeps the sign of a negative base. Channels may come out
    // below 0 or above 1, which is how inGamut recognises a colour that does not fit.
    const double l = std::pow(lightness + 0.3963377774 * labA + 0.2158037573 * labB, 3);
    const double m = std::pow(lightness - 0.1055613458 * labA - 0.0638541728 * labB, 3);
    const double s = std::pow(lightness - 0.0894841775 * labA - 1.2914855480 * labB, 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

ColorTone nearestColorTone(const QColor &color)
{
    const double lightness = oklchFromColor(color).lightness;
    ColorTone nearest = kColorTones.front();
    for (ColorTone tone : kColorTones) {
        // The strict comparison keeps the earlier tone on a tie. A lightness of 0.64 is 0.06 from
        // light, 0.03 from medium and 0.12 from deep, so medium is chosen.
        if (std::abs(colorToneLightness(tone) - lightness) <
            std::abs(colorToneLightness(nearest) - lightness))
            nearest = tone;
    }
    return nearest;
}

namespace {

double relativeLuminance(const QColor &color)
{
    return 0.2126 * toLinear(color.redF()) + 0.7152 * toLinear(color.greenF()) +
           0.0722 * toLinear(color.blueF());
}

} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The brighter colour goes on top, so the argument order does not matter. The 0.05 keeps black
    // from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::optional<QString> contrastWarning(const QColor &color)
{
    const double onLight = contrastRatio(color, kLightPageBackground);
    const double onDark = contrastRatio(color, kDarkPageBackground);
    // The two page backgrounds are about 16 to 1 apart, so no colour falls below 2.0 on both. The
    // comparison below therefore names the one page where the colour is weak.
    if (onLight >= 2.0 && onDark >= 2.0)
        return std::nullopt;
    return onLight >= onDark ? QStringLiteral("Hard to see in dark mode.")
                             : QStringLiteral("Hard to see in light mode.");
}

QList<QColor> hueScaleColors(ColorTone tone)
{
    QList<QColor> colors;
    // Both ends are included, which makes thirteen colours; 360 wraps to 0, so the last equals the
    // first.
    for (int hue = 0; hue <= 360; hue += 30)
        colors.append(OklchColor::fromTone(tone, hue).toColor());
    return colors;
}

QColor customColorStart(const std::optional<QColor> &current)
{
    if (!current)
        return OklchColor::fromTone(ColorTone::medium, 190).toColor();
    // Keeps only the hue; the colour's own lightness and chroma are replaced by those of the tone.
    return OklchColor::fromTone(nearestColorTone(*current), oklchFromColor(*current).hue).toColor();
}

} // namespace quellory
