/*
 * Checks which reminders a task gets, what they say, and whether one already shown should stay,
 * with the current time passed in so that no result depends on the clock. The tests share a task
 * due on 10 March 2026 at 12:00 UTC and vary its offsets, completion and due time around it. A
 * last test covers the order in which entity links and the graph are refreshed.
 */
#include "features/tasks/public/task_reminders.h"

#include "features/tasks/public/entity_link_invalidation.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Without offsets the task has none of its own, so the defaults passed to the code under test
// apply.
Task dueTask(QList<qint64> offsets = {})
{
    Task task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Call");
    task.dueDate = DateTime::utc(2026, 3, 10, 12, 0);
    task.hasDueTime = true;
    task.extras.edit().reminderOffsets = std::move(offsets);
    return task;
}

// The identifier keys ("t1_5") the reminders' ids were made from.
QStringList keysOf(const std::vector<ScheduledReminder> &reminders)
{
    // An id cannot be turned back into its key, so each known offset is tried until the ids match.
    // An offset missing from the list below yields no key, so a new case with another offset must
    // add it there.
    QStringList keys;
    for (const auto &reminder : reminders) {
        for (const qint64 offset : {0, 5, 9, 10, 30, 60, 1440}) {
            const QString key = reminder.key + u'_' + QString::number(offset);
            if (reminderNotificationId(ReminderKind::task, key) == reminder.id)
                keys << key;
        }
    }
    return keys;
}

TEST(TaskReminders, FutureOffsetsOfOpenTimedTasks)
{
    // Ten minutes before the due time. An offset of 5 fires at 11:55 and is kept, while 30 would
    // have fired at 11:30 and is dropped. The task's own 0 and 9 fire at 12:00 and 11:51, both
    // still ahead.
    const DateTime now = DateTime::utc(2026, 3, 10, 11, 50);
    Task dateOnly = dueTask();
    dateOnly.hasDueTime = false;
    Task done = dueTask();
    done.completedAt = now;
    struct Case {
        const char *name;
        Task task;
        QList<qint64> defaults;
        QStringList keys;
    };
    const std::vector<Case> cases = {
        {"defaults when the task has none", dueTask(), {5, 30}, {"t1_5"}},
        {"own offsets win", dueTask({0, 9}), {5}, {"t1_0", "t1_9"}},
        {"date only", dateOnly, {5}, {}},
        {"completed", done, {5}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keysOf(taskReminders(c.task, c.defaults, now, std::nullopt)), c.keys);
    }
}

TEST(TaskReminders, TextNamesTheDayBeforeAndTheProject)
{
    // 1440 minutes are one day, so the reminder fires on 9 March at 12:00 and its text speaks of
    // tomorrow.
    const auto reminders =
        taskReminders(dueTask({1440}), {}, DateTime::utc(2026, 3, 1), QStringLiteral("Home"));
    ASSERT_EQ(reminders.size(), 1u);
    // Only the start and the end are compared, which leaves the wording of the time between them
    // open.
    EXPECT_TRUE(reminders[0].body->startsWith(QStringLiteral("Due tomorrow at ")))
        << reminders[0].body->toStdString();
    EXPECT_TRUE(reminders[0].body->endsWith(QStringLiteral(" · Home")));
    EXPECT_EQ(reminders[0].fireAt, DateTime::utc(2026, 3, 9, 12, 0));

    Project home;
    home.id = QStringLiteral("p1");
    home.name = QStringLiteral("Home");
    Task inHome = dueTask({10});
    inHome.projectId = QStringLiteral("p1");
    EXPECT_EQ(projectNameOfTask(inHome, {home}), QStringLiteral("Home"));
    EXPECT_FALSE(projectNameOfTask(dueTask(), {home}).has_value());
}

TEST(TaskReminders, ShownRemindersAreKeptWhileTheTaskWantsThem)
{
    Task done = dueTask();
    done.completedAt = DateTime::utc(2026, 3, 10);
    // The kind is part of the id, so a snooze and a timed reminder of the same task differ.
    const auto ofKey = [](ReminderKind kind, const char *key) {
        return ScheduledReminder{reminderNotificationId(kind, QString::fromLatin1(key)), QStringLiteral("t1")};
    };
    // The 10 minute reminder is due at 11:50:00, so this is 30 seconds late.
    const DateTime firedAt = DateTime::utc(2026, 3, 10, 11, 50, 30);
    struct Case {
        const char *name;
        ScheduledReminder reminder;
        std::optional<Task> task;
        bool kept;
    };
    // A timed reminder needs its offset to be still set, while a snoozed one needs only an open
    // task that still exists.
    const std::vector<Case> cases = {
        {"still wanted, 30 s from its time", ofKey(ReminderKind::task, "t1_10"), dueTask({10}), true},
        {"offset no longer set", ofKey(ReminderKind::task, "t1_60"), dueTask({10}), false},
        {"snoozed", ofKey(ReminderKind::snooze, "t1"), dueTask({10}), true},
        {"completed task", ofKey(ReminderKind::snooze, "t1"), done, false},
        {"missing task", ofKey(ReminderKind::snooze, "t1"), std::nullopt, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(taskStillWantsReminder(c.task, {}, c.reminder, firedAt), c.kept) << c.name;
    // Now 11:52:30, two and a half minutes from the reminder's time. The offset still matches, but
    // the distance is too great to be the same reminder.
    EXPECT_FALSE(taskStillWantsReminder(dueTask({10}), {}, ofKey(ReminderKind::task, "t1_10"),
                                        firedAt.add(std::chrono::minutes(2))))
        << "its time moved";
}

TEST(EntityLinkInvalidation, LinksBeforeTheGraph)
{
    QStringList calls;
    VirtualScheduler scheduler;
    {
        // With neither hook overridden the call must simply return. The scheduler is declared
        // outside this block because both containers use it.
        ProviderContainer bare(scheduler);
        invalidateEntityLinkProviders(bare, QStringLiteral("note"), QStringLiteral("n1"));
    }
    ProviderContainer container(
        scheduler,
        {entityLinkInvalidationProvider.overrideWithValue(
             [&calls](const QString &kind, const QString &id) { calls << kind + QLatin1Char('/') + id; }),
         graphDataInvalidationProvider.overrideWithValue([&calls] { calls << QStringLiteral("graph"); })});
    invalidateEntityLinkProviders(container, QStringLiteral("note"), QStringLiteral("n1"));
    // The links must be refreshed before the graph, and each once.
    EXPECT_EQ(calls, (QStringList{"note/n1", "graph"}));
}

} // namespace
} // namespace quellory::testing
