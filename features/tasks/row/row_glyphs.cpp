/*
 * Turns icon numbers into text, directly or through the theme's table, where an unknown one gives
 * an empty string.
 */
#include "features/tasks/row/row_glyphs.h"

#include "ui/theme/material_icons.h"

namespace quellory {

QString fontGlyphText(char32_t glyph)
{
    return QString::fromUcs4(&glyph, 1);
}

QString rowIconText(int codePoint)
{
    const auto icon = materialIcon(codePoint);
    return icon ? icon->text() : QString();
}

} // namespace quellory
