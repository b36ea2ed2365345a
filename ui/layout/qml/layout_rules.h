#pragma once

// The layout boxes' and headers' rules callable from QML, and the stack of page scroll views.

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quellory {

class LayoutRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The natural one-line width of a text in a font (the font carries the window's text scale).
    Q_INVOKABLE double textWidth(const QFont &font, const QString &text) const;

    // {columns, tileWidth, tileHeight, mainStep, crossStep} of a card grid.
    Q_INVOKABLE QVariantMap cardGrid(double crossExtent, double aspectRatio) const;
    Q_INVOKABLE double cardGridX(double crossExtent, double aspectRatio, int index, bool rightToLeft) const;
    Q_INVOKABLE double cardGridY(double crossExtent, double aspectRatio, int index) const;

    // Equality of two values as the value-change switcher compares them.
    Q_INVOKABLE bool sameValue(const QVariant &a, const QVariant &b) const;
    // A page's scroll position after a wheel step: the pixel delta when the device gives one, else
    // the wheel's notches of `lines` lines of 24 px; kept inside min..max.
    Q_INVOKABLE double wheelScrolled(double position, double pixelDelta, double angleDelta, int lines, double min,
                                     double max) const;

    // "counts", "loading" or "custom"; a negative count stands for none.
    Q_INVOKABLE QString headerProgressSlot(int done, int total, bool loading) const;
    // {hasTrailing, stacked, sideBySide, trailingTopPadding, trailingGap}.
    Q_INVOKABLE QVariantMap regularHeaderBody(double width, double minTitleWidth, bool hasProgress,
                                              bool hasActions) const;
    Q_INVOKABLE double collapsedSidebarInset(bool compact, bool underTitleStrip, bool sidebarCollapsed,
                                             double leftPadding) const;

    // A negative count stands for none; an undefined label for no label.
    Q_INVOKABLE QString sectionCountLabel(int count, const QVariant &countLabel) const;
    Q_INVOKABLE double sectionTitleReserve(double countLabelWidth) const;
    Q_INVOKABLE QString sectionToggleLabel(const QString &title, bool collapsed) const;

    // A sort menu by name: {tooltip, hasDescriptions, groups: [[{key, label, description, glyph,
    // mirrored}]]}; empty for an unknown name.
    Q_INVOKABLE QVariantMap sortMenu(const QString &name) const;
    Q_INVOKABLE QString sortMenuTooltip(const QString &name) const;
    Q_INVOKABLE bool sortMenuActive(const QString &name, const QString &current) const;
    Q_INVOKABLE QString sortMenuLabel(const QString &name, const QString &current) const;
};

// The page scroll views, topmost page last: what the keyboard's page scrolling and "scroll to top"
// act on. A page scaffold adds its list when it is made and takes it off when it goes away.
class PageScrollStack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject *top READ top NOTIFY topChanged)
    Q_PROPERTY(int depth READ depth NOTIFY topChanged)

public:
    using QObject::QObject;

    QObject *top() const;
    int depth() const;
    Q_INVOKABLE void push(QObject *view);
    Q_INVOKABLE void remove(QObject *view);

signals:
    void topChanged();

private:
    QList<QPointer<QObject>> m_views;
};

} // namespace quellory
