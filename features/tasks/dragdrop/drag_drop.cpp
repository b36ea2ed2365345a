/*
 * Decides what a drop means without carrying it out: dropActionFor takes the dragged payload and
 * the target and answers with an action, or with none when the drop would change nothing or is not
 * allowed. Calendar events take their own path through eventAction; other payloads first pass
 * accepts, then go by the kind of target to the container, list position or task date rules. The
 * payload builders record where an item came from, and the container rules compare that source
 * with the target. No state is kept, so the same question can be asked while hovering and again at
 * the drop.
 */
#include "features/tasks/public/drag_drop.h"

#include "features/tasks/public/calendar_day_providers.h"
#include "core/items/lists/task_days.h"

#include <algorithm>

namespace quellory {

namespace {

// Joins several lambdas into one visitor for std::visit. A lambda naming the exact type is
// preferred to one taking const auto &, so a generic lambda catches the remaining alternatives.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Seconds are left out: 9:30:05 and 9:30:40 count as the same slot. The fields are compared as
// they stand, so both times must be in the same zone.
bool sameMinute(const DateTime &a, const DateTime &b)
{
    return a.year() == b.year() && a.month() == b.month() && a.day() == b.day() && a.hour() == b.hour() &&
           a.minute() == b.minute();
}

// The payload is already in this container: the same destination, or a project section dropped on
// its plain project.
bool isSameContainer(const DropDestination &source, const DropDestination &target)
{
    if (source == target)
        return true;
    // The rule runs one way. A task from a section of project P dropped on P counts as already
    // there and keeps its section, while a source that is plain P does not match a section of P.
    return source.kind() == DropDestination::Kind::projectSection &&
           target.kind() == DropDestination::Kind::project && source.ownerId() == target.ownerId();
}

// The index names a gap between rows, counted with the dragged row still in place. In [a, b, c], b
// sits at 1, so gaps 1 and 2 are its own edges and give no action, while 0 and 3 give ReorderTo{0}
// and ReorderTo{3}. The index is not checked against the length of the list.
std::optional<DropAction> listPositionAction(const QString &identity, int index, const QStringList &orderedIds)
{
    const qsizetype at = orderedIds.indexOf(identity);
    if (at < 0 || index == at || index == at + 1)
        return std::nullopt;
    return ReorderTo{index};
}

std::optional<DropAction> containerAction(const DragPayload &payload, const ContainerTarget &target)
{
    const bool same = isSameContainer(payload.source.destination, target.destination);
    if (!target.index)
        return same ? std::nullopt : std::optional<DropAction>(MoveToDestination{target.destination});
    const QString identity = payloadIdentity(payload);
    // When the shown rows are given they decide, not the recorded source: an item missing from
    // them is moved in at the index even if both destinations are equal.
    const bool inside = target.orderedIds ? target.orderedIds->contains(identity) : same;
    if (!inside)
        return MoveToDestinationAt{target.destination, *target.index};
    if (target.listKey && target.orderedIds)
        return listPositionAction(identity, *target.index, *target.orderedIds);
    return std::nullopt;
}

bool accepts(const DragPayload &payload, const DropTarget &target)
{
    const auto *container = std::get_if<ContainerTarget>(&target);
    const bool ontoBlock = container && container->destination.kind() == DropDestination::Kind::documentBlock;
    const auto *block = std::get_if<BlockDrag>(&payload.item);
    if (!block)
        return !ontoBlock;
    if (std::holds_alternative<ListPositionTarget>(target))
        return true;
    // The target block must not lie in the dragged subtree, or the block would end up inside
    // itself.
    return ontoBlock && container->destination.ownerId() == block->documentId &&
           !block->subtree.contains(container->destination.childId().value_or(QString()));
}

// A completed task refuses the two slot targets, but the day target has no such test and takes it.
std::optional<DropAction> taskDateAction(const Task &task, const DropTarget &target)
{
    const bool open = !task.completedAt;
    return std::visit(
        Overloaded{
            [&](const AllDaySlotTarget &slot) -> std::optional<DropAction> {
                if (!open)
                    return std::nullopt;
                const std::optional<QDate> due = taskDueDay(task);
                // A timed task dropped on the all-day slot of its own day still gets an action,
                // because it loses its time.
                if (due && !task.hasDueTime && *due == slot.day)
                    return std::nullopt;
                return SetAllDayDate{slot.day};
            },
            [&](const TimeSlotTarget &slot) -> std::optional<DropAction> {
                if (!open)
                    return std::nullopt;
                if (task.dueDate && task.hasDueTime && sameMinute(task.dueDate->toLocal(), slot.slot))
                    return std::nullopt;
                return SetDateTime{slot.slot};
            },
            [&](const DayTarget &day) -> std::optional<DropAction> {
                // An undated task has no day to compare equal, so it gets the target's day.
                if (taskDueDay(task) == day.day)
                    return std::nullopt;
                return MoveToDay{day.day};
            },
            [](const auto &) -> std::optional<DropAction> { return std::nullopt; },
        },
        target);
}

// The order matters: a missing right, account, calendar or start day, or a cancelled status, rules
// the event out first. Being its organizer then allows the move without a look at the attendees.
bool isMovableEvent(const GoogleCalendarEvent &event)
{
    if (!event.canEdit || !event.accountId || !event.calendarId || event.status == QStringLiteral("cancelled") ||
        !eventStartDay(event))
        return false;
    if (event.organizer && event.organizer->isSelf.value_or(false))
        return true;
    if (!event.attendees)
        return true;
    // The first attendee entry marked as the user settles it: movable if that entry is also the
    // organizer, fixed if not. A list without such an entry falls through to movable.
    for (const auto &attendee : *event.attendees) {
        if (attendee && attendee->isSelf.value_or(false))
            return attendee->organizer.value_or(false);
    }
    return true;
}

std::optional<DropAction> eventAction(const GoogleCalendarEvent &event, const DropTarget &target)
{
    if (!isMovableEvent(event))
        return std::nullopt;
    // isMovableEvent has already refused events without a start day, which is what makes this
    // dereference valid.
    const QDate startDay = *eventStartDay(event);
    return std::visit(
        Overloaded{
            [&](const TimeSlotTarget &slot) -> std::optional<DropAction> {
                const std::optional<DateTime> start = eventStartTime(event);
                if (start && sameMinute(start->toLocal(), slot.slot))
                    return std::nullopt;
                return SetDateTime{slot.slot};
            },
            [&](const AllDaySlotTarget &slot) -> std::optional<DropAction> {
                if (isAllDayEvent(event) && startDay == slot.day)
                    return std::nullopt;
                return SetAllDayDate{slot.day};
            },
            [&](const DayTarget &day) -> std::optional<DropAction> {
                // The target itself says whether it takes events; one that does not refuses them
                // whatever the day.
                if (!day.takesCalendarEvents || startDay == day.day)
                    return std::nullopt;
                return MoveToDay{day.day};
            },
            [](const auto &) -> std::optional<DropAction> { return std::nullopt; },
        },
        target);
}

// A width of 0 or less becomes kRowDragWidth and a negative height becomes 0, so (0, -5) gives
// (kRowDragWidth, 0).
QSizeF withRowWidth(QSizeF size)
{
    return QSizeF(size.width() > 0 ? size.width() : kRowDragWidth, std::max<qreal>(size.height(), 0));
}

DragPayload payloadOf(decltype(DragPayload::item) item, QString key, DropDestination destination, QSizeF size)
{
    return DragPayload{std::move(item), DragSource{std::move(key), std::move(destination), size}};
}

} // namespace

bool isEventDraggable(const GoogleCalendarEvent &event)
{
    return isMovableEvent(event);
}

// A project wins over an area when both are set, and the section id goes along with it, set or
// not.
DropDestination destinationOfTask(const Task &task)
{
    if (task.projectId)
        return DropDestination::projectSection(*task.projectId, task.sectionId);
    if (task.areaId)
        return DropDestination::area(*task.areaId);
    return DropDestination::inbox();
}

DropDestination destinationOfNote(const Note &note)
{
    if (note.projectId)
        return DropDestination::project(*note.projectId);
    if (note.areaId)
        return DropDestination::area(*note.areaId);
    return DropDestination::inbox();
}

// Joining the three parts keeps events with equal ids in different calendars apart. Account A,
// calendar C and id 7 give A|C|7; without account and calendar the result is ||7.
QString calendarEventKey(const GoogleCalendarEvent &event)
{
    return event.accountId.value_or(QString()) + QLatin1Char('|') + event.calendarId.value_or(QString()) +
           QLatin1Char('|') + event.id;
}

DragPayload taskPayload(const Task &task, QSizeF size)
{
    size = withRowWidth(size);
    const DropDestination destination = destinationOfTask(task);
    return payloadOf(TaskDrag{task}, destination.key(), destination, size);
}

DragPayload notePayload(const Note &note, QSizeF size)
{
    size = withRowWidth(size);
    const DropDestination destination = destinationOfNote(note);
    return payloadOf(NoteDrag{note}, destination.key(), destination, size);
}

// The source key names the section list, project:P.sections for project P, while the destination
// is the project itself. The size is taken as given, without the fallback for rows.
DragPayload sectionPayload(const Section &section, QSizeF size)
{
    return payloadOf(SectionDrag{section}, QStringLiteral("project:") + section.projectId + QStringLiteral(".sections"),
                     DropDestination::project(section.projectId), size);
}

DragPayload eventPayload(const GoogleCalendarEvent &event, QSizeF size)
{
    return payloadOf(EventDrag{event}, calendarEventKey(event), DropDestination::none(), size);
}

QString payloadIdentity(const DragPayload &payload)
{
    return std::visit(Overloaded{
                          [](const TaskDrag &drag) { return drag.task.id; },
                          [](const NoteDrag &drag) { return drag.note.id; },
                          [](const SectionDrag &drag) { return drag.section.id; },
                          [](const BlockDrag &drag) { return drag.blockId; },
                          [](const EventDrag &drag) { return calendarEventKey(drag.event); },
                      },
                      payload.item);
}

// Events are settled before accepts, and eventAction answers none for containers and list
// positions. Once those two targets are handled for the other payloads, tasks alone can still get
// an action; a note or section dropped on a day ends at the last return.
std::optional<DropAction> dropActionFor(const DragPayload &payload, const DropTarget &target)
{
    if (const auto *event = std::get_if<EventDrag>(&payload.item))
        return eventAction(event->event, target);
    if (!accepts(payload, target))
        return std::nullopt;
    if (const auto *container = std::get_if<ContainerTarget>(&target))
        return containerAction(payload, *container);
    if (const auto *position = std::get_if<ListPositionTarget>(&target))
        return listPositionAction(payloadIdentity(payload), position->index, position->orderedIds);
    if (const auto *task = std::get_if<TaskDrag>(&payload.item))
        return taskDateAction(task->task, target);
    return std::nullopt;
}

// ReorderTo{3} becomes reorderTo(3), and a missing action becomes none. This visitor has no
// generic lambda, so an action type added to the variant needs its own here.
QString dropActionText(const std::optional<DropAction> &action)
{
    if (!action)
        return QStringLiteral("none");
    return std::visit(
        Overloaded{
            [](const SetAllDayDate &a) { return QStringLiteral("setAllDayDate(%1)").arg(a.day.toString(Qt::ISODate)); },
            [](const SetDateTime &a) { return QStringLiteral("setDateTime(%1)").arg(a.slot.toIso8601String()); },
            [](const MoveToDay &a) { return QStringLiteral("moveToDay(%1)").arg(a.day.toString(Qt::ISODate)); },
            [](const MoveToDestinationAt &a) {
                return QStringLiteral("moveToDestinationAt(%1, %2)").arg(a.destination.key()).arg(a.index);
            },
            [](const MoveToDestination &a) { return QStringLiteral("moveToDestination(%1)").arg(a.destination.key()); },
            [](const ReorderTo &a) { return QStringLiteral("reorderTo(%1)").arg(a.index); },
        },
        *action);
}

} // namespace quellory
