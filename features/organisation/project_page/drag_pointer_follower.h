#pragma once

// Follows the pointer across the whole window, but only while a drag is under way: it listens to
// the application's events from a drag's start to its end, so a list can scroll at its edges
// wherever the dragged item goes, and nothing is watched between drags.

#include "platform/providers/providers.h"

#include <QObject>
#include <QPointF>

#include <memory>
#include <optional>

namespace quellory {

class DragPointerFollower : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit DragPointerFollower(ProviderContainer &container, QObject *parent = nullptr);
    ~DragPointerFollower() override;

    bool dragging() const { return m_dragging; }
    bool listening() const { return m_listening; }
    // The last pointer position of this drag in window coordinates; none before its first move.
    const std::optional<QPointF> &lastPointer() const { return m_lastPointer; }

    // A change of the drag state: only a start (from anything but true) and an end (from true) count.
    void followDragging(std::optional<bool> previous, bool next);

signals:
    void draggingChanged();
    // Every pointer move during a drag, in window coordinates.
    void pointerMoved(QPointF at);
    // The drag ended: a scroll in progress stops at once.
    void stopped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listen(bool on);

    bool m_dragging = false;
    bool m_listening = false;
    std::optional<QPointF> m_lastPointer;
    std::shared_ptr<void> m_watch;
};

} // namespace quellory
