#pragma once

// What a task list screen binds its rows' drags and drop slots to: the groups it shows (each a list
// with its own gaps), the drag session of the window, and the drop of a dragged task into a gap or
// onto a place of the sidebar. Keyboard moves are list-position drops one row up or down.

#include "features/tasks/public/drop_coordinator.h"
#include "features/tasks/public/list_drag_controller.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;

// One list of the screen whose rows can be reordered (open tasks, display order). The tasks are
// shared with the lists they are read from: a rebuild of a long list copies none of them.
struct DragListGroup {
    QString key;
    std::vector<TaskRef> tasks;
    // Where the group's tasks are filed, when a task from elsewhere may land in it (a project's
    // section); none: the gaps only reorder the group.
    std::optional<DropDestination> destination;
};

// Its drag is a task's (the base named in full, so that QML knows the controller as one).
class TaskListDragController : public quellory::ListDragController {
    Q_OBJECT

public:
    TaskListDragController(ProviderContainer &container, QString viewKey, QObject *parent = nullptr);
    ~TaskListDragController() override;

    void setGroups(std::vector<DragListGroup> groups);

    bool dragging() const override;
    QString draggedId() const override;

    void startDrag(const QString &taskId, qreal width, qreal height) override;
    // A board card's drag: its laid-out size, 260 x 48 when it has none.
    Q_INVOKABLE void startCardDrag(const QString &taskId, qreal width, qreal height);
    void endDrag() override;
    bool accepts(const QString &groupKey, int index) const override;
    void dropAt(const QString &groupKey, int index) override;
    // A group's header: whether the dragged task may move into the group's destination (not one
    // already filed there), and the move.
    Q_INVOKABLE bool acceptsGroup(const QString &groupKey) const;
    Q_INVOKABLE void dropOnGroup(const QString &groupKey);
    bool canMove(const QString &taskId, int step) const override;
    void move(const QString &taskId, int step) override;
    // A day column (day as "yyyy-MM-dd"): whether the dragged item may land on that day, and the
    // drop (the task moves to the day; failures show as an error toast).
    Q_INVOKABLE bool acceptsDay(const QString &isoDay) const;
    Q_INVOKABLE void dropOnDay(const QString &isoDay);

private:
    void startDragOf(const QString &taskId, QSizeF size);
    const DragListGroup *groupOf(const QString &key) const;
    const DragListGroup *groupHolding(const QString &taskId, int *row) const;
    std::optional<DropAction> listAction(const DragPayload &payload, const DragListGroup &group, int index) const;
    // What dropping the dragged task on the group's header means; `dragged` gets the task.
    std::optional<DropAction> headerAction(const QString &groupKey, Task *dragged) const;
    void carryOut(DropAction action, const Task &task, const DragListGroup &group);

    ProviderContainer &m_container;
    QString m_viewKey;
    std::vector<DragListGroup> m_groups;
    std::shared_ptr<void> m_watch;
};

// A drag released where nothing took it flies its feedback back to the card only when the card is
// laid out and the release lies 4 px or more from the card's top-left corner.
bool cardFliesBack(bool laidOut, QPointF release, QPointF cardTopLeft);

// What a sidebar entry takes a dragged task as: the Inbox, an area or a project (with its id) as a
// place to file it; the Today and Tomorrow views as that day (`today` is the day anchor); none for
// any other entry.
std::optional<DropTarget> sidebarDropTarget(const QString &kind, const QString &id, QDate today);
// The dragged item over a sidebar entry: whether dropping it there means something, and the drop
// (a task moves there; failures show as an error toast).
bool acceptsSidebarDrop(ProviderContainer &container, const QString &kind, const QString &id);
void dropOnSidebarEntry(ProviderContainer &container, const QString &kind, const QString &id);

} // namespace quellory
