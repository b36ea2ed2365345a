/*
 * Converts through UCS-4, so code points above 0xFFFF become surrogate pairs.
 */
#include "ui/controls/control_glyphs.h"

namespace quellory {

QString fontGlyphText(char32_t glyph)
{
    return QString::fromUcs4(&glyph, 1);
}

} // namespace quellory
