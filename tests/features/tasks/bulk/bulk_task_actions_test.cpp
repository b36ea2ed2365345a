/*
 * Tests the texts, position rules and requests behind bulk task actions and the organizer's moves.
 * A typical action test loads a task list with open(), prepares the service's replies with
 * answer(), drives the action with runToEnd(), and then compares the sent requests, the local list
 * and the toast. Where the moment before the reply matters, the reply is held: settle() lets the
 * local change show, and releaseNext() lets the reply through. The later tests cover how a local
 * change is kept, replaced by the service's copy or put back when a write fails.
 */
#include "tests/features/tasks/bulk/organizer_fixture.h"
#include "tests/features/tasks/mutations/queue_writes.h"

#include "core/api/error_presentation.h"
#include "core/items/lists/task_days.h"

namespace quellory::testing {
namespace {

// The first number counts the failed or finished tasks, the second the total, and the noun follows
// the total: 1 of 2 gives "notes", not "note". When all fail, as in 3 of 3, the message drops the
// counts and uses the verb's base form, so callers pass both "reopen" and "reopened".
TEST(BulkTaskTexts, MessagesCountTheNounByTheTotal)
{
    struct Case {
        QString actual;
        QString expected;
    };
    const std::vector<Case> cases = {
        {bulkFailureText("delete", 1), "Could not delete the task. Try again."},
        {bulkFailureText("move", 3), "Could not move the tasks. Try again."},
        {bulkFailureMessage(3, 3, "reopen", "reopened"), "Could not reopen the tasks. Try again."},
        {bulkFailureMessage(2, 4, "set the priority on", "changed"),
         "2 of 4 tasks could not be changed. Try again."},
        {bulkFailureMessage(1, 2, "move", "moved", "note"), "1 of 2 notes could not be moved. Try again."},
        {bulkSuccessSummary(1, 1, "completed"), "1 task completed"},
        {bulkSuccessSummary(5, 5, "completed"), "5 tasks completed"},
        {bulkSuccessSummary(1, 3, "deleted"), "1 of 3 tasks deleted"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// Two counts steer the wording separately: the open subtasks choose "subtask" or "subtasks", the
// selected tasks choose "this task" or "these tasks". The three button labels are the same in both
// cases.
TEST(BulkTaskTexts, SubtaskQuestionFollowsTheCounts)
{
    struct Case {
        int open;
        int selected;
        QString title;
        QString message;
    };
    const std::vector<Case> cases = {
        {1, 1, "Complete this task?",
         "It still has 1 incomplete subtask. Complete them too, or just this task?"},
        {3, 2, "Complete these tasks?",
         "They still have 3 incomplete subtasks. Complete them too, or just these tasks?"},
    };
    for (const auto &c : cases) {
        const auto texts = completeSubtasksDialogTexts(c.open, c.selected);
        EXPECT_EQ(texts.title, c.title);
        EXPECT_EQ(texts.message, c.message);
        EXPECT_EQ((QStringList{texts.cancelLabel, texts.parentOnlyLabel, texts.allLabel}),
                  (QStringList{"Cancel", "Complete anyway", "Complete all"}));
    }
}

// With renumber the old values are ignored and the places become 0, 1000, 2000. Without it the
// list's own values are sorted and each is raised just enough to be above the one before: 5, 5, 3
// sorts to 3, 5, 5 and becomes 3, 5, 6. Values that are already distinct, such as -2, 10, 4, are
// only sorted.
TEST(TaskOrganizerPositions, RenumberOrRaise)
{
    struct Case {
        std::vector<qint64> positions;
        bool renumber;
        std::vector<qint64> expected;
    };
    const std::vector<Case> cases = {
        {{5, 17, 3}, true, {0, 1000, 2000}},
        {{5, 5, 3}, false, {3, 5, 6}},
        {{7, 7, 7}, false, {7, 8, 9}},
        {{-2, 10, 4}, false, {-2, 4, 10}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(renumberPositions(c.positions, c.renumber), c.expected);
}

// The "none" option is what clears a priority, so it is offered last and only when the task has
// one to clear.
TEST(TaskOrganizerPositions, PriorityMenuOffersClearOnlyForAPriority)
{
    const AppPalette &palette = AppPalette::light();
    const auto names = [&palette](TaskPriority current) {
        QStringList names;
        for (const auto &option : priorityMenuOptions(palette, current))
            names << option.name;
        return names;
    };
    EXPECT_EQ(names(TaskPriority::none), (QStringList{"high", "medium", "low"}));
    EXPECT_EQ(names(TaskPriority::low), (QStringList{"high", "medium", "low", "none"}));
    EXPECT_EQ(priorityMenuOptions(palette, TaskPriority::none)[0].color, palette.priorityHigh.color());
}

// A partly failed delete still offers undo, and the undo must cover just the tasks the service
// really deleted: with t2 failing, only t1 and t3 are restored. When nothing was deleted there is
// nothing to undo, and the toast is an error.
TEST_F(BulkActionsTest, DeleteReportsSucceededOnesAndUndoRestoresOnlyThem)
{
    struct Case {
        const char *name;
        QStringList ids;
        QStringList failing;
        QString message;
        bool undo;
    };
    const std::vector<Case> cases = {
        {"one of three fails", {"t1", "t2", "t3"}, {"t2"}, "2 of 3 tasks deleted", true},
        {"the only one fails", {"t1"}, {"t1"}, "Could not delete the task. Try again.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open({makeTask("t1"), makeTask("t2"), makeTask("t3")});
        // Each id gets exactly one prepared reply, an error or an empty object, so the result of a
        // case depends on its failing list alone.
        for (const QString &id : c.failing)
            answer(HttpMethod::del, "/tasks/" + id, Json{{"error", "down"}}, 500);
        for (const QString &id : c.ids) {
            if (!c.failing.contains(id))
                answer(HttpMethod::del, "/tasks/" + id, Json::object());
        }
        runToEnd(bulkDeleteAction(context(), selectionOf(c.ids)));
        EXPECT_TRUE(selectionCleared());
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->message, c.message);
        EXPECT_EQ(toast()->hasUndo(), c.undo);
        if (!c.undo) {
            EXPECT_EQ(toast()->tone, ToastTone::error);
            continue;
        }
        EXPECT_EQ(toast()->tone, ToastTone::destructive);
        EXPECT_EQ(toast()->duration, std::chrono::seconds(6));
        // sentPaths() returns the paths sent since its previous call. This call discards the
        // delete requests, so that the next one holds nothing but the restores.
        sentPaths();
        answer(HttpMethod::post, "/tasks/t1/restore", taskRow("t1"));
        answer(HttpMethod::post, "/tasks/t3/restore", taskRow("t3"));
        runUndoOfToast();
        QStringList restored = sentPaths();
        // Sorted because the test does not fix the order in which the restores go out.
        restored.sort();
        EXPECT_EQ(restored, (QStringList{"/tasks/t1/restore", "/tasks/t3/restore"}));
        EXPECT_TRUE(activeIds().contains("t1") && activeIds().contains("t3"));
    }
}

// Success shows in the list itself, so a toast appears only when some tasks fail. Unlike delete
// and move, this action keeps the selection, which lets the user go on with the same tasks.
TEST_F(BulkActionsTest, SetPriorityReportsOnlyFailures)
{
    struct Case {
        const char *name;
        QStringList failing;
        std::optional<QString> message;
    };
    const std::vector<Case> cases = {
        {"two of four fail", {"t2", "t4"}, QString("2 of 4 tasks could not be changed. Try again.")},
        {"all succeed", {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded menu calls are emptied for each case, since the check below expects exactly
        // one.
        m_menuCalls.clear();
        m_menuAnswer = QStringLiteral("high");
        open({makeTask("t1"), makeTask("t2"), makeTask("t3"), makeTask("t4")});
        for (const QString id : {"t1", "t2", "t3", "t4"}) {
            if (c.failing.contains(id))
                answer(HttpMethod::put, "/tasks/" + id, Json{{"error", "down"}}, 500);
            else
                answer(HttpMethod::put, "/tasks/" + id, taskRow(id.toStdString()));
        }
        runToEnd(bulkSetPriorityAction(context(), selectionOf({"t1", "t2", "t3", "t4"})));
        ASSERT_EQ(m_menuCalls.size(), 1u);
        EXPECT_EQ(m_menuCalls[0].title, QStringLiteral("Priority"));
        // The selected tasks may have different priorities, so the menu has no current value:
        // three options and none of them marked.
        EXPECT_EQ(m_menuCalls[0].options.size(), 3u) << "a bulk action never offers Clear priority";
        EXPECT_FALSE(m_menuCalls[0].selected);
        EXPECT_EQ(m_transport->lastRequest().method, HttpMethod::put);
        const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->value.value("priority", Json()), Json("high"));
        EXPECT_FALSE(selectionCleared()) << "the selection stays";
        if (c.message) {
            ASSERT_TRUE(toast());
            EXPECT_EQ(toast()->message, *c.message);
        } else {
            EXPECT_FALSE(toast());
        }
    }
}

// The picked day is applied by the kind of due date each task has: t1 has none and t3 has a day
// only, so both get the bare day, while t2 keeps its time of 9:30 on the new day.
TEST_F(BulkActionsTest, SetDueDateMovesEachTaskToThePickedDayByItsKind)
{
    // The picker may go back 365 days from its initial day and forward 1825, which is five times
    // 365. The override checks that range and answers with a fixed day.
    const auto picker = showDatePickerProvider.overrideWithValue([](MenuAnchor, DueDatePickerRange range) {
        EXPECT_EQ(range.first.daysTo(range.initial), 365);
        EXPECT_EQ(range.initial.daysTo(range.last), 1825);
        return answerWith(std::optional<QDate>(QDate(2027, 3, 14)));
    });
    // The timed task is built in local time and the day-only one as a UTC midnight; hasDueTime
    // tells the two kinds apart.
    Task timed = makeTask("t2");
    timed.dueDate = DateTime::local(2026, 5, 1, 9, 30);
    timed.hasDueTime = true;
    Task dateOnly = makeTask("t3");
    dateOnly.dueDate = DateTime::utc(2026, 5, 1);
    open({makeTask("t1"), timed, dateOnly}, {picker});
    for (const QString id : {"t1", "t2", "t3"})
        answer(HttpMethod::put, "/tasks/" + id, taskRow(id.toStdString()));
    runToEnd(bulkSetDueDateAction(context(), selectionOf({"t1", "t2", "t3"})));

    // East of UTC a local midnight is the previous day on the wire; a date-only day never moves.
    const Json pickedDay = Json("2027-03-14T00:00:00.000Z");
    // Built from local time and converted to UTC, so the expected text holds in whatever zone the
    // test runs.
    const Json pickedDayAtNineThirty =
        Json(DateTime::local(2027, 3, 14, 9, 30).toUtc().toIso8601String().toStdString());
    const std::map<std::string, std::pair<Json, bool>> expected = {
        {"/tasks/t1", {pickedDay, false}},
        {"/tasks/t2", {pickedDayAtNineThirty, true}},
        {"/tasks/t3", {pickedDay, false}},
    };
    std::map<std::string, std::pair<Json, bool>> sent;
    for (const RequestOptions &request : m_transport->requests()) {
        const auto *body = std::get_if<JsonBody>(&request.body);
        if (request.method != HttpMethod::put || !body)
            continue;
        // A missing has_due_time reads as true here, so t1 and t3 match only if the request says
        // false outright.
        sent[request.path.toStdString()] = {body->value.value("due_date", Json()),
                                            body->value.value("has_due_time", true)};
    }
    EXPECT_EQ(sent, expected);
    EXPECT_FALSE(toast());
}

// The question counts open subtasks of the whole selection: s1 and s2 under p1 and s3 under p2
// make 3 for 2 selected tasks. The finished s4 is neither counted nor sent, and stays in the list
// with the unrelated task.
TEST_F(BulkActionsTest, CompletingWithOpenSubtasksCompletesThemFirst)
{
    Task doneChild = makeTask("s4", QStringLiteral("p1"));
    doneChild.completedAt = DateTime::utc(2026, 1, 1);
    open({makeTask("p1"), makeTask("p2"), makeTask("s1", QStringLiteral("p1")),
          makeTask("s2", QStringLiteral("p1")), makeTask("s3", QStringLiteral("p2")), doneChild,
          makeTask("other")});
    m_confirmAnswer = ParentCompletionChoice::all;
    for (const char *id : {"p1", "p2", "s1", "s2", "s3"})
        answer(HttpMethod::post, QStringLiteral("/tasks/%1/complete").arg(id),
               Json{{"task", completedRow(id)}});
    runToEnd(bulkCompleteAction(context(), selectionOf({"p1", "p2"})));
    ASSERT_EQ(m_confirmCalls.size(), 1u);
    EXPECT_EQ(m_confirmCalls[0], std::make_pair(3, 2));
    QStringList completes;
    for (const QString &path : sentPaths()) {
        // In "/tasks/s1/complete" the part before the first slash is empty and has index 0, so
        // index 2 is the id.
        if (path.endsWith("/complete"))
            completes << path.section('/', 2, 2);
    }
    // The order matters here and is not sorted away: the subtasks must be completed before their
    // parents.
    EXPECT_EQ(completes, (QStringList{"s1", "s2", "s3", "p1", "p2"}));
    ASSERT_TRUE(toast());
    // The total covers the subtasks too: 3 subtasks and 2 parents.
    EXPECT_EQ(toast()->message, QStringLiteral("5 tasks completed"));
    EXPECT_EQ(toast()->tone, ToastTone::success);
    EXPECT_EQ(toast()->duration, std::chrono::seconds(4));
    EXPECT_EQ(activeIds(), (QStringList{"s4", "other"}));
}

// Completing a recurring task moves its series on, so the undo has to step the series back with
// un-advance. A plain task is reopened with uncomplete. One undo handles both kinds, and both
// tasks are active again afterwards.
TEST_F(BulkActionsTest, UndoOfABulkCompletionStepsASeriesBackAndReopensTheRest)
{
    Task series = makeTask("r1");
    series.isRecurring = true;
    open({series, makeTask("t1")});
    Json seriesAnswer = taskRow("r1");
    seriesAnswer["is_recurring"] = true;
    answer(HttpMethod::post, "/tasks/r1/complete", Json{{"task", completedRow("r1")}});
    answer(HttpMethod::post, "/tasks/t1/complete", Json{{"task", completedRow("t1")}});
    runToEnd(bulkCompleteAction(context(), selectionOf({"r1", "t1"})));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("2 tasks completed"));

    sentPaths();
    answer(HttpMethod::post, "/tasks/r1/un-advance", seriesAnswer);
    answer(HttpMethod::post, "/tasks/t1/uncomplete", taskRow("t1"));
    runUndoOfToast();
    QStringList undone = sentPaths();
    undone.sort();
    EXPECT_EQ(undone, (QStringList{"/tasks/r1/un-advance", "/tasks/t1/uncomplete"}));
    QStringList ids = activeIds();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"r1", "t1"}));
}

// An empty answer means the question was cancelled, which differs from choosing to complete only
// the parent: no request goes out, both tasks stay active and no toast appears.
TEST_F(BulkActionsTest, CancellingTheSubtaskQuestionChangesNothing)
{
    open({makeTask("p1"), makeTask("s1", QStringLiteral("p1"))});
    m_confirmAnswer = std::nullopt;
    runToEnd(bulkCompleteAction(context(), selectionOf({"p1"})));
    EXPECT_TRUE(m_transport->requests().empty());
    EXPECT_EQ(activeIds(), (QStringList{"p1", "s1"}));
    EXPECT_FALSE(toast());
}

// The target project's tasks come first in their own order, then the moved ones in theirs: a at 5
// and b at 17, then m2 at 1 and m1 at 3. The order in which m1 and m2 were selected plays no part.
// Accepted moves get the positions 0, 1000, 2000 and 3000.
TEST_F(BulkActionsTest, ProjectMoveRenumbersTheTargetAndFailureRestoresTheList)
{
    struct Case {
        const char *name;
        int status;
        // A project picked inside an area still moves into the project.
        std::optional<QString> area;
    };
    for (const Case &c :
         std::vector<Case>{{"accepted", 200, std::nullopt}, {"refused", 500, std::nullopt}, {"in an area", 200, "A"}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Task> before = {inProject(makeTask("b"), "P", 17), makeTask("m1", std::nullopt, 3),
                                          inProject(makeTask("a"), "P", 5), makeTask("m2", std::nullopt, 1)};
        const auto pick = pickMoveDestinationProvider.overrideWithValue([area = c.area](MenuAnchor, std::set<QString>) {
            return answerWith(std::optional<MoveDestination>(MoveDestination{area, QStringLiteral("P")}));
        });
        open(before, {pick});
        Json answered = Json{{"tasks", Json::array()}};
        if (c.status == 200)
            answer(HttpMethod::post, "/tasks/reorder", answered);
        else
            answer(HttpMethod::post, "/tasks/reorder", Json{{"error", "down"}}, 500);
        runToEnd(bulkMoveAction(context(), selectionOf({"m1", "m2"})));
        // The selection is cleared in the refused case as well, unlike with the priority action.
        EXPECT_TRUE(selectionCleared());
        const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
        ASSERT_TRUE(body);
        // The whole body is compared, so the case with a picked area also proves that no area is
        // sent along with the project.
        EXPECT_EQ(body->value, (Json{{"task_ids", {"a", "b", "m2", "m1"}}, {"project_id", "P"}}));
        if (c.status == 200) {
            std::map<QString, qint64> positions;
            for (const Task &task : active()) {
                positions[task.id] = task.sortOrder;
                EXPECT_EQ(task.projectId, QStringLiteral("P"));
            }
            EXPECT_EQ(positions,
                      (std::map<QString, qint64>{{"a", 0}, {"b", 1000}, {"m2", 2000}, {"m1", 3000}}));
            EXPECT_FALSE(toast());
        } else {
            EXPECT_EQ(active(), before) << "the whole list comes back";
            ASSERT_TRUE(toast());
            EXPECT_EQ(toast()->message, QStringLiteral("Could not move the tasks. Try again."));
        }
    }
}

// A selected id that is not in the loaded list counts as a failure, so "gone" gives 1 of 2
// although the one request sent succeeds. Moving to an area takes the task out of its project.
TEST_F(BulkActionsTest, AreaMoveLeavesTheProjectAndReportsTasksNotLoaded)
{
    Task task = inProject(makeTask("t1"), "P", 4);
    task.sectionId = QStringLiteral("S");
    const auto pick = pickMoveDestinationProvider.overrideWithValue([](MenuAnchor, std::set<QString>) {
        return answerWith(std::optional<MoveDestination>(MoveDestination{QStringLiteral("A"), std::nullopt}));
    });
    open({task}, {pick});
    Json moved = taskRow("t1");
    moved["area_id"] = "A";
    moved["version"] = 3;
    answer(HttpMethod::put, "/tasks/t1", moved);
    runToEnd(bulkMoveAction(context(), selectionOf({"t1", "gone"})));
    const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->value.value("area_id", Json()), Json("A"));
    // The key must be present and null. Reading it with a null default would pass for a missing
    // key too, and a missing key does not tell the service to clear the project.
    EXPECT_TRUE(body->value.contains("project_id") && body->value["project_id"].is_null())
        << body->value.dump();
    EXPECT_EQ(body->value.value("expected_version", Json()), Json(2));
    ASSERT_EQ(active().size(), 1u);
    EXPECT_EQ(active()[0].areaId, QStringLiteral("A"));
    EXPECT_FALSE(active()[0].projectId);
    EXPECT_TRUE(selectionCleared());
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("1 of 2 tasks could not be moved. Try again."));
}

// A reorder without a project hands the list's own positions out again in the new order. The
// values 5, 5, 3 are sorted and the tie is raised, so x, y and z get 3, 5 and 6.
TEST_F(BulkActionsTest, PlainReorderRaisesPositionsAndSendsNoProject)
{
    open({makeTask("x", std::nullopt, 5), makeTask("y", std::nullopt, 5), makeTask("z", std::nullopt, 3)});
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
    runToEnd(m_container->notifier(taskOrganizationProvider).reorder(active(), std::nullopt));
    const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->value, (Json{{"task_ids", {"x", "y", "z"}}}));
    std::vector<qint64> positions;
    for (const Task &task : active())
        positions.push_back(task.sortOrder);
    EXPECT_EQ(positions, (std::vector<qint64>{3, 5, 6}));
}

// The index counts gaps in the list while the dragged task is still in it. For a in first place, 0
// and 1 are the gaps on either side of it and change nothing; 2 puts it after b, and 3 puts it at
// the end.
TEST_F(BulkActionsTest, ReorderToIndexMovesOnlyWhenThePlaceChanges)
{
    struct Case {
        const char *task;
        int index;
        QStringList sent; // empty: nothing is sent
    };
    const std::vector<Case> cases = {
        {"a", 0, {}},
        {"a", 1, {}},
        {"b", 2, {}},
        {"a", 3, {"b", "c", "a"}},
        {"c", 0, {"c", "a", "b"}},
        {"a", 2, {"b", "a", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.task) + " to " + std::to_string(c.index));
        open({makeTask("a", std::nullopt, 10), makeTask("b", std::nullopt, 20), makeTask("c", std::nullopt, 30)});
        m_transport->clearRequests();
        answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
        runToEnd(organizer().reorderToIndex(loaded(c.task), c.index, active()));
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(m_transport->requests().empty());
            continue;
        }
        Json ids = Json::array();
        for (const QString &id : c.sent)
            ids.push_back(id.toStdString());
        EXPECT_EQ(lastBody(), (Json{{"task_ids", ids}})) << "no project key on a plain reorder";
        std::vector<qint64> positions;
        for (const QString &id : c.sent)
            positions.push_back(loaded(id).sortOrder);
        // The positions are read in the new order, so whichever task comes first now holds 10, the
        // next 20 and the last 30.
        EXPECT_EQ(positions, (std::vector<qint64>{10, 20, 30})) << "the list keeps its own positions";
    }
}

// P and Q are in the project already and keep section s1. X and Y come from outside, so they get
// no section, and X loses its area too. Y goes before X because its old position, 10, is below 50.
TEST_F(BulkActionsTest, ProjectMoveKeepsSectionsOnlyOfTasksAlreadyThere)
{
    Task p = inProject(makeTask("P"), "proj", 0);
    p.sectionId = QStringLiteral("s1");
    Task q = inProject(makeTask("Q"), "proj", 0);
    q.sectionId = QStringLiteral("s1");
    // P and Q share position 0 and the same section, so the position cannot order them. Q is given
    // its own creation time and is expected first, although P would lead by id.
    q.createdAt = DateTime::parse("2026-02-01T00:00:00.000Z");
    Task x = makeTask("X", std::nullopt, 50);
    x.areaId = QStringLiteral("area");
    x.sectionId = QStringLiteral("elsewhere");
    const Task y = makeTask("Y", std::nullopt, 10);
    open({p, q, x, y});
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
    runToEnd(organizer().moveTasksToProject({x, y}, QStringLiteral("proj")));
    EXPECT_EQ(lastBody(), (Json{{"task_ids", {"Q", "P", "Y", "X"}}, {"project_id", "proj"}}));
    struct Expect {
        const char *id;
        qint64 position;
        std::optional<QString> section;
    };
    for (const Expect &e : {Expect{"Q", 0, "s1"}, Expect{"P", 1000, "s1"}, Expect{"Y", 2000, std::nullopt},
                            Expect{"X", 3000, std::nullopt}}) {
        SCOPED_TRACE(e.id);
        const Task task = loaded(e.id);
        EXPECT_EQ(task.sortOrder, e.position);
        EXPECT_EQ(task.projectId, QStringLiteral("proj"));
        EXPECT_FALSE(task.areaId);
        EXPECT_EQ(task.sectionId, e.section);
    }
}

// Without a project the move goes to the tasks that have none, so i1 stays first and t is
// appended. The body carries project_id as null, while a plain reorder leaves the key out: null
// moves the tasks, a missing key only orders them.
TEST_F(BulkActionsTest, InboxMoveSendsANullProjectAndClearsThePlace)
{
    Task t = inProject(makeTask("t"), "proj", 5);
    t.sectionId = QStringLiteral("s1");
    t.areaId = QStringLiteral("area");
    open({makeTask("i1", std::nullopt, 7), t});
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
    runToEnd(organizer().moveTasksToProject({t}, std::nullopt));
    EXPECT_EQ(lastBody(), (Json{{"task_ids", {"i1", "t"}}, {"project_id", nullptr}}));
    const Task moved = loaded("t");
    EXPECT_FALSE(moved.projectId);
    EXPECT_FALSE(moved.areaId);
    EXPECT_FALSE(moved.sectionId);
}

// Rows in the reply are taken over only if they are not behind the local copy. The reorder raises
// the local version from 2 to 3, so the row for a with version 1 is ignored, while the row for b
// with version 9 replaces the local task.
TEST_F(BulkActionsTest, AnOlderAnsweredVersionLeavesTheLocalCopy)
{
    open({makeTask("a", std::nullopt, 1), makeTask("b", std::nullopt, 2)});
    Json older = taskRow("a", "Old title");
    older["version"] = 1;
    Json newer = taskRow("b", "New title");
    newer["version"] = 9;
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", {older, newer}}});
    runToEnd(organizer().reorder({loaded("b"), loaded("a")}, std::nullopt));
    EXPECT_EQ(loaded("a").title, QStringLiteral("Task"));
    EXPECT_EQ(loaded("a").version, 3) << "the local copy's version";
    EXPECT_EQ(loaded("b").title, QStringLiteral("New title"));
}

// Undoing a refused move must not wipe out what happened while the reply was pending. Only a task
// that still equals the copy the move put in the list goes back to its old state.
TEST_F(BulkActionsTest, ARefusedReorderPutsBackOnlyWhatNobodyChangedSince)
{
    const Task x = inProject(makeTask("x"), "old", 4);
    const Task y = makeTask("y", std::nullopt, 9);
    const Task bystander = makeTask("z", std::nullopt, 1);
    open({x, y, bystander});
    // Holding the reply opens the gap between the local change and the refusal, in which the test
    // makes its other edits.
    m_transport->once(HttpMethod::post, "/tasks/reorder",
                      FakeTransport::Answer::json(Json{{"error", "down"}}, 500).held());
    auto move = organizer().moveTasksToProject({x, y}, QStringLiteral("P"));
    settle();
    ASSERT_EQ(loaded("y").projectId, QStringLiteral("P")) << "the move shows at once";
    // Meanwhile y is renamed and z changes: neither may be undone by the refusal.
    Task renamed = loaded("y");
    renamed.title = QStringLiteral("Renamed");
    Task otherZ = bystander;
    otherZ.title = QStringLiteral("Other");
    organizer().replaceTasks({renamed, otherZ});
    m_transport->releaseNext();
    EXPECT_ANY_THROW(runToEnd(std::move(move)));
    EXPECT_EQ(loaded("x"), x) << "untouched since the move: restored";
    // The renamed y also keeps the project P from the move, since the whole task is left as it is.
    EXPECT_EQ(loaded("y"), renamed) << "changed since the move: kept";
    EXPECT_EQ(loaded("z"), otherZ) << "not part of the move: kept";
}

// Awaits the section move and drops its result, so that the area and section moves fit the same
// function type in the table below. The task and section are taken by value and live in the
// coroutine's frame; the organizer is a reference and must outlive the run.
QCoro::Task<> toSection(TaskOrganizer &organizer, Task task, std::optional<QString> section)
{
    co_await organizer.moveTaskToSection(std::move(task), std::move(section));
}

// An area move clears project and section, whereas a section move leaves the project alone and
// does not mention it in the body. Each request carries expected_version 2, the version of the
// loaded copy, so the service can tell when its own copy has moved on.
TEST_F(BulkActionsTest, AreaAndSectionMovesSendOnlyThePlaceAndShowItAtOnce)
{
    Task task = inProject(makeTask("t"), "P", 4);
    task.sectionId = QStringLiteral("S");
    struct Case {
        const char *name;
        std::function<QCoro::Task<>(TaskOrganizer &, Task)> run;
        Json body;
        std::optional<QString> area, project, section;
    };
    const std::vector<Case> cases = {
        {"area",
         [](TaskOrganizer &o, Task t) { return o.moveTaskToArea(t, QStringLiteral("A")); },
         Json{{"area_id", "A"}, {"project_id", nullptr}, {"section_id", nullptr}, {"expected_version", 2}},
         QStringLiteral("A"), std::nullopt, std::nullopt},
        {"section", [](TaskOrganizer &o, Task t) { return toSection(o, t, QStringLiteral("S2")); },
         Json{{"section_id", "S2"}, {"expected_version", 2}}, std::nullopt, QStringLiteral("P"),
         QStringLiteral("S2")},
        {"no section", [](TaskOrganizer &o, Task t) { return toSection(o, t, std::nullopt); },
         Json{{"section_id", nullptr}, {"expected_version", 2}}, std::nullopt, QStringLiteral("P"),
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open({task});
        m_transport->once(HttpMethod::put, "/tasks/t", FakeTransport::Answer::json(Json{{"error", "x"}}, 500).held());
        auto run = c.run(organizer(), task);
        // The reply is still held here, so the place read next can only come from the local
        // change.
        settle();
        const Task local = loaded("t");
        EXPECT_EQ(local.areaId, c.area);
        EXPECT_EQ(local.projectId, c.project);
        EXPECT_EQ(local.sectionId, c.section);
        EXPECT_EQ(lastBody(), c.body);
        m_transport->releaseNext();
        EXPECT_ANY_THROW(runToEnd(std::move(run)));
        EXPECT_EQ(loaded("t"), task) << "a refusal puts the task back";
    }
}

// Moving into a section at a given place takes two writes: a put for the section, then a reorder
// for the place. The second must start from the row the first one returned.
TEST_F(BulkActionsTest, SectionMoveAtAPlaceReordersWithTheFreshCopy)
{
    Task a = inProject(makeTask("a"), "P", 10);
    a.sectionId = QStringLiteral("S");
    Task b = inProject(makeTask("b"), "P", 20);
    b.sectionId = QStringLiteral("S");
    Task m = inProject(makeTask("m"), "P", 5);
    open({a, b, m});
    Json moved = taskRow("m");
    moved["project_id"] = "P";
    moved["section_id"] = "S";
    moved["sort_order"] = 5;
    moved["version"] = 3;
    answer(HttpMethod::put, "/tasks/m", moved);
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
    runToEnd(organizer().moveTaskToSectionAt(m, 1, {a, b}, QStringLiteral("S")));
    EXPECT_EQ(lastBody(), (Json{{"task_ids", {"a", "m", "b"}}}));
    EXPECT_EQ(loaded("m").sectionId, QStringLiteral("S"));
    // The put is answered with version 3 and the reorder raises it by one to 4.
    EXPECT_EQ(loaded("m").version, 4) << "built on the service's copy, not the stale one";

    // Already in the section: only a reorder.
    m_transport->clearRequests();
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
    // b already belongs to S, so the put is skipped and the drop at index 0 is a plain reorder.
    runToEnd(organizer().moveTaskToSectionAt(loaded("b"), 0, {loaded("a"), loaded("m"), loaded("b")},
                                             QStringLiteral("S")));
    EXPECT_EQ(sentPaths(), QStringList{"/tasks/reorder"});
}

// A board's section with a card dropped between its two: the section's cards in their shown order.
class SectionDropTest : public BulkActionsTest {
protected:
    void SetUp() override
    {
        // The section holds a at 10 and b at 20. The card m has position 5 and no section, so once
        // in the section it would sort before a unless the drop gives it a new position.
        m_a = inSection(makeTask("a"), 10);
        m_b = inSection(makeTask("b"), 20);
        m_m = inProject(makeTask("m"), "P", 5);
        open({m_a, m_b, m_m});
    }
    static Task inSection(Task task, qint64 sortOrder)
    {
        task = inProject(std::move(task), "P", sortOrder);
        task.sectionId = QStringLiteral("S");
        return task;
    }
    // Index 1 is the gap between a and b. The list passed in holds only the section's cards,
    // without m.
    QCoro::Task<> dropBetween()
    {
        return organizer().moveTaskToSectionAt(m_m, 1, {m_a, m_b}, QStringLiteral("S"));
    }
    // Rebuilds what the board would show from the local list: the tasks of section S sorted by
    // position. It therefore reflects a local change at once, whether or not the service has
    // replied.
    QStringList shownInSection()
    {
        std::vector<Task> shown;
        for (const Task &task : active()) {
            if (task.sectionId == QStringLiteral("S"))
                shown.push_back(task);
        }
        std::stable_sort(shown.begin(), shown.end(), compareTasksByPosition);
        QStringList ids;
        for (const Task &task : shown)
            ids << task.id;
        return ids;
    }
    // The service's row after the section change. It still has sort_order 5, since the put changes
    // the section and not the place, so the card's place has to come from the reorder.
    static Json movedRow(int version)
    {
        Json row = taskRow("m");
        row["project_id"] = "P";
        row["section_id"] = "S";
        row["sort_order"] = 5;
        row["version"] = version;
        return row;
    }
    const QStringList placed{"a", "m", "b"};
    Task m_a, m_b, m_m;
};

// The card shows in its place while the service is slow or out of reach; the order goes out only
// after the move, so the service gets them in the order they were made.
TEST_F(SectionDropTest, TheCardIsPlacedAtOnceAndTheOrderFollowsTheMove)
{
    // Slow: the move's answer waits; the order is sent once it came.
    m_transport->once(HttpMethod::put, "/tasks/m", FakeTransport::Answer::json(movedRow(3)).held());
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
    auto slow = dropBetween();
    settle();
    EXPECT_EQ(shownInSection(), placed) << "placed before the service answered";
    // While the put is pending the reorder has not been sent, although the card already shows in
    // its place.
    EXPECT_EQ(sentPaths(), QStringList{"/tasks/m"});
    m_transport->releaseNext();
    runToEnd(std::move(slow));
    EXPECT_EQ(lastBody(), (Json{{"task_ids", {"a", "m", "b"}}}));
    EXPECT_EQ(sentPaths(), QStringList{"/tasks/reorder"});
    EXPECT_EQ(shownInSection(), placed);
    EXPECT_EQ(loaded("m").version, 4) << "the order is built on the service's copy of the move";

    // Out of reach: both writes wait in the outbox, the move first; nothing is put back.
    open({m_a, m_b, m_m});
    // Stands in for a service that cannot be reached: writes to these two paths are queued instead
    // of being answered.
    auto outbox = std::make_shared<QueueWrites>();
    outbox->paths = {"/tasks/m", "/tasks/reorder"};
    m_client->addInterceptor(outbox);
    // A queued write does not count as a failure, so the drop runs to its end without throwing.
    runToEnd(dropBetween());
    EXPECT_EQ(outbox->queuedPaths, (QStringList{"/tasks/m", "/tasks/reorder"}));
    ASSERT_EQ(outbox->queuedBodies.size(), 2u);
    EXPECT_EQ(outbox->queuedBodies[1], (Json{{"task_ids", {"a", "m", "b"}}}));
    EXPECT_EQ(shownInSection(), placed);
    EXPECT_EQ(loaded("m").sectionId, QStringLiteral("S"));
}

// A move the service refuses or finds in conflict takes the shown order back too, and the order is
// never sent.
TEST_F(SectionDropTest, ARefusedMovePutsTheSectionBackAndSendsNoOrder)
{
    struct Case {
        const char *name;
        int status;
        // After a plain refusal m is back without a section. After a conflict it takes the section
        // in the service's copy, T. In both cases it leaves S, so the section shows a and b again.
        std::optional<QString> sectionAfter; // the moved task's section once the answer is in
    };
    const std::vector<Case> cases = {
        {"refused", 500, std::nullopt},
        {"conflict: the service's copy is adopted", 409, QStringLiteral("T")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open({m_a, m_b, m_m});
        m_transport->clearRequests();
        m_transport->once(HttpMethod::put, "/tasks/m",
                          FakeTransport::Answer::json(Json{{"error", "no"}}, c.status).held());
        Json current = movedRow(7);
        current["section_id"] = "T";
        // Read once by the move (is it still where it was?) and once to put the service's copy in.
        answer(HttpMethod::get, "/tasks/m", current);
        answer(HttpMethod::get, "/tasks/m", current);
        auto run = dropBetween();
        settle();
        EXPECT_EQ(shownInSection(), placed);
        m_transport->releaseNext();
        // The failure reaches the caller as an exception, after the local list has been put right.
        EXPECT_ANY_THROW(runToEnd(std::move(run)));
        EXPECT_EQ(shownInSection(), (QStringList{"a", "b"}));
        // Placing m had also given new positions to the cards around it, so a and b are compared
        // as whole tasks and not just by their order.
        EXPECT_EQ(loaded("a"), m_a) << "the section's other cards keep their places";
        EXPECT_EQ(loaded("b"), m_b);
        EXPECT_EQ(loaded("m").sectionId, c.sectionAfter);
        EXPECT_FALSE(sentPaths().contains("/tasks/reorder"));
    }
}

// The feed brought a newer copy of the task between the drag and the send: the service refuses the
// move against the old version. A copy still where the drag found it takes the move on its version;
// one moved elsewhere gives the move up in the user's words, never the service's.
TEST_F(SectionDropTest, AMoveRefusedForAnOlderVersionIsSentAgainOnTheNewerOne)
{
    // The reply names the conflict as one of versions and gives the stored version, 3, while the
    // drag worked from version 2.
    const Json refused{{"error", "version 2 is not the stored version"}, {"conflict", "version"}, {"version", 3}};
    struct Case {
        const char *name;
        std::optional<std::string> sectionOnService; // where the newer copy is
        bool moved;
    };
    const std::vector<Case> cases = {
        {"renamed meanwhile: moved on the new version", std::nullopt, true},
        {"moved elsewhere meanwhile: given up", std::string("T"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open({m_a, m_b, m_m});
        m_transport->clearRequests();
        Json newer = taskRow("m", "Renamed elsewhere");
        newer["project_id"] = "P";
        newer["sort_order"] = 5;
        newer["version"] = 3;
        // A null section means the newer copy is still where the drag found it, so only its title
        // changed and the move still makes sense. With T the task has been moved by someone else,
        // and that move wins.
        newer["section_id"] = c.sectionOnService ? Json(*c.sectionOnService) : Json();
        answer(HttpMethod::put, "/tasks/m", refused, 409);
        answer(HttpMethod::get, "/tasks/m", newer);
        if (c.moved) {
            // Replies for the same path are used in turn: the first put gets the 409, the second
            // gets this row.
            answer(HttpMethod::put, "/tasks/m", movedRow(4));
            answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
        } else {
            answer(HttpMethod::get, "/tasks/m", newer); // the service's copy put back in the list
        }
        // The exception is kept rather than just expected, because one case must not throw and the
        // other needs the error's text.
        std::exception_ptr failure;
        try {
            runToEnd(dropBetween());
        } catch (...) {
            failure = std::current_exception();
        }
        if (c.moved) {
            EXPECT_FALSE(failure);
            const auto &requests = m_transport->requests();
            // The third request is the repeated put, after the refused put and the read of the
            // newer copy. Stopping here when there are fewer requests keeps the index below in
            // range.
            ASSERT_GE(requests.size(), 3u);
            const auto *resent = std::get_if<JsonBody>(&requests[2].body);
            // A missing body or key reads as 0 and fails the comparison. The repeat must carry
            // version 3 from the newer copy, not the drag's version 2.
            EXPECT_EQ(resent ? resent->value.value("expected_version", 0) : 0, 3);
            EXPECT_EQ(sentPaths(), (QStringList{"/tasks/m", "/tasks/m", "/tasks/m", "/tasks/reorder"}));
            EXPECT_EQ(shownInSection(), placed);
            EXPECT_EQ(loaded("m").sectionId, QStringLiteral("S"));
            continue;
        }
        ASSERT_TRUE(failure);
        // Checks the text as the user would see it, after the error has been turned into a
        // message.
        const QString shown = toUserFacingError(failure).message;
        EXPECT_FALSE(shown.contains(QLatin1String("stored version"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String("another device"))) << shown.toStdString();
        EXPECT_EQ(loaded("m").sectionId, QStringLiteral("T"));
        EXPECT_FALSE(sentPaths().contains("/tasks/reorder"));
    }
}

} // namespace
} // namespace quellory::testing
