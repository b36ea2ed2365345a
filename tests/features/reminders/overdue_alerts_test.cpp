#include "core/session/local_preferences.h"
#include "core/time/date_labels.h"
#include "features/reminders/overdue_alerts.h"
#include "tests/features/reminders/reminder_fakes.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QVariant>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

const DateTime kNow = DateTime::utc(2026, 3, 10, 12, 0);

Task timed(const QString &id, std::chrono::minutes late, const QString &title = QStringLiteral("Pay"))
{
    return quellory::testing::timedTask(id, kNow.subtract(late), {}, title);
}

QStringList idsOf(const QList<Task> &tasks)
{
    QStringList ids;
    for (const Task &task : tasks)
        ids << task.id;
    return ids;
}

} // namespace

TEST(OverdueAlerts, OnlyTimedOpenTasksTenMinutesLateAlertOnceForEachDueTime)
{
    Task dateOnly = timed(QStringLiteral("date"), std::chrono::minutes(60));
    dateOnly.hasDueTime = false;
    Task done = timed(QStringLiteral("done"), std::chrono::minutes(60));
    done.completedAt = kNow;
    const QList<Task> tasks{timed(QStringLiteral("five"), std::chrono::minutes(5)),
                            timed(QStringLiteral("eleven"), std::chrono::minutes(11)), dateOnly, done};
    const OverdueSelection first = selectOverdueTasks({}, kNow, tasks);
    EXPECT_EQ(idsOf(first.overdue), QStringList{"eleven"});

    std::set<QString> alerted = first.kept;
    alerted.insert(overdueAlertKey(tasks[1]));
    alerted.insert(QStringLiteral("gone|2026-01-01T00:00:00.000Z"));
    const OverdueSelection again = selectOverdueTasks(alerted, kNow, tasks);
    EXPECT_TRUE(again.overdue.isEmpty()) << "once";
    EXPECT_EQ(again.kept, std::set<QString>{overdueAlertKey(tasks[1])}) << "keys of tasks gone are dropped";

    QList<Task> moved = tasks;
    moved[1].dueDate = kNow.subtract(std::chrono::minutes(30));
    EXPECT_EQ(idsOf(selectOverdueTasks(again.kept, kNow, moved).overdue), QStringList{"eleven"})
        << "another overdue time alerts again";
}

TEST(OverdueAlerts, Texts)
{
    const Task one = timed(QStringLiteral("t1"), std::chrono::minutes(20), QStringLiteral("Pay rent"));
    const OverdueAlertText single = overdueAlertText({one});
    EXPECT_EQ(single.title, QStringLiteral("Task overdue: Pay rent"));
    EXPECT_EQ(single.body, QStringLiteral("Was due at ") + formatUserLocalClockTime(*one.dueDate));
    EXPECT_EQ(single.payload, QStringLiteral("t1"));

    QList<Task> five;
    for (int i = 1; i <= 5; ++i)
        five.append(timed(QStringLiteral("t%1").arg(i), std::chrono::minutes(20), QStringLiteral("T%1").arg(i)));
    const OverdueAlertText two = overdueAlertText(five.mid(0, 2));
    EXPECT_EQ(two.title, QStringLiteral("2 tasks are overdue"));
    EXPECT_EQ(two.body, QStringLiteral("T1, T2"));
    EXPECT_FALSE(two.payload.has_value());
    EXPECT_EQ(overdueAlertText(five).body, QStringLiteral("T1, T2, T3")) << "the first three titles";
}

TEST(OverdueAlerts, TheStoreIsPerUserAndTakesOverTheOldList)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    runToEnd(preferences->set(QStringLiteral("notif_alerted_overdue_keys"), QVariant(QStringList{"a|x"})));
    EXPECT_EQ(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("ada"))), std::set<QString>{"a|x"});
    EXPECT_FALSE(runToEnd(preferences->get(QStringLiteral("notif_alerted_overdue_keys"))).has_value());
    EXPECT_EQ(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("ada"))), std::set<QString>{"a|x"});
    EXPECT_TRUE(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("bo"))).empty());

    runToEnd(saveOverdueAlerts(preferences, QStringLiteral("bo"), {QStringLiteral("b|y")}, [] { return false; }));
    EXPECT_TRUE(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("bo"))).empty()) << "a stale check writes nothing";
    runToEnd(saveOverdueAlerts(preferences, QStringLiteral("bo"), {QStringLiteral("b|y")}, [] { return true; }));
    EXPECT_EQ(runToEnd(loadOverdueAlerts(preferences, QStringLiteral("bo"))), std::set<QString>{"b|y"});
    EXPECT_TRUE(runToEnd(loadOverdueAlerts(preferences, QString())).empty());
}
