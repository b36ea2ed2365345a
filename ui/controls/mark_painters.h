#pragma once

// Small marks the task lists draw by hand: the line that runs through a completing task's title and
// the dashed border of an empty place to drop a task.

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace quellory {

// From the left edge at half the height across `fraction` of the width, 1 wide in `colour`; nothing
// at 0 or below.
void paintStrikeThrough(QPainter &painter, QSizeF size, double fraction, const QColor &colour);

// The dashed outline of a drop zone, kept for the size it was made for: the rounded box of the whole
// size (corners of 10), 1 wide, 5 drawn and 4 left out along each contour from its start.
class DashedOutline {
public:
    const QPainterPath &path(QSizeF size);
    // How often the outline was laid out, for its owner's tests.
    int layouts() const { return m_layouts; }

private:
    QSizeF m_size;
    QPainterPath m_path;
    int m_layouts = 0;
};
void paintDashedDropZone(QPainter &painter, QSizeF size, const QColor &colour, DashedOutline &outline);

} // namespace quellory
