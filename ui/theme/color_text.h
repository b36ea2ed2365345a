#pragma once

// Colours as stored text: "#" and six upper-case hexadecimal digits when written; six digits
// (opaque) or eight (alpha first) when read, with or without one leading "#".

#include <QColor>
#include <QString>

#include <optional>

namespace quellory {

// Exactly 6 or 8 hex digits after at most one leading "#"; anything else (including "#ABC",
// over-long text and a second "#") gives nothing rather than a made-up colour.
std::optional<QColor> parseHexColor(const std::optional<QString> &text);

// The colour of an area or project: the text without its first "#" must be exactly six hexadecimal
// digits, read as opaque sRGB; anything else (missing, empty, "#" and five digits) gives nothing.
std::optional<QColor> colorFromHex(const std::optional<QString> &text);

// The colour of a six-digit "#RRGGBB" text (a tag's, an item's), or the neutral grey #8A9199 when it
// cannot be read.
QColor entityColorOrDefault(const QString &colorText);

// The same strict reading, with a fallback for nothing and for unreadable text.
QColor parseColorOr(const std::optional<QString> &text, const QColor &fallback);

// "#RRGGBB" in upper case; alpha is dropped.
QString colorToHex(const QColor &color);

// `color` with its alpha replaced (not scaled) by `opacity`, rounded to an exact 8-bit value.
QColor withOpacity(const QColor &color, double opacity);

} // namespace quellory
