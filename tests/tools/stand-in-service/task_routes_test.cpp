/*
 * Drives the task routes over HTTP calls as one signed-in user and checks the status codes, the
 * returned rows and what later reads show. Tests build their tasks through the create route, act
 * on them, and then compare the answer with a fresh read, a view or the sync feed. Time comes from
 * the fixture's now, which stands still until a test moves it, so timestamps can be compared
 * exactly. Versions start at 1 and grow with each stored change, which is how the tests tell a
 * real write from a no-op.
 */
#include "tests/tools/stand-in-service/service_api_fixture.h"

#include <vector>

namespace quellory {
namespace {

// Adds a signed-in user and shorthand calls to the service fixture. GoogleTest builds a new
// fixture object for each test, so the session is made afresh each time.
class TaskRoutesTest : public ServiceApiFixture {
protected:
    void SetUp() override
    {
        ServiceApiFixture::SetUp();
        ada = signUp("ada@example.org");
    }

    // Uses EXPECT because GoogleTest's ASSERT macros need a function returning void. After a
    // failed create the test therefore runs on with the error body, and the first reported failure
    // is the one to read.
    json create(json fields)
    {
        const HttpResult result = callAs("POST", QStringLiteral("/tasks"), ada, fields);
        EXPECT_EQ(result.status, 201) << result.body.toStdString();
        return bodyOf(result);
    }

    // Demands exactly 200, so calls that answer 201 or 204, or are meant to be refused, go through
    // callAs instead.
    json expectOk(const char *verb, const QString &path, const json &body = {})
    {
        const HttpResult result = callAs(verb, path, ada, body);
        EXPECT_EQ(result.status, 200)
            << verb << ' ' << path.toStdString() << ": " << result.body.toStdString();
        return bodyOf(result);
    }

    // Reads the stored row back, so a test can show that a write's answer matches what was kept.
    json task(const std::string &id) { return expectOk("GET", path(id)); }

    // The id is put in without percent-encoding, so it must contain nothing that has a meaning in
    // a URL. The suffix brings its own leading slash.
    static QString path(const std::string &id, const char *suffix = "")
    {
        return QStringLiteral("/tasks/") + QString::fromStdString(id) + QLatin1String(suffix);
    }

    // The ids of a task view, in the order the service gave them.
    std::vector<std::string> idsOf(const QString &query)
    {
        std::vector<std::string> ids;
        const json page = expectOk("GET", QStringLiteral("/tasks?") + query);
        for (const json &row : page["tasks"])
            ids.push_back(row["id"]);
        return ids;
    }

    // Reads the feed from its start and keeps only the next cursor, a mark from which a later read
    // shows what was written since.
    std::string collectionCursor()
    {
        return expectOk("GET", QStringLiteral("/sync/collections/tasks?since=0&limit=500"))["next_cursor"];
    }

    // Matches the service's own stamps to the millisecond, provided the test has not moved now
    // between the call and the comparison.
    std::string isoNow() const { return now.toString(Qt::ISODateWithMs).toStdString(); }

    Session ada;
};

using Ids = std::vector<std::string>;

TEST_F(TaskRoutesTest, CreateStoresTheWholeRowWithTheRuleFlattened)
{
    // The rule goes in as a nested object and comes back as flat recurrence_ fields; month_week is
    // left out here to show that an unsent part is still reported, as null.
    const json row = create({{"id", "t1"},
                             {"title", "Plan"},
                             {"recurrence",
                              {{"frequency", "weekly"},
                               {"interval", 1},
                               {"schedule_type", "fixed"},
                               {"weekdays", {0, 2}},
                               {"month_day", nullptr},
                               {"end_date", nullptr},
                               {"end_count", nullptr}}},
                             {"tag_names", {"home"}}});
    EXPECT_EQ(row["is_recurring"], true);
    EXPECT_EQ(row["recurrence_frequency"], "weekly");
    EXPECT_EQ(row["recurrence_weekdays"], json({0, 2}));
    EXPECT_TRUE(row["recurrence_month_week"].is_null());
    // Priority, reminder offsets and the completed count were not sent, so these are the defaults
    // filled in on create.
    EXPECT_EQ(row["priority"], "none");
    EXPECT_EQ(row["reminder_offsets"], json::array());
    EXPECT_EQ(row["recurrence_completed_count"], 0);
    // The contains check comes first because reading a missing key from a const json with [] is
    // undefined behaviour.
    EXPECT_TRUE(row.contains("completed_at") && row["completed_at"].is_null());
    EXPECT_FALSE(row.contains("recurrence") || row.contains("tag_names"));
    EXPECT_EQ(task("t1"), row);

    struct Refused {
        const char *name;
        json body;
    };
    // The titles are valid throughout, so a 422 can only come from the one field each entry is
    // named after.
    const Refused refused[] = {
        {"unknown priority", {{"title", "x"}, {"priority", "urgent"}}},
        {"unknown frequency", {{"title", "x"}, {"recurrence", {{"frequency", "hourly"}}}}},
        {"unknown schedule",
         {{"title", "x"}, {"recurrence", {{"frequency", "daily"}, {"schedule_type", "soon"}}}}},
        {"zero interval", {{"title", "x"}, {"recurrence", {{"frequency", "daily"}, {"interval", 0}}}}},
        {"rule not an object", {{"title", "x"}, {"recurrence", "daily"}}},
    };
    for (const Refused &r : refused)
        EXPECT_EQ(callAs("POST", QStringLiteral("/tasks"), ada, r.body).status, 422) << r.name;
    // Only t1 exists, so the refused creates stored nothing. Without a query the list arrives
    // under "items", while the filtered reads in idsOf find theirs under "tasks".
    EXPECT_EQ(bodyOf(callAs("GET", QStringLiteral("/tasks"), ada))["items"].size(), 1u);
}

// A subtask made without a sort order goes after its parent's others, as the app places it while
// the create is under way; tasks without a parent and orders given by the app are kept.
TEST_F(TaskRoutesTest, ANewSubtaskGoesAfterItsSiblings)
{
    create({{"id", "p1"}, {"title", "Move house"}});
    create({{"id", "p2"}, {"title", "Paint"}, {"sort_order", 4}});
    struct Case {
        json body;
        int sortOrder;
    };
    // The order of the cases matters, as each create changes the siblings the next one sees. After
    // s3 takes 7, s4 gets 8: the highest order plus one, where a count of the siblings would give
    // 3. The parent's own order of 4 has no effect on s5, which starts at 0.
    const Case cases[] = {
        {{{"id", "s1"}, {"title", "Boxes"}, {"parent_id", "p1"}}, 0},
        {{{"id", "s2"}, {"title", "Van"}, {"parent_id", "p1"}}, 1},
        {{{"id", "s3"}, {"title", "Keys"}, {"parent_id", "p1"}, {"sort_order", 7}}, 7},
        {{{"id", "s4"}, {"title", "Post"}, {"parent_id", "p1"}}, 8},
        {{{"id", "s5"}, {"title", "Brushes"}, {"parent_id", "p2"}}, 0},
        {{{"id", "t1"}, {"title", "Call mum"}}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(create(c.body)["sort_order"], c.sortOrder) << c.body.dump();
}

TEST_F(TaskRoutesTest, ViewsSelectTasksByDueDayAndPlace)
{
    // The rows are built to separate the views: some have a project, an area or a parent, one has
    // a deadline but no due date, and one is due today but already completed.
    create({{"id", "today"}, {"title", "a"}, {"due_date", "2026-03-10T09:00:00Z"}, {"project_id", "p1"}});
    create({{"id", "overdue"}, {"title", "b"}, {"due_date", "2026-03-09T23:00:00Z"}});
    create({{"id", "tomorrow"}, {"title", "c"}, {"due_date", "2026-03-11T08:00:00"}, {"area_id", "a1"}});
    create({{"id", "sixth"}, {"title", "d"}, {"due_date", "2026-03-16T09:00:00Z"}});
    create({{"id", "later"}, {"title", "e"}, {"due_date", "2026-04-17T09:00:00Z"}, {"area_id", "a1"}});
    create({{"id", "someday"}, {"title", "f"}});
    create({{"id", "deadline"}, {"title", "g"}, {"deadline", "2026-03-20T00:00:00Z"}});
    create(
        {{"id", "done"}, {"title", "h"}, {"due_date", "2026-03-10T09:00:00Z"}, {"completed_at", isoNow()}});
    create({{"id", "sub"}, {"title", "i"}, {"parent_id", "today"}});

    struct Case {
        const char *query;
        Ids expected;
    };
    // The seven days include today, so from the 10th they end on the 16th, which lets "sixth" in.
    // The inbox leaves out tasks with a project or an area but keeps subtasks, whereas someday
    // also leaves out a subtask and a task with a deadline. In the last case five of the eight
    // open tasks have a due date, so offset 5 leaves exactly the undated three, in the order they
    // were created.
    const Case cases[] = {
        {"view=today&today=2026-03-10", {"today"}},
        {"view=overdue&today=2026-03-10", {"overdue"}},
        {"view=tomorrow&today=2026-03-10", {"tomorrow"}},
        {"view=next_7_days&today=2026-03-10", {"today", "tomorrow", "sixth"}},
        {"view=someday", {"someday"}},
        {"view=inbox", {"overdue", "sixth", "someday", "deadline", "sub"}},
        {"status=all&due_from=2026-03-01&due_to=2026-03-31",
         {"today", "overdue", "tomorrow", "sixth", "done"}},
        {"status=completed", {"done"}},
        {"project_id=p1", {"today"}},
        {"parent_id=today", {"sub"}},
        {"status=open&sort=due_date&order=desc&limit=2", {"later", "sixth"}},
        {"status=open&sort=due_date&offset=5", {"someday", "deadline", "sub"}}, // no due date goes last
    };
    for (const Case &c : cases)
        EXPECT_EQ(idsOf(QLatin1String(c.query)), c.expected) << c.query;

    // One bad value per query; these answer 400, unlike the 422 that a bad field in a create body
    // gets.
    for (const char *bad : {"view=soon", "status=maybe", "filter=trash", "sort=title", "status=open&order=up",
                            "offset=-1", "due_from=March", "completed_before=never"})
        EXPECT_EQ(callAs("GET", QStringLiteral("/tasks?") + QLatin1String(bad), ada).status, 400) << bad;
}

TEST_F(TaskRoutesTest, CompletedPagesComeNewestFirstWithTotalsCutOffAndScope)
{
    std::vector<std::string> completedAt;
    // Tasks are completed a minute apart so that sorting by completion time has no ties. The odd
    // ones, c1 and c3, belong to p1; c0, c2 and c4 have no project.
    for (int i = 0; i < 5; ++i) {
        const std::string id = "c" + std::to_string(i);
        create({{"id", id}, {"title", id}, {"project_id", i % 2 ? json("p1") : json()}});
        now = now.addSecs(60);
        completedAt.push_back(expectOk("POST", path(id, "/complete"))["task"]["completed_at"]);
    }
    // An open task that must not show up in the pages or in their totals.
    create({{"id", "open"}, {"title", "open"}});
    const QString base = QStringLiteral("status=completed&sort=completed_at&order=desc");
    struct Case {
        QString query;
        Ids expected;
        int total;
        bool hasMore;
    };
    // A plus sign in a query string can be read as a space, so the offset of a timestamp has to be
    // escaped. A stamp without a plus passes through unchanged.
    const QString cutOff = QString::fromStdString(completedAt[2]).replace(u'+', QStringLiteral("%2B"));
    // The total counts the matches before paging: offset 1 within p1 skips c3 and returns c1, yet
    // the total stays 2. The cut-off is c2's own completion time and c2 is absent, so the
    // comparison is strictly earlier. More pages remain when offset plus rows falls short of the
    // total: 0 + 2 is below 5, while 4 + 1 is not.
    const Case cases[] = {
        {base + QStringLiteral("&offset=0&limit=2"), {"c4", "c3"}, 5, true},
        {base + QStringLiteral("&offset=4&limit=2"), {"c0"}, 5, false},
        {base + QStringLiteral("&offset=0&limit=50&completed_before=") + cutOff, {"c1", "c0"}, 2, false},
        {base + QStringLiteral("&offset=0&limit=50&filter=inbox"), {"c4", "c2", "c0"}, 3, false},
        {base + QStringLiteral("&offset=1&limit=50&project_id=p1"), {"c1"}, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const json page = expectOk("GET", QStringLiteral("/tasks?") + c.query);
        Ids ids;
        for (const json &row : page["tasks"])
            ids.push_back(row["id"]);
        EXPECT_EQ(ids, c.expected);
        EXPECT_EQ(page["total"], c.total);
        EXPECT_EQ(page["has_more"], c.hasMore);
    }
}

// The desktop shell snoozes a reminder with a whole number of minutes; anything else is refused.
TEST_F(TaskRoutesTest, AReminderSnoozesForAWholeNumberOfMinutes)
{
    const json created = create({{"title", "Call"}});
    const json snoozed = expectOk("POST", path(created.at("id"), "/reminders/snooze"), {{"minutes", 15}});
    EXPECT_EQ(snoozed.at("id"), created.at("id"));
    // Zero, a fraction, a number sent as text and a missing field are each refused.
    for (const json &body : {json{{"minutes", 0}}, json{{"minutes", 1.5}}, json{{"minutes", "15"}}, json::object()}) {
        const HttpResult refused = callAs("POST", path(created.at("id"), "/reminders/snooze"), ada, body);
        EXPECT_EQ(refused.status, 400) << body.dump();
    }
    // The minutes are valid here, so the 404 can only be about the task.
    EXPECT_EQ(callAs("POST", path("no-such-task", "/reminders/snooze"), ada, {{"minutes", 15}}).status, 404);
}

TEST_F(TaskRoutesTest, APlainTaskCompletesOnceAndReopens)
{
    create({{"id", "t1"}, {"title", "Call"}});
    const json done = expectOk("POST", path("t1", "/complete"));
    EXPECT_EQ(done["transitioned"], true);
    EXPECT_TRUE(done["completed_instance"].is_null());
    EXPECT_EQ(done["subtasks"], json::array());
    EXPECT_EQ(done["task"]["completed_at"], isoNow());
    // Creating the task made version 1 and completing it made version 2.
    EXPECT_EQ(done["task"]["version"], 2);

    // A second completion (another device, a replay without a key) changes nothing.
    const json again = expectOk("POST", path("t1", "/complete"));
    EXPECT_EQ(again["transitioned"], false);
    EXPECT_EQ(again["task"]["version"], 2);

    // The first reopening writes version 3, and the second must leave it there.
    for (int expectedVersion : {3, 3}) { // reopening an open task is a no-op
        const json reopened = expectOk("POST", path("t1", "/uncomplete"));
        EXPECT_TRUE(reopened["completed_at"].is_null());
        EXPECT_EQ(reopened["version"], expectedVersion);
    }
    EXPECT_EQ(callAs("POST", path("nobody", "/complete"), ada).status, 404);
    // An unreadable date is refused even though this task has no due date to compare it with.
    EXPECT_EQ(callAs("POST", path("t1", "/complete"), ada, {{"expected_due_date", "soon"}}).status, 422);
}

TEST_F(TaskRoutesTest, CompletingARepeatingTaskAdvancesItAndRecordsTheOccurrence)
{
    create({{"id", "series"},
            {"title", "Water plants"},
            {"due_date", "2026-03-01T09:00:00.000Z"},
            {"recurrence", {{"frequency", "daily"}, {"interval", 1}, {"schedule_type", "fixed"}}}});
    // The expected date is sent without milliseconds while the stored one has them, so the match
    // must be made on the moment in time and not on the text.
    const json done =
        expectOk("POST", path("series", "/complete"), {{"expected_due_date", "2026-03-01T09:00:00Z"}});
    EXPECT_EQ(done["transitioned"], true);
    EXPECT_EQ(done["task"]["due_date"], "2026-03-02T09:00:00.000Z");
    // The series row stays open and moves on; the finished occurrence is kept as a separate task
    // that points back to it.
    EXPECT_TRUE(done["task"]["completed_at"].is_null());
    EXPECT_EQ(done["task"]["recurrence_completed_count"], 1);
    const json instance = done["completed_instance"];
    ASSERT_TRUE(instance.is_object());
    EXPECT_NE(instance["id"], "series");
    EXPECT_EQ(instance["completed_at"], isoNow());
    EXPECT_EQ(instance["recurring_parent_id"], "series");
    EXPECT_EQ(instance["original_due_date"], "2026-03-01T09:00:00.000Z");
    // The record carries no rule of its own, so completing or reopening it cannot start a second
    // series.
    EXPECT_EQ(instance["is_recurring"], false);
    EXPECT_TRUE(instance["recurrence_frequency"].is_null());
    // The occurrence is a stored task in its own right, readable by its id.
    EXPECT_EQ(task(instance["id"]), instance);

    // The caller completed an occurrence that is already done: nothing moves.
    const json stale =
        expectOk("POST", path("series", "/complete"), {{"expected_due_date", "2026-03-01T09:00:00Z"}});
    EXPECT_EQ(stale["transitioned"], false);
    EXPECT_TRUE(stale["completed_instance"].is_null());
    EXPECT_EQ(stale["task"], done["task"]);

    // Un-advancing takes back all three effects of the completion: the due date returns to the
    // 1st, the count drops to 0 and the recorded occurrence is gone.
    const json undone = expectOk("POST", path("series", "/un-advance"));
    EXPECT_EQ(undone["due_date"], "2026-03-01T09:00:00.000Z");
    EXPECT_EQ(undone["recurrence_completed_count"], 0);
    EXPECT_EQ(undone["subtasks"], json::array());
    EXPECT_EQ(callAs("GET", path(instance["id"]), ada).status, 404);
    // With the only completion already undone there is nothing left to step back over, hence the
    // conflict.
    EXPECT_EQ(callAs("POST", path("series", "/un-advance"), ada).status, 409);

    // Skipping moves the date just as completing does, but it raises a separate count and leaves
    // no completed occurrence, as the empty list below shows.
    const json skipped = expectOk("POST", path("series", "/skip"));
    EXPECT_EQ(skipped["due_date"], "2026-03-02T09:00:00.000Z");
    EXPECT_EQ(skipped["recurrence_skipped_count"], 1);
    EXPECT_EQ(idsOf(QStringLiteral("status=completed")), Ids{});
}

TEST_F(TaskRoutesTest, MovingASeriesOnReopensItsCompletedSubtasks)
{
    create({{"id", "series"}, {"title", "Clean"}, {"recurrence", {{"frequency", "weekly"}}}});
    create({{"id", "done"}, {"title", "floor"}, {"parent_id", "series"}});
    create({{"id", "open"}, {"title", "windows"}, {"parent_id", "series"}});
    // Each pass completes the subtask again first, because the action in the pass before has
    // reopened it.
    for (const char *action : {"/complete", "/skip"}) {
        SCOPED_TRACE(action);
        expectOk("POST", path("done", "/complete"));
        const json answer = expectOk("POST", path("series", action));
        // A missing key becomes a null value, whose size is 0, so the assertion below fails with
        // the whole answer printed instead of reading a key that is not there.
        const json subtasks = answer.contains("subtasks") ? answer["subtasks"] : json();
        ASSERT_EQ(subtasks.size(), 1u) << answer;
        EXPECT_EQ(subtasks[0]["id"], "done");
        EXPECT_TRUE(subtasks[0]["completed_at"].is_null());
        EXPECT_EQ(task("done"), subtasks[0]);
        // Still version 1 after both passes: a subtask that was open already is not rewritten.
        EXPECT_EQ(task("open")["version"], 1);
    }
}

TEST_F(TaskRoutesTest, TheLastOccurrenceEndsTheSeries)
{
    // With an end count of 2, the first completion moves the date from the 1st to the 8th and the
    // second one closes the series.
    create({{"id", "series"},
            {"title", "Course"},
            {"due_date", "2026-03-01T09:00:00.000Z"},
            {"recurrence", {{"frequency", "weekly"}, {"end_count", 2}}}});
    EXPECT_TRUE(expectOk("POST", path("series", "/complete"))["completed_instance"].is_object());
    const json last = expectOk("POST", path("series", "/complete"));
    EXPECT_EQ(last["transitioned"], true);
    // The last occurrence gets no separate record; the series row itself is marked completed and
    // keeps its due date of the 8th.
    EXPECT_TRUE(last["completed_instance"].is_null());
    EXPECT_EQ(last["task"]["completed_at"], isoNow());
    EXPECT_EQ(last["task"]["due_date"], "2026-03-08T09:00:00.000Z");

    // Undoing the last one reopens the series and keeps the first occurrence's record.
    const json reopened = expectOk("POST", path("series", "/un-advance"));
    EXPECT_TRUE(reopened["completed_at"].is_null());
    EXPECT_EQ(reopened["due_date"], "2026-03-08T09:00:00.000Z");
    EXPECT_EQ(reopened["recurrence_completed_count"], 1);
    // The one completed task left is the record of the first occurrence, since the series is open
    // again.
    EXPECT_EQ(idsOf(QStringLiteral("status=completed")).size(), 1u);

    create({{"id", "plain"}, {"title", "once"}});
    // Skipping needs a recurrence rule, which this task lacks.
    EXPECT_EQ(callAs("POST", path("plain", "/skip"), ada).status, 422);
}

TEST_F(TaskRoutesTest, ARepeatingCompletionThatFailsHalfwayLeavesNothingBehind)
{
    create({{"id", "series"}, {"title", "Daily"}, {"recurrence", {{"frequency", "daily"}}}});
    // Taken before the failing call so that the feed can be compared afterwards.
    const std::string cursor = collectionCursor();
    // The completion stores both an occurrence and the moved series. The trigger refuses only the
    // row whose id is 'series', so the occurrence, which has another id, can still be written and
    // must then be rolled back.
    service.store().execute(
        QStringLiteral("CREATE TRIGGER refuse_series BEFORE INSERT ON entities"
                       " WHEN NEW.id = 'series' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(callAs("POST", path("series", "/complete"), ada).status, 500);
    // The trigger lives in the database, so it would go on refusing writes to this row until
    // dropped.
    service.store().execute(QStringLiteral("DROP TRIGGER refuse_series"));

    // No occurrence row, no new version and no feed entry may remain, which holds only if all the
    // writes share one transaction.
    EXPECT_EQ(idsOf(QStringLiteral("status=all")), Ids{"series"});
    EXPECT_EQ(task("series")["version"], 1);
    EXPECT_EQ(collectionCursor(), cursor);
}

TEST_F(TaskRoutesTest, WritesCheckTheExpectedVersionAndDeletesCanBeUndone)
{
    create({{"id", "t1"}, {"title", "Draft"}, {"due_date", "2026-03-02T09:00:00Z"}});
    const HttpResult stale = callAs("PUT", path("t1"), ada, {{"title", "x"}, {"expected_version", 7}});
    EXPECT_EQ(stale.status, 409);
    // The refusal carries the current row, so the caller learns the version it should have named.
    EXPECT_EQ(bodyOf(stale)["version"], 1);
    // An explicit null clears a field, while a field left out, such as the title, keeps its value.
    const json cleared = expectOk("PUT", path("t1"), {{"due_date", nullptr}, {"expected_version", 1}});
    EXPECT_TRUE(cleared["due_date"].is_null());
    EXPECT_EQ(cleared["title"], "Draft");

    // The update above made version 2, so a delete naming version 1 is out of date.
    EXPECT_EQ(callAs("DELETE", path("t1"), ada, {{"expected_version", 1}}).status, 409);
    EXPECT_EQ(callAs("DELETE", path("t1"), ada, {{"expected_version", 2}}).status, 204);
    EXPECT_EQ(callAs("GET", path("t1"), ada).status, 404);
    const json restored = expectOk("POST", path("t1", "/restore"));
    EXPECT_EQ(restored["title"], "Draft");
    // Create, update, delete and restore each take a number, which makes the restored row version
    // 4.
    EXPECT_EQ(restored["version"], 4);
    EXPECT_EQ(task("t1"), restored);
    // A task that is not deleted gives a conflict, while an id that never existed gives 404.
    EXPECT_EQ(callAs("POST", path("t1", "/restore"), ada).status, 409);
    EXPECT_EQ(callAs("POST", path("never", "/restore"), ada).status, 404);
}

TEST_F(TaskRoutesTest, UpdatesAreCheckedLikeCreatesAndMayReplaceTheRule)
{
    create({{"id", "t1"}, {"title", "Draft"}, {"priority", "low"}});
    // A bad value, a null for the required title and a bad rule are refused on update too.
    for (const json &refused : {json{{"priority", "urgent"}}, json{{"title", nullptr}},
                                json{{"recurrence", {{"frequency", "hourly"}}}}}) {
        EXPECT_EQ(callAs("PUT", path("t1"), ada, refused).status, 422) << refused;
    }
    // The version is unchanged, so none of the refused updates was stored even in part.
    EXPECT_EQ(task("t1")["version"], 1);

    // A rule given on update is flattened as on create, and the interval that was not sent becomes
    // 1.
    const json ruled =
        expectOk("PATCH", path("t1"), {{"recurrence", {{"frequency", "monthly"}, {"month_day", 5}}}});
    EXPECT_EQ(ruled["is_recurring"], true);
    EXPECT_EQ(ruled["recurrence_month_day"], 5);
    EXPECT_EQ(ruled["recurrence_interval"], 1);
    EXPECT_FALSE(ruled.contains("recurrence"));
    // A null rule clears the flat recurrence fields as well as the flag, and other fields in the
    // same update still apply.
    const json plain = expectOk("PUT", path("t1"), {{"recurrence", nullptr}, {"priority", "high"}});
    EXPECT_EQ(plain["is_recurring"], false);
    EXPECT_TRUE(plain["recurrence_month_day"].is_null());
    EXPECT_EQ(plain["priority"], "high");
}

TEST_F(TaskRoutesTest, ReorderSetsOrderAndProjectAllOrNothing)
{
    // None of these is given a sort order or a parent, so all three start at 0; that is why c
    // needs no write when it is placed first.
    for (const char *id : {"a", "b", "c"})
        create({{"id", id}, {"title", id}, {"project_id", "p1"}});
    const json answer = expectOk("POST", QStringLiteral("/tasks/reorder"), {{"task_ids", {"c", "a", "b"}}});
    ASSERT_EQ(answer["tasks"].size(), 3u);
    EXPECT_EQ(answer["tasks"][0]["sort_order"], 0);
    EXPECT_EQ(answer["tasks"][0]["version"], 1); // already first: not rewritten
    EXPECT_EQ(answer["tasks"][2]["sort_order"], 2);
    EXPECT_EQ(idsOf(QStringLiteral("project_id=p1")), (Ids{"c", "a", "b"}));

    struct Refused {
        json body;
        int status;
    };
    // The first entry names a real task before the missing one and also asks for a change of
    // project. Had it been applied in part, b would have left p1 and the check in the loop would
    // show it.
    const Refused refused[] = {
        {{{"task_ids", {"b", "missing"}}, {"project_id", nullptr}}, 404},
        {{{"task_ids", {"b", "b"}}}, 422},
        {{{"task_ids", "b"}}, 422},
    };
    for (const Refused &r : refused) {
        EXPECT_EQ(callAs("POST", QStringLiteral("/tasks/reorder"), ada, r.body).status, r.status) << r.body;
        EXPECT_EQ(idsOf(QStringLiteral("project_id=p1")), (Ids{"c", "a", "b"}));
    }
    // A null project takes the task out of its project, whereas the first reorder named no project
    // and left it alone.
    expectOk("POST", QStringLiteral("/tasks/reorder"), {{"task_ids", {"b"}}, {"project_id", nullptr}});
    EXPECT_TRUE(task("b")["project_id"].is_null());
    EXPECT_EQ(idsOf(QStringLiteral("view=inbox")), Ids{"b"});
}

TEST_F(TaskRoutesTest, CountsByProjectAndParent)
{
    create({{"id", "p1a"}, {"title", "x"}, {"project_id", "p1"}, {"completed_at", isoNow()}});
    create({{"id", "p1b"}, {"title", "x"}, {"project_id", "p1"}});
    create({{"id", "p2a"}, {"title", "x"}, {"project_id", "p2"}});
    create({{"id", "sub"}, {"title", "x"}, {"parent_id", "p2a"}, {"completed_at", isoNow()}});
    struct Case {
        const char *query;
        int completed;
        int total;
    };
    // The overall count includes subtasks, giving 2 completed of 4. A project nobody uses counts
    // as zero and is not an error.
    const Case cases[] = {
        {"", 2, 4}, {"?project_id=p1", 1, 2}, {"?parent_id=p2a", 1, 1}, {"?project_id=none", 0, 0}};
    for (const Case &c : cases) {
        const json counts = expectOk("GET", QStringLiteral("/tasks/count") + QLatin1String(c.query));
        EXPECT_EQ(counts, json({{"completed", c.completed}, {"total", c.total}})) << c.query;
    }
    // The completed subtask has no project and appears in neither entry.
    EXPECT_EQ(expectOk("GET", QStringLiteral("/tasks/counts/projects"))["counts"],
              json({{{"project_id", "p1"}, {"completed", 1}, {"total", 2}},
                    {{"project_id", "p2"}, {"completed", 0}, {"total", 1}}}));
}

TEST_F(TaskRoutesTest, VersionsAreListedShownAndRestored)
{
    create({{"id", "t1"}, {"title", "one"}, {"priority", "high"}});
    expectOk("PUT", path("t1"), {{"title", "two"}});
    expectOk("PUT", path("t1"), {{"title", "three"}, {"priority", "low"}});

    const json versions = expectOk("GET", path("t1", "/versions"));
    ASSERT_EQ(versions.size(), 3u);
    // The newest version comes first, so index 2 is the row as it was created.
    EXPECT_EQ(versions[0]["version"], 3);
    EXPECT_EQ(versions[2]["title"], "one");
    EXPECT_EQ(versions[2]["change_source"], "user");
    EXPECT_EQ(versions[2]["created_at"], isoNow());

    // A task's version is read and restored by its number (a note's goes by its entry's "id").
    EXPECT_EQ(versions[2]["id"], "t1:1");
    const json first = expectOk("GET", path("t1", "/versions/1"));
    EXPECT_EQ(first["id"], "t1:1");
    EXPECT_EQ(first["title"], "one");
    EXPECT_EQ(first["priority"], "high");
    // A field that was never set is present as null in an old version, not left out.
    EXPECT_TRUE(first.contains("due_date") && first["due_date"].is_null());
    EXPECT_EQ(first["change_source"], "user");

    // The task is at version 3 by now, so expecting 2 is a conflict and nothing is restored.
    EXPECT_EQ(callAs("POST", path("t1", "/versions/1/restore"), ada, {{"expected_version", 2}}).status, 409);
    // Restoring writes the old values as a new version on top, 4 here, and does not rewind the
    // number.
    const json restored = expectOk("POST", path("t1", "/versions/1/restore"), json::object());
    EXPECT_EQ(restored["title"], "one");
    EXPECT_EQ(restored["priority"], "high");
    EXPECT_EQ(restored["version"], 4);
    // A number that was never reached, the entry's id form and a word that is no number are all
    // treated as not found.
    for (const char *unknown : {"/versions/9", "/versions/t1:1", "/versions/x"})
        EXPECT_EQ(callAs("GET", path("t1", unknown), ada).status, 404) << unknown;
    EXPECT_EQ(callAs("GET", path("never", "/versions"), ada).status, 404);
}

TEST_F(TaskRoutesTest, EveryTaskRouteNeedsASignedInUser)
{
    create({{"id", "t1"}, {"title", "x"}});
    // No bodies are sent, even where a route needs one, so a 401 shows that the sign-in check
    // comes before the body is looked at.
    const std::pair<const char *, const char *> routes[] = {
        {"GET", "/tasks?view=today"},       {"POST", "/tasks/t1/complete"},
        {"POST", "/tasks/t1/uncomplete"},   {"POST", "/tasks/t1/restore"},
        {"POST", "/tasks/t1/un-advance"},   {"POST", "/tasks/t1/skip"},
        {"POST", "/tasks/reorder"},         {"PUT", "/tasks/t1/recurrence"},
        {"DELETE", "/tasks/t1/recurrence"}, {"GET", "/tasks/count"},
        {"GET", "/tasks/counts/projects"},  {"GET", "/tasks/t1/versions"},
        {"GET", "/tasks/t1/versions/1"},    {"POST", "/tasks/t1/versions/1/restore"},
    };
    for (const auto &[verb, route] : routes)
        EXPECT_EQ(call(verb, QLatin1String(route)).status, 401) << verb << ' ' << route;
    // The task was left as created by all of the refused calls.
    EXPECT_EQ(task("t1")["version"], 1);
}

TEST_F(TaskRoutesTest, EveryTaskWriteReachesTheCollectionFeed)
{
    create({{"id", "t1"}, {"title", "x"}, {"due_date", "2026-03-01T09:00:00Z"}});
    struct Case {
        const char *verb;
        const char *path;
        json body;
    };
    // These run as one story, so their order must hold: the rule comes before the first
    // completion, un-advance needs that completion, and the rule is removed so that the second
    // completion closes the task, which uncomplete then reopens. The reorder also changes the
    // project, because a lone task that is already at position 0 would not be rewritten and would
    // leave no entry.
    const Case cases[] = {
        {"PUT", "/tasks/t1/recurrence", {{"frequency", "daily"}}},
        {"POST", "/tasks/t1/complete", {}},
        {"POST", "/tasks/t1/un-advance", {}},
        {"POST", "/tasks/t1/skip", {}},
        {"DELETE", "/tasks/t1/recurrence", {}},
        {"POST", "/tasks/t1/complete", {}},
        {"POST", "/tasks/t1/uncomplete", {}},
        {"POST", "/tasks/reorder", {{"task_ids", {"t1"}}, {"project_id", "p9"}}},
        {"POST", "/tasks/t1/versions/1/restore", {}},
        {"DELETE", "/tasks/t1", {}},
        {"POST", "/tasks/t1/restore", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.verb) + ' ' + c.path);
        // Taken right before the write, so an entry for t1 after this cursor must come from that
        // write and not from an earlier step.
        const std::string cursor = collectionCursor();
        // The delete answers 204 and others 200, so any status below 300 will do.
        EXPECT_LT(callAs(c.verb, QLatin1String(c.path), ada, c.body).status, 300);
        const json page = expectOk("GET", QStringLiteral("/sync/collections/tasks?since=") +
                                              QString::fromStdString(cursor));
        bool named = false;
        for (const json &entry : page["entries"])
            named = named || entry["id"] == "t1";
        EXPECT_TRUE(named) << page.dump();
    }
}

} // namespace
} // namespace quellory
