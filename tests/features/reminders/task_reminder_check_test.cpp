/*
 * Checks the last decision before a task reminder is shown, made from a freshly fetched copy of
 * the task. The answer has three states: true to show, false to drop, and empty when the task's
 * state could not be confirmed. Queued changes to the same task are looked at before any fetch,
 * because the served copy may not contain them yet. The check gets its queue, fetch, default
 * offsets and clock as functions, so each case supplies its own.
 */
#include "features/reminders/task_reminder_check.h"
#include "platform/log/log.h"
#include "tests/features/reminders/reminder_fakes.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

// Fifteen minutes before the 10:00 due time, which is where an offset of 15 puts the reminder.
const DateTime kFire = DateTime::utc(2026, 3, 10, 9, 45);

Task dueAt10(QList<qint64> offsets)
{
    return quellory::testing::timedTask(QStringLiteral("t1"), DateTime::utc(2026, 3, 10, 10, 0), std::move(offsets));
}

// The throw happens inside a coroutine, so it is stored in the task and surfaces when the fetch is
// awaited, as a failed request would, not at the call itself.
QCoro::Task<std::optional<Task>> answer(std::optional<Task> task, bool fails)
{
    if (fails)
        throw std::runtime_error("offline");
    co_return task;
}

} // namespace

TEST(TaskReminderCheck, TheServicesCopyDecides)
{
    Task done = dueAt10({15});
    // The offset of 15 stays in place, so only the completion can turn the reminder down.
    done.completedAt = kFire;
    const ScheduledReminder regular{reminderNotificationId(ReminderKind::task, QStringLiteral("t1_15")),
                                    QStringLiteral("t1"), QStringLiteral("Pay"), std::nullopt, kFire, std::nullopt};
    ScheduledReminder snooze = regular;
    snooze.id = reminderNotificationId(ReminderKind::snooze, QStringLiteral("t1"));
    struct Case {
        const char *name;
        QStringList queued;
        std::optional<Task> served;
        bool fails;
        ScheduledReminder reminder;
        std::optional<bool> decision;
    };
    // With offset 30 the task wants a 9:30 reminder under another id, so the 9:45 one is refused.
    // A snooze ignores offsets but still needs an open task. A missing task is a firm no, while a
    // failed fetch or a queued change to this very task leaves the answer empty.
    const std::vector<Case> cases = {
        {"still wanted", {}, dueAt10({15}), false, regular, true},
        {"its offset was removed", {}, dueAt10({30}), false, regular, false},
        {"a snooze of an open task", {}, dueAt10({30}), false, snooze, true},
        {"completed", {}, done, false, snooze, false},
        {"gone", {}, std::nullopt, false, regular, false},
        {"queued change", {QStringLiteral("/tasks/t1")}, dueAt10({30}), false, regular, std::nullopt},
        {"other task queued", {QStringLiteral("/tasks/t2")}, dueAt10({15}), false, regular, true},
        {"cannot fetch", {}, std::nullopt, true, regular, std::nullopt},
    };
    for (const Case &c : cases) {
        LogCapture log;
        int fetches = 0;
        TaskReminderCheck check;
        check.queuedEndpoints = [queued = c.queued] { return queued; };
        check.fetchTask = [&c, &fetches](QString) {
            ++fetches;
            return answer(c.served, c.fails);
        };
        // Each served task has its own offsets, so this default must not influence any result.
        check.defaultOffsets = [] { return QList<qint64>{0}; };
        check.now = [] { return kFire; };
        EXPECT_EQ(runToEnd(confirmTaskReminder(check, c.reminder)), c.decision) << c.name;
        // Selects the case whose queue names the same task. A queued change to another task has a
        // decision and does fetch.
        if (!c.queued.isEmpty() && !c.decision)
            EXPECT_EQ(fetches, 0) << c.name << ": no request while changes are queued";
        if (c.fails)
            EXPECT_TRUE(log.contains(QStringLiteral("[TaskReminderCheck] could not confirm ") +
                                     QString::number(c.reminder.id) + QStringLiteral(": offline")));
    }
}

TEST(TaskReminderCheck, StillDueIsMeasuredFromNowNotFromTheFireTime)
{
    // A reminder of 10:00:00 shown late (after a suspend) is no longer due, unless it is a snooze.
    const DateTime fire = DateTime::utc(2026, 3, 10, 10, 0);
    const ScheduledReminder atDue{reminderNotificationId(ReminderKind::task, QStringLiteral("t1_0")),
                                  QStringLiteral("t1"),
                                  QStringLiteral("Pay"),
                                  std::nullopt,
                                  fire,
                                  std::nullopt};
    ScheduledReminder snooze = atDue;
    snooze.id = reminderNotificationId(ReminderKind::snooze, QStringLiteral("t1"));
    // Serves an open task due at 10:00 with offset 0, so the reminder's id and fire time match and
    // only the clock can change the answer.
    const auto shownAt = [](const ScheduledReminder &reminder, const DateTime &now) {
        TaskReminderCheck check;
        check.queuedEndpoints = [] { return QStringList(); };
        check.fetchTask = [](QString) { return answer(dueAt10({0}), false); };
        check.defaultOffsets = [] { return QList<qint64>{0}; };
        check.now = [now] { return now; };
        return runToEnd(confirmTaskReminder(check, reminder));
    };
    struct Case {
        const char *name;
        DateTime now;
        bool shown;
    };
    // The limit is a full minute: 59 seconds past the fire time still counts as due, 60 seconds
    // does not.
    const std::vector<Case> cases = {
        {"59 s late", DateTime::utc(2026, 3, 10, 10, 0, 59), true},
        {"60 s late", DateTime::utc(2026, 3, 10, 10, 1, 0), false},
        {"4 minutes late", DateTime::utc(2026, 3, 10, 10, 4), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shownAt(atDue, c.now), std::optional<bool>(c.shown)) << c.name;
    // The same four minutes that rule out the regular reminder do not matter for a snooze.
    EXPECT_EQ(shownAt(snooze, DateTime::utc(2026, 3, 10, 10, 4)), std::optional<bool>(true))
        << "a snooze is wanted";
}
