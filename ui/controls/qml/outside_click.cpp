/*
 * Keeps an event filter on the window that holds the item while the watcher is active, and emits
 * clickedOutside for a press beyond the item. A change of item, of activity or of the item's
 * window runs through rewatch, which moves the filter.
 */
#include "ui/controls/qml/outside_click.h"

#include <QMouseEvent>

namespace quellory {

OutsideClickWatcher::~OutsideClickWatcher()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void OutsideClickWatcher::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    // Otherwise the former item would still call rewatch when it changes windows.
    QObject::disconnect(m_windowConnection);
    m_item = item;
    if (m_item)
        m_windowConnection = connect(m_item, &QQuickItem::windowChanged, this, [this] { rewatch(); });
    rewatch();
    emit itemChanged();
}

void OutsideClickWatcher::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    rewatch();
    emit activeChanged();
}

void OutsideClickWatcher::rewatch()
{
    QQuickWindow *window = m_active && m_item ? m_item->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool OutsideClickWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // The item can be destroyed while the filter is installed, which turns the QPointer null, so
    // it is tested again here.
    if (event->type() == QEvent::MouseButtonPress && m_active && m_item && watched == m_window) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QPointF local = m_item->mapFromScene(press->scenePosition());
        if (!m_item->contains(local))
            emit clickedOutside();
    }
    // The press is never consumed, so it still reaches whatever lies under it.
    return false;
}

} // namespace quellory
