/*
 * Turns changes of isDraggingProvider into an application-wide event filter that is installed at a
 * drag's start and removed at its end. While it is in place, eventFilter records the pointer
 * positions that reach a window and passes them on through pointerMoved. followDragging does the
 * switching, and the destructor takes the filter out if a drag is still under way.
 */
#include "features/organisation/project_page/drag_pointer_follower.h"

#include "core/items/lookups/item_lookups.h"
#include "platform/providers/held_subscription.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMouseEvent>
#include <QWindow>

namespace quellory {

DragPointerFollower::DragPointerFollower(ProviderContainer &container, QObject *parent) : QObject(parent)
{
    // Opened in the middle of a drag, the page follows from the next drag start on.
    m_watch = holdSubscription(container.listen(isDraggingProvider, [this](const auto &previous, const bool &next) {
        followDragging(std::optional<bool>(previous), next);
    }));
}

DragPointerFollower::~DragPointerFollower()
{
    listen(false);
}

void DragPointerFollower::followDragging(std::optional<bool> previous, bool next)
{
    const bool was = previous.value_or(false);
    if (next && !was) {
        m_dragging = true;
        m_lastPointer.reset();
        listen(true);
        emit draggingChanged();
    } else if (!next && was) {
        // The state is settled before the signals go out, so a slot on stopped or draggingChanged
        // already reads dragging() as false and finds no last pointer.
        m_dragging = false;
        m_lastPointer.reset();
        listen(false);
        emit stopped();
        emit draggingChanged();
    }
}

void DragPointerFollower::listen(bool on)
{
    // The flag keeps install and remove in pairs; without an application object it stays as it
    // was.
    if (on == m_listening || !QCoreApplication::instance())
        return;
    m_listening = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool DragPointerFollower::eventFilter(QObject *watched, QEvent *event)
{
    // Only what reaches a window counts: the same move also passes through the items inside it.
    if (qobject_cast<QWindow *>(watched)) {
        if (event->type() == QEvent::MouseMove) {
            m_lastPointer = static_cast<QMouseEvent *>(event)->scenePosition();
            emit pointerMoved(*m_lastPointer);
        } else if (event->type() == QEvent::DragMove) {
            m_lastPointer = static_cast<QDropEvent *>(event)->position();
            emit pointerMoved(*m_lastPointer);
        }
    }
    // The base returns false, so the events are only watched and still reach the window.
    return QObject::eventFilter(watched, event);
}

} // namespace quellory
