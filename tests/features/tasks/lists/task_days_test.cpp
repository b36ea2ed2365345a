/*
 * Checks which calendar day a task belongs to and how tasks sort by position. Tables of tasks and
 * expected dates run through the day functions, for a plain Task and for a shared pointer to one.
 * The day time zone is global state those functions read, so zone-dependent tests install it
 * through a scope guard before asking for a day.
 */
#include "core/items/lists/task_days.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellory {
namespace {

// The destructor puts back the default setting, not the one found on entry, so guards must not be
// nested: the end of an inner one would leave the outer scope without its zone.
struct ZoneGuard {
    explicit ZoneGuard(const QString &zone) { setTaskDayTimeZone({true, zone}); }
    ~ZoneGuard() { setTaskDayTimeZone({}); }
};

Task task(QString id = QStringLiteral("t"))
{
    Task t;
    t.id = std::move(id);
    t.createdAt = DateTime::utc(2024, 1, 1);
    return t;
}
// The timed flag decides how the due instant is read: with it the instant is converted to the day
// zone, without it the UTC date stands whatever the zone.
Task dueOn(DateTime due, bool timed = false)
{
    Task t = task();
    t.dueDate = due;
    t.hasDueTime = timed;
    return t;
}

TEST(TaskDaysTest, DueDeadlineAndAttentionDays)
{
    struct Case {
        const char *name;
        QString zone;
        Task task;
        std::optional<QDate> due;
        std::optional<QDate> attention;
    };
    // The attention day is the earlier of due day and deadline day: with due 10 May, a deadline of
    // 8 May gives the 8th and one of 12 May gives the 10th.
    Task dueWithEarlierDeadline = dueOn(DateTime::utc(2024, 5, 10));
    dueWithEarlierDeadline.deadline = DateTime::utc(2024, 5, 8);
    Task dueWithLaterDeadline = dueOn(DateTime::utc(2024, 5, 10));
    dueWithLaterDeadline.deadline = DateTime::utc(2024, 5, 12);
    Task deadlineOnly = task();
    deadlineOnly.deadline = DateTime::utc(2024, 5, 8);
    // Etc/GMT names carry the opposite sign to the offset, so Etc/GMT-1 is UTC+1. There 23:30 UTC
    // is 00:30 on 11 May, while in UTC-8 02:00 UTC is 18:00 on 9 May.
    const Case cases[] = {
        {"undated", "UTC", task(), std::nullopt, std::nullopt},
        {"deadline two days before due", "UTC", dueWithEarlierDeadline, QDate(2024, 5, 10),
         QDate(2024, 5, 8)},
        {"deadline after due", "UTC", dueWithLaterDeadline, QDate(2024, 5, 10), QDate(2024, 5, 10)},
        {"deadline only", "UTC", deadlineOnly, std::nullopt, QDate(2024, 5, 8)},
        {"timed 23:30 UTC in UTC+1", "Etc/GMT-1", dueOn(DateTime::utc(2024, 5, 10, 23, 30), true),
         QDate(2024, 5, 11), QDate(2024, 5, 11)},
        {"timed 02:00 UTC in UTC-8", "Etc/GMT+8", dueOn(DateTime::utc(2024, 5, 10, 2), true),
         QDate(2024, 5, 9), QDate(2024, 5, 9)},
        {"date-only midnight UTC in UTC-8", "Etc/GMT+8", dueOn(DateTime::utc(2024, 5, 10)),
         QDate(2024, 5, 10), QDate(2024, 5, 10)},
        {"date-only midnight UTC in UTC+14", "Pacific/Kiritimati", dueOn(DateTime::utc(2024, 5, 10)),
         QDate(2024, 5, 10), QDate(2024, 5, 10)},
    };
    for (const Case &c : cases) {
        const ZoneGuard zone(c.zone);
        EXPECT_EQ(taskDueDay(c.task), c.due) << c.name;
        EXPECT_EQ(taskAttentionDay(c.task), c.attention) << c.name;
        const auto shared = std::make_shared<const Task>(c.task);
        EXPECT_EQ(taskDueDay(shared), c.due) << c.name << " (cached)";
        EXPECT_EQ(taskAttentionDay(shared), c.attention) << c.name << " (cached)";
    }
}

TEST(TaskDaysTest, CachedDaysFollowAZoneChange)
{
    const auto timed = std::make_shared<const Task>(dueOn(DateTime::utc(2024, 5, 10, 23, 30), true));
    {
        const ZoneGuard zone(QStringLiteral("UTC"));
        EXPECT_EQ(taskDueDay(timed), QDate(2024, 5, 10));
    }
    // The same object must now answer 11 May; a day remembered from the UTC block would still say
    // the 10th. That block's guard has already ended, so its reset cannot undo this zone.
    const ZoneGuard zone(QStringLiteral("Etc/GMT-1"));
    EXPECT_EQ(taskDueDay(timed), QDate(2024, 5, 11));
    EXPECT_EQ(taskAttentionDay(timed), QDate(2024, 5, 11));
}

// A day starts at its first instant in the chosen zone, also on a day whose midnight the clocks skip
// (Santiago goes from 00:00 to 01:00 on the first Sunday of September).
TEST(TaskDaysTest, ADayStartsAtItsFirstInstantInTheChosenZone)
{
    // New York is still at UTC-5 at midnight on 8 March, hence 05:00 UTC. Santiago's 6 September
    // begins at 01:00 in UTC-3, which is 04:00 UTC, and the next midnight is 03:00 UTC.
    const struct {
        const char *zone;
        QDate day;
        DateTime start;
    } cases[] = {
        {"UTC", QDate(2026, 9, 6), DateTime::utc(2026, 9, 6)},
        {"America/New_York", QDate(2026, 3, 8), DateTime::utc(2026, 3, 8, 5)},
        {"America/Santiago", QDate(2026, 9, 5), DateTime::utc(2026, 9, 5, 4)},
        {"America/Santiago", QDate(2026, 9, 6), DateTime::utc(2026, 9, 6, 4)},
        {"America/Santiago", QDate(2026, 9, 7), DateTime::utc(2026, 9, 7, 3)},
    };
    for (const auto &c : cases) {
        const ZoneGuard zone(QString::fromLatin1(c.zone));
        EXPECT_EQ(taskDayStart(c.day), c.start) << c.zone << " " << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST(TaskDaysTest, DayPredicates)
{
    const QDate d(2024, 5, 10);
    Task deadlineBeforeDue = dueOn(DateTime::utc(2024, 5, 10));
    deadlineBeforeDue.deadline = DateTime::utc(2024, 5, 8);
    Task completedYesterday = dueOn(DateTime::utc(2024, 5, 9));
    completedYesterday.completedAt = DateTime::utc(2024, 5, 9, 8);
    struct Case {
        const char *name;
        Task task;
        QDate today;
        bool overdue, dueBy, tomorrow, next7;
    };
    // The next seven days run from today through today + 7, so 17 May counts and 18 May does not,
    // and overdue tasks stay out.
    const Case cases[] = {
        {"due today", dueOn(DateTime::utc(2024, 5, 10)), d, false, true, false, true},
        {"due yesterday", dueOn(DateTime::utc(2024, 5, 9)), d, true, true, false, false},
        {"due tomorrow", dueOn(DateTime::utc(2024, 5, 11)), d, false, false, true, true},
        {"due in 7 days", dueOn(DateTime::utc(2024, 5, 17)), d, false, false, false, true},
        {"due in 8 days", dueOn(DateTime::utc(2024, 5, 18)), d, false, false, false, false},
        {"deadline D-2 seen on D-1", deadlineBeforeDue, d.addDays(-1), true, true, false, false},
        {"deadline D-2 seen on D-3", deadlineBeforeDue, d.addDays(-3), false, false, true, true},
        {"completed yesterday", completedYesterday, d, false, false, false, false},
        {"undated", task(), d, false, false, false, false},
        {"across a month end", dueOn(DateTime::utc(2024, 3, 1)), QDate(2024, 2, 29), false, false, true,
         true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isOverdue(c.task, c.today), c.overdue) << c.name;
        EXPECT_EQ(isDueTodayOrOverdue(c.task, c.today), c.dueBy) << c.name;
        EXPECT_EQ(isDueTomorrow(c.task, c.today), c.tomorrow) << c.name;
        EXPECT_EQ(isInNext7Days(c.task, c.today), c.next7) << c.name;
    }
}

TEST(TaskDaysTest, PositionOrderIsSortOrderThenNewestThenId)
{
    auto make = [](const char *id, qint64 sortOrder, int day) {
        Task t = task(QString::fromLatin1(id));
        t.sortOrder = sortOrder;
        t.createdAt = DateTime::utc(2024, 1, day);
        return t;
    };
    std::vector<Task> tasks{make("b", 1, 1), make("a", 1, 1), make("old", 1, 1), make("new", 1, 5),
                            make("first", 0, 1)};
    // make only sets days of January 2024, so "old" gets its earlier year here, by index, before
    // the sort moves it. Among the equal sort orders "new" then leads by date, and a and b tie
    // down to their ids.
    tasks[2].createdAt = DateTime::utc(2023, 1, 1);
    std::ranges::sort(tasks, compareTasksByPosition);
    QStringList ids;
    for (const Task &t : tasks)
        ids << t.id;
    EXPECT_EQ(ids, (QStringList{"first", "new", "a", "b", "old"}));
}

} // namespace
} // namespace quellory
