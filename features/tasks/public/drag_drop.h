#pragma once

// One model for every drag: what is dragged (a payload with its source), where it may land (a drop
// target) and what landing there means (a drop action, or none). Lists, boards, the sidebar and the
// calendar only hit-test and ask dropActionFor; the drop coordinator carries task drops out.

#include "core/model/drop_destination.h"
#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"

#include <QDate>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace quellory {

// Where a dragged item comes from: the key of its list, its destination and its size (to size the
// feedback).
struct DragSource {
    QString key;
    DropDestination destination = DropDestination::none();
    QSizeF size;
    friend bool operator==(const DragSource &, const DragSource &) = default;
};

struct TaskDrag {
    Task task;
    friend bool operator==(const TaskDrag &, const TaskDrag &) = default;
};
struct NoteDrag {
    Note note;
    friend bool operator==(const NoteDrag &, const NoteDrag &) = default;
};
struct SectionDrag {
    Section section;
    friend bool operator==(const SectionDrag &, const SectionDrag &) = default;
};
// An editor block; `subtree` holds the block and every block inside it, however deep.
struct BlockDrag {
    QString documentId;
    QString blockId;
    QSet<QString> subtree;
    friend bool operator==(const BlockDrag &, const BlockDrag &) = default;
};
struct EventDrag {
    GoogleCalendarEvent event;
    friend bool operator==(const EventDrag &, const EventDrag &) = default;
};

struct DragPayload {
    std::variant<TaskDrag, NoteDrag, SectionDrag, BlockDrag, EventDrag> item;
    DragSource source;
    friend bool operator==(const DragPayload &, const DragPayload &) = default;
};

// The destination a task is filed under: its project section, else its area, else the Inbox.
DropDestination destinationOfTask(const Task &task);
// A note's: its project, else its area, else the Inbox.
DropDestination destinationOfNote(const Note &note);
// account + "|" + calendar + "|" + event.
QString calendarEventKey(const GoogleCalendarEvent &event);

// A list row's width when the row was never laid out; a card's default size.
inline constexpr qreal kRowDragWidth = 400;
inline constexpr qreal kCardDragWidth = 260;

// Payloads with their sources. A task's size falls back to kRowDragWidth wide (`size` empty).
DragPayload taskPayload(const Task &task, QSizeF size);
DragPayload notePayload(const Note &note, QSizeF size);
DragPayload sectionPayload(const Section &section, QSizeF size);
DragPayload eventPayload(const GoogleCalendarEvent &event, QSizeF size);

// The identity a payload has in an ordered list: the task, note, section or block id, or the event key.
QString payloadIdentity(const DragPayload &payload);

// ---- Drop targets

struct AllDaySlotTarget {
    QDate day;
};
struct TimeSlotTarget {
    DateTime slot; // local wall-clock date and time
};
struct DayTarget {
    QDate day;
    bool takesCalendarEvents = false;
};
struct ContainerTarget {
    DropDestination destination = DropDestination::none();
    std::optional<int> index;
    std::optional<QString> listKey;
    std::optional<QStringList> orderedIds;
};
// A gap between rows of one list; the index counts rows before the dragged one is taken out.
struct ListPositionTarget {
    QString listKey;
    int index = 0;
    QStringList orderedIds;
};
using DropTarget = std::variant<AllDaySlotTarget, TimeSlotTarget, DayTarget, ContainerTarget, ListPositionTarget>;

// ---- Drop actions

struct SetAllDayDate {
    QDate day;
    friend bool operator==(const SetAllDayDate &, const SetAllDayDate &) = default;
};
struct SetDateTime {
    DateTime slot;
    friend bool operator==(const SetDateTime &, const SetDateTime &) = default;
};
struct MoveToDay {
    QDate day;
    friend bool operator==(const MoveToDay &, const MoveToDay &) = default;
};
struct MoveToDestinationAt {
    DropDestination destination = DropDestination::none();
    int index = 0;
    friend bool operator==(const MoveToDestinationAt &, const MoveToDestinationAt &) = default;
};
struct MoveToDestination {
    DropDestination destination = DropDestination::none();
    friend bool operator==(const MoveToDestination &, const MoveToDestination &) = default;
};
struct ReorderTo {
    int index = 0;
    friend bool operator==(const ReorderTo &, const ReorderTo &) = default;
};
using DropAction = std::variant<SetAllDayDate, SetDateTime, MoveToDay, MoveToDestinationAt, MoveToDestination, ReorderTo>;

// Whether the user may move the event: an editable, live event of a calendar that the user
// organises or only attends as its organizer.
bool isEventDraggable(const GoogleCalendarEvent &event);

// What dropping the payload on the target means; none when nothing (the target does not accept).
std::optional<DropAction> dropActionFor(const DragPayload &payload, const DropTarget &target);

// The text form of an action, for logs and test messages ("reorderTo(3)").
QString dropActionText(const std::optional<DropAction> &action);

} // namespace quellory
