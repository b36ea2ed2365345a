#include "core/types/argb_color.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

// Modulo with a non-negative result, so hues below red wrap to the top of the circle.
double positiveModulo(double value, double divisor)
{
    const double remainder = std::fmod(value, divisor);
    return remainder < 0 ? remainder + divisor : remainder;
}

double hueOf(double red, double green, double blue, double max, double delta)
{
    double hue = 0.0;
    if (max == 0.0) {
        hue = 0.0;
    } else if (max == red) {
        hue = 60.0 * positiveModulo((green - blue) / delta, 6.0);
    } else if (max == green) {
        hue = 60.0 * ((blue - red) / delta + 2.0);
    } else {
        hue = 60.0 * ((red - green) / delta + 4.0);
    }
    return std::isnan(hue) ? 0.0 : hue; // grey: delta is 0
}

int channel(double unit)
{
    return int(std::round(unit * 255.0));
}

} // namespace

HslColor toHsl(ArgbColor color)
{
    const double red = color.red() / 255.0;
    const double green = color.green() / 255.0;
    const double blue = color.blue() / 255.0;
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    const double delta = max - min;
    HslColor hsl;
    hsl.alpha = color.alpha() / 255.0;
    hsl.hue = hueOf(red, green, blue, max, delta);
    hsl.lightness = (max + min) / 2.0;
    // Rounding can push the saturation past 1.
    hsl.saturation = hsl.lightness == 1.0
                         ? 0.0
                         : std::clamp(delta / (1.0 - std::fabs(2.0 * hsl.lightness - 1.0)), 0.0, 1.0);
    if (std::isnan(hsl.saturation)) {
        hsl.saturation = 0.0;
    }
    return hsl;
}

ArgbColor fromHsl(const HslColor &hsl)
{
    const double chroma = (1.0 - std::fabs(2.0 * hsl.lightness - 1.0)) * hsl.saturation;
    const double secondary = chroma * (1.0 - std::fabs(positiveModulo(hsl.hue / 60.0, 2.0) - 1.0));
    const double match = hsl.lightness - chroma / 2.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    if (hsl.hue < 60.0) {
        red = chroma, green = secondary;
    } else if (hsl.hue < 120.0) {
        red = secondary, green = chroma;
    } else if (hsl.hue < 180.0) {
        green = chroma, blue = secondary;
    } else if (hsl.hue < 240.0) {
        green = secondary, blue = chroma;
    } else if (hsl.hue < 300.0) {
        red = secondary, blue = chroma;
    } else {
        red = chroma, blue = secondary;
    }
    return ArgbColor::fromArgb(channel(hsl.alpha), channel(red + match), channel(green + match),
                               channel(blue + match));
}

ArgbColor mutedAccentColor(ArgbColor color)
{
    HslColor hsl = toHsl(color);
    hsl.saturation = std::clamp(hsl.saturation * 0.3, 0.0, 1.0);
    hsl.lightness = std::clamp(hsl.lightness * 1.08, 0.0, 1.0);
    return fromHsl(hsl);
}

} // namespace quellory
