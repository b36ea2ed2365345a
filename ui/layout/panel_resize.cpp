/*
 * Turns pointer movement into a panel width, always measured from the width and position that
 * begin() stored.
 */
#include "ui/layout/panel_resize.h"

#include <cmath>

namespace quellory {

double draggedPanelWidth(double startWidth, double startX, double pointerX)
{
    // Moving left widens the panel: 300 wide, dragged from x 500 to 460, gives 340.
    return startWidth - (pointerX - startX);
}

QString panelWidthAccessibleValue(double width)
{
    return QStringLiteral("%1 pixels").arg(std::llround(width));
}

PanelResizeDrag::PanelResizeDrag(QObject *parent) : QObject(parent) {}

void PanelResizeDrag::begin(double width, double screenX)
{
    m_startWidth = width;
    m_startX = screenX;
    // A repeated begin() restarts the measurement without a second signal.
    if (!m_dragging) {
        m_dragging = true;
        emit draggingChanged();
    }
}

double PanelResizeDrag::move(double screenX) const
{
    // Outside a drag this answers the last start width.
    return m_dragging ? draggedPanelWidth(m_startWidth, m_startX, screenX) : m_startWidth;
}

void PanelResizeDrag::end()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    emit draggingChanged();
}

} // namespace quellory
