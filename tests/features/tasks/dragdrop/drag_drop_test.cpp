// What a drop means: one table over payloads and targets, read as the action's text form.
#include "features/tasks/public/drag_drop.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// A date-only task due on 6 March 2024 in project P, section S. The "own" rows in the tables below
// (own due day, own section header, plain project) depend on exactly these values, so changing one
// here turns those rows into real moves.
Task dragTask(const QString &id)
{
    Task task;
    task.id = id;
    task.projectId = QStringLiteral("P");
    task.sectionId = QStringLiteral("S");
    task.dueDate = DateTime::utc(2024, 3, 6);
    return task;
}

// The due time is built as 14:30 local and then converted to UTC, so the table can name the same
// minute with DateTime::local in whatever time zone the test runs. A fixed UTC hour would match
// that minute in some zones and miss it in others.
Task timedTask()
{
    Task task = dragTask(QStringLiteral("t"));
    task.dueDate = DateTime::local(2024, 3, 6, 14, 30).toUtc();
    task.hasDueTime = true;
    return task;
}

// Completion is the one difference from dragTask: the due date stays 6 March, so a refused drop in
// the table comes from completedAt and not from a missing date.
Task completedTask()
{
    Task task = dragTask(QStringLiteral("t"));
    task.completedAt = DateTime::utc(2024, 3, 5, 9);
    return task;
}

// The subtree is the set of block ids that the block may not be dropped into. Callers include the
// block's own id in it, so one set covers both a drop on itself and a drop on a descendant.
DragPayload blockPayload(const QString &block, QSet<QString> subtree)
{
    return DragPayload{BlockDrag{QStringLiteral("doc"), block, std::move(subtree)},
                       DragSource{QStringLiteral("document:doc"), DropDestination::documentBlock("doc", block), {}}};
}

// The two flags are independent, which gives the table four kinds of event: organised by the user,
// merely attended, both, or neither. An event that is only attended refuses another day even
// though canEdit is true.
GoogleCalendarEvent calendarEvent(bool selfOrganises, bool selfAttends)
{
    GoogleCalendarEvent event;
    event.id = QStringLiteral("e1");
    event.canEdit = true;
    event.accountId = QStringLiteral("acc");
    event.calendarId = QStringLiteral("cal");
    // Only the date string is set and both other parts stay empty, which makes this an all-day
    // event. That is why its own all-day strip gives "none" while a time slot on the same day
    // gives "setDateTime".
    event.start = GoogleEventDateTime{QStringLiteral("2024-03-06"), std::nullopt, std::nullopt};
    if (selfOrganises)
        event.organizer = GoogleEventOrganizer{std::nullopt, std::nullopt, true};
    if (selfAttends) {
        GoogleEventAttendee self;
        self.isSelf = true;
        event.attendees = RecordList<GoogleEventAttendee>{std::make_shared<const GoogleEventAttendee>(self)};
    }
    return event;
}

TEST(DropActionFor, DecidesEveryPayloadOnEveryTarget)
{
    // This must equal the due date in dragTask and the start date in calendarEvent, because the
    // own-day rows expect "none" for both.
    const QDate ownDay(2024, 3, 6);
    const QDate otherDay(2024, 3, 8);
    const DragPayload task = taskPayload(dragTask("t"), {});
    const DragPayload timed = taskPayload(timedTask(), {});
    const DragPayload done = taskPayload(completedTask(), {});
    // Gaps are counted with the dragged task still in the list. With t at index 1, gap 1 lies just
    // above it and gap 2 just below it, so both leave the order as it is. Gap 0 is before a, and
    // gap 3 is after b and equals the list's length. The reorder index is passed on as that gap
    // number, without subtracting one for the removed row.
    const QStringList list{"a", "t", "b"};
    const auto section = [](const char *id) { return DropDestination::projectSection("P", QString::fromLatin1(id)); };
    // Without the cancelled status this event does accept a drop, as the time slot row shows, so
    // the status is what the cancelled row tests.
    GoogleCalendarEvent cancelled = calendarEvent(true, false);
    cancelled.status = QStringLiteral("cancelled");

    struct Case {
        const char *name;
        DragPayload payload;
        DropTarget target;
        QString expected;
    };
    // A ContainerTarget holds the destination, an optional index, an optional list key and the ids
    // listed there. With an index, the ids decide first. If t is listed and there is a list key,
    // the drop is a list position: index 0 gives reorderTo(0) and index 1 is its own gap. If t is
    // listed without a key, nothing happens. If t is not listed, it moves in at the index, as with
    // index 2 among x and y. Without ids, a drop on the task's own container is "none". Completed
    // tasks move to a plain day but are refused by both calendar slots.
    const std::vector<Case> cases = {
        // Gaps of the task's own list.
        {"own gap above", task, ListPositionTarget{"today", 1, list}, "none"},
        {"own gap below", task, ListPositionTarget{"today", 2, list}, "none"},
        {"top of the list", task, ListPositionTarget{"today", 0, list}, "reorderTo(0)"},
        {"bottom of the list", task, ListPositionTarget{"today", 3, list}, "reorderTo(3)"},
        {"a list without the task", task, ListPositionTarget{"today", 0, {"a", "b"}}, "none"},
        // Days and calendar slots.
        {"own due day", task, DayTarget{ownDay, false}, "none"},
        {"another day", task, DayTarget{otherDay, false}, "moveToDay(2024-03-08)"},
        {"completed task on a day", done, DayTarget{otherDay, false}, "moveToDay(2024-03-08)"},
        {"completed task on an all-day slot", done, AllDaySlotTarget{otherDay}, "none"},
        {"completed task on a time slot", done, TimeSlotTarget{DateTime::local(2024, 3, 8, 9)}, "none"},
        {"all-day task on its own strip", task, AllDaySlotTarget{ownDay}, "none"},
        {"timed task on its own all-day strip", timed, AllDaySlotTarget{ownDay}, "setAllDayDate(2024-03-06)"},
        {"timed task on its own minute", timed, TimeSlotTarget{DateTime::local(2024, 3, 6, 14, 30)}, "none"},
        {"timed task on another minute", timed, TimeSlotTarget{DateTime::local(2024, 3, 6, 14, 45)},
         "setDateTime(2024-03-06T14:45:00.000)"},
        // Containers without an index.
        {"own section header", task, ContainerTarget{section("S"), {}, {}, {}}, "none"},
        {"its plain project", task, ContainerTarget{DropDestination::project("P"), {}, {}, {}}, "none"},
        {"another section", task, ContainerTarget{section("S2"), {}, {}, {}},
         "moveToDestination(project:P.section:S2)"},
        {"the Inbox", task, ContainerTarget{DropDestination::inbox(), {}, {}, {}}, "moveToDestination(inbox)"},
        {"a document block", task, ContainerTarget{DropDestination::documentBlock("doc", "b1"), {}, {}, {}}, "none"},
        // Containers with an index.
        {"listed inside, with a list key: a list position", task,
         ContainerTarget{section("S"), 0, QStringLiteral("project_P"), list}, "reorderTo(0)"},
        {"listed inside at its own gap", task, ContainerTarget{section("S"), 1, QStringLiteral("project_P"), list},
         "none"},
        {"listed inside without a list key", task, ContainerTarget{section("S"), 0, {}, list}, "none"},
        {"not listed: moves in at the index", task, ContainerTarget{section("S2"), 2, {}, QStringList{"x", "y"}},
         "moveToDestinationAt(project:P.section:S2, 2)"},
        {"no list, same container", task, ContainerTarget{section("S"), 2, {}, {}}, "none"},
        // Blocks.
        {"block into itself", blockPayload("b1", {"b1", "b2"}),
         ContainerTarget{DropDestination::documentBlock("doc", "b1"), {}, {}, {}}, "none"},
        {"block into a descendant", blockPayload("b1", {"b1", "b2"}),
         ContainerTarget{DropDestination::documentBlock("doc", "b2"), {}, {}, {}}, "none"},
        {"block into a sibling", blockPayload("b1", {"b1", "b2"}),
         ContainerTarget{DropDestination::documentBlock("doc", "b3"), {}, {}, {}},
         "moveToDestination(document:doc.block:b3)"},
        {"block into another document", blockPayload("b1", {"b1"}),
         ContainerTarget{DropDestination::documentBlock("other", "b3"), {}, {}, {}}, "none"},
        {"block on a day", blockPayload("b1", {"b1"}), DayTarget{otherDay, true}, "none"},
        {"block on the Inbox", blockPayload("b1", {"b1"}), ContainerTarget{DropDestination::inbox(), {}, {}, {}},
         "none"},
        {"block between blocks", blockPayload("b1", {"b1"}), ListPositionTarget{"doc", 3, {"b0", "b1", "b2"}},
         "reorderTo(3)"},
        // Calendar events.
        {"plain attendee's event", eventPayload(calendarEvent(false, true), {}), DayTarget{otherDay, true}, "none"},
        {"own event on another day", eventPayload(calendarEvent(true, true), {}), DayTarget{otherDay, true},
         "moveToDay(2024-03-08)"},
        {"event on a day without events", eventPayload(calendarEvent(true, false), {}), DayTarget{otherDay, false},
         "none"},
        {"event nobody attends, on its day", eventPayload(calendarEvent(false, false), {}), DayTarget{ownDay, true},
         "none"},
        {"all-day event on its own strip", eventPayload(calendarEvent(true, false), {}), AllDaySlotTarget{ownDay},
         "none"},
        {"all-day event on a time slot", eventPayload(calendarEvent(true, false), {}),
         TimeSlotTarget{DateTime::local(2024, 3, 6, 9)}, "setDateTime(2024-03-06T09:00:00.000)"},
        {"cancelled event", eventPayload(cancelled, {}), DayTarget{otherDay, true}, "none"},
        {"event on a list", eventPayload(calendarEvent(true, false), {}),
         ContainerTarget{DropDestination::inbox(), {}, {}, {}}, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dropActionText(dropActionFor(c.payload, c.target)), c.expected);
    }
}

// The source key names the place an item is dragged from, and the identity names the item itself.
// For a calendar event both are the same text, made from account, calendar and event id.
TEST(DragPayloads, SourcesNameTheDestinationAndSizeFallsBack)
{
    // No project is set here, so the source key falls to the area. The next task has neither
    // project nor area and falls to the inbox.
    Task inArea;
    inArea.id = QStringLiteral("a1");
    inArea.areaId = QStringLiteral("A");
    Task inbox;
    inbox.id = QStringLiteral("i1");
    // Removing the section while keeping the project gives the key "project:P.section:none", so a
    // task outside the sections has a source distinct from the project itself.
    Task unsectioned = dragTask("u");
    unsectioned.sectionId.reset();
    struct Case {
        DragPayload payload;
        QString key;
        QString identity;
        QSizeF size;
    };
    Section section;
    section.id = QStringLiteral("s1");
    section.projectId = QStringLiteral("P");
    // An empty size passed to taskPayload becomes the row width with height 0, and a real size
    // such as 300 by 40 is kept. Sections and events have no such fallback: their empty size stays
    // QSizeF(), which is not equal to a size of zero by zero.
    const std::vector<Case> cases = {
        {taskPayload(dragTask("t"), {}), "project:P.section:S", "t", QSizeF(kRowDragWidth, 0)},
        {taskPayload(unsectioned, QSizeF(300, 40)), "project:P.section:none", "u", QSizeF(300, 40)},
        {taskPayload(inArea, {}), "area:A", "a1", QSizeF(kRowDragWidth, 0)},
        {taskPayload(inbox, {}), "inbox", "i1", QSizeF(kRowDragWidth, 0)},
        {sectionPayload(section, {}), "project:P.sections", "s1", QSizeF()},
        {eventPayload(calendarEvent(true, false), {}), "acc|cal|e1", "acc|cal|e1", QSizeF()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(c.payload.source.key, c.key);
        EXPECT_EQ(payloadIdentity(c.payload), c.identity);
        EXPECT_EQ(c.payload.source.size, c.size);
    }
}

} // namespace
} // namespace quellory::testing
