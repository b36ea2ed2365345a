/*
 * Checks what an UpdateTaskRequest turns into: the patch body that is sent, the locally patched
 * task, the plain JSON form of the request and the base stored with a queued change. Requests are
 * built by requestWith() from an empty one, so a field that is not named stays unset and should
 * have no effect. JSON results are mostly compared as whole strings, which fixes the key order and
 * also shows that nothing extra is written. The date tests pass a time zone setting along, since
 * the same wall-clock time is a different instant in another zone.
 */
#include "features/tasks/domain/task_update_request.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

// The default setting stands for the device's own zone; the other one overrides it with a named
// zone.
const UserTimeZoneSetting deviceZone{};
const UserTimeZoneSetting tokyo{true, "Asia/Tokyo"};

UpdateTaskRequest requestWith(const std::function<void(UpdateTaskRequest &)> &change)
{
    UpdateTaskRequest request;
    change(request);
    return request;
}

TEST(TaskPatchBody, KeysValuesAndLaterWritesWinning)
{
    struct Case {
        const char *name;
        UpdateTaskRequest request;
        const char *body;
    };
    // A clear or a change of project first writes its side effects, and a value given explicitly
    // then replaces them in place. So clearing the due date with a duration of 30 sends 30 and not
    // null. Clear flags work the other way round and beat a value for the same field. Keys come in
    // a fixed order, not the order of assignment: goalId is set before description below, yet
    // description is written first.
    const Case cases[] = {
        {"clearing the due date also clears time and duration",
         requestWith([](auto &r) {
             r.clearDueDate = true;
             r.expectedVersion = 4;
         }),
         R"({"due_date":null,"has_due_time":false,"duration_minutes":null,"expected_version":4})"},
        {"a duration given with the clear is still sent",
         requestWith([](auto &r) {
             r.clearDueDate = true;
             r.durationMinutes = 30;
         }),
         R"({"due_date":null,"has_due_time":false,"duration_minutes":30})"},
        {"a new project leaves the section", requestWith([](auto &r) { r.projectId = "p2"; }),
         R"({"project_id":"p2","section_id":null})"},
        {"a section with the new project replaces that null",
         requestWith([](auto &r) {
             r.projectId = "p2";
             r.sectionId = "s4";
         }),
         R"({"project_id":"p2","section_id":"s4"})"},
        {"clearing the project clears the section", requestWith([](auto &r) { r.clearProjectId = true; }),
         R"({"project_id":null,"section_id":null})"},
        {"clear flag wins over a value",
         requestWith([](auto &r) {
             r.goalId = "g1";
             r.clearGoalId = true;
             r.description = "x";
             r.clearDescription = true;
         }),
         R"({"description":null,"goal_id":null})"},
        {"empty reminder list is sent", requestWith([](auto &r) { r.reminderOffsets = QList<qint64>{}; }),
         R"({"reminder_offsets":[]})"},
        {"date-only due date is the UTC midnight of its day",
         requestWith([](auto &r) {
             r.dueDate = DateTime::local(2026, 5, 1);
             r.hasDueTime = false;
         }),
         R"({"due_date":"2026-05-01T00:00:00.000Z","has_due_time":false})"},
        {"deadline is the UTC midnight of its day",
         requestWith([](auto &r) { r.deadline = DateTime::local(2026, 5, 9, 23, 59); }),
         R"({"deadline":"2026-05-09T00:00:00.000Z"})"},
        {"start date and sort order are never sent",
         requestWith([](auto &r) {
             r.startDate = DateTime::utc(2026, 1, 1);
             r.sortOrder = 5;
             r.clearStartDate = true;
             r.title = "T";
             r.priority = TaskPriority::medium;
         }),
         R"({"title":"T","priority":"medium"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dumpJsonUtf8(updateTaskPatchJson(c.request, deviceZone)), c.body);
    }
}

TEST(TaskPatchBody, TimedOrUnstatedDueDatesAreInstantsOfTheUsersZone)
{
    // An unset hasDueTime is handled like true. The wall-clock time is read in the user's zone
    // whatever the device's zone is: 09:30 in Tokyo, nine hours ahead, is 00:30 UTC. The
    // has_due_time key is sent only if the request states it.
    for (const std::optional<bool> hasTime : {std::optional<bool>(true), std::optional<bool>()}) {
        const auto request = requestWith([&](auto &r) {
            r.dueDate = DateTime::local(2026, 5, 1, 9, 30);
            r.hasDueTime = hasTime;
        });
        const Json body = updateTaskPatchJson(request, tokyo);
        EXPECT_EQ(body["due_date"], "2026-05-01T00:30:00.000Z");
        EXPECT_EQ(body.contains("has_due_time"), hasTime.has_value());
    }
}

// Moving tasks to a picked day must neither shift a date-only task to the day before (east of UTC)
// nor drop a timed task's time of day.
TEST(DueDateMove, KeepsDateOnlyDaysAndTimesOfDay)
{
    Task dateOnly;
    dateOnly.dueDate = DateTime::utc(2026, 4, 20);
    Task timed;
    timed.dueDate = DateTime::utc(2026, 4, 20, 0, 30); // 09:30 in Tokyo
    timed.hasDueTime = true;
    // Has neither a due date nor a time, so moving it has no time of day to keep.
    const Task undated;

    struct Case {
        const char *name;
        Task task;
        UserTimeZoneSetting zone;
        const char *dueDate;
        bool hasDueTime;
    };
    const Case cases[] = {
        {"date-only in Tokyo", dateOnly, tokyo, "2026-05-01T00:00:00.000Z", false},
        {"date-only in the device zone", dateOnly, deviceZone, "2026-05-01T00:00:00.000Z", false},
        {"undated becomes date-only", undated, tokyo, "2026-05-01T00:00:00.000Z", false},
        {"timed keeps 09:30 Tokyo", timed, tokyo, "2026-05-01T00:30:00.000Z", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same zone goes into both steps. The move reads the old time of day in it and the
        // patch turns the new time back into an instant, so 09:30 in Tokyo stays 09:30; with
        // different zones the time would shift.
        const UpdateTaskRequest request = dueDateMovedTo(c.task, QDate(2026, 5, 1), c.zone);
        const Json body = updateTaskPatchJson(request, c.zone);
        EXPECT_EQ(body["due_date"], c.dueDate);
        EXPECT_EQ(body["has_due_time"], c.hasDueTime);
        const Task moved = applyTaskPatch(request, c.task, DateTime::utc(2026, 4, 21));
        EXPECT_EQ(moved.hasDueTime, c.hasDueTime);
        if (!c.hasDueTime) {
            EXPECT_EQ(moved.dueDate, DateTime::utc(2026, 5, 1)); // lists read it as 1 May
        }
    }
    // In the device's own zone a timed task keeps its local time of day.
    const auto local = copyWith(timed, [](Task &t) { t.dueDate = DateTime::local(2026, 4, 20, 18, 45); });
    const auto moved = applyTaskPatch(dueDateMovedTo(local, QDate(2026, 5, 1), deviceZone), local,
                                      DateTime::utc(2026, 4, 21));
    // Converted first so that the comparison holds whether the patched date is kept in UTC or in
    // local time.
    EXPECT_EQ(moved.dueDate->toLocal(), DateTime::local(2026, 5, 1, 18, 45));
}

TEST(TaskPatchApply, ChangesOnlyWhatTheRequestNames)
{
    Task task;
    task.id = "t1";
    task.title = "Old";
    task.description = "d";
    task.extras.edit().goalId = "g1";
    task.projectId = "p1";
    task.sectionId = "s1";
    task.dueDate = DateTime::utc(2026, 4, 1, 9);
    task.hasDueTime = true;
    task.extras.edit().reminderOffsets = {10, 60};
    task.sortOrder = 7;
    task.version = 3;
    const DateTime now = DateTime::utc(2026, 4, 2, 12);

    // The goal has both a value and a clear flag, and the flag wins. The sort order and start date
    // are set to show that they are ignored here just as in the patch body.
    const Task patched = applyTaskPatch(requestWith([](auto &r) {
                                            r.title = "New";
                                            r.goalId = "g2";
                                            r.clearGoalId = true;
                                            r.clearProjectId = true;
                                            r.clearDueDate = true;
                                            r.reminderOffsets = QList<qint64>{};
                                            r.sortOrder = 99;
                                            r.startDate = DateTime::utc(2026, 1, 1);
                                        }),
                                        task, now);
    // Built from the original so that whole tasks can be compared, which also catches a field that
    // changed unasked. The section stays "s1", the sort order 7 and the version 3, although the
    // body sent for a cleared project does set the section to null.
    const Task expected = copyWith(task, [&](Task &t) {
        t.title = "New";
        t.extras.edit().goalId.reset();
        t.projectId.reset(); // the section and has-due-time follow the service's answer
        t.dueDate.reset();
        t.extras.edit().reminderOffsets.clear();
        t.updatedAt = now;
    });
    EXPECT_EQ(patched, expected);
    // An empty request still moves updatedAt to now.
    EXPECT_EQ(applyTaskPatch(UpdateTaskRequest{}, task, now), copyWith(task, [&](Task &t) { t.updatedAt = now; }));
}

TEST(TaskUpdatePlainJson, WritesSetValuesWithoutClearFlags)
{
    // This form differs from the patch body. A field with its clear flag set is left out instead
    // of written as null, and dates keep their time: the deadline stays at 13:00 and the due date
    // is not cut to midnight although hasDueTime is false. The sort order is left out here too.
    const auto request = requestWith([](auto &r) {
        r.title = "T";
        r.description = "gone";
        r.clearDescription = true;
        r.dueDate = DateTime::local(2026, 5, 1, 10);
        r.hasDueTime = false;
        r.deadline = DateTime::utc(2026, 5, 9, 13);
        r.projectId = "p1";
        r.expectedVersion = 2;
        r.sortOrder = 4;
    });
    const std::string expected = R"({"title":"T","due_date":")" +
                                 DateTime::local(2026, 5, 1, 10).toIso8601String().toStdString() +
                                 R"(","has_due_time":false,"project_id":"p1","deadline":"2026-05-09T13:00:00.000Z","expected_version":2})";
    EXPECT_EQ(dumpJsonUtf8(updateTaskRequestJson(request)), expected);
}

TEST(TaskUpdateQueuedBase, DescriptionsOnlyWhenTheyCanCollide)
{
    struct Case {
        std::optional<QString> description;
        std::optional<QString> delta;
        const char *base;
    };
    // A plain description without a delta leaves both keys out. With neither set, both are written
    // as null, and with both set they are written as held. The delta is text, so "{}" appears as a
    // quoted string and not as a nested object.
    const Case cases[] = {
        {"plain", std::nullopt, R"({"version":3,"title":"T"})"},
        {std::nullopt, std::nullopt, R"({"version":3,"title":"T","description":null,"description_delta":null})"},
        {"plain", "{}", R"({"version":3,"title":"T","description":"plain","description_delta":"{}"})"},
    };
    for (const auto &c : cases) {
        Task task;
        task.title = "T";
        task.version = 3;
        task.description = c.description;
        task.extras.edit().descriptionDelta = c.delta;
        EXPECT_EQ(dumpJsonUtf8(queuedBaseJson(task)), c.base);
    }
}

TEST(TaskUpdateValidation, SameLimitsAsCreation)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The result is empty when the request passes, so EXPECT_FALSE means accepted. As on creation,
    // emoji count as one character each, although each takes two UTF-16 units.
    EXPECT_FALSE(validateUpdateTaskRequest(requestWith([&](auto &r) { r.title = emoji.repeated(500); })));
    EXPECT_TRUE(validateUpdateTaskRequest(requestWith([&](auto &r) { r.title = emoji.repeated(501); })));
    EXPECT_FALSE(validateUpdateTaskRequest(requestWith([](auto &r) { r.description = QString(50'000, 'x'); })));
    const auto tooLong = validateUpdateTaskRequest(requestWith([](auto &r) { r.description = QString(50'001, 'x'); }));
    // Has to stop the test on failure, because the next line reads the message through the result.
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->userMessage(),
              "This description is too long to save. Shorten it, or move some of it into a note.");
    // A missing title is fine in an update, since it leaves the old one alone.
    EXPECT_FALSE(validateUpdateTaskRequest(UpdateTaskRequest{}));
}

} // namespace
} // namespace quellory
