#include "features/tasks/row/row_glyphs.h"

#include "ui/theme/material_icons.h"

#include <algorithm>
#include <array>

namespace quellory {
namespace {

constexpr std::array kFallbacks{
    RowGlyphMapping{RowCodePoint::pendingSync, 0xE2C3}, // cloud_upload
    RowGlyphMapping{RowCodePoint::bell, 0xE7F5},        // notifications_none
    RowGlyphMapping{RowCodePoint::refresh, 0xE5D5},     // refresh
    RowGlyphMapping{RowCodePoint::panel, 0xE949},       // vertical_split
    RowGlyphMapping{RowCodePoint::chevron, 0xE5CC},     // chevron_right
    RowGlyphMapping{RowCodePoint::check, 0xE5CA},       // check
    RowGlyphMapping{RowCodePoint::tag, 0xE893},         // label_outline
};

} // namespace

std::span<const RowGlyphMapping> rowGlyphFallbacks()
{
    return kFallbacks;
}

QString fontGlyphText(char32_t glyph)
{
    return QString::fromUcs4(&glyph, 1);
}

QString rowIconText(int codePoint)
{
    if (const auto icon = materialIcon(codePoint))
        return icon->text();
    const auto found = std::find_if(kFallbacks.begin(), kFallbacks.end(),
                                    [codePoint](const RowGlyphMapping &m) { return m.codePoint == codePoint; });
    return found == kFallbacks.end() ? QString() : fontGlyphText(found->glyph);
}

} // namespace quellory
