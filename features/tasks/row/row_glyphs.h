#pragma once

// The icon-font glyphs of the task row. Design code points go through the theme's table; the row's
// own buttons, which have no design code point, name the font's glyphs directly.

#include "ui/controls/control_glyphs.h"

#include <QString>

namespace quellory {

namespace RowCodePoint {
inline constexpr int pendingSync = 0xEF64;
inline constexpr int bell = 0xF234;
inline constexpr int repeat = 0xEEDD;
inline constexpr int inbox = 0xF126;
} // namespace RowCodePoint

// Font glyphs ("Material Icons") of the row's own marks.
namespace RowFontGlyph {
inline constexpr char32_t dueDate = 0xE935;     // calendar_today
inline constexpr char32_t priority = 0xE153;    // flag
inline constexpr char32_t moveTo = 0xE2C8;      // folder_open
inline constexpr char32_t moreActions = 0xE5D3; // more_horiz
inline constexpr char32_t parentTask = 0xE5DA;  // subdirectory_arrow_right
inline constexpr char32_t parentNote = 0xF1FC;  // sticky_note_2
inline constexpr char32_t subtasks = 0xE896;    // list
inline constexpr char32_t subtasksDone = 0xE86C; // check_circle
inline constexpr char32_t overdue = 0xE000;     // error
inline constexpr char32_t dueToday = 0xE8DF;    // today
inline constexpr char32_t deadline = 0xE153;    // flag
inline constexpr char32_t add = 0xE145;         // add
inline constexpr char32_t duration = 0xE425;    // timer
} // namespace RowFontGlyph

} // namespace quellory
