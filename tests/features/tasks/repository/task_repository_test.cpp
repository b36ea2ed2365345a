/*
 * Pins down how TaskRepository turns calls into requests and answers into results, cached rows and
 * widget reloads. The first tests compare method, path, query, body and outbox extras; the later
 * ones feed normal, partial and unreadable answers and look at the returned value next to the
 * cache. Many are tables of cases run in a loop on one fixture, so cache rows and counters carry
 * over from case to case unless the loop resets them. Failures are read through apiFailureOf, and
 * the start of the error text shows which part of an answer could not be read.
 */
#include "tests/features/tasks/repository/task_repository_fixture.h"

#include <functional>

namespace quellory::testing {
namespace {

using Query = std::vector<std::pair<QString, QString>>;

// Keeps "no body" apart from an empty JSON object: the first gives nullopt, the second an object
// without members. Form data or any other kind of body fails the test.
std::optional<Json> bodyOf(const RequestOptions &request)
{
    if (const auto *json = std::get_if<JsonBody>(&request.body))
        return json->value;
    EXPECT_TRUE(std::holds_alternative<NoBody>(request.body)) << "a body that is neither JSON nor absent";
    return std::nullopt;
}

DateTime localMorning()
{
    // The false flag makes this a local time, so a request that carries it has to convert it to
    // UTC first.
    return DateTime::fromMillisecondsSinceEpoch(1777622400000, false); // 2026-05-01T08:00:00Z
}

struct RequestCase {
    const char *name;
    std::function<void(const TaskRepository &)> call;
    HttpMethod method;
    QString path;
    Json answer;
    // Compared as an ordered list, so a changed parameter order fails as well as a changed value.
    Query query;
    // Left empty where the request must have no body at all.
    std::optional<Json> body;
};

TEST_F(TaskRepositoryTest, EachCallSendsItsRequest)
{
    // Two fields are set and the expected body has just those two, which shows that unset fields
    // are left out and not sent as null.
    UpdateTaskRequest update;
    update.title = QStringLiteral("Renamed");
    update.expectedVersion = 3;
    // Only the frequency is chosen; the interval of 1 and the fixed schedule in the expected body
    // are defaults.
    SetRecurrenceRequest rule;
    rule.frequency = RecurrenceFrequency::weekly;
    const Json counts{{"completed", 1}, {"total", 2}};
    const Json page{{"tasks", Json::array()}};
    const Json version{{"id", "t1"}, {"version", 3}, {"title", "Old"}, {"change_source", "user"}, {"created_at", "2026-01-02T03:04:05.000Z"}};
    const QString dueUtc = DateTime::fromMillisecondsSinceEpoch(1777622400000, true).toIso8601String();
    // Checks the expected text itself: if it were a local form, the cases using it could agree on
    // a time that is not UTC.
    ASSERT_TRUE(dueUtc.endsWith(QLatin1Char('Z')));

    // Absent and empty arguments differ. A reorder with nullopt omits project_id, a null QString
    // sends it as null, and "p1" sends the id. Restoring a version without an expected version
    // still sends an empty object, while restoring a task sends no body.
    const std::vector<RequestCase> cases = {
        {"get", [](auto &r) { runToEnd(r.getTask("t1")); }, HttpMethod::get, "/tasks/t1", taskRow("t1"), {}, {}},
        {"update", [&](auto &r) { runToEnd(r.updateTask("t1", update)); }, HttpMethod::put, "/tasks/t1",
         taskRow("t1"), {}, Json{{"title", "Renamed"}, {"expected_version", 3}}},
        {"delete", [](auto &r) { runToEnd(r.deleteTask("t1", 4)); }, HttpMethod::del, "/tasks/t1", Json(), {},
         Json{{"expected_version", 4}}},
        {"restore", [](auto &r) { runToEnd(r.restoreTask("t1")); }, HttpMethod::post, "/tasks/t1/restore",
         taskRow("t1"), {}, {}},
        {"complete without a due date", [](auto &r) { runToEnd(r.completeTask("t1", std::nullopt)); },
         HttpMethod::post, "/tasks/t1/complete", Json{{"task", taskRow("t1")}}, {}, {}},
        {"complete an occurrence", [](auto &r) { runToEnd(r.completeTask("t1", localMorning())); },
         HttpMethod::post, "/tasks/t1/complete", Json{{"task", taskRow("t1")}}, {},
         Json{{"expected_due_date", dueUtc.toStdString()}}},
        {"uncomplete", [](auto &r) { runToEnd(r.uncompleteTask("t1")); }, HttpMethod::post, "/tasks/t1/uncomplete",
         taskRow("t1"), {}, {}},
        {"un-advance", [](auto &r) { runToEnd(r.unAdvanceTask("t1")); }, HttpMethod::post, "/tasks/t1/un-advance",
         taskRow("t1"), {}, {}},
        {"skip", [](auto &r) { runToEnd(r.skipOccurrence("t1")); }, HttpMethod::post, "/tasks/t1/skip",
         taskRow("t1"), {}, {}},
        {"reorder without a project", [](auto &r) { runToEnd(r.reorderTasks({"a", "b"}, std::nullopt)); },
         HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}}, {},
         Json{{"task_ids", {"a", "b"}}}},
        {"reorder into no project", [](auto &r) { runToEnd(r.reorderTasks({"a"}, QString())); }, HttpMethod::post,
         "/tasks/reorder", Json{{"tasks", Json::array()}}, {}, Json{{"task_ids", {"a"}}, {"project_id", nullptr}}},
        {"reorder in a project", [](auto &r) { runToEnd(r.reorderTasks({"a"}, QStringLiteral("p1"))); },
         HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}}, {},
         Json{{"task_ids", {"a"}}, {"project_id", "p1"}}},
        {"set recurrence", [&](auto &r) { runToEnd(r.setRecurrence("t1", rule)); }, HttpMethod::put,
         "/tasks/t1/recurrence", taskRow("t1"), {},
         Json{{"frequency", "weekly"}, {"interval", 1}, {"schedule_type", "fixed"}}},
        {"clear recurrence", [](auto &r) { runToEnd(r.clearRecurrence("t1")); }, HttpMethod::del,
         "/tasks/t1/recurrence", taskRow("t1"), {}, {}},
        {"completed page of a project",
         [](auto &r) { runToEnd(r.getCompletedTasks(localMorning(), 100, CompletedScope::project("p1"))); },
         HttpMethod::get, "/tasks", page,
         Query{{"status", "completed"}, {"sort", "completed_at"}, {"order", "desc"}, {"offset", "100"},
               {"limit", "50"}, {"completed_before", dueUtc}, {"project_id", "p1"}},
         {}},
        {"completed page of the inbox",
         [](auto &r) { runToEnd(r.getCompletedTasks(std::nullopt, 0, CompletedScope::inbox())); }, HttpMethod::get,
         "/tasks", page,
         Query{{"status", "completed"}, {"sort", "completed_at"}, {"order", "desc"}, {"offset", "0"},
               {"limit", "50"}, {"filter", "inbox"}},
         {}},
        {"count in a project", [](auto &r) { runToEnd(r.countTasks(QStringLiteral("p1"), std::nullopt)); },
         HttpMethod::get, "/tasks/count", counts, Query{{"project_id", "p1"}}, {}},
        {"count under a parent", [](auto &r) { runToEnd(r.countTasks(std::nullopt, QStringLiteral("t9"))); },
         HttpMethod::get, "/tasks/count", counts, Query{{"parent_id", "t9"}}, {}},
        {"count by project", [](auto &r) { runToEnd(r.countTasksByProject()); }, HttpMethod::get,
         "/tasks/counts/projects", Json{{"counts", Json::array()}}, {}, {}},
        {"versions", [](auto &r) { runToEnd(r.getTaskVersions("t1")); }, HttpMethod::get, "/tasks/t1/versions",
         Json::array(), {}, {}},
        // A task's version is named by its number (a note's by its list entry's id).
        {"one version", [](auto &r) { runToEnd(r.getTaskVersion("t1", 3)); }, HttpMethod::get,
         "/tasks/t1/versions/3", version, {}, {}},
        {"restore a version", [](auto &r) { runToEnd(r.restoreTaskVersion("t1", 3, std::nullopt)); },
         HttpMethod::post, "/tasks/t1/versions/3/restore", taskRow("t1"), {}, Json::object()},
        {"restore a version against a version", [](auto &r) { runToEnd(r.restoreTaskVersion("t1", 3, 5)); },
         HttpMethod::post, "/tasks/t1/versions/3/restore", taskRow("t1"), {}, Json{{"expected_version", 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The answer must be in place before the call, and the request is read before the next
        // case replaces it as the last one sent.
        answer(c.method, c.path, c.answer);
        c.call(*m_repository);
        const RequestOptions &request = sent();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.query.entries(), c.query);
        EXPECT_EQ(bodyOf(request), c.body);
    }
}

TEST_F(TaskRepositoryTest, WritesCarryTheirOutboxOptions)
{
    CreateTaskRequest create;
    create.id = QStringLiteral("local");
    create.title = QStringLiteral("New");
    // An instruction for the client alone: it must reach the request's extras and stay out of the
    // body.
    create.neverQueueOffline = true;
    const Task optimistic = fromJson<Task>(taskRow("local", "New"));
    answer(HttpMethod::post, "/tasks", taskRow("local", "New"));
    runToEnd(m_repository->createTask(create, optimistic));
    EXPECT_TRUE(sent().extras.flag(QStringLiteral("neverOfflineQueue")));
    // The optimistic task travels with the request as JSON, separate from the body built from the
    // create request.
    EXPECT_EQ(sent().extras.json(QStringLiteral("queuedRow")), toJson(optimistic));
    EXPECT_FALSE(bodyOf(sent())->contains("never_queue_offline"));

    UpdateTaskRequest update;
    update.title = QStringLiteral("Edited");
    answer(HttpMethod::put, "/tasks/t1", taskRow("t1"));
    runToEnd(m_repository->updateTask("t1", update));
    // Without editedFrom there is no earlier state to attach, so the key is absent altogether.
    EXPECT_FALSE(sent().extras.contains(QStringLiteral("queuedBase")));

    Task before = fromJson<Task>(taskRow("t1", "Before"));
    // A plain description without a rich one is left out of the base, so only version 2 and the
    // title "Before" remain below.
    before.description = QStringLiteral("plain");
    update.editedFrom = before;
    answer(HttpMethod::put, "/tasks/t1", taskRow("t1"));
    runToEnd(m_repository->updateTask("t1", update));
    EXPECT_EQ(sent().extras.json(QStringLiteral("queuedBase")), (Json{{"version", 2}, {"title", "Before"}}));
    // The earlier task belongs in the extras; the service must not see it as a field.
    EXPECT_FALSE(bodyOf(sent())->contains("edited_from"));
}

// Covers the four combinations of plain and rich description. Only plain without rich drops both
// keys; in the other three both are written, with null for the one that is missing. So "p" alone
// gives version and title, while "[]" alone gives a null description beside the delta.
TEST(QueuedBase, KeepsDescriptionsUnlessOnlyAPlainOneExists)
{
    struct Case {
        std::optional<QString> plain;
        std::optional<QString> rich;
        Json expected;
    };
    const Json head{{"version", 2}, {"title", "T"}};
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, Json{{"version", 2}, {"title", "T"}, {"description", nullptr},
                                          {"description_delta", nullptr}}},
        {QStringLiteral("p"), std::nullopt, head},
        {QStringLiteral("p"), QStringLiteral("[]"),
         Json{{"version", 2}, {"title", "T"}, {"description", "p"}, {"description_delta", "[]"}}},
        {std::nullopt, QStringLiteral("[]"),
         Json{{"version", 2}, {"title", "T"}, {"description", nullptr}, {"description_delta", "[]"}}},
    };
    for (const auto &c : cases) {
        Task task = fromJson<Task>(taskRow("t1", "T"));
        task.description = c.plain;
        // The rich description sits in the task's extras and is changed through edit(), unlike the
        // plain one, which is a direct field.
        task.extras.edit().descriptionDelta = c.rich;
        EXPECT_EQ(TaskJsonCodec::forZone().queuedBase(task), c.expected) << c.expected.dump();
    }
}

TEST_F(TaskRepositoryTest, AnswersAreCachedExactlyUnderTheirKey)
{
    // The unknown field shows what is stored: the answer as received. A row encoded again from a
    // decoded Task would have lost it.
    Json fromService = taskRow("server", "Stored");
    fromService["unknown_field"] = "kept";
    Json same = taskRow("t1", "Stored");
    same["unknown_field"] = "kept";
    struct Case {
        const char *name;
        std::function<void(const TaskRepository &)> call;
        HttpMethod method;
        QString path;
        Json answer;
        // The key the row must be found under. Create starts from an optimistic "local" and
        // restore from "t0", yet both rows land under "server", the id in the answer.
        QString cachedId;
    };
    CreateTaskRequest create;
    create.title = QStringLiteral("New");
    const std::vector<Case> cases = {
        {"create, under the service's id",
         [&](auto &r) { runToEnd(r.createTask(create, fromJson<Task>(taskRow("local")))); }, HttpMethod::post,
         "/tasks", fromService, "server"},
        {"restore, under the service's id", [](auto &r) { runToEnd(r.restoreTask("t0")); }, HttpMethod::post,
         "/tasks/t0/restore", fromService, "server"},
        {"update", [](auto &r) { runToEnd(r.updateTask("t1", {})); }, HttpMethod::put, "/tasks/t1", same, "t1"},
        {"uncomplete", [](auto &r) { runToEnd(r.uncompleteTask("t1")); }, HttpMethod::post, "/tasks/t1/uncomplete",
         same, "t1"},
        {"set recurrence", [](auto &r) { runToEnd(r.setRecurrence("t1", {})); }, HttpMethod::put,
         "/tasks/t1/recurrence", same, "t1"},
        {"clear recurrence", [](auto &r) { runToEnd(r.clearRecurrence("t1")); }, HttpMethod::del,
         "/tasks/t1/recurrence", same, "t1"},
        {"restore a version", [](auto &r) { runToEnd(r.restoreTaskVersion("t1", 2, std::nullopt)); },
         HttpMethod::post, "/tasks/t1/versions/2/restore", same, "t1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share "t1" and the same answer, so without this a row left by an earlier
        // case would satisfy the check below.
        m_cache->removeRow(QStringLiteral("task"), c.cachedId);
        // Taken per case because the counter runs on; each of these writes must add exactly one
        // reload.
        const int reloads = m_widgetReloads;
        answer(c.method, c.path, c.answer);
        c.call(*m_repository);
        EXPECT_EQ(cached(c.cachedId), c.answer);
        EXPECT_EQ(m_widgetReloads, reloads + 1);
    }
}

// Fetching a single task returns it without storing it or reloading the widget, unlike the writes
// above.
TEST_F(TaskRepositoryTest, ReadsLeaveTheCacheAlone)
{
    answer(HttpMethod::get, "/tasks/t1", taskRow("t1"));
    EXPECT_EQ(runToEnd(m_repository->getTask("t1")).id, "t1");
    EXPECT_EQ(cached("t1"), std::nullopt);
    EXPECT_EQ(m_widgetReloads, 0);
}

TEST_F(TaskRepositoryTest, CompletionAnswersAreReadAndCached)
{
    const Json award{{"xp_earned", 10}, {"total_xp", 110}, {"level", 2}, {"level_name", "Two"},
                     {"leveled_up", true}, {"new_achievements", Json::array()}};
    struct Case {
        const char *name;
        Json extra;
        bool transitioned;
        bool awarded;
    };
    // Only the boolean false clears transitioned; a missing value, null and the text "false" all
    // leave it true. The award is optional in the same lenient way: a list, a text or an object
    // that cannot be decoded yields no award, and the completion still succeeds.
    const std::vector<Case> cases = {
        {"bare", Json::object(), true, false},
        {"transitioned null", Json{{"transitioned", nullptr}}, true, false},
        {"transitioned false", Json{{"transitioned", false}}, false, false},
        {"transitioned as text", Json{{"transitioned", "false"}}, true, false},
        {"award", Json{{"gamification", award}}, true, true},
        {"award as a list", Json{{"gamification", Json::array({award})}}, true, false},
        {"award as text", Json{{"gamification", "10xp"}}, true, false},
        {"award unreadable", Json{{"gamification", Json{{"level", "high"}}}}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json body{{"task", taskRow("t1")}, {"has_incomplete_subtasks", true}};
        // Merges the case's keys into the common body at the top level, beside "task".
        body.update(c.extra);
        answer(HttpMethod::post, "/tasks/t1/complete", body);
        const auto result = runToEnd(m_repository->completeTask("t1", std::nullopt));
        EXPECT_EQ(result.task.id, "t1");
        EXPECT_EQ(result.transitioned, c.transitioned);
        EXPECT_EQ(result.xpAward.has_value(), c.awarded);
        EXPECT_TRUE(result.subtasks.empty());
        EXPECT_FALSE(result.completedInstance);
        // Just the inner task is stored, not the envelope with its flags and award.
        EXPECT_EQ(cached("t1"), taskRow("t1"));
    }
}

// Completing an occurrence answers with up to three kinds of row: the task itself, the completed
// instance under an id of its own, and subtasks. Each is returned in its own field of the result
// and cached under its own id.
TEST_F(TaskRepositoryTest, RecurringCompletionCachesInstanceAndSubtasks)
{
    const Json body{{"task", taskRow("t1", "Next")},
                    {"completed_instance", completedRow("done-1")},
                    {"subtasks", {taskRow("s1"), taskRow("s2")}}};
    answer(HttpMethod::post, "/tasks/t1/complete", body);
    const auto result = runToEnd(m_repository->completeTask("t1", localMorning()));
    ASSERT_TRUE(result.completedInstance);
    EXPECT_EQ(result.completedInstance->id, "done-1");
    ASSERT_EQ(result.subtasks.size(), 2u);
    EXPECT_EQ(cached("t1"), taskRow("t1", "Next"));
    EXPECT_EQ(cached("done-1"), completedRow("done-1"));
    EXPECT_EQ(cached("s1"), taskRow("s1"));
    EXPECT_EQ(cached("s2"), taskRow("s2"));
}

TEST_F(TaskRepositoryTest, AppliedReplayIsTheTaskItself)
{
    // Marks the answer as a replay, for which the repository reads the body as the bare task and
    // not as an object with a "task" key.
    m_applied->enabled = true;
    Json row = taskRow("other-id", "Done");
    row["completed_at"] = "2026-01-03T00:00:00.000Z";
    answer(HttpMethod::post, "/tasks/t1/complete", row);
    const auto result = runToEnd(m_repository->completeTask("t1", std::nullopt));
    EXPECT_EQ(result.task.title, "Done");
    EXPECT_TRUE(result.transitioned);
    EXPECT_FALSE(result.completedInstance || result.xpAward);
    // The row's id is "other-id", but the key is the id the caller asked to complete, so later
    // reads of "t1" find it. Nothing is stored under the id in the row.
    EXPECT_EQ(cached("t1"), row) << "cached under the requested id";
    EXPECT_EQ(cached("other-id"), std::nullopt);

    // A marked reorder is handled differently: the result is empty and "a" is not cached, although
    // the answer lists it.
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", {taskRow("a")}}});
    EXPECT_TRUE(runToEnd(m_repository->reorderTasks({"a"}, std::nullopt)).empty());
    EXPECT_EQ(cached("a"), std::nullopt);
}

TEST_F(TaskRepositoryTest, CompletionFailureKeepsRowsAlreadyWritten)
{
    // The instance has nothing but an id and cannot be decoded, while the task before it is sound.
    answer(HttpMethod::post, "/tasks/t1/complete",
           Json{{"task", taskRow("t1")}, {"completed_instance", Json{{"id", "broken"}}}});
    const ApiError error = apiFailureOf(m_repository->completeTask("t1", std::nullopt));
    EXPECT_TRUE(error.isUnreadableResponse);
    // The prefix names the operation and the part that failed, which tells this case from the one
    // below, where the task itself is unreadable.
    EXPECT_TRUE(error.dataText()->startsWith("TaskRepository.completeTask.completedInstance: "))
        << error.dataText()->toStdString();
    // The task was written before the instance was read, and the later failure does not take it
    // back.
    EXPECT_EQ(cached("t1"), taskRow("t1"));

    answer(HttpMethod::post, "/tasks/t1/complete", Json::array());
    EXPECT_TRUE(apiFailureOf(m_repository->completeTask("t1", std::nullopt))
                    .dataText()
                    ->startsWith("TaskRepository.completeTask.task: "));
}

// Both calls answer with the task's own fields at the top level and "subtasks" among them. The
// repository has to split that key off: t1 is cached without it, and s1 gets a row of its own.
TEST_F(TaskRepositoryTest, AdvanceAndSkipCacheTheTaskWithoutItsSubtasks)
{
    struct Case {
        const char *operation;
        QString path;
        // Returns the coroutine without running it, so the same case can go to runToEnd for
        // success and to apiFailureOf for failure.
        std::function<QCoro::Task<TaskAdvanceResult>(const TaskRepository &)> call;
    };
    const std::vector<Case> cases = {
        {"unAdvanceTask", "/tasks/t1/un-advance", [](auto &r) { return r.unAdvanceTask("t1"); }},
        {"skipOccurrence", "/tasks/t1/skip", [](auto &r) { return r.skipOccurrence("t1"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        // The operation's name as title makes each case's rows differ, so the second case cannot
        // pass on what the first one cached.
        Json body = taskRow("t1", c.operation);
        body["subtasks"] = Json::array({taskRow("s1", c.operation)});
        answer(HttpMethod::post, c.path, body);
        const auto result = runToEnd(c.call(*m_repository));
        EXPECT_EQ(result.task.title, c.operation);
        ASSERT_EQ(result.subtasks.size(), 1u);
        EXPECT_EQ(cached("t1"), taskRow("t1", c.operation));
        EXPECT_EQ(cached("s1"), taskRow("s1", c.operation));

        // The first subtask is readable and the second lacks its required fields, so the error
        // must point to index 1.
        body["subtasks"] = {taskRow("s1"), Json{{"id", "s2"}}};
        answer(HttpMethod::post, c.path, body);
        const QString expected = QStringLiteral("TaskRepository.") + c.operation + QStringLiteral(".subtasks[1]: ");
        EXPECT_TRUE(apiFailureOf(c.call(*m_repository)).dataText()->startsWith(expected));
    }
}

TEST_F(TaskRepositoryTest, ReorderCachesOnlyOpenTasks)
{
    // Seeds an older copy of the completed task, so that the test can tell "left alone" from
    // "overwritten" and from "removed".
    runToEnd(m_cache->replaceCollection(QStringLiteral("task"), {taskRow("done", "Old copy")}));
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", {taskRow("open", "Moved"), completedRow("done")}}});
    const auto tasks = runToEnd(m_repository->reorderTasks({"open", "done"}, std::nullopt));
    // Both tasks are returned, the completed one included; only caching makes a difference between
    // them.
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_TRUE(tasks[1].completedAt.has_value());
    EXPECT_EQ(cached("open"), taskRow("open", "Moved"));
    EXPECT_EQ(cached("done"), taskRow("done", "Old copy"));
    // One reload for the whole call, not one for each row.
    EXPECT_EQ(m_widgetReloads, 1);

    // A reorder needs its "tasks" list: a bare array and an object without that key are both
    // refused.
    for (const Json &unreadable : {Json::array(), Json{{"other", 1}}}) {
        answer(HttpMethod::post, "/tasks/reorder", unreadable);
        EXPECT_TRUE(apiFailureOf(m_repository->reorderTasks({"a"}, std::nullopt)).isUnreadableResponse);
    }
}

TEST_F(TaskRepositoryTest, CompletedPagesFillMissingParts)
{
    struct Case {
        Json answer;
        std::size_t tasks;
        qint64 total;
        bool hasMore;
    };
    // Missing and null parts are treated alike: no tasks, no further page, and a total equal to
    // the number of tasks received, so two rows without a total give 2. A fractional total is cut,
    // not rounded: 120.9 becomes 120.
    const std::vector<Case> cases = {
        {Json{{"tasks", {completedRow("a"), completedRow("b")}}}, 2, 2, false},
        {Json{{"tasks", {completedRow("a")}}, {"total", 120.9}, {"has_more", true}}, 1, 120, true},
        {Json{{"tasks", nullptr}, {"total", nullptr}, {"has_more", nullptr}}, 0, 0, false},
        {Json::object(), 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.dump());
        answer(HttpMethod::get, "/tasks", c.answer);
        const auto page = runToEnd(m_repository->getCompletedTasks(std::nullopt, 0, CompletedScope::all()));
        EXPECT_EQ(page.tasks.size(), c.tasks);
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(page.hasMore, c.hasMore);
    }
    // Completed pages are not cached, though "a" came in two of them.
    EXPECT_EQ(cached("a"), std::nullopt);
}

TEST_F(TaskRepositoryTest, CountsNeedTheirNumbers)
{
    // Numbers with a fraction are accepted and cut, so 3.7 counts as 3.
    answer(HttpMethod::get, "/tasks/count", Json{{"completed", 3.7}, {"total", 9}});
    EXPECT_EQ(runToEnd(m_repository->countTasks(std::nullopt, std::nullopt)), (TaskCounts{3, 9}));
    // Counts have no fallback, unlike the page total: a missing number, a text, a boolean and a
    // list in place of the object each fail the call.
    for (const Json &bad : {Json{{"completed", 3}}, Json{{"completed", "3"}, {"total", 9}},
                            Json{{"completed", true}, {"total", 9}}, Json::array()}) {
        SCOPED_TRACE(bad.dump());
        answer(HttpMethod::get, "/tasks/count", bad);
        const ApiError error = apiFailureOf(m_repository->countTasks(std::nullopt, std::nullopt));
        EXPECT_TRUE(error.dataText()->startsWith("TaskRepository.countTasks: "));
    }

    // p1 appears twice and the later entry replaces the earlier one: the result is 4 and 6, with
    // 4.2 cut to 4, and not the sums 5 and 8.
    answer(HttpMethod::get, "/tasks/counts/projects",
           Json{{"counts",
                 {Json{{"project_id", "p1"}, {"completed", 1}, {"total", 2}},
                  Json{{"project_id", "p2"}, {"completed", 0}, {"total", 5}},
                  Json{{"project_id", "p1"}, {"completed", 4.2}, {"total", 6}}}}});
    const auto byProject = runToEnd(m_repository->countTasksByProject());
    EXPECT_EQ(byProject, (std::map<QString, TaskCounts>{{"p1", {4, 6}}, {"p2", {0, 5}}}));
    // A missing or null list means no projects, which is an empty map and not an error.
    for (const Json &empty : {Json::object(), Json{{"counts", nullptr}}}) {
        answer(HttpMethod::get, "/tasks/counts/projects", empty);
        EXPECT_TRUE(runToEnd(m_repository->countTasksByProject()).empty());
    }
    // One unreadable entry fails the whole call, even after a good one; the index in the text is
    // counted from zero.
    answer(HttpMethod::get, "/tasks/counts/projects",
           Json{{"counts", {Json{{"project_id", "p1"}, {"completed", 1}, {"total", 2}}, Json{{"project_id", 7}}}}});
    EXPECT_TRUE(apiFailureOf(m_repository->countTasksByProject())
                    .dataText()
                    ->startsWith("TaskRepository.countTasksByProject.counts[1]: "));
}

TEST_F(TaskRepositoryTest, FailuresBecomeApiErrorsAndCacheNothing)
{
    // Put into the cache directly, without a repository write, so the reload counter is still zero
    // when the failures begin.
    runToEnd(m_cache->replaceCollection(QStringLiteral("task"), {taskRow("t1", "Kept")}));
    answer(HttpMethod::del, "/tasks/t1", Json{{"message", "Version changed."}}, 409);
    const ApiError conflict = apiFailureOf(m_repository->deleteTask("t1", 1));
    EXPECT_EQ(conflict.statusCode, 409);
    EXPECT_EQ(cached("t1"), taskRow("t1", "Kept")) << "a refused delete keeps the row";

    answer(HttpMethod::put, "/tasks/t1", Json{{"error", "boom"}}, 500);
    EXPECT_EQ(apiFailureOf(m_repository->updateTask("t1", {})).statusCode, 500);
    // No answer arrives at all here, which must show as a network failure and not as a status
    // code.
    m_transport->once(HttpMethod::post, "/tasks/t1/uncomplete", FakeTransport::Answer::fail(HttpErrorKind::connectionError));
    EXPECT_TRUE(apiFailureOf(m_repository->uncompleteTask("t1")).isNetworkFailure);
    // A successful status with a body that cannot be decoded is still a failure, and its row must
    // not replace the cached one.
    answer(HttpMethod::post, "/tasks/t1/restore", Json{{"id", "t1"}});
    EXPECT_TRUE(apiFailureOf(m_repository->restoreTask("t1")).dataText()->startsWith("TaskRepository.restoreTask: "));
    EXPECT_EQ(cached("t1"), taskRow("t1", "Kept"));
    // Covers the four failed writes above together: none of them may reload the widget.
    EXPECT_EQ(m_widgetReloads, 0);

    // The same delete with an accepted answer drops the row and reloads once, so it was the
    // refusal that kept the row before.
    answer(HttpMethod::del, "/tasks/t1", Json());
    runToEnd(m_repository->deleteTask("t1", 2));
    EXPECT_EQ(cached("t1"), std::nullopt);
    EXPECT_EQ(m_widgetReloads, 1);
}

// Deleted on another device first (410), or never at the service (404): the task is gone either way.
TEST_F(TaskRepositoryTest, DeletingATaskAlreadyGoneIsDone)
{
    for (const int status : {404, 410}) {
        SCOPED_TRACE(status);
        // Seeded again in each round, because the round before has removed the row.
        runToEnd(m_cache->replaceCollection(QStringLiteral("task"), {taskRow("t1", "Kept")}));
        answer(HttpMethod::del, "/tasks/t1", Json{{"error", "gone"}}, status);
        // The error status is swallowed and the row removed, in contrast to the 409 above, which
        // is passed on and keeps it.
        EXPECT_NO_THROW(runToEnd(m_repository->deleteTask("t1", 1)));
        EXPECT_EQ(cached("t1"), std::nullopt);
    }
}

TEST_F(TaskRepositoryTest, VersionListsAreLabelledPerItem)
{
    const Json version{{"id", "v1"}, {"version", 1}, {"title", "A"}, {"change_source", "user"}, {"created_at", "2026-01-02T03:04:05.000Z"}};
    // The same version twice gives two entries: the list is returned as sent, without merging.
    answer(HttpMethod::get, "/tasks/t1/versions", Json::array({version, version}));
    EXPECT_EQ(runToEnd(m_repository->getTaskVersions("t1")).size(), 2u);
    // A single unreadable item fails the whole list, and its index becomes part of the label.
    answer(HttpMethod::get, "/tasks/t1/versions", Json::array({version, Json{{"id", 5}}}));
    EXPECT_TRUE(apiFailureOf(m_repository->getTaskVersions("t1"))
                    .dataText()
                    ->startsWith("TaskRepository.getTaskVersions[1]: "));
    // The list must be the top level of the answer; wrapped in an object it is refused, even when
    // empty.
    answer(HttpMethod::get, "/tasks/t1/versions", Json{{"versions", Json::array()}});
    EXPECT_TRUE(apiFailureOf(m_repository->getTaskVersions("t1")).isUnreadableResponse);
}

TEST_F(TaskRepositoryTest, CachedTaskReadsTheStoredRow)
{
    // A task that was not cached is nullopt, not an error.
    EXPECT_EQ(runToEnd(m_repository->cachedTask("t1")), std::nullopt);
    m_repository->cacheTaskRow("t1", taskRow("t1", "Local"));
    EXPECT_EQ(runToEnd(m_repository->cachedTask("t1"))->title, "Local");
    // Storing does not check the row, so one without a title is accepted here and fails only when
    // it is read. The reader gets an exception, which keeps a broken row apart from a missing one.
    m_repository->cacheTaskRow("bad", Json{{"id", "bad"}});
    EXPECT_ANY_THROW(runToEnd(m_repository->cachedTask("bad")));
}

} // namespace
} // namespace quellory::testing
