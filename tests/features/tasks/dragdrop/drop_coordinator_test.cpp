// Carrying task drops out: what is sent for each action, the manual-order recomputation of the other
// groups on screen, and the failures shown as toasts.
#include "features/tasks/public/drop_coordinator.h"
#include "features/tasks/public/task_list_drag.h"
#include "tests/features/tasks/bulk/organizer_fixture.h"

#include "core/api/api_error.h"
#include "core/session/local_preferences.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/note_sort.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"

namespace quellory::testing {
namespace {

// Adds stored sort preferences, a drop context and a reader for sent request bodies to the bulk
// action fixture. A test opens its tasks first, then clears the recorded requests where it counts
// them, and then runs a drop.
class DropCoordinatorTest : public BulkActionsTest {
protected:
    // The preferences provider is read and its microtasks are run before the sort is written, so
    // start-up work already queued there cannot land after the write. The write is run to its end,
    // so the sort is in place when the test body continues.
    void openWithPrefs(const std::vector<Task> &tasks, const QString &todaySort)
    {
        // Preferences live in memory and have no user, so a sort chosen by one test is not written
        // to disk where another run could find it.
        open(tasks, {fakeAuthOverride(),
                     sessionPreferencesProvider.overrideWithValue(std::make_shared<InMemoryLocalPreferences>()),
                     listPreferenceUserProvider.overrideWithValue(std::nullopt)});
        m_container->read(listPreferencesProvider);
        m_scheduler.runMicrotasks();
        runToEnd(m_container->notifier(listPreferencesProvider).set(QStringLiteral("task_sort_today"), todaySort));
    }

    // Looked up through m_container on each call and not stored, so tests that open again inside a
    // loop reach the notifier of the container in use at that moment.
    DropCoordinator &coordinator() { return m_container->notifier(dropCoordinatorProvider); }
    DropContext context(TaskGroups groups = {})
    {
        // The lambda below keeps this raw pointer, so the returned context must not be used once
        // the container is gone. The groups are captured by copy, so publishedGroups gives the
        // same answer whenever the coordinator asks, even after the task lists have changed.
        ProviderContainer *container = m_container.get();
        DropContext drop;
        drop.snackbar.context = [container] { return &container->notifier(toastControllerProvider); };
        drop.publishedGroups = [groups] { return groups; };
        return drop;
    }
    // The bodies of the requests to `path` since the last clear, in order.
    std::vector<Json> bodiesTo(const QString &path)
    {
        std::vector<Json> bodies;
        for (const RequestOptions &request : m_transport->requests()) {
            if (request.path != path)
                continue;
            // A request without a JSON body still adds a null entry, so the number of entries
            // equals the number of requests to the path and an unexpected empty request shows up
            // in the comparison.
            const auto *body = std::get_if<JsonBody>(&request.body);
            bodies.push_back(body ? body->value : Json());
        }
        return bodies;
    }
};

// Dropping t at gap 0 of a, t, b sends t, a, b. When the view was sorted by due date, the other
// groups must also be stored in the order shown before the view can switch to manual. When it was
// already manual, the stored positions are what is shown and the second request is absent.
TEST_F(DropCoordinatorTest, AReorderInASortedViewStoresWhatIsShownAndSwitchesToManual)
{
    for (const char *sort : {"dueDate", "manual"}) {
        SCOPED_TRACE(sort);
        const std::vector<Task> target = {makeTask("a", {}, 10), makeTask("t", {}, 20), makeTask("b", {}, 30)};
        // Both tasks share position 5, so the stored positions do not settle the order c, d, and
        // the group has to be sent. The group below has positions 1 and 2, which already give e,
        // f, so it needs no request.
        const std::vector<Task> disagreeing = {makeTask("c", {}, 5), makeTask("d", {}, 5)};
        const std::vector<Task> agreeing = {makeTask("e", {}, 1), makeTask("f", {}, 2)};
        std::vector<Task> all = target;
        all.insert(all.end(), disagreeing.begin(), disagreeing.end());
        all.insert(all.end(), agreeing.begin(), agreeing.end());
        openWithPrefs(all, QString::fromLatin1(sort));
        m_transport->on(HttpMethod::post, "/tasks/reorder", FakeTransport::Answer::json(Json{{"tasks", Json::array()}}));
        // Opening the list and saving the sort may send requests of their own. Clearing here
        // leaves only those of the drop to be compared.
        m_transport->clearRequests();
        runToEnd(coordinator().handleTaskDrop(context({target, disagreeing, agreeing}), ReorderTo{0}, target[1],
                                              QStringLiteral("today"), target));
        // The renumbering of other groups and the sort change may still be queued when the drop's
        // own task ends, so the queue is run before anything is checked.
        m_scheduler.runMicrotasks();
        std::vector<Json> expected = {Json{{"task_ids", {"t", "a", "b"}}}};
        if (std::string(sort) != "manual")
            expected.push_back(Json{{"task_ids", {"c", "d"}}});
        EXPECT_EQ(bodiesTo("/tasks/reorder"), expected) << "only the group whose positions disagree";
        EXPECT_EQ(m_container->read(taskSortOptionProvider(QStringLiteral("today"))), TaskSortOption::manual);
        EXPECT_FALSE(toast());
    }
}

// A group counts as the target when it has the target's length and shares a task with it. So {a,
// t} and {t, c} both drop out. {b, c} has the same length but shares no task, so it stays, and {t,
// c, d} stays because it is longer, with t taken out to leave c, d.
TEST_F(DropCoordinatorTest, OtherGroupsLeaveOutTheTargetListAndTheDraggedTask)
{
    const Task a = makeTask("a"), t = makeTask("t"), b = makeTask("b"), c = makeTask("c"), d = makeTask("d");
    // {t, c} is taken for the target itself (same length, a shared task); {t, c, d} is another group.
    const TaskGroups others = DropCoordinator::otherGroups({{a, t}, {t, c}, {t, c, d}, {b, c}}, {a, t}, "t");
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0], (std::vector<Task>{c, d}));
    EXPECT_EQ(others[1], (std::vector<Task>{b, c}));
}

TEST_F(DropCoordinatorTest, ADropOnAnotherProjectsSectionMovesTheProjectThenTheSection)
{
    Task task = inProject(makeTask("t"), "P", 4);
    task.sectionId = QStringLiteral("S");
    const DropDestination there = DropDestination::projectSection("Q", QStringLiteral("S9"));
    // Both actions must produce the same two requests. The index decides the order sent to the
    // reorder call, but the section still needs its own update afterwards.
    const std::vector<std::pair<const char *, DropAction>> actions = {
        {"without an index", MoveToDestination{there}},
        {"with an index", MoveToDestinationAt{there, 0}},
    };
    for (const auto &[name, action] : actions) {
        SCOPED_TRACE(name);
        openWithPrefs({task, inProject(makeTask("q1"), "Q", 0)}, "manual");
        m_transport->clearRequests();
        answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
        // The answer to the section update carries the new project, section and a raised version,
        // as a full row. The checks on loaded("t") below read the state left after this answer has
        // been applied.
        Json answered = taskRow("t");
        answered["project_id"] = "Q";
        answered["section_id"] = "S9";
        answered["version"] = 4;
        answer(HttpMethod::put, "/tasks/t", answered);
        runToEnd(coordinator().handleTaskDrop(context(), action, task, QStringLiteral("project_Q"), {}));
        // The whole body is compared, so a project id sent again here would fail the test: the
        // project is changed through the reorder request.
        EXPECT_EQ(bodiesTo("/tasks/t"), (std::vector<Json>{Json{{"section_id", "S9"}, {"expected_version", 3}}}))
            << "the section move carries the version the project move left";
        // The order matters: the section S9 belongs to project Q, so the task has to be in Q
        // before the section is set.
        EXPECT_EQ(sentPaths(), (QStringList{"/tasks/reorder", "/tasks/t"}));
        EXPECT_EQ(loaded("t").projectId, QStringLiteral("Q"));
        EXPECT_EQ(loaded("t").sectionId, QStringLiteral("S9"));
        EXPECT_FALSE(toast());
    }
}

// The update body distinguishes three things: a missing key leaves the field alone, null clears
// the duration, and an empty array clears the reminders. Each check tests for the form that the
// slot calls for.
TEST_F(DropCoordinatorTest, DateDropsChangeOnlyWhatTheSlotMeans)
{
    Task timed = makeTask("t");
    timed.dueDate = DateTime::local(2024, 3, 6, 14, 30).toUtc();
    timed.hasDueTime = true;
    // A duration of 30 and a reminder of 10 differ from the default reminder of 15 set below, so a
    // body that wrongly applied the default or dropped the values can be told apart.
    timed.extras.edit().durationMinutes = 30;
    timed.extras.edit().reminderOffsets = {10};
    Task undated = makeTask("t");
    struct Case {
        const char *name;
        Task task;
        DropAction action;
        std::function<void(const Json &)> check;
    };
    const std::vector<Case> cases = {
        {"timed task onto its all-day strip", timed, SetAllDayDate{QDate(2024, 3, 6)},
         [](const Json &body) {
             EXPECT_EQ(body.value("has_due_time", Json()), Json(false));
             // The key's presence is tested separately because value() with a null default returns
             // null both for a missing key and for one sent as null, and only the second clears
             // the duration.
             EXPECT_TRUE(body.contains("duration_minutes") && body["duration_minutes"].is_null()) << body.dump();
             EXPECT_EQ(body.value("reminder_offsets", Json()), Json::array());
         }},
        {"untimed task onto a time slot gets the default reminders", undated,
         SetDateTime{DateTime::local(2024, 3, 7, 9)},
         [](const Json &body) {
             EXPECT_EQ(body.value("has_due_time", Json()), Json(true));
             EXPECT_EQ(body.value("reminder_offsets", Json()), Json::array({15}));
         }},
        {"timed task onto a time slot keeps its reminders", timed, SetDateTime{DateTime::local(2024, 3, 7, 9)},
         [](const Json &body) { EXPECT_FALSE(body.contains("reminder_offsets")) << body.dump(); }},
        {"another day keeps the time of day", timed, MoveToDay{QDate(2024, 3, 8)},
         [](const Json &body) {
             EXPECT_EQ(body.value("has_due_time", Json()), Json(true));
             EXPECT_FALSE(body.contains("reminder_offsets")) << body.dump();
         }},
    };
    // Set before the tasks are opened in the loop. Only the undated task dropped on a time slot
    // picks up this default; the timed one already has a reminder and sends no reminder key.
    m_defaultOffsets = {15};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openWithPrefs({c.task}, "manual");
        m_transport->clearRequests();
        Json answered = taskRow("t");
        answered["version"] = 3;
        answer(HttpMethod::put, "/tasks/t", answered);
        runToEnd(coordinator().handleTaskDrop(context(), c.action, c.task, std::nullopt, {}));
        const std::vector<Json> bodies = bodiesTo("/tasks/t");
        // An assertion, not an expectation, because the next line reads bodies[0] and would go out
        // of bounds if no request had been sent.
        ASSERT_EQ(bodies.size(), 1u);
        c.check(bodies[0]);
    }
}

// Moving b to gap 0 would show b, a. After the 500 answer the active list must equal the original
// in full, positions included, and not just in its order of ids.
TEST_F(DropCoordinatorTest, ARefusedDropShowsAnErrorAndPutsTheListBack)
{
    const std::vector<Task> list = {makeTask("a", {}, 10), makeTask("b", {}, 20)};
    openWithPrefs(list, "manual");
    answer(HttpMethod::post, "/tasks/reorder", Json{{"error", "down"}}, 500);
    runToEnd(coordinator().handleTaskDrop(context(), ReorderTo{0}, list[1], QStringLiteral("today"), list));
    EXPECT_EQ(active(), list);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone, ToastTone::error);
}

// A section payload makes handleDrop return false even with a valid destination, so the caller can
// tell that nothing was carried out. The second half follows the shared drag session from its
// start, where the payload can be read back, to its end, where it is empty.
TEST_F(DropCoordinatorTest, OnlyTaskPayloadsAreCarriedOutAndTheSessionFollowsTheDrag)
{
    openWithPrefs({makeTask("a")}, "manual");
    Section section;
    section.id = QStringLiteral("s1");
    section.projectId = QStringLiteral("P");
    EXPECT_FALSE(runToEnd(coordinator().handleDrop(context(), MoveToDestination{DropDestination::inbox()},
                                                   sectionPayload(section, {}))));

    // The subscription is held in a local until the test ends, so the provider has a listener
    // while the session starts and stops.
    const auto watch = m_container->listen(isDraggingTaskProvider, [](const auto &, const auto &) {});
    const DragPayload payload = taskPayload(loaded("a"), QSizeF(320, 28));
    startDragSession(*m_container, payload, QSizeF(320, 28));
    EXPECT_TRUE(m_container->read(isDraggingTaskProvider));
    EXPECT_EQ(currentDragPayload(*m_container), payload);
    endDragSession(*m_container);
    EXPECT_FALSE(m_container->read(isDraggingProvider));
    EXPECT_FALSE(currentDragPayload(*m_container));
}

TEST_F(DropCoordinatorTest, AListsGapsAndKeyboardMovesTakeOnlyRealMoves)
{
    const std::vector<Task> open = {makeTask("a", {}, 10), makeTask("b", {}, 20), makeTask("c", {}, 30)};
    openWithPrefs(open, "manual");
    TaskListDragController drag(*m_container, QStringLiteral("today"));
    // The controller takes shared pointers to constant tasks, so the rows are copied into that
    // form here. The groups set below are what canMove and accepts work from, so they must be set
    // before either is asked.
    std::vector<TaskRef> shown;
    for (const Task &task : open)
        shown.push_back(std::make_shared<const Task>(task));
    drag.setGroups({{QStringLiteral("today"), shown},
                    {QStringLiteral("other"), {std::make_shared<const Task>(makeTask("z", {}, 1))}}});
    // A move by -1 or 1 stays inside the row's own group. An id that is in no group is refused and
    // does not fail.
    EXPECT_FALSE(drag.canMove("a", -1)) << "nothing above the first row";
    EXPECT_TRUE(drag.canMove("a", 1));
    EXPECT_FALSE(drag.canMove("c", 1)) << "nothing below the last row";
    EXPECT_FALSE(drag.canMove("z", 1)) << "a group of one";
    EXPECT_FALSE(drag.canMove("gone", 1));

    // While b is dragged: its own gaps take nothing, the others do; another list does not.
    drag.startDrag("b", 300, 28);
    EXPECT_TRUE(drag.dragging());
    EXPECT_EQ(drag.draggedId(), QStringLiteral("b"));
    // With b at index 1 of a, b, c, gaps 1 and 2 touch it and would change nothing. Gap 0 puts it
    // before a, and gap 3 puts it after c.
    const std::vector<std::pair<int, bool>> gaps = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto &[index, takes] : gaps)
        EXPECT_EQ(drag.accepts(QStringLiteral("today"), index), takes) << index;
    EXPECT_FALSE(drag.accepts(QStringLiteral("other"), 0));
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
    drag.dropAt(QStringLiteral("today"), 3);
    // dropAt gives the test nothing to wait on, so the loop settles the queue until the request
    // appears. The limit of 20 turns makes a drop that never sends end in a failed comparison
    // instead of a hang.
    for (int turn = 0; turn < 20 && bodiesTo("/tasks/reorder").empty(); ++turn)
        settle();
    EXPECT_EQ(bodiesTo("/tasks/reorder"), (std::vector<Json>{Json{{"task_ids", {"a", "c", "b"}}}}));
    drag.endDrag();
    EXPECT_FALSE(drag.dragging());
}

Note noteAt(const char *id, qint64 sortOrder)
{
    Note note;
    note.id = QString::fromLatin1(id);
    note.sortOrder = sortOrder;
    return note;
}

QStringList noteIds(const std::vector<Note> &notes)
{
    QStringList ids;
    for (const Note &note : notes)
        ids << note.id;
    return ids;
}

// The drop supplies its own move and renumber callbacks, so what is recorded is the order the
// coordinator passes to them and not requests. The third case shows that a refused move still
// renumbers c, d but must leave the sort as it was.
TEST_F(DropCoordinatorTest, ANoteDropInASortedListSwitchesItToManualAndKeepsTheOtherGroupsOrder)
{
    struct Case {
        const char *sort;
        bool moveFails;
        QStringList renumbered; // the other groups sent in their shown order
    };
    const Case cases[] = {
        {"dateModified", false, {"c,d"}},
        {"manual", false, {}},
        {"alphabetical", true, {"c,d"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sort);
        openWithPrefs({}, "manual");
        runToEnd(m_container->notifier(listPreferencesProvider)
                     .set(QStringLiteral("note_sort_notes"), QString::fromLatin1(c.sort)));
        const std::vector<Note> target = {noteAt("a", 10), noteAt("t", 20), noteAt("b", 30)};
        // Equal positions again leave the shown order undecided, so this group is renumbered
        // unless the list is already manual. The group with 1 and 2 is never sent.
        const std::vector<Note> disagreeing = {noteAt("c", 5), noteAt("d", 5)};
        const std::vector<Note> agreeing = {noteAt("e", 1), noteAt("f", 2)};
        QStringList moves;
        QStringList renumbered;
        NoteListDrop drop{QStringLiteral("notes"), target, {disagreeing, agreeing}, {}, {}};
        const bool fails = c.moveFails;
        // A lambda coroutine reads its captures through the closure, so the closure has to stay
        // alive until the coroutine finishes. The local drop does that, as runToEnd completes the
        // work before drop goes out of scope. The notes are taken by value so that the coroutine
        // owns them.
        drop.moveTo = [&moves, fails](Note note, int index, std::vector<Note> displayed) -> QCoro::Task<> {
            // Recorded before the throw, so the refused case can also check that the move was
            // tried once with the right arguments.
            moves << QStringLiteral("%1@%2 in %3").arg(note.id).arg(index).arg(noteIds(displayed).join(u','));
            if (fails)
                throw ApiError(QStringLiteral("The server had a problem."));
            co_return;
        };
        drop.renumber = [&renumbered](std::vector<Note> ordered) -> QCoro::Task<> {
            renumbered << noteIds(ordered).join(u',');
            co_return;
        };
        runToEnd(coordinator().handleNoteDrop(context().snackbar, ReorderTo{0}, target[1], drop));
        m_scheduler.runMicrotasks();
        // The displayed list is handed over in its order before the move, with t still in the
        // middle, and the index is a gap in that list.
        EXPECT_EQ(moves, QStringList{"t@0 in a,t,b"});
        EXPECT_EQ(renumbered, c.renumbered) << "only a group whose positions disagree with what is shown";
        EXPECT_EQ(
            enumName(storedNoteSort(m_container->read(listPreferencesProvider), QStringLiteral("notes"))),
            c.moveFails ? QString::fromLatin1(c.sort) : QStringLiteral("manual"))
            << "a refused move leaves the list in the sort it was shown in";
        EXPECT_EQ(toast().has_value(), c.moveFails) << "a refused move shows its error";
    }
}

// The inbox entry does give a drop target for tasks, as the sidebar test below shows, so the
// refusal here comes from the dragged payload being a note.
TEST_F(DropCoordinatorTest, TheSidebarTakesNoNote)
{
    openWithPrefs({}, "manual");
    startDragSession(*m_container, notePayload(noteAt("n", 1), QSizeF(300, 40)), QSizeF(300, 40));
    EXPECT_FALSE(acceptsSidebarDrop(*m_container, QStringLiteral("inbox"), {}))
        << "a note dropped there would not be moved";
    endDragSession(*m_container);
}

TEST_F(DropCoordinatorTest, ADayColumnTakesATaskFromAnotherDayAndMovesItThere)
{
    Task dated = makeTask("t");
    dated.dueDate = DateTime::local(2024, 3, 6, 14, 30).toUtc();
    dated.hasDueTime = true;
    openWithPrefs({dated}, "manual");
    TaskListDragController drag(*m_container, QStringLiteral("next7"));
    EXPECT_FALSE(drag.acceptsDay(QStringLiteral("2024-03-07"))) << "nothing is dragged";

    // A width and height of zero stand for a card that has not been laid out, and the payload then
    // gets the fixed size of 260 by 48. The later drag at 240 by 64 shows that a real size is used
    // unchanged.
    drag.startCardDrag(QStringLiteral("t"), 0, 0);
    ASSERT_TRUE(currentDragPayload(*m_container));
    EXPECT_EQ(currentDragPayload(*m_container)->source.size, QSizeF(260, 48)) << "a card never laid out";
    // The task's own day is refused because nothing would change. An empty key and one that is not
    // in year-month-day form are refused too, without failing.
    const std::vector<std::pair<const char *, bool>> days = {
        {"2024-03-06", false}, {"2024-03-07", true}, {"", false}, {"03/07/2024", false}};
    for (const auto &[day, takes] : days)
        EXPECT_EQ(drag.acceptsDay(QString::fromLatin1(day)), takes) << day;

    m_transport->clearRequests();
    Json answered = taskRow("t");
    answered["version"] = 3;
    answer(HttpMethod::put, "/tasks/t", answered);
    // Dropping directly skips acceptsDay, so this checks that dropOnDay itself ignores the task's
    // own day and sends nothing.
    drag.dropOnDay(QStringLiteral("2024-03-06"));
    settle();
    EXPECT_TRUE(bodiesTo("/tasks/t").empty()) << "its own day means nothing";
    drag.dropOnDay(QStringLiteral("2024-03-08"));
    for (int turn = 0; turn < 20 && bodiesTo("/tasks/t").empty(); ++turn)
        settle();
    const std::vector<Json> bodies = bodiesTo("/tasks/t");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].value("has_due_time", Json()), Json(true)) << "the time of day stays";
    const QString due = QString::fromStdString(bodies[0].value("due_date", std::string()));
    // The due date is sent as text and compared after conversion to local time. 14:30 on 6 March
    // must become 14:30 on 8 March wherever the test runs.
    EXPECT_EQ(QDateTime::fromString(due, Qt::ISODateWithMs).toLocalTime(), QDateTime(QDate(2024, 3, 8), QTime(14, 30)))
        << due.toStdString();
    drag.endDrag();

    // A laid-out card drags at its size; a completed task does not drag at all.
    drag.startCardDrag(QStringLiteral("t"), 240, 64);
    EXPECT_EQ(currentDragPayload(*m_container)->source.size, QSizeF(240, 64));
    drag.endDrag();
    Task done = makeTask("d");
    done.completedAt = DateTime::local(2024, 3, 5, 9);
    openWithPrefs({done}, "manual");
    TaskListDragController doneDrag(*m_container, QStringLiteral("next7"));
    doneDrag.startCardDrag(QStringLiteral("d"), 240, 64);
    EXPECT_FALSE(doneDrag.dragging());
}

// The limit is inclusive: 4 pixels away flies back and 3.9 does not, in either direction along an
// axis. The release at (102, 202) is about 2.83 pixels away in a straight line and stays, although
// its two offsets add up to 4. A card that was not laid out stays however far away it is released.
TEST(CardFlyBack, OnlyALaidOutCardFliesBackFromFourPixelsAway)
{
    const QPointF corner(100, 200);
    struct Case {
        bool laidOut;
        QPointF release;
        bool flies;
    };
    const std::vector<Case> cases = {
        {true, QPointF(100, 200), false},   {true, QPointF(103.9, 200), false}, {true, QPointF(102, 202), false},
        {true, QPointF(104, 200), true},    {true, QPointF(100, 196), true},    {true, QPointF(300, 500), true},
        {false, QPointF(300, 500), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cardFliesBack(c.laidOut, c.release, corner), c.flies) << c.release.x() << "," << c.release.y();
}

TEST(SidebarDropTarget, EachEntryTakesATaskAsItsPlaceOrItsDay)
{
    // The last day of a year, so that "tomorrow" has to carry over into 1 January 2025.
    const QDate today(2024, 12, 31);
    // Gives no value both when the entry has no target and when the target is not a container, so
    // a match proves the kind of target as well as its key.
    const auto destinationOf = [&](const char *kind, const char *id) -> std::optional<QString> {
        const auto target = sidebarDropTarget(QString::fromLatin1(kind), QString::fromLatin1(id), today);
        const auto *container = target ? std::get_if<ContainerTarget>(&*target) : nullptr;
        return container ? std::optional(container->destination.key()) : std::nullopt;
    };
    // A day target that takes calendar events counts as no match here, so the today and tomorrow
    // checks also prove that the sidebar's days refuse events.
    const auto dayOf = [&](const char *kind) -> std::optional<QDate> {
        const auto target = sidebarDropTarget(QString::fromLatin1(kind), {}, today);
        const auto *day = target ? std::get_if<DayTarget>(&*target) : nullptr;
        return day && !day->takesCalendarEvents ? std::optional(day->day) : std::nullopt;
    };
    EXPECT_EQ(destinationOf("inbox", ""), QStringLiteral("inbox"));
    EXPECT_EQ(destinationOf("area", "home"), QStringLiteral("area:home"));
    EXPECT_EQ(destinationOf("project", "garden"), QStringLiteral("project:garden"));
    EXPECT_EQ(dayOf("today"), today);
    EXPECT_EQ(dayOf("tomorrow"), QDate(2025, 1, 1));
    // An area or project without an id has nowhere to put the task, and the remaining entries name
    // neither a place nor a single day.
    for (const auto &[kind, id] : std::vector<std::pair<const char *, const char *>>{
             {"area", ""}, {"project", ""}, {"next7Days", ""}, {"someday", ""}, {"completed", ""}, {"notes", ""}})
        EXPECT_FALSE(sidebarDropTarget(QString::fromLatin1(kind), QString::fromLatin1(id), today)) << kind;
    EXPECT_FALSE(sidebarDropTarget(QStringLiteral("today"), {}, QDate())) << "no day anchor yet";
}

} // namespace
} // namespace quellory::testing
