/*
 * Keeps the item as large as its window. A scene change makes follow() rewire the two size
 * signals, which both lead to takeWindowSize(). There m_size picks the size to use.
 */
#include "ui/layout/qml/last_size_keeper.h"

#include <QQuickWindow>

namespace quellory {

LastSizeKeeperItem::LastSizeKeeperItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

void LastSizeKeeperItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        follow(value.window);
}

void LastSizeKeeperItem::follow(QQuickWindow *window)
{
    disconnect(m_width);
    disconnect(m_height);
    if (!window)
        return;
    m_width = connect(window, &QWindow::widthChanged, this, &LastSizeKeeperItem::takeWindowSize);
    m_height = connect(window, &QWindow::heightChanged, this, &LastSizeKeeperItem::takeWindowSize);
    // The new window may already have its size, in which case no signal would follow.
    takeWindowSize();
}

void LastSizeKeeperItem::takeWindowSize()
{
    const QQuickWindow *window = this->window();
    if (!window)
        return;
    // Read before take(), which can change the answer.
    const bool wasKeeping = keeping();
    const QSizeF size = m_size.take(QSizeF(window->size()));
    setPosition({0, 0});
    setSize(size);
    setClip(keeping());
    if (keeping() != wasKeeping)
        emit keepingChanged();
}

} // namespace quellory
