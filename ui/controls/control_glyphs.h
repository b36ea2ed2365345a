#pragma once

// The design code points of the shared controls' glyphs (their text comes from the theme's icon
// table, materialIconText), and the text of a font glyph named directly.

#include <QString>

namespace quellory {

namespace ControlCodePoint {
inline constexpr int refresh = 0xE514;
inline constexpr int panel = 0xF0347;
inline constexpr int chevron = 0xF63B;
inline constexpr int check = 0xF636;
inline constexpr int tag = 0xE364;
inline constexpr int add = 0xE047;
inline constexpr int close = 0xE16A;
inline constexpr int search = 0xE567;
inline constexpr int listView = 0xF028A;
inline constexpr int gridView = 0xF7C4;
} // namespace ControlCodePoint

QString fontGlyphText(char32_t glyph);

} // namespace quellory
