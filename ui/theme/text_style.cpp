#include "ui/theme/text_style.h"

#include <cmath>

namespace quellory {

TextStyle TextStyle::withColor(const QColor &newColor) const
{
    TextStyle copy = *this;
    copy.color = newColor;
    return copy;
}

QFont TextStyle::font() const
{
    QFont font(family);
    // QFont takes whole pixels; half-pixel sizes go through points at the logical 96 dpi.
    if (size == std::floor(size))
        font.setPixelSize(int(size));
    else
        font.setPointSizeF(size * 72.0 / 96.0);
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return font;
}

TextStyle withTabularFigures(const TextStyle &style)
{
    TextStyle copy = style;
    copy.fontFeatures = {{QStringLiteral("tnum"), 1}};
    return copy;
}

} // namespace quellory
