#pragma once

// The painted marks of the task lists as items: the growing line through a completing title and an
// empty drop zone's dashed border. Each draws again only when what it shows changes.

#include "ui/controls/mark_painters.h"

#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace quellory {

// Sets a mark's input and draws it again, only when the value differs.
template <class Item, class T> void changeMark(Item *item, T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit item->changed();
    item->update();
}

class StrikeThroughLineItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StrikeThroughLine)
    // How much of the width the line has reached, 0 to 1.
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit StrikeThroughLineItem(QQuickItem *parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction) { changeMark(this, m_fraction, fraction); }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { changeMark(this, m_color, color); }
    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    double m_fraction = 0;
    QColor m_color;
};

class DashedDropZoneItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(DashedDropZone)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit DashedDropZoneItem(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { changeMark(this, m_color, color); }
    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    QColor m_color;
    DashedOutline m_outline;
};

} // namespace quellory
