#pragma once

// The glyph texts of the row and the small controls for QML, set in `family`.

#include "features/tasks/row/row_glyphs.h"
#include "features/tasks/row/small_controls.h"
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
    Q_PROPERTY(QString refresh READ refresh CONSTANT)
    Q_PROPERTY(QString panel READ panel CONSTANT)
    Q_PROPERTY(QString chevron READ chevron CONSTANT)
    Q_PROPERTY(QString check READ check CONSTANT)
    Q_PROPERTY(QString tag READ tag CONSTANT)
    Q_PROPERTY(QString parentTask READ parentTask CONSTANT)
    Q_PROPERTY(QString parentNote READ parentNote CONSTANT)
    Q_PROPERTY(QString subtasks READ subtasks CONSTANT)
    Q_PROPERTY(QString subtasksDone READ subtasksDone CONSTANT)
    Q_PROPERTY(QString deadline READ deadline CONSTANT)
    Q_PROPERTY(QString add READ add CONSTANT)

public:
    using QObject::QObject;

    static QString family() { return kMaterialIconsFamily; }
    static QString pendingSync() { return rowIconText(RowCodePoint::pendingSync); }
    static QString bell() { return rowIconText(RowCodePoint::bell); }
    static QString repeat() { return rowIconText(RowCodePoint::repeat); }
    static QString inbox() { return rowIconText(RowCodePoint::inbox); }
    static QString refresh() { return rowIconText(RowCodePoint::refresh); }
    static QString panel() { return rowIconText(RowCodePoint::panel); }
    static QString chevron() { return rowIconText(RowCodePoint::chevron); }
    static QString check() { return rowIconText(RowCodePoint::check); }
    static QString tag() { return rowIconText(RowCodePoint::tag); }
    static QString parentTask() { return fontGlyphText(RowFontGlyph::parentTask); }
    static QString parentNote() { return fontGlyphText(RowFontGlyph::parentNote); }
    static QString subtasks() { return fontGlyphText(RowFontGlyph::subtasks); }
    static QString subtasksDone() { return fontGlyphText(RowFontGlyph::subtasksDone); }
    static QString deadline() { return fontGlyphText(RowFontGlyph::deadline); }
    static QString add() { return fontGlyphText(RowFontGlyph::add); }

    // A design code point's glyph (empty when unknown).
    Q_INVOKABLE QString icon(int codePoint) const { return rowIconText(codePoint); }
    Q_INVOKABLE QString countText(int count) const { return countBadgeText(count); }
    Q_INVOKABLE double staggeredRise(int index, double parent) const { return staggeredRiseValue(index, parent); }
    Q_INVOKABLE QString cardLabel(const QString &title, const QString &subtitle) const
    {
        return navigationCardLabel(title, subtitle);
    }
    Q_INVOKABLE QString semanticTooltip(const QString &label, const QString &tooltip) const
    {
        return pressableSemanticTooltip(label, tooltip);
    }
};

} // namespace quellory

namespace quellory {

// The row key table for QML rows: the action name of a key press ("none", "moveUp", "moveDown",
// "activate", "toggle", "remove", "rename", "contextMenu") and whether it needs the focus successor.
class RowKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString action(int key, int modifiers, bool hasToggle) const;
    Q_INVOKABLE bool needsSuccessor(int key, int modifiers, bool hasToggle) const;
};

} // namespace quellory
