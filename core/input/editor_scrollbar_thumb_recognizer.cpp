/*
 * Turns mouse events on this item into a drag. A press that passes acceptsPress sets m_dragging
 * and emits dragStarted, and moves then emit dragUpdated. A release emits dragEnded, while losing
 * the mouse grab emits dragCancelled. Both do nothing unless m_dragging is set.
 */
#include "core/input/editor_scrollbar_thumb_recognizer.h"

#include <QMetaMethod>
#include <QMouseEvent>

namespace quellory {

EditorScrollbarThumbRecognizer::EditorScrollbarThumbRecognizer(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
}

void EditorScrollbarThumbRecognizer::setHitTest(HitTest hitTest)
{
    m_hitTest = std::move(hitTest);
}

void EditorScrollbarThumbRecognizer::setHitArea(const QRectF &area)
{
    if (m_hitArea == area)
        return;
    m_hitArea = area;
    emit hitAreaChanged();
}

bool EditorScrollbarThumbRecognizer::acceptsPress(const QMouseEvent &event) const
{
    // A hit test replaces the rectangle rather than adding to it. With neither set, the empty
    // rectangle contains no point and presses are refused.
    const bool hit = m_hitTest ? m_hitTest(event) : m_hitArea.contains(event.position());
    if (!hit)
        return false;
    return dragCanStart(event);
}

bool EditorScrollbarThumbRecognizer::dragCanStart(const QMouseEvent &event) const
{
    // A connection to dragCancelled alone is not enough to let a drag start.
    const bool listened =
        isSignalConnected(QMetaMethod::fromSignal(&EditorScrollbarThumbRecognizer::dragStarted)) ||
        isSignalConnected(QMetaMethod::fromSignal(&EditorScrollbarThumbRecognizer::dragUpdated)) ||
        isSignalConnected(QMetaMethod::fromSignal(&EditorScrollbarThumbRecognizer::dragEnded));
    return isEnabled() && event.buttons() == Qt::LeftButton && listened;
}

void EditorScrollbarThumbRecognizer::mousePressEvent(QMouseEvent *event)
{
    m_dragging = acceptsPress(*event);
    if (!m_dragging) {
        // An ignored press is offered to the items beneath.
        event->ignore();
        return;
    }
    event->accept();
    // A list the scrollbar lies over (a flickable) would take the drag over as its own flick.
    setKeepMouseGrab(true);
    m_lastPosition = event->position();
    emit dragStarted(m_lastPosition);
}

void EditorScrollbarThumbRecognizer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // The step since the last event, not since the press: a press at y 10 and moves to 14 and 19
    // give 4 and 5.
    const QPointF delta = event->position() - m_lastPosition;
    m_lastPosition = event->position();
    emit dragUpdated(m_lastPosition, delta);
}

void EditorScrollbarThumbRecognizer::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_dragging)
        return;
    // Cleared first, so an ungrab that follows the release does not report a cancelled drag as
    // well.
    m_dragging = false;
    setKeepMouseGrab(false);
    emit dragEnded();
}

void EditorScrollbarThumbRecognizer::mouseUngrabEvent()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    setKeepMouseGrab(false);
    emit dragCancelled();
}

} // namespace quellory
