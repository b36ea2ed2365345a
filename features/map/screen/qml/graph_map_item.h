#pragma once

// The map canvas: a painted item that draws the screen model's map and hands pointer input to it.

#include "features/map/screen/connections_graph_screen_model.h"
#include "ui/controls/qml/mark_items.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace quellory {

class GraphMapItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(GraphMapCanvas)
    Q_PROPERTY(QObject *screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(QColor ink MEMBER m_ink NOTIFY coloursChanged)
    Q_PROPERTY(QColor secondaryInk MEMBER m_secondaryInk NOTIFY coloursChanged)
    Q_PROPERTY(QColor surface MEMBER m_surface NOTIFY coloursChanged)
    Q_PROPERTY(QColor background MEMBER m_background NOTIFY coloursChanged)
    Q_PROPERTY(QColor shadow MEMBER m_shadow NOTIFY coloursChanged)
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY coloursChanged)

public:
    explicit GraphMapItem(QQuickItem *parent = nullptr);

    QObject *screen() const { return m_screen; }
    void setScreen(QObject *screen);
    void paint(QPainter *painter) override;

signals:
    void screenChanged();
    void coloursChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void updateCursor();

    QPointer<ConnectionsGraphScreenModel> m_screen;
    QColor m_ink, m_secondaryInk, m_surface, m_background, m_shadow;
    bool m_dark = false;
    bool m_pressed = false;
};

// The minimap card's drawing: the whole laid-out map and the part the canvas shows; a tap centres
// the canvas there.
class GraphMinimapItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(GraphMinimap)
    Q_PROPERTY(QObject *screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(QColor ink MEMBER m_ink NOTIFY inkChanged)

public:
    explicit GraphMinimapItem(QQuickItem *parent = nullptr);

    QObject *screen() const { return m_screen; }
    void setScreen(QObject *screen);
    void paint(QPainter *painter) override;

signals:
    void screenChanged();
    void inkChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<ConnectionsGraphScreenModel> m_screen;
    QColor m_ink;
};

// An item kind's dot in lists, the legend and the settings: the map's node shape in the kind's
// colour with its icon over it. Drawn again only when something it shows changes.
class KindDotItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(KindDot)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QColor ring READ ring WRITE setRing NOTIFY changed)
    // The icon's text in the icon font (the theme's iconText), empty for none.
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
    Q_PROPERTY(QString iconFamily READ iconFamily WRITE setIconFamily NOTIFY changed)
    Q_PROPERTY(double iconSize READ iconSize WRITE setIconSize NOTIFY changed)

public:
    explicit KindDotItem(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { changeMark(this, m_color, color); }
    QColor ring() const { return m_ring; }
    void setRing(const QColor &ring) { changeMark(this, m_ring, ring); }
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { changeMark(this, m_icon, icon); }
    QString iconFamily() const { return m_iconFamily; }
    void setIconFamily(const QString &family) { changeMark(this, m_iconFamily, family); }
    double iconSize() const { return m_iconSize; }
    void setIconSize(double size) { changeMark(this, m_iconSize, size); }
    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    QColor m_color;
    QColor m_ring;
    QString m_icon;
    QString m_iconFamily;
    double m_iconSize = 11;
};

} // namespace quellory
