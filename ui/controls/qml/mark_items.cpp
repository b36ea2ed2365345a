/*
 * Each paint passes the item's current size and stored values to a shared painter function, so no
 * drawing rules live in the items themselves.
 */
#include "ui/controls/qml/mark_items.h"

#include <QPainter>

namespace quellory {

StrikeThroughLineItem::StrikeThroughLineItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void StrikeThroughLineItem::paint(QPainter *painter)
{
    paintStrikeThrough(*painter, size(), m_fraction, m_color);
}

DashedDropZoneItem::DashedDropZoneItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DashedDropZoneItem::paint(QPainter *painter)
{
    paintDashedDropZone(*painter, size(), m_color, m_outline);
}

} // namespace quellory
