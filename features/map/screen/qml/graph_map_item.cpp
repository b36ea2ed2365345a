/*
 * Connects the painted Qt Quick items to the screen model: pointer, wheel and size changes go to
 * the model, and its repaint signal schedules a new paint. The canvas and the minimap share
 * followScreen() to switch models, and each draws by calling back into the model it follows. The
 * canvas tracks a press in m_pressed, so that moves and releases reach the model only between a
 * press and its end. The kind dot needs no model and paints from its own properties.
 */
#include "features/map/screen/qml/graph_map_item.h"

#include "features/map/screen/graph_painter.h"

#include <QCursor>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

// Points the item at `screen` (a ConnectionsGraphScreenModel), whose repaints then update it; false
// when it already followed that screen.
bool followScreen(QQuickPaintedItem *item, QPointer<ConnectionsGraphScreenModel> &current, QObject *screen)
{
    // A null or an object of another type gives null here, which makes the item follow nothing.
    auto *model = qobject_cast<ConnectionsGraphScreenModel *>(screen);
    if (model == current)
        return false;
    // Drops every connection from the old model to this item, including the cursor one made in
    // GraphMapItem::setScreen(), which therefore connects it anew for each model.
    if (current)
        QObject::disconnect(current, nullptr, item, nullptr);
    current = model;
    if (current)
        QObject::connect(current, &ConnectionsGraphScreenModel::repaint, item, [item] { item->update(); });
    return true;
}

} // namespace

GraphMapItem::GraphMapItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Qt Quick items take no mouse buttons or hover events by default, so without these calls the
    // handlers below would not run.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
    // The colours are plain member properties, so writing one only emits the signal; this
    // connection is what repaints the map.
    connect(this, &GraphMapItem::coloursChanged, this, [this] { update(); });
}

void GraphMapItem::setScreen(QObject *screen)
{
    if (!followScreen(this, m_screen, screen))
        return;
    if (m_screen) {
        connect(m_screen, &ConnectionsGraphScreenModel::changed, this, &GraphMapItem::updateCursor);
        // The new model has not seen this item's earlier geometry changes, so it is told the
        // current size here.
        m_screen->setViewportSize(width(), height());
    }
    emit screenChanged();
    update();
}

GraphMinimapItem::GraphMinimapItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
    connect(this, &GraphMinimapItem::inkChanged, this, [this] { update(); });
}

void GraphMinimapItem::setScreen(QObject *screen)
{
    if (!followScreen(this, m_screen, screen))
        return;
    emit screenChanged();
    update();
}

void GraphMinimapItem::paint(QPainter *painter)
{
    if (m_screen)
        m_screen->paintMinimap(*painter, size(), m_ink);
}

void GraphMinimapItem::mousePressEvent(QMouseEvent *event)
{
    if (m_screen)
        m_screen->minimapTap(event->position().x(), event->position().y());
    event->accept();
}

void GraphMapItem::paint(QPainter *painter)
{
    // The colours are matched by position, so their order must stay that of the parameter they
    // fill.
    if (m_screen)
        m_screen->paint(*painter, size(), {m_ink, m_secondaryInk, m_surface, m_background, m_shadow, m_dark});
}

// A size with no width or height is not passed on, so the model keeps the one it had.
void GraphMapItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (m_screen && newGeometry.width() > 0 && newGeometry.height() > 0)
        m_screen->setViewportSize(newGeometry.width(), newGeometry.height());
}

void GraphMapItem::mousePressEvent(QMouseEvent *event)
{
    if (!m_screen)
        return;
    m_pressed = true;
    // A finger's press may turn into a pinch, which takes the touch over from the canvas.
    setKeepMouseGrab(event->device()->type() != QInputDevice::DeviceType::TouchScreen);
    m_screen->pointerDown(event->position().x(), event->position().y());
    updateCursor();
    event->accept();
}

void GraphMapItem::mouseMoveEvent(QMouseEvent *event)
{
    if (m_screen && m_pressed)
        m_screen->pointerMove(event->position().x(), event->position().y());
}

void GraphMapItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_screen && m_pressed)
        m_screen->pointerUp(event->position().x(), event->position().y(), false);
    m_pressed = false;
    updateCursor();
}

// The grab was taken away, so there is no release position: the model gets 0, 0 and true where a
// normal release passes false. After a release m_pressed is already false, so an ungrab that
// follows sends no second pointerUp.
void GraphMapItem::mouseUngrabEvent()
{
    if (m_screen && m_pressed)
        m_screen->pointerUp(0, 0, true);
    m_pressed = false;
}

void GraphMapItem::hoverMoveEvent(QHoverEvent *event)
{
    if (m_screen)
        m_screen->hover(event->position().x(), event->position().y());
    updateCursor();
}

void GraphMapItem::hoverLeaveEvent(QHoverEvent *)
{
    if (m_screen)
        m_screen->hoverLeft();
    updateCursor();
}

// Only the vertical turn is passed on, but the event is accepted either way, so items beneath
// don't scroll along.
void GraphMapItem::wheelEvent(QWheelEvent *event)
{
    if (m_screen)
        m_screen->wheel(event->position().x(), event->position().y(), event->angleDelta().y());
    event->accept();
}

// Names other than "grabbing" and "click" give the arrow. It runs on the model's changed signal
// too, so the cursor can change while the pointer rests.
void GraphMapItem::updateCursor()
{
    if (!m_screen)
        return;
    const QString cursor = m_screen->cursor();
    setCursor(cursor == u"grabbing" ? Qt::ClosedHandCursor : cursor == u"click" ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

KindDotItem::KindDotItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void KindDotItem::paint(QPainter *painter)
{
    QFont font(m_iconFamily);
    // QFont needs a pixel size above 0: 10.6 rounds to 11, while 0.3 rounds to 0 and is raised to
    // 1.
    font.setPixelSize(std::max(1, int(std::lround(m_iconSize))));
    paintKindDot(*painter, size(), m_color, m_ring, m_icon, font);
}

} // namespace quellory
