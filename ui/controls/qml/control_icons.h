#pragma once

// The glyph texts and small rules of the shared controls for QML (glyphs set in `family`), and the
// key table of list rows.

#include "ui/controls/control_glyphs.h"
#include "ui/theme/material_icons.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace quellory {

class ControlIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
    Q_PROPERTY(QString refresh READ refresh CONSTANT)
    Q_PROPERTY(QString panel READ panel CONSTANT)
    Q_PROPERTY(QString chevron READ chevron CONSTANT)
    Q_PROPERTY(QString check READ check CONSTANT)
    Q_PROPERTY(QString tag READ tag CONSTANT)
    Q_PROPERTY(QString add READ add CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    Q_PROPERTY(QString search READ search CONSTANT)
    Q_PROPERTY(QString listView READ listView CONSTANT)
    Q_PROPERTY(QString gridView READ gridView CONSTANT)

public:
    using QObject::QObject;

    static QString family() { return kMaterialIconsFamily; }
    static QString refresh() { return materialIconText(ControlCodePoint::refresh); }
    static QString panel() { return materialIconText(ControlCodePoint::panel); }
    static QString chevron() { return materialIconText(ControlCodePoint::chevron); }
    static QString check() { return materialIconText(ControlCodePoint::check); }
    static QString tag() { return materialIconText(ControlCodePoint::tag); }
    static QString add() { return materialIconText(ControlCodePoint::add); }
    static QString close() { return materialIconText(ControlCodePoint::close); }
    static QString search() { return materialIconText(ControlCodePoint::search); }
    static QString listView() { return materialIconText(ControlCodePoint::listView); }
    static QString gridView() { return materialIconText(ControlCodePoint::gridView); }

    // A design code point's glyph (empty when unknown).
    Q_INVOKABLE QString icon(int codePoint) const { return materialIconText(codePoint); }
    Q_INVOKABLE QString countText(int count) const;
    // The staggered entrance: the delay of row `index` in ms (-1: at once) and its opacity and
    // rise at animation value t.
    Q_INVOKABLE int entranceDelay(int index) const;
    Q_INVOKABLE double entranceOpacity(double t) const;
    Q_INVOKABLE double entranceOffset(double t) const;
    // The entrance spring itself (it may pass 1).
    Q_INVOKABLE double entranceSpring(double t) const;
    Q_INVOKABLE QString cardLabel(const QString &title, const QString &subtitle) const;
    Q_INVOKABLE QString semanticTooltip(const QString &label, const QString &tooltip) const;
};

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
