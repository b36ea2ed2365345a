#pragma once

// Keeps the control that has the keys inside a scrolling page: when Tab moves the focus to an item
// of the flickable that lies above or below what shows, the page scrolls just far enough to show it
// (with a margin), as a user scrolls before reading it.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqml.h>

namespace quellory {

class FocusInView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)

public:
    using QObject::QObject;

    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);

    // How far to scroll down (negative: up) so `box`, in the view's coordinates, shows inside a view
    // `viewHeight` high with `margin` kept free above and below; a box taller than the view shows
    // from its top.
    static qreal scrollToShow(const QRectF &box, qreal viewHeight, qreal margin);

signals:
    void flickableChanged();
    void marginChanged();

private:
    void watchWindow();
    void focusMoved();

    QPointer<QQuickItem> m_flickable;
    qreal m_margin = 16;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
};

} // namespace quellory
