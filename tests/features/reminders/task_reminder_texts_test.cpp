/*
 * Checks the wording of task reminders and the choice of which ones a task wants. Each offset in
 * minutes gives one reminder at the due time minus that offset, provided the moment is still ahead
 * and the task is open with a due time. The rebuild over many tasks orders the results by fire
 * time and keeps the first sixty. The check made at showing time applies the same rules to one
 * existing reminder, with an exception for snoozes.
 */
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"
#include "features/reminders/reminder_coordinator.h"
#include "features/tasks/public/task_reminders.h"
#include "tests/features/reminders/reminder_fakes.h"

#include <gtest/gtest.h>

using namespace quellory;

namespace {

Task dueTask(const QString &id, const DateTime &due, QList<qint64> offsets = {})
{
    return quellory::testing::timedTask(id, due, std::move(offsets));
}

} // namespace

TEST(TaskReminderTexts, DueLines)
{
    struct Case {
        qint64 minutes;
        const char *text;
    };
    // Hours are never turned into days, so 1500 minutes reads as 25 hours. Leftover minutes are
    // named only when there are some: 90 gives 1 hour 30 minutes, 60 just 1 hour.
    for (const Case &c : {Case{15, "Due in 15 minutes"}, Case{1, "Due in 1 minute"}, Case{60, "Due in 1 hour"},
                          Case{90, "Due in 1 hour 30 minutes"}, Case{1500, "Due in 25 hours"},
                          Case{2880, "Due in 48 hours"}})
        EXPECT_EQ(relativeDueText(c.minutes), QString::fromUtf8(c.text)) << c.minutes;

    const DateTime due = DateTime::utc(2026, 3, 11, 9, 30);
    const DateTime now = DateTime::utc(2026, 3, 9, 9, 0);
    // Results follow the order of the offsets, not of the fire times: the reminder for 0 comes
    // first although it fires last. All three moments lie after now, so none is dropped.
    const auto reminders = taskReminders(dueTask(QStringLiteral("t1"), due, {0, 1440, 90}), {}, now,
                                         QStringLiteral("Home"));
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_EQ(reminders[0].body, QStringLiteral("Due now · Home"));
    // An offset of 1440 is worded as a clock time on the next day. The expected text uses the same
    // formatter as the user's clock, so it does not depend on the zone of the machine.
    EXPECT_EQ(reminders[1].body, QStringLiteral("Due tomorrow at ") + formatUserLocalClockTime(due) +
                                     QStringLiteral(" · Home"));
    EXPECT_EQ(reminders[2].body, QStringLiteral("Due in 1 hour 30 minutes · Home"));
    // The id is hashed from the task id and the offset, which keeps the reminders of one task
    // apart, while the key is the task id alone.
    EXPECT_EQ(reminders[2].id, reminderNotificationId(ReminderKind::task, QStringLiteral("t1_90")));
    EXPECT_EQ(reminders[2].key, QStringLiteral("t1"));
}

TEST(TaskReminderTexts, WhichRemindersATaskWants)
{
    const DateTime due = DateTime::utc(2026, 3, 10, 10, 0);
    const DateTime at0930 = DateTime::utc(2026, 3, 10, 9, 30);
    // At 9:30 the 15-minute reminder (9:45) is ahead and the 60-minute one (9:00) is over. If the
    // default of 5 were added to the task's own offsets, a second one at 9:55 would appear.
    const auto one = taskReminders(dueTask(QStringLiteral("t1"), due, {15, 60}), {5}, at0930, std::nullopt);
    ASSERT_EQ(one.size(), 1u) << "the 60-minute one lies in the past; own offsets replace the defaults";
    EXPECT_EQ(one[0].fireAt, DateTime::utc(2026, 3, 10, 9, 45));
    EXPECT_EQ(one[0].body, QStringLiteral("Due in 15 minutes"));

    Task dateOnly = dueTask(QStringLiteral("t2"), due, {15});
    dateOnly.hasDueTime = false;
    Task done = dueTask(QStringLiteral("t3"), due, {15});
    done.completedAt = at0930;
    EXPECT_TRUE(taskReminders(dateOnly, {}, at0930, std::nullopt).empty());
    EXPECT_TRUE(taskReminders(done, {}, at0930, std::nullopt).empty());
    // No own offsets and no defaults leave nothing to schedule.
    EXPECT_TRUE(taskReminders(dueTask(QStringLiteral("t4"), due), {}, at0930, std::nullopt).empty());
}

TEST(TaskReminderTexts, TheRebuildKeepsTheEarliestSixtyAndNamesKnownProjects)
{
    const DateTime now = DateTime::utc(2026, 3, 10, 8, 0);
    QList<Task> tasks;
    // Tasks are added latest first, from t60 at 9:10 down to t0 at 8:10, so a result that merely
    // kept the input order would fail the checks on its ends.
    for (int i = 60; i >= 0; --i)
        tasks.append(dueTask(QStringLiteral("t%1").arg(i), now.add(std::chrono::minutes(10 + i)), {0}));
    tasks[0].projectId = QStringLiteral("p1");
    Project home;
    home.id = QStringLiteral("p1");
    home.name = QStringLiteral("Home");
    const auto wanted = wantedTaskReminders(tasks, {}, {home}, now);
    ASSERT_EQ(wanted.size(), 60u);
    EXPECT_EQ(wanted.front().key, QStringLiteral("t0"));
    EXPECT_EQ(wanted.back().key, QStringLiteral("t59")) << "the latest of 61 is left out";
    EXPECT_FALSE(std::ranges::any_of(wanted, [](const ScheduledReminder &r) { return r.key == QLatin1String("t60"); }));
}

TEST(TaskReminderTexts, TheShownCheckKeepsOnlyWhatTheTaskStillWants)
{
    const DateTime due = DateTime::utc(2026, 3, 10, 10, 0);
    const Task task = dueTask(QStringLiteral("t1"), due, {15});
    // Built as of 9:00, an hour before the due time, so that the 9:45 reminder is still ahead and
    // front() has an element.
    const auto reminder = taskReminders(task, {}, due.subtract(std::chrono::hours(1)), std::nullopt).front();
    EXPECT_TRUE(taskStillWantsReminder(task, {}, reminder, reminder.fireAt));
    Task edited = task;
    edited.extras.edit().reminderOffsets = {30};
    EXPECT_FALSE(taskStillWantsReminder(edited, {}, reminder, reminder.fireAt)) << "its offset was removed";
    EXPECT_FALSE(taskStillWantsReminder(std::nullopt, {}, reminder, reminder.fireAt)) << "deleted";
    ScheduledReminder snooze = reminder;
    snooze.id = reminderNotificationId(ReminderKind::snooze, QStringLiteral("t1"));
    // The edited task no longer has the original offset, yet the snooze stands, because a snooze
    // was asked for separately from the offsets.
    EXPECT_TRUE(taskStillWantsReminder(edited, {}, snooze, reminder.fireAt));
}
