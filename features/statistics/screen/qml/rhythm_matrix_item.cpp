/*
 * Paints the weekday-by-hour grid and tracks one selected cell. Painting and hit testing both rest
 * on rhythmGeometry() for the current width, so the cell drawn and the cell found under the
 * pointer agree. Pointer events pass through selectAt() to select(), and the setters store, signal
 * and request a repaint only when a value differs. Laid-out labels are cached in m_labels for the
 * current font.
 */
#include "features/statistics/screen/qml/rhythm_matrix_item.h"

#include "features/statistics/screen/rhythm.h"

#include <QPainter>
#include <QPainterPath>

namespace quellory {

RhythmMatrixItem::RhythmMatrixItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Quick items receive neither hover events nor mouse buttons by default, so the handlers below
    // depend on these two calls.
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
}

void RhythmMatrixItem::setShades(const QVariantList &shades)
{
    if (shades == m_shades)
        return;
    m_shades = shades;
    emit shadesChanged();
    update();
}

void RhythmMatrixItem::setScale(const QVariantList &scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    emit coloursChanged();
    update();
}

void RhythmMatrixItem::setEmptyColor(const QColor &color)
{
    if (color == m_empty)
        return;
    m_empty = color;
    emit coloursChanged();
    update();
}

void RhythmMatrixItem::setLabelColor(const QColor &color)
{
    if (color == m_label)
        return;
    m_label = color;
    emit coloursChanged();
    update();
}

void RhythmMatrixItem::setLabelFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_labels.clear(); // laid out for the old font
    emit coloursChanged();
    update();
}

void RhythmMatrixItem::select(int day, int hour)
{
    // The pointer moves many times within one cell; this limits signals and repaints to real
    // changes of cell.
    if (day == m_selectedDay && hour == m_selectedHour)
        return;
    // Both halves are stored before the signal, so a listener never reads a new day with an old
    // hour.
    m_selectedDay = day;
    m_selectedHour = hour;
    emit selectedChanged();
    update();
}

void RhythmMatrixItem::selectAt(double x, double y)
{
    const auto cell = rhythmCellAt(x, y, width());
    // A point outside the grid, such as one over the row labels, clears the selection.
    select(cell ? cell->first : -1, cell ? cell->second : -1);
}

void RhythmMatrixItem::clearSelection()
{
    select(-1, -1);
}

void RhythmMatrixItem::hoverMoveEvent(QHoverEvent *event)
{
    selectAt(event->position().x(), event->position().y());
}

void RhythmMatrixItem::hoverLeaveEvent(QHoverEvent *)
{
    clearSelection();
}

void RhythmMatrixItem::mousePressEvent(QMouseEvent *event)
{
    selectAt(event->position().x(), event->position().y());
    event->accept();
}

void RhythmMatrixItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Setting the implicit height can change the item's height and lead back here; comparing
    // widths only stops that from repeating.
    if (newGeometry.width() != oldGeometry.width()) {
        setImplicitHeight(rhythmGeometry(newGeometry.width()).height);
        update();
    }
}

// The returned reference points into the hash, so use it at once: a later insertion or a font
// change can invalidate it.
const QStaticText &RhythmMatrixItem::labelText(const QString &text)
{
    auto found = m_labels.find(text);
    if (found == m_labels.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        // Prepared with the font paint() sets, so the layout can be reused when drawing.
        laidOut.prepare(QTransform(), m_font);
        found = m_labels.insert(text, laidOut);
    }
    return *found;
}

void RhythmMatrixItem::paint(QPainter *painter)
{
    const RhythmGeometry geometry = rhythmGeometry(width());
    const double s = geometry.cell;
    const double p = geometry.pitch;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(m_font);
    const auto &rows = rhythmRowLabels();
    for (int row = 0; row < 7; ++row) {
        painter->setPen(m_label);
        painter->drawStaticText(QPointF(0, row * p + (s - 9) / 2), labelText(rows[std::size_t(row)]));
        painter->setPen(Qt::NoPen);
        for (int hour = 0; hour < 24; ++hour) {
            // Row-major position: row 2, hour 14 is 2 * 24 + 14 = 62. A list shorter than the grid
            // leaves the remaining cells at shade 0.
            const qsizetype index = row * 24 + hour;
            const int shade = index < m_shades.size() ? m_shades.at(index).toInt() : 0;
            // Shades count from 1 and the scale from 0, so shade 1 takes the first colour.
            // Anything outside the scale gets the empty colour, which also covers shades arriving
            // before the scale.
            const QColor fill =
                shade > 0 && shade <= m_scale.size() ? m_scale.at(shade - 1).value<QColor>() : m_empty;
            painter->setBrush(fill);
            painter->drawRoundedRect(QRectF(kRhythmLabelMargin + hour * p, row * p, s, s), geometry.radius,
                                     geometry.radius);
        }
    }
    // Drawn after all the cells because the outline reaches past the gap between them: 1.5
    // outwards plus half the pen, 0.75, against a gap of 2.
    if (m_selectedDay >= 0 && m_selectedHour >= 0) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(m_label, 1.5));
        painter->drawRoundedRect(
            QRectF(kRhythmLabelMargin + m_selectedHour * p - 1.5, m_selectedDay * p - 1.5, s + 3, s + 3),
            geometry.radius, geometry.radius);
    }
    painter->setPen(m_label);
    for (int hour = 0; hour < 24; ++hour) {
        if (const std::optional<QString> mark = rhythmHourMark(hour))
            painter->drawStaticText(QPointF(kRhythmLabelMargin + hour * p, 7 * p + 3), labelText(*mark));
    }
}

} // namespace quellory
