#pragma once

// What a list's row grips and drop slots ask of the list they reorder: whether an item of the list
// is being dragged, starting and ending the drag, whether a gap takes the dragged item and the drop
// there, and the keyboard's one-place moves. Task lists and the notes list each implement it.

#include <QObject>
#include <QPointF>
#include <QString>

namespace quellory {

class ListDragController : public QObject {
    Q_OBJECT
    // An item of the list's kind is being dragged somewhere in the window.
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(QString draggedId READ draggedId NOTIFY draggingChanged)

public:
    using QObject::QObject;

    virtual bool dragging() const = 0;
    virtual QString draggedId() const = 0;

    // The row's drag began; its laid-out size sizes the feedback.
    Q_INVOKABLE virtual void startDrag(const QString &itemId, qreal width, qreal height) = 0;
    Q_INVOKABLE virtual void endDrag() = 0;
    // Whether the dragged item may land in the gap before row `index` of the group, and the drop.
    Q_INVOKABLE virtual bool accepts(const QString &groupKey, int index) const = 0;
    Q_INVOKABLE virtual void dropAt(const QString &groupKey, int index) = 0;
    // Keyboard reordering: one place up (step -1) or down (step 1) inside the item's group.
    Q_INVOKABLE virtual bool canMove(const QString &itemId, int step) const = 0;
    Q_INVOKABLE virtual void move(const QString &itemId, int step) = 0;
    // Whether a drag released where nothing took it flies its feedback back (cardFliesBack).
    Q_INVOKABLE static bool fliesBack(bool laidOut, QPointF release, QPointF start);

signals:
    void draggingChanged();
};

} // namespace quellory
