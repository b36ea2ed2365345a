/*
 * Checks which tasks count as overdue, how their alert reads, how the keys of alerted tasks are
 * stored for each user, and when the coordinator looks again after a resume. selectOverdueTasks()
 * takes the alerted keys, the time and the tasks, and returns the tasks to alert with the keys
 * still worth keeping; the caller adds the keys of what it has alerted before the next round.
 * loadOverdueAlerts() and saveOverdueAlerts() carry such a set from one run to the next. The last
 * test joins these steps in a real ReminderCoordinator under virtual time.
 */
#include "core/session/local_preferences.h"
#include "core/time/date_labels.h"
#include "core/session/preference_store.h"
#include "core/store/collections/collection_providers.h"
#include "features/preferences/public/preference_scope.h"
#include "features/reminders/overdue_alerts.h"
#include "features/reminders/reminder_coordinator.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/providers/provider_container.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/features/reminders/reminder_fakes.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <tuple>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

// A fixed instant that the selection tests pass in as the present, so lateness does not depend on
// the machine's clock.
const DateTime kNow = DateTime::utc(2026, 3, 10, 12, 0);

// A positive `late` puts the due time in the past: 11 minutes gives 11:49 against the 12:00 of
// kNow. The task has no reminder offsets of its own.
Task timed(const QString &id, std::chrono::minutes late, const QString &title = QStringLiteral("Pay"))
{
    return quellory::testing::timedTask(id, kNow.subtract(late), {}, title);
}

// Keeps the order of the tasks, so comparing the result checks the order as well as the choice.
QStringList idsOf(const QList<Task> &tasks)
{
    QStringList ids;
    for (const Task &task : tasks)
        ids << task.id;
    return ids;
}

} // namespace

// Five and eleven minutes lie on either side of the ten-minute limit.
TEST(OverdueAlerts, OnlyTimedOpenTasksTenMinutesLateAlertOnceForEachDueTime)
{
    // An hour late like the completed task below, so lateness alone would select both; only the
    // missing time of day and the completion keep them out.
    Task dateOnly = timed(QStringLiteral("date"), std::chrono::minutes(60));
    dateOnly.hasDueTime = false;
    Task done = timed(QStringLiteral("done"), std::chrono::minutes(60));
    done.completedAt = kNow;
    const QList<Task> tasks{timed(QStringLiteral("five"), std::chrono::minutes(5)),
                            timed(QStringLiteral("eleven"), std::chrono::minutes(11)), dateOnly, done};
    const OverdueSelection first = selectOverdueTasks({}, kNow, tasks);
    EXPECT_EQ(idsOf(first.overdue), QStringList{"eleven"});

    // The step a caller has to take: the selection does not add the keys of newly selected tasks
    // to `kept`, so without the insert below the same task would be selected again.
    std::set<QString> alerted = first.kept;
    alerted.insert(overdueAlertKey(tasks[1]));
    // A key joins a task id and its due time with a bar. No task in the list has this id, so the
    // key must not survive the next selection.
    alerted.insert(QStringLiteral("gone|2026-01-01T00:00:00.000Z"));
    const OverdueSelection again = selectOverdueTasks(alerted, kNow, tasks);
    EXPECT_TRUE(again.overdue.isEmpty()) << "once";
    EXPECT_EQ(again.kept, std::set<QString>{overdueAlertKey(tasks[1])}) << "keys of tasks gone are dropped";

    QList<Task> moved = tasks;
    // The due time moves from 11:49 to 11:30. As it is part of the key, the stored key no longer
    // matches and the task counts as not yet alerted.
    moved[1].dueDate = kNow.subtract(std::chrono::minutes(30));
    EXPECT_EQ(idsOf(selectOverdueTasks(again.kept, kNow, moved).overdue), QStringList{"eleven"})
        << "another overdue time alerts again";
}

// A task written down after its time (a daily repeat set up at ten for seven o'clock) was never
// missed: only one made before its due time is alerted.
TEST(OverdueAlerts, ATaskMadeAfterItsDueTimeIsNotAlerted)
{
    // How long before its due time each task was made (negative: after it), and whether it repeats.
    const std::tuple<const char *, int, bool> cases[] = {
        {"made-late-repeat", -180, true}, {"made-late", -15, false}, {"made-at-due", 0, true},
        {"made-before-repeat", 60, true}, {"made-before", 1, false},
    };
    QList<Task> tasks;
    QStringList expected;
    // Every task is 20 minutes late, due at 11:40, so only the creation time can decide. With -15
    // a task is made at 11:55 and left out; with 1 it is made at 11:39 and alerted.
    for (const auto &[id, minutesBeforeDue, recurring] : cases) {
        Task task = timed(QString::fromLatin1(id), std::chrono::minutes(20));
        task.createdAt = task.dueDate->subtract(std::chrono::minutes(minutesBeforeDue));
        task.isRecurring = recurring;
        tasks.append(task);
        // Strictly greater: a task made at the very minute it is due was not missed. Whether it
        // repeats plays no part in what is expected.
        if (minutesBeforeDue > 0)
            expected << task.id;
    }
    EXPECT_EQ(idsOf(selectOverdueTasks({}, kNow, tasks).overdue), expected);
}

TEST(OverdueAlerts, Texts)
{
    const Task one = timed(QStringLiteral("t1"), std::chrono::minutes(20), QStringLiteral("Pay rent"));
    const OverdueAlertText single = overdueAlertText({one});
    EXPECT_EQ(single.title, QStringLiteral("Task overdue: Pay rent"));
    // The expected time comes from the same formatter because the text depends on the local time
    // zone of the machine running the test.
    EXPECT_EQ(single.body, QStringLiteral("Was due at ") + formatUserLocalClockTime(*one.dueDate));
    EXPECT_EQ(single.payload, QStringLiteral("t1"));

    QList<Task> five;
    for (int i = 1; i <= 5; ++i)
        five.append(timed(QStringLiteral("t%1").arg(i), std::chrono::minutes(20), QStringLiteral("T%1").arg(i)));
    const OverdueAlertText two = overdueAlertText(five.mid(0, 2));
    EXPECT_EQ(two.title, QStringLiteral("2 tasks are overdue"));
    EXPECT_EQ(two.body, QStringLiteral("T1, T2"));
    // A payload names one task to open, so an alert for several carries none.
    EXPECT_FALSE(two.payload.has_value());
    EXPECT_EQ(overdueAlertText(five).body, QStringLiteral("T1, T2, T3")) << "the first three titles";
}

TEST(OverdueAlerts, TheStoreIsPerUserAndTakesOverTheOldList)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    // The old list sits under a key that names no user.
    runToEnd(preferences->set(QStringLiteral("notif_alerted_overdue_keys"), QVariant(QStringList{"a|x"})));
    EXPECT_EQ(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("ada"))), std::set<QString>{"a|x"});
    // The first load hands the old list to the user who asked and removes the old key. The same
    // result for "ada" below therefore comes from her own entry, and "bo" finds nothing left to
    // inherit.
    EXPECT_FALSE(runToEnd(preferences->get(QStringLiteral("notif_alerted_overdue_keys"))).has_value());
    EXPECT_EQ(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("ada"))), std::set<QString>{"a|x"});
    EXPECT_TRUE(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("bo"))).empty());

    // The last argument asks whether the check that wants to save is still current. When it says
    // no, the stored set must stay as it is.
    runToEnd(saveOverdueAlerts(preferences, QStringLiteral("bo"), {QStringLiteral("b|y")}, [] { return false; }));
    EXPECT_TRUE(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("bo"))).empty()) << "a stale check writes nothing";
    runToEnd(saveOverdueAlerts(preferences, QStringLiteral("bo"), {QStringLiteral("b|y")}, [] { return true; }));
    EXPECT_EQ(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("bo"))), std::set<QString>{"b|y"});
    EXPECT_TRUE(runToEnd(loadOverdueAlerts(preferences, QString())).empty());
}

// Back in front, the coordinator looks for tasks that became overdue while the window was away,
// 3 s after the resume, and alerts each once.
TEST(OverdueAlerts, ThreeSecondsAfterAResumeTasksThatBecameOverdueAlert)
{
    // Declared first so that it is destroyed last: the service, the container and the coordinator
    // below all work with it.
    VirtualScheduler scheduler;
    const auto facility = std::make_shared<quellory::testing::ScriptedFacility>();
    const auto service = quellory::testing::serviceForAda(scheduler, facility);
    const DateTime due = DateTime::now(scheduler.clock()).add(std::chrono::minutes(5));
    // Tasks, habits and projects are constant values, so no change of data can set off a check;
    // only the passing of time and the lifecycle state vary.
    ProviderContainer container(
        scheduler,
        {quellory::testing::fakeAuthOverride(),
         sharedPreferencesProvider.overrideWithValue(std::make_shared<PreferenceStore>()),
         tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(
             {std::make_shared<const Task>(quellory::testing::timedTask(QStringLiteral("t1"), due))})),
         habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data({})),
         projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({}))});
    // Signed in before the coordinator is built, as the same user the service is bound to.
    quellory::testing::setAuth(container, quellory::testing::signedInAs(quellory::testing::testUser(QStringLiteral("ada"))));
    auto coordinator = std::make_unique<ReminderCoordinator>(container, service);
    // Counts only notifications with the overdue alert's id, because the task's own reminders
    // would land in the same list.
    const auto alerts = [&] {
        return std::ranges::count_if(facility->shown, [](const ShownNotification &shown) {
            return shown.id == shownNotificationId(QString::fromLatin1(NotificationService::kOverdueAlertKey));
        });
    };
    // Goes through paused first, so that resumed arrives as a change of state.
    const auto comeBack = [&] {
        container.notifier(appLifecycleStateProvider).set(AppLifecycleState::paused);
        container.notifier(appLifecycleStateProvider).set(AppLifecycleState::resumed);
    };
    scheduler.advance(std::chrono::seconds(1));
    ASSERT_EQ(alerts(), 0);

    // Eleven minutes late while away: nothing until 3 s after the resume.
    scheduler.advance(std::chrono::minutes(16));
    // 16 minutes and 1 second have passed and the task was due after 5, so it is 11 minutes and 1
    // second late, past the limit, yet nobody has looked.
    EXPECT_EQ(alerts(), 0);
    comeBack();
    // One millisecond short of the delay; together with the next step this pins the moment of the
    // check exactly.
    scheduler.advance(ReminderCoordinator::kResumeOverdueDelay - std::chrono::milliseconds(1));
    EXPECT_EQ(alerts(), 0);
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(alerts(), 1);
    // Once per due time; a coordinator gone before the 3 s are over leaves no check behind.
    comeBack();
    // Four seconds exceed the delay, so the second check has run, and the unchanged count means
    // that it found the task already alerted.
    scheduler.advance(std::chrono::seconds(4));
    EXPECT_EQ(alerts(), 1);
    comeBack();
    // Destroyed while its check is still waiting. The advance that follows would run into a dead
    // object if the timer stayed armed.
    coordinator.reset();
    scheduler.advance(std::chrono::seconds(4));
    EXPECT_EQ(alerts(), 1);
}
