#pragma once

// Icons of areas, projects and other items. Screens and stored values name icons by the design's
// code points; the installed Material Icons font numbers its glyphs differently, so every design
// code point goes through the table here to the font glyph with the same meaning.

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace quellory {

inline const QString kMaterialIconsFamily = QStringLiteral("Material Icons");

// What to draw: a glyph of an icon font.
struct IconGlyph {
    QString fontFamily;
    char32_t glyph = 0;

    bool operator==(const IconGlyph &) const = default;
    // The glyph as text, for a Text item set in `fontFamily`.
    QString text() const;
};

// A design code point and the font glyph that stands for it.
struct MaterialGlyph {
    int codePoint;
    char32_t glyph;
    const char *glyphName; // the font's own name for the glyph
};

// One of the icons offered by the small icon grids, in grid order. Earlier versions stored
// `olderCodePoint` for the same icon.
struct KnownIcon {
    const char *label;
    int codePoint;
    int olderCodePoint;

    IconGlyph icon() const;
};

std::span<const KnownIcon> knownIcons();
// Every design code point the screens name, mapped to the installed font.
std::span<const MaterialGlyph> materialGlyphTable();
// The font glyph for a design code point, or nothing when the table lacks it.
std::optional<IconGlyph> materialIcon(int codePoint);
// The glyph of a design code point as text, or empty when the table lacks it.
QString materialIconText(int codePoint);

// The font's glyph of that name ("check_circle") as text, or empty when it is not one the screens use.
QString materialIconTextNamed(const QString &name);

// A known icon by its current code point, else by an older one; nothing otherwise.
const KnownIcon *iconForCodePoint(std::optional<qint64> codePoint);

// A stored icon value: a key of the application's icon catalogue, else the decimal code point of a
// known icon (current or older), else `defaultIcon` (Folder when not given). Never nothing.
IconGlyph iconForStoredCodePoint(const std::optional<QString> &value,
                                 const std::optional<IconGlyph> &defaultIcon = std::nullopt);

// The application's own icon catalogue lives with the notes screens; it installs its key lookup
// here once at start. Without one, no value is a catalogue key.
using IconCatalogueLookup = std::function<std::optional<IconGlyph>(const QString &key)>;
void installIconCatalogueLookup(IconCatalogueLookup lookup);

} // namespace quellory
