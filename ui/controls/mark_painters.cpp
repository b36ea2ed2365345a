/*
 * Paints a partial line through a title and a dashed box, leaving the painter's state as it was.
 */
#include "ui/controls/mark_painters.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace quellory {

void paintStrikeThrough(QPainter &painter, QSizeF size, double fraction, const QColor &colour)
{
    if (fraction <= 0 || size.isEmpty())
        return;
    const double y = size.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Flat caps end the line exactly at the fraction: 0.25 of a width of 200 stops at 50, with no
    // overhang.
    painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(0, y), QPointF(size.width() * std::min(fraction, 1.0), y));
    painter.restore();
}

const QPainterPath &DashedOutline::path(QSizeF size)
{
    // The count tells a real cached outline from the initial state, whose path is empty. The
    // returned reference is to the member, so a call with another size changes what it shows.
    if (size == m_size && m_layouts > 0)
        return m_path;
    m_size = size;
    ++m_layouts;
    QPainterPath box;
    // Half the stroke inside the item, so the border is not clipped at its edges.
    box.addRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 10, 10);
    QPainterPathStroker stroker;
    stroker.setWidth(1);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setDashPattern(QVector<qreal>{5, 4});
    // The stroker turns the dashes into closed shapes, which is why the border is drawn with
    // fillPath and not with a pen.
    m_path = size.isEmpty() ? QPainterPath() : stroker.createStroke(box);
    return m_path;
}

void paintDashedDropZone(QPainter &painter, QSizeF size, const QColor &colour, DashedOutline &outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The caller keeps the outline between paints, so repainting at the same size skips the
    // layout.
    painter.fillPath(outline.path(size), colour);
    painter.restore();
}

} // namespace quellory
