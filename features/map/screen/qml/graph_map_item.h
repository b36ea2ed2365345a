#pragma once

// The map canvas: a painted item that draws the screen model's map and hands pointer input to it.

#include "features/map/screen/connections_graph_screen_model.h"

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

} // namespace quellory
