/*
 * Checks how tasks travel to and from JSON and how a request to create one is validated, sent and
 * shown before the service answers. The first tests read and write whole tasks, using a minimal
 * object with four keys and a task with all fields filled in as the two extremes. The later ones
 * start from a CreateTaskRequest and follow it through the size checks, the request body and the
 * local optimistic task. Key order is part of what is checked, as are the differences between a
 * missing key, a null and an empty list.
 */
#include "features/tasks/public/task_json.h"

#include "core/model/record_json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Keeps the order in which the object iterates, so comparing the result with a list checks the
// order of the keys as well as their presence.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Holds just the keys that reading needs. Each call returns a fresh object, so a test can add or
// erase keys without affecting another.
Json minimalTaskJson()
{
    return Json{{"id", "t1"},
                {"title", "Write"},
                {"created_at", "2026-03-01T08:00:00.000Z"},
                {"updated_at", "2026-03-02T08:00:00.000Z"}};
}

// Gives each of the 35 written keys a value other than its default, so a field lost on the way out
// or back makes the round trip unequal. A new task field needs a value here too, or its loss could
// go unnoticed. The repeat fields need not form a sensible rule together: month day 15 and week -1
// are both set because they are only carried.
Task fullTask()
{
    Task task;
    task.id = "t1";
    task.title = "Plan @[Ann](person:p1)";
    task.description = "plain";
    task.extras.edit().descriptionDelta = R"({"ops":[]})";
    // The 250 milliseconds show that fractions of a second survive; they come out as
    // "09:30:00.250Z".
    task.dueDate = DateTime::utc(2026, 5, 1, 9, 30, 0, 250);
    task.hasDueTime = true;
    task.extras.edit().durationMinutes = 45;
    task.extras.edit().startDate = DateTime::utc(2026, 4, 30);
    task.priority = TaskPriority::high;
    task.areaId = "a1";
    task.projectId = "p1";
    task.sectionId = "s1";
    task.sortOrder = 3000;
    task.createdAt = DateTime::utc(2026, 3, 1, 8);
    task.updatedAt = DateTime::utc(2026, 3, 2, 8);
    task.completedAt = DateTime::utc(2026, 3, 3, 8);
    task.extras.edit().reminderOffsets = {0, 1440};
    task.isRecurring = true;
    task.repeat.edit().recurrenceFrequency = RecurrenceFrequency::monthly;
    task.repeat.edit().recurrenceInterval = 2;
    task.repeat.edit().recurrenceScheduleType = RecurrenceScheduleType::relative;
    task.repeat.edit().recurrenceWeekdays = QList<qint64>{4};
    task.repeat.edit().recurrenceMonthDay = 15;
    task.repeat.edit().recurrenceMonthWeek = -1;
    task.repeat.edit().recurrenceEndDate = DateTime::utc(2026, 12, 31);
    task.repeat.edit().recurrenceEndCount = 10;
    task.repeat.edit().recurrenceCompletedCount = 4;
    task.repeat.edit().recurrenceSkippedCount = 1;
    task.repeat.edit().originalDueDate = DateTime::utc(2026, 4, 1);
    task.repeat.edit().recurringParentId = "t0";
    task.deadline = DateTime::utc(2026, 5, 10);
    task.parentId = "t9";
    task.extras.edit().goalId = "g1";
    task.extras.edit().noteId = "n1";
    task.version = 7;
    return task;
}

TEST(TaskJson, MissingOptionalKeysReadAsTheirDefaults)
{
    Json json = minimalTaskJson();
    // An explicit null reads like a missing key here and gives an empty list.
    json["reminder_offsets"] = nullptr;
    // A whole number written as a float is accepted for an integer field, so 30.0 reads as 30.
    json["duration_minutes"] = 30.0;
    const Task task = taskFromJson(json);
    EXPECT_FALSE(task.hasDueTime);
    EXPECT_FALSE(task.isRecurring);
    EXPECT_EQ(task.sortOrder, 0);
    EXPECT_TRUE(task.extras->reminderOffsets.isEmpty());
    EXPECT_EQ(task.repeat->recurrenceCompletedCount, 0);
    EXPECT_EQ(task.repeat->recurrenceSkippedCount, 0);
    // The version starts at 1, unlike the other numbers, which default to 0.
    EXPECT_EQ(task.version, 1);
    EXPECT_EQ(task.priority, TaskPriority::none);
    EXPECT_EQ(task.extras->durationMinutes, 30);
    EXPECT_EQ(task.repeat->recurrenceWeekdays, std::nullopt);
    EXPECT_EQ(task.createdAt, DateTime::utc(2026, 3, 1, 8));
}

TEST(TaskJson, WeekdaysKeepNullApartFromAnEmptyList)
{
    // A null means no weekdays were stated, while an empty array is a stated but empty choice.
    // Merging the two would change a task just by reading it and writing it back.
    Json json = minimalTaskJson();
    json["recurrence_weekdays"] = nullptr;
    EXPECT_EQ(taskFromJson(json).repeat->recurrenceWeekdays, std::nullopt);
    json["recurrence_weekdays"] = Json::array();
    EXPECT_EQ(taskFromJson(json).repeat->recurrenceWeekdays, QList<qint64>{});
}

TEST(TaskJson, UnreadableObjectsNameTheProblem)
{
    struct Case {
        const char *key;
        Json value; // null: the key is removed
        std::vector<std::string> inMessage;
    };
    // A missing or mistyped key must be named in the message. For an unknown enum word the message
    // must hold both the word and the list of allowed ones, so "urgent" comes with "none, low,
    // medium, high".
    const Case cases[] = {
        {"id", nullptr, {"id"}},
        {"title", nullptr, {"title"}},
        {"title", 5, {"title"}},
        {"created_at", nullptr, {"created_at"}},
        {"updated_at", "yesterday", {"updated_at"}},
        {"priority", "urgent", {"urgent", "none, low, medium, high"}},
        {"recurrence_frequency", "hourly", {"hourly", "daily, weekly, monthly, yearly"}},
        {"recurrence_schedule_type", "sometimes", {"sometimes", "fixed, relative"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        Json json = minimalTaskJson();
        if (c.value.is_null()) {
            json.erase(c.key);
        } else {
            json[c.key] = c.value;
        }
        // Only RecordReadError is caught. An exception of another type leaves the loop and fails
        // the test, so the reader has to turn its parse errors into this one type.
        try {
            taskFromJson(json);
            ADD_FAILURE() << "read without a failure";
        } catch (const RecordReadError &error) {
            for (const auto &part : c.inMessage) {
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
            }
        }
    }
}

TEST(TaskJson, WritesAllKeysInFieldOrderAndReadsBackEqual)
{
    // This is the order in which taskToJson must write the keys, and a new key has to be added at
    // its place. The size check below has to change with it.
    const std::vector<std::string> expectedKeys = {
        "id", "title", "description", "description_delta", "due_date", "has_due_time", "duration_minutes",
        "start_date", "priority", "area_id", "project_id", "section_id", "sort_order", "created_at",
        "updated_at", "completed_at", "reminder_offsets", "is_recurring", "recurrence_frequency",
        "recurrence_interval", "recurrence_schedule_type", "recurrence_weekdays", "recurrence_month_day",
        "recurrence_month_week", "recurrence_end_date", "recurrence_end_count", "recurrence_completed_count",
        "recurrence_skipped_count", "original_due_date", "recurring_parent_id", "deadline", "parent_id",
        "goal_id", "note_id", "version"};
    ASSERT_EQ(expectedKeys.size(), 35u);

    // The full task proves that values survive, the minimal one that defaults do: both must
    // produce the same 35 keys, since unset fields are written as null or a default and not left
    // out.
    for (const Task &task : {fullTask(), taskFromJson(minimalTaskJson())}) {
        const Json json = taskToJson(task);
        EXPECT_EQ(keysOf(json), expectedKeys);
        EXPECT_EQ(taskFromJson(json), task);
    }
    const Json full = taskToJson(fullTask());
    EXPECT_EQ(full["due_date"], "2026-05-01T09:30:00.250Z");
    EXPECT_EQ(full["priority"], "high");
    EXPECT_EQ(full["recurrence_schedule_type"], "relative");
    // An unset priority is written as the word "none" and unset reminders as an empty array, while
    // an unset frequency or weekday list is written as null.
    const Json bare = taskToJson(taskFromJson(minimalTaskJson()));
    EXPECT_EQ(bare["priority"], "none");
    EXPECT_TRUE(bare["recurrence_frequency"].is_null());
    EXPECT_TRUE(bare["recurrence_weekdays"].is_null());
    EXPECT_EQ(bare["reminder_offsets"], Json::array());
}

TEST(CreateTaskBody, KeysAndOrderWithAndWithoutOptionalParts)
{
    CreateTaskRequest request;
    request.title = "Call";
    // With only a title set, the body still carries 17 keys, with null for parts such as the
    // deadline. Keys like note_id, completed_at and tag_names are different: they appear only once
    // they have a value.
    const Json bare = createTaskBody(request);
    EXPECT_EQ(keysOf(bare), (std::vector<std::string>{"id", "title", "description", "description_delta",
                                                       "due_date", "has_due_time", "duration_minutes",
                                                       "start_date", "priority", "area_id", "project_id",
                                                       "section_id", "reminder_offsets", "deadline",
                                                       "parent_id", "goal_id", "recurrence"}));
    for (const char *key : {"description", "deadline", "parent_id", "goal_id", "recurrence"}) {
        EXPECT_TRUE(bare[key].is_null()) << key;
    }

    request.id = "t5";
    request.noteId = "n1";
    request.recurrence = SetRecurrenceRequest{};
    request.completedAt = DateTime::utc(2026, 5, 2, 7);
    request.recurringParentId = "t0";
    request.recurrenceCompletedCount = 3;
    request.tagNames = QStringList{"work"};
    request.attachmentIds = QStringList{"f1"};
    // This flag is for the client's own use: no key for it shows up in the tail compared below.
    request.neverQueueOffline = true;
    request.dueDate = DateTime::utc(2026, 5, 1, 22, 15);
    request.hasDueTime = true;
    request.deadline = DateTime::local(2026, 5, 9, 23, 59);
    const Json full = createTaskBody(request);
    const auto keys = keysOf(full);
    // Skips the sixteen keys from id to goal_id, which come first in both bodies. note_id then
    // goes in before recurrence, and the other optional keys follow it.
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 16, keys.end()),
              (std::vector<std::string>{"note_id", "recurrence", "completed_at", "recurring_parent_id",
                                        "recurrence_completed_count", "tag_names", "attachment_ids"}));
    EXPECT_EQ(full["due_date"], "2026-05-01T22:15:00.000Z");
    EXPECT_EQ(full["deadline"], "2026-05-09T00:00:00.000Z"); // the calendar date as held, any zone
    // A default SetRecurrenceRequest repeats daily.
    EXPECT_EQ(full["recurrence"]["frequency"], "daily");
    EXPECT_EQ(full["tag_names"], Json::array({"work"}));
}

// Lets the table pass plain literals such as "a", which become a QString on the way in.
QString repeated(const QString &unit, int count)
{
    return unit.repeated(count);
}

TEST(CreateTaskValidation, SizeLimitsAtTheirEdges)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units, one code point
    const QString twoByte = QString::fromUtf8("\xC3\xA9");
    const QString titleMessage = "Task titles can be up to 500 characters. Shorten this one to save it.";
    const QString descriptionMessage =
        "This description is too long to save. Shorten it, or move some of it into a note.";
    struct Case {
        const char *name;
        QString title;
        std::optional<QString> description;
        std::optional<QString> descriptionDelta;
        QString failure; // empty: passes
    };
    // Titles are counted in code points: 500 emoji take 1,000 UTF-16 units and still pass.
    // Descriptions are counted in UTF-8 bytes: 25,000 two-byte letters make exactly 50,000 and
    // pass, and one more "x" fails. The rich form has its own limit of 1,000,000 but shares the
    // description message. When both title and description are too long, the title is reported.
    const Case cases[] = {
        {"500 emoji", repeated(emoji, 500), {}, {}, {}},
        {"501 emoji", repeated(emoji, 501), {}, {}, titleMessage},
        {"501 letters", repeated("a", 501), {}, {}, titleMessage},
        {"50,000 bytes", "t", repeated(twoByte, 25'000), {}, {}},
        {"50,001 bytes", "t", repeated(twoByte, 25'000) + "x", {}, descriptionMessage},
        {"1,000,000 bytes rich", "t", {}, repeated("x", 1'000'000), {}},
        {"1,000,001 bytes rich", "t", {}, repeated("x", 1'000'001), descriptionMessage},
        {"title checked first", repeated("a", 501), repeated("x", 50'001), {}, titleMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CreateTaskRequest request;
        request.title = c.title;
        request.description = c.description;
        request.descriptionDelta = c.descriptionDelta;
        const auto failure = validateCreateTaskRequest(request);
        // No failure is turned into an empty string, so passing and failing rows can share one
        // comparison.
        EXPECT_EQ(failure ? failure->userMessage() : QString(), c.failure);
    }
}

TEST(CreateTaskBody, ADateOnlyDayIsSentAndShownAsItsCalendarDay)
{
    // A day picked as a local midnight is the day before in UTC east of it; a date-only task must
    // still land on the picked day, on the wire and in the optimistic copy alike.
    struct Case {
        const char *name;
        DateTime due;
    };
    // The late evening row covers the other side of UTC: at five hours behind, 23:30 on 1 May is
    // already 04:30 on 2 May in UTC, so converting the instant would move the task a day later.
    const Case cases[] = {
        {"local midnight", DateTime::local(2026, 5, 1)},
        {"UTC midnight", DateTime::utc(2026, 5, 1)},
        {"local late evening", DateTime::local(2026, 5, 1, 23, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CreateTaskRequest request;
        request.title = "Water plants";
        request.dueDate = c.due;
        request.deadline = DateTime::local(2026, 5, 9);
        EXPECT_EQ(createTaskBody(request)["due_date"], "2026-05-01T00:00:00.000Z");
        const Task task = taskFromCreateRequest(request, "t1", DateTime::utc(2026, 4, 28), 0);
        EXPECT_EQ(task.dueDate, DateTime::utc(2026, 5, 1));
        EXPECT_EQ(task.deadline, DateTime::utc(2026, 5, 9));
    }
}

TEST(CreateTaskRequestLocally, OptimisticTaskLeavesTheRuleToTheService)
{
    CreateTaskRequest request;
    request.title = "Water plants";
    request.dueDate = DateTime::utc(2026, 5, 1);
    request.noteId = "n1";
    request.goalId = "g1";
    request.reminderOffsets = {15};
    request.recurrence = SetRecurrenceRequest{RecurrenceFrequency::weekly, 1, RecurrenceScheduleType::fixed,
                                              QList<qint64>{0, 2}};
    request.completedAt = DateTime::utc(2026, 5, 1, 8);
    request.recurrenceCompletedCount = 5;
    const DateTime now = DateTime::utc(2026, 4, 28, 12);

    // The id, the time and the sort order come from the caller. The repeat rule, the completed
    // count and the completion time in the request are deliberately not copied, so the local task
    // looks open and not recurring until the service's version replaces it.
    const Task task = taskFromCreateRequest(request, "t7", now, 2000);
    EXPECT_EQ(task.id, "t7");
    EXPECT_EQ(task.createdAt, now);
    EXPECT_EQ(task.updatedAt, now);
    EXPECT_EQ(task.sortOrder, 2000);
    EXPECT_EQ(task.extras->noteId, "n1");
    EXPECT_EQ(task.extras->reminderOffsets, QList<qint64>{15});
    EXPECT_FALSE(task.isRecurring);
    EXPECT_EQ(task.repeat->recurrenceFrequency, std::nullopt);
    EXPECT_EQ(task.repeat->recurrenceWeekdays, std::nullopt);
    EXPECT_EQ(task.repeat->recurrenceCompletedCount, 0);
    EXPECT_EQ(task.completedAt, std::nullopt);
    EXPECT_EQ(task.version, 1);
}

TEST(CreateTaskRequestLocally, SubtaskSortOrderFollowsTheLargestSibling)
{
    const auto child = [](const char *parent, qint64 order) {
        Task task;
        task.parentId = QString::fromLatin1(parent);
        task.sortOrder = order;
        return task;
    };
    // The next order is the largest among the same parent's children plus 1: for "p1" that is 9 +
    // 1 = 10, and the 50 under "p2" is ignored. Without a parent or without siblings it is 0.
    const QList<Task> tasks = {child("p1", 4), child("p1", 9), child("p2", 50), child("p1", -3)};
    EXPECT_EQ(nextSubtaskSortOrder(tasks, std::nullopt), 0);
    EXPECT_EQ(nextSubtaskSortOrder(tasks, QString("p1")), 10);
    EXPECT_EQ(nextSubtaskSortOrder(tasks, QString("p3")), 0);
    // The search for the largest must not start from 0: a lone sibling at -5 gives -4, not 1.
    EXPECT_EQ(nextSubtaskSortOrder({child("p4", -5)}, QString("p4")), -4);
}

TEST(CreateTaskRequestLocally, OnlyOpenGoalsAreKept)
{
    const auto goal = [](const char *id, const char *status, bool archived) {
        Goal g;
        g.id = QString::fromLatin1(id);
        g.status = QString::fromLatin1(status);
        if (archived) {
            g.archivedAt = DateTime::utc(2026, 1, 1);
        }
        return g;
    };
    // The goal "old" has a status that would count as open, so it is the archive date alone that
    // rules it out.
    const QList<Goal> goals = {goal("open", "in_progress", false), goal("done", "completed", false),
                               goal("gaveup", "abandoned", false), goal("old", "not_started", true)};
    struct Case {
        std::optional<QString> id;
        std::optional<QList<Goal>> goals;
        std::optional<QString> kept;
    };
    // An id that is absent from a loaded list is dropped, but with no list at all it is kept,
    // because nothing shows yet that the goal is closed.
    const Case cases[] = {
        {std::nullopt, goals, std::nullopt},
        {"open", goals, "open"},
        {"done", goals, std::nullopt},
        {"gaveup", goals, std::nullopt},
        {"old", goals, std::nullopt},
        {"missing", goals, std::nullopt},
        {"missing", std::nullopt, "missing"}, // list not loaded yet
    };
    for (const auto &c : cases) {
        EXPECT_EQ(openGoalIdOrNull(c.id, c.goals), c.kept) << c.id.value_or("null").toStdString();
    }
}

} // namespace
} // namespace quellory
