/*
 * Connects list rows, group headers, days and sidebar entries to the drop rules. Starting a drag
 * stores a task payload in the session; while hovering, the accepting methods ask whether
 * dropActionFor yields an action, and on release the dropping methods ask again and start the
 * coordinator's work without waiting for it. Drops on this controller's groups go through carryOut
 * with the view key and the shown groups, so they can change the sort. Days and sidebar entries go
 * through dropOn, which passes no list.
 */
#include "features/tasks/public/task_list_drag.h"

#include "core/items/lookups/item_lookups.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/task_organizer.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/audio/audio_providers.h"
#include "ui/toast/toast_controller.h"

#include <cmath>

namespace quellory {

namespace {

// Keeps the display order, because a drop index is a position in this list.
QStringList idsOf(const std::vector<TaskRef> &tasks)
{
    QStringList ids;
    ids.reserve(qsizetype(tasks.size()));
    for (const TaskRef &task : tasks)
        ids << task->id;
    return ids;
}

// Copies the tasks out of their refs, so the coordinator's coroutines keep their values when the
// controller is given new groups. Each ref must point to a task.
std::vector<Task> valuesOf(const std::vector<TaskRef> &tasks)
{
    std::vector<Task> values;
    values.reserve(tasks.size());
    for (const TaskRef &task : tasks)
        values.push_back(*task);
    return values;
}

DropContext dropContextOf(ProviderContainer *container, TaskGroups groups)
{
    DropContext context;
    // The toast controller is looked up when it is asked for, so the container must still exist
    // then.
    context.snackbar.context = [container] { return &container->notifier(toastControllerProvider); };
    // The groups are a snapshot from the moment of the drop; later changes on screen do not reach
    // the coordinator.
    context.publishedGroups = [groups = std::move(groups)] { return groups; };
    return context;
}

// Carries out what dropping the dragged item on the target means, when it means anything.
void dropOn(ProviderContainer &container, const DropTarget &target)
{
    // This is a copy, so ending the session right after the drop does not disturb the work that
    // was started.
    const std::optional<DragPayload> payload = currentDragPayload(container);
    if (!payload)
        return;
    std::optional<DropAction> action = dropActionFor(*payload, target);
    if (!action)
        return;
    detach(container.notifier(dropCoordinatorProvider).handleDrop(dropContextOf(&container, {}), *action, *payload),
           QStringLiteral("DropCoordinator"));
}

} // namespace

std::optional<DropTarget> sidebarDropTarget(const QString &kind, const QString &id, QDate today)
{
    // With no index, containerAction makes this a plain move, or nothing for an item that is
    // already there.
    const auto into = [](DropDestination destination) -> DropTarget {
        return ContainerTarget{std::move(destination), {}, {}, {}};
    };
    if (kind == u"inbox")
        return into(DropDestination::inbox());
    if (kind == u"area" && !id.isEmpty())
        return into(DropDestination::area(id));
    if (kind == u"project" && !id.isEmpty())
        return into(DropDestination::project(id));
    // The false keeps calendar events off the day entries. An invalid today makes both day entries
    // refuse drops, since tomorrow is counted from it.
    if (kind == u"today" && today.isValid())
        return DayTarget{today, false};
    if (kind == u"tomorrow" && today.isValid())
        return DayTarget{today.addDays(1), false};
    return std::nullopt;
}

TaskListDragController::TaskListDragController(ProviderContainer &container, QString viewKey, QObject *parent)
    : ListDragController(parent), m_container(container), m_viewKey(std::move(viewKey))
{
    // Listens to the whole session, so the signal can also come when one drag replaces another and
    // dragging stays true. The handler uses this, so the subscription is held in a member and ends
    // with the controller.
    m_watch = holdSubscription(
        m_container.listen(dragSessionProvider, [this](const auto &, const auto &) { emit draggingChanged(); }));
}

TaskListDragController::~TaskListDragController() = default;

void TaskListDragController::setGroups(std::vector<DragListGroup> groups)
{
    // Pointers obtained from groupOf or groupHolding are no longer valid after this.
    m_groups = std::move(groups);
}

bool TaskListDragController::dragging() const
{
    return m_container.read(isDraggingTaskProvider);
}

QString TaskListDragController::draggedId() const
{
    const auto session = m_container.read(dragSessionProvider);
    // Empty while a note, section, block or event is dragged, so rows are not matched against the
    // id of another kind of item.
    return session && session->payload == DragPayloadKind::task ? session->itemId : QString();
}

void TaskListDragController::startDrag(const QString &taskId, qreal width, qreal height)
{
    startDragOf(taskId, QSizeF(width, height));
}

void TaskListDragController::startCardDrag(const QString &taskId, qreal width, qreal height)
{
    // One missing side discards both: 200 by 0 becomes kCardDragWidth by 48.
    const bool laidOut = width > 0 && height > 0;
    startDragOf(taskId, laidOut ? QSizeF(width, height) : QSizeF(kCardDragWidth, 48));
}

void TaskListDragController::startDragOf(const QString &taskId, QSizeF size)
{
    const std::optional<Task> task = loadedTask(m_container, taskId);
    // A task that is not loaded or is completed cannot be picked up, and then there is neither a
    // tick nor a session.
    if (!task || task->completedAt)
        return;
    if (const auto &tick = m_container.read(hapticsProvider).selection)
        tick();
    const DragPayload payload = taskPayload(*task, size);
    // The size comes from the payload and not from the argument, because taskPayload replaces a
    // missing width; session and payload then agree.
    startDragSession(m_container, payload, payload.source.size);
}

void TaskListDragController::endDrag()
{
    endDragSession(m_container);
}

const DragListGroup *TaskListDragController::groupOf(const QString &key) const
{
    for (const DragListGroup &group : m_groups) {
        if (group.key == key)
            return &group;
    }
    return nullptr;
}

// Goes through the groups in display order and stops at the first match, so a task shown in two
// groups counts for the earlier one. The row is written just on a match.
const DragListGroup *TaskListDragController::groupHolding(const QString &taskId, int *row) const
{
    for (const DragListGroup &group : m_groups) {
        for (std::size_t i = 0; i < group.tasks.size(); ++i) {
            if (group.tasks[i]->id == taskId) {
                *row = int(i);
                return &group;
            }
        }
    }
    return nullptr;
}

std::optional<DropAction> TaskListDragController::listAction(const DragPayload &payload, const DragListGroup &group,
                                                            int index) const
{
    // A group with a destination can take in a task from elsewhere. Without one the target is a
    // bare list position, which can just reorder a task that is already among the group's rows.
    if (group.destination)
        return dropActionFor(payload, ContainerTarget{*group.destination, index, m_viewKey, idsOf(group.tasks)});
    return dropActionFor(payload, ListPositionTarget{m_viewKey, index, idsOf(group.tasks)});
}

// A drop on a header has no index, so it means a move into the group's destination, and a group
// without a destination refuses it. The dragged pointer may be null when the caller needs just the
// answer.
std::optional<DropAction> TaskListDragController::headerAction(const QString &groupKey, Task *dragged) const
{
    const DragListGroup *group = groupOf(groupKey);
    const std::optional<DragPayload> payload = currentDragPayload(m_container);
    const auto *task = payload ? std::get_if<TaskDrag>(&payload->item) : nullptr;
    if (!group || !group->destination || !task)
        return std::nullopt;
    if (dragged)
        *dragged = task->task;
    return dropActionFor(*payload, ContainerTarget{*group->destination, std::nullopt, std::nullopt, std::nullopt});
}

bool TaskListDragController::acceptsGroup(const QString &groupKey) const
{
    return headerAction(groupKey, nullptr).has_value();
}

void TaskListDragController::dropOnGroup(const QString &groupKey)
{
    Task task;
    // headerAction gives no action when the key matches no group, so groupOf cannot return null
    // here.
    if (std::optional<DropAction> action = headerAction(groupKey, &task))
        carryOut(std::move(*action), task, *groupOf(groupKey));
}

bool TaskListDragController::accepts(const QString &groupKey, int index) const
{
    const DragListGroup *group = groupOf(groupKey);
    const std::optional<DragPayload> payload = currentDragPayload(m_container);
    return group && payload && listAction(*payload, *group, index).has_value();
}

void TaskListDragController::carryOut(DropAction action, const Task &task, const DragListGroup &group)
{
    // The target group is among these; otherGroups takes it out again. They are copied now, since
    // the detached work may still run when the controller's groups have changed.
    TaskGroups published;
    for (const DragListGroup &shown : m_groups)
        published.push_back(valuesOf(shown.tasks));
    ProviderContainer *container = &m_container;
    detach(container->notifier(dropCoordinatorProvider)
               .handleTaskDrop(dropContextOf(container, std::move(published)), std::move(action), task,
                               m_viewKey, valuesOf(group.tasks)),
           QStringLiteral("DropCoordinator"));
}

void TaskListDragController::dropAt(const QString &groupKey, int index)
{
    const DragListGroup *group = groupOf(groupKey);
    const std::optional<DragPayload> payload = currentDragPayload(m_container);
    const auto *task = payload ? std::get_if<TaskDrag>(&payload->item) : nullptr;
    if (!group || !task)
        return;
    if (std::optional<DropAction> action = listAction(*payload, *group, index))
        carryOut(std::move(*action), task->task, *group);
}

bool TaskListDragController::canMove(const QString &taskId, int step) const
{
    int row = 0;
    const DragListGroup *group = groupHolding(taskId, &row);
    if (!group)
        return false;
    const DragPayload payload = taskPayload(*group->tasks[std::size_t(row)], {});
    // Indexes are gaps counted with the row still in place. From row 1, a step of -1 aims at gap 0
    // and a step of 1 at gap 3, since gap 2 is the row's own lower edge. The range test is needed
    // because the drop rules do not check the index: in a list of three, row 2 with a step of 1
    // would ask for gap 4.
    return listAction(payload, *group, step < 0 ? row - 1 : row + 2).has_value() && row + step >= 0 &&
           row + step < int(group->tasks.size());
}

void TaskListDragController::move(const QString &taskId, int step)
{
    // Past this check the task is known to be in a group, so the pointer below is not null.
    if (!canMove(taskId, step))
        return;
    int row = 0;
    const DragListGroup *group = groupHolding(taskId, &row);
    const Task task = *group->tasks[std::size_t(row)];
    if (std::optional<DropAction> action = listAction(taskPayload(task, {}), *group, step < 0 ? row - 1 : row + 2))
        carryOut(std::move(*action), task, *group);
}

bool TaskListDragController::acceptsDay(const QString &isoDay) const
{
    const QDate day = QDate::fromString(isoDay, Qt::ISODate);
    const std::optional<DragPayload> payload = currentDragPayload(m_container);
    // A text that is not an ISO date gives an invalid day and is refused before the drop rules see
    // it. Calendar events are refused too, as the target does not take them.
    return day.isValid() && payload && dropActionFor(*payload, DayTarget{day, false}).has_value();
}

void TaskListDragController::dropOnDay(const QString &isoDay)
{
    const QDate day = QDate::fromString(isoDay, Qt::ISODate);
    // Passes no list key, so the drop leaves the sort of the view alone.
    if (day.isValid())
        dropOn(m_container, DayTarget{day, false});
}

bool ListDragController::fliesBack(bool laidOut, QPointF release, QPointF start)
{
    return cardFliesBack(laidOut, release, start);
}

bool cardFliesBack(bool laidOut, QPointF release, QPointF cardTopLeft)
{
    // The straight distance counts: an offset of (3, 2) is about 3.6 and the card stays, while (3,
    // 3) is about 4.2 and it flies back. A card that was not laid out does not fly back at all.
    const QPointF offset = release - cardTopLeft;
    return laidOut && std::hypot(offset.x(), offset.y()) >= 4.0;
}

bool acceptsSidebarDrop(ProviderContainer &container, const QString &kind, const QString &id)
{
    const std::optional<DropTarget> target = sidebarDropTarget(kind, id, container.read(todayAnchorProvider));
    const std::optional<DragPayload> payload = currentDragPayload(container);
    const std::optional<DropAction> action =
        target && payload ? dropActionFor(*payload, *target) : std::nullopt;
    // An action exists only when there was a payload, which makes the access to the payload below
    // valid.
    if (!action)
        return false;
    if (std::holds_alternative<TaskDrag>(payload->item))
        return true;
    // A note is filed in a place (never given a day), once the notes feature files dropped notes.
    return std::holds_alternative<NoteDrag>(payload->item) &&
           std::holds_alternative<MoveToDestination>(*action) &&
           bool(container.read(fileDroppedNoteProvider));
}

// Does not ask acceptsSidebarDrop again; handleDrop answers false for a payload it does not carry
// out, and that answer is not used here.
void dropOnSidebarEntry(ProviderContainer &container, const QString &kind, const QString &id)
{
    if (const std::optional<DropTarget> target = sidebarDropTarget(kind, id, container.read(todayAnchorProvider)))
        dropOn(container, *target);
}

} // namespace quellory
