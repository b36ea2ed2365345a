#include "ui/controls/qml/mark_items.h"

#include <QPainter>

namespace quellory {

StrikeThroughLineItem::StrikeThroughLineItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void StrikeThroughLineItem::setFraction(double fraction)
{
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    emit changed();
    update();
}

void StrikeThroughLineItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

void StrikeThroughLineItem::paint(QPainter *painter)
{
    paintStrikeThrough(*painter, size(), m_fraction, m_color);
}

DashedDropZoneItem::DashedDropZoneItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DashedDropZoneItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

void DashedDropZoneItem::paint(QPainter *painter)
{
    paintDashedDropZone(*painter, size(), m_color, m_outline);
}

} // namespace quellory
