/*
 * Offers the row's icons to QML as constant strings on a singleton, together with the font family
 * they must be drawn in. Some start from design code points and go through materialIconText, the
 * others name a glyph of the font and are converted directly by fontGlyphText. The getters are
 * static and keep no state.
 */
#pragma once

// The glyph texts of the task row for QML, set in `family`.

#include "features/tasks/row/row_glyphs.h"
#include "ui/theme/material_icons.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

class RowIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
    Q_PROPERTY(QString pendingSync READ pendingSync CONSTANT)
    Q_PROPERTY(QString bell READ bell CONSTANT)
    Q_PROPERTY(QString repeat READ repeat CONSTANT)
    Q_PROPERTY(QString inbox READ inbox CONSTANT)
    Q_PROPERTY(QString parentTask READ parentTask CONSTANT)
    Q_PROPERTY(QString parentNote READ parentNote CONSTANT)
    Q_PROPERTY(QString subtasks READ subtasks CONSTANT)
    Q_PROPERTY(QString subtasksDone READ subtasksDone CONSTANT)
    Q_PROPERTY(QString deadline READ deadline CONSTANT)
    Q_PROPERTY(QString add READ add CONSTANT)
    Q_PROPERTY(QString duration READ duration CONSTANT)

public:
    using QObject::QObject;

    static QString family() { return kMaterialIconsFamily; }
    // RowCodePoint values are design numbers, not positions in the font, so they need
    // materialIconText; passing one to fontGlyphText would ask the font for a different character.
    static QString pendingSync() { return materialIconText(RowCodePoint::pendingSync); }
    static QString bell() { return materialIconText(RowCodePoint::bell); }
    static QString repeat() { return materialIconText(RowCodePoint::repeat); }
    static QString inbox() { return materialIconText(RowCodePoint::inbox); }
    // These are already code points of the font: 0xE5DA becomes a string of that single character,
    // with no table involved.
    static QString parentTask() { return fontGlyphText(RowFontGlyph::parentTask); }
    static QString parentNote() { return fontGlyphText(RowFontGlyph::parentNote); }
    static QString subtasks() { return fontGlyphText(RowFontGlyph::subtasks); }
    static QString subtasksDone() { return fontGlyphText(RowFontGlyph::subtasksDone); }
    // Shares its code point with RowFontGlyph::priority, so the two marks look alike apart from
    // their styling.
    static QString deadline() { return fontGlyphText(RowFontGlyph::deadline); }
    static QString add() { return fontGlyphText(RowFontGlyph::add); }
    static QString duration() { return fontGlyphText(RowFontGlyph::duration); }
};

} // namespace quellory
