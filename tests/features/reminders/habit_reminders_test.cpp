// Habit check-in reminders: which date a habit needs reminders from, the first occurrence of each
// time, the single reminders of a held-back habit, and the caps.
#include "features/reminders/habit_reminders.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quellory;

namespace {

// Wednesday 11 March 2026, local time.
DateTime at(int day, int hour, int minute = 0, int month = 3, int year = 2026)
{
    // The helper takes the day first and the month and year last, so at(1, 0, 0, 2) is midnight on
    // 1 February 2026.
    return DateTime::local(year, month, day, hour, minute);
}

// A habit with the default schedule, kind and goal, which the tests treat as a daily yes/no habit.
// Its times are numbered r1, r2 and so on, and those names return in the expected notification
// ids.
Habit habit(const QString &id, QStringList times = {QStringLiteral("08:00:00")})
{
    Habit made;
    made.id = id;
    made.title = QStringLiteral("Stretch ") + id;
    RecordList<HabitReminder> reminders;
    for (qsizetype i = 0; i < times.size(); ++i)
        reminders.push_back(std::make_shared<const HabitReminder>(
            HabitReminder{QStringLiteral("r%1").arg(i + 1), id, times[i]}));
    made.reminders = reminders;
    return made;
}

} // namespace

TEST(HabitReminders, ADailyHabitRepeatsFromItsNextTimeAndOneCheckedInGetsSevenSingles)
{
    const Habit stretch = habit(QStringLiteral("h1"));
    const auto early = wantedHabitReminders({stretch}, at(11, 7));
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].fireAt, at(11, 8));
    EXPECT_EQ(early[0].repeat, ReminderRepeat::daily);
    EXPECT_EQ(early[0].id, reminderNotificationId(ReminderKind::habit, QStringLiteral("h1_r1")));
    EXPECT_EQ(early[0].key, QStringLiteral("h1"));
    EXPECT_EQ(early[0].title, QStringLiteral("Stretch h1"));
    EXPECT_EQ(early[0].body, QStringLiteral("Time to check in"));
    // At 09:00 today's 08:00 has passed, so the repeat starts tomorrow.
    EXPECT_EQ(wantedHabitReminders({stretch}, at(11, 9)).at(0).fireAt, at(12, 8));

    // A check-in rules out the rest of today even though 08:00 is still ahead at 07:00. The one
    // daily repeat becomes seven dated reminders, from 12 to 18 March.
    Habit checkedIn = stretch;
    checkedIn.todayValue = 1;
    const auto singles = wantedHabitReminders({checkedIn}, at(11, 7));
    ASSERT_EQ(singles.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(singles[std::size_t(i)].fireAt, at(12 + i, 8));
        EXPECT_EQ(singles[std::size_t(i)].repeat, std::nullopt);
        // Each single adds its fire time in milliseconds to the id; with the repeating form
        // "h1_r1" all seven would share one.
        EXPECT_EQ(singles[std::size_t(i)].id,
                  reminderNotificationId(ReminderKind::habit,
                                         QStringLiteral("h1_r1_") + QString::number(at(12 + i, 8).millisecondsSinceEpoch())));
    }
}

TEST(HabitReminders, TheNextDateFollowsSkipsDirectionAndTheCompletedPeriod)
{
    // Each case starts from a fresh habit, so a change cannot leak into the next one.
    const auto with = [](auto change) {
        Habit made = habit(QStringLiteral("h"));
        change(made);
        return made;
    };
    // An expected date equal to now means the habit is not held back; otherwise it is midnight at
    // the start of the next day or period. A skip holds back even an "at most" habit, but a
    // complete period does not. From Wednesday the 11th a Sunday week next begins on the 15th and
    // a Monday week on the 16th. On Monday the 9th the answer is also the 16th, because the
    // current week is the complete one. The month cases check that 31 January leads to 1 February
    // and that December rolls into the next year.
    const struct {
        const char *name;
        Habit habit;
        DateTime now;
        DateTime expected;
    } cases[] = {
        {"skipped at most", with([](Habit &h) { h.goalDirection = QStringLiteral("at_most"); h.todaySkipped = true; }), at(11, 10), at(12, 0)},
        {"at most, period complete", with([](Habit &h) { h.goalDirection = QStringLiteral("at_most"); h.periodComplete = true; }), at(11, 10), at(11, 10)},
        {"week from sunday on a wednesday", with([](Habit &h) { h.period = QStringLiteral("week"); h.weekStart = QStringLiteral("sunday"); h.periodComplete = true; }), at(11, 10), at(15, 0)},
        {"week from monday on a wednesday", with([](Habit &h) { h.period = QStringLiteral("week"); h.periodComplete = true; }), at(11, 10), at(16, 0)},
        {"week from monday on a monday", with([](Habit &h) { h.period = QStringLiteral("week"); h.periodComplete = true; }), at(9, 10), at(16, 0)},
        {"month on 31 january", with([](Habit &h) { h.period = QStringLiteral("month"); h.periodComplete = true; }), at(31, 10, 0, 1), at(1, 0, 0, 2)},
        {"month in december", with([](Habit &h) { h.period = QStringLiteral("month"); h.periodComplete = true; }), at(5, 10, 0, 12), at(1, 0, 0, 1, 2027)},
        {"counted habit with a value", with([](Habit &h) { h.habitKind = QStringLiteral("count"); h.todayValue = 3; }), at(11, 10), at(11, 10)},
        {"yes/no checked in", with([](Habit &h) { h.todayValue = 1; }), at(11, 10), at(12, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextHabitReminderDate(c.habit, c.now), c.expected);
    }
}

TEST(HabitReminders, WeekdayHabitsRepeatWeeklyPerDayAndHeldBackOnesGetFiveSingles)
{
    Habit weekdays = habit(QStringLiteral("w"));
    weekdays.scheduleType = QStringLiteral("weekdays");
    // Weekdays count from 1 for Monday, so these are Monday, Wednesday and Friday.
    weekdays.scheduledWeekdays = QList<qint64>{1, 3, 5};
    const auto repeating = wantedHabitReminders({weekdays}, at(11, 9));
    ASSERT_EQ(repeating.size(), 3u);
    // Friday 13th, Monday 16th, Wednesday 18th: today's 08:00 has passed.
    EXPECT_EQ(repeating[0].fireAt, at(13, 8));
    // A weekly repeat carries its weekday in the id instead of a date, so the three days of one
    // time stay apart. The order follows the fire time, which puts Friday (5) before Monday (1).
    EXPECT_EQ(repeating[0].id, reminderNotificationId(ReminderKind::habit, QStringLiteral("w_r1_5")));
    EXPECT_EQ(repeating[1].id, reminderNotificationId(ReminderKind::habit, QStringLiteral("w_r1_1")));
    EXPECT_EQ(repeating[2].fireAt, at(18, 8));
    EXPECT_EQ(repeating[2].id, reminderNotificationId(ReminderKind::habit, QStringLiteral("w_r1_3")));
    for (const auto &reminder : repeating)
        EXPECT_EQ(reminder.repeat, ReminderRepeat::weekly);

    Habit heldBack = weekdays;
    // Checked in on Wednesday and due on Fridays only. The hold lasts until the 12th, so no Friday
    // is lost, yet the habit still gets singles instead of a weekly repeat.
    heldBack.scheduledWeekdays = QList<qint64>{5};
    heldBack.todayValue = 1;
    const auto singles = wantedHabitReminders({heldBack}, at(11, 7));
    ASSERT_EQ(singles.size(), 5u);
    EXPECT_EQ(singles.front().fireAt, at(13, 8));
    // The five Fridays are 13, 20 and 27 March and 3 and 10 April.
    EXPECT_EQ(singles.back().fireAt, at(10, 8, 0, 4));
}

TEST(HabitReminders, ArchivedHabitsAndTimesThatNameNoClockAreSkipped)
{
    Habit archived = habit(QStringLiteral("a"));
    archived.archivedAt = at(1, 0);
    // "25:90" is out of range and "0800" has no colon, so both are skipped. "xx:30" is kept, with
    // its unreadable hour taken as 0, and the seconds of "23:59:00" are ignored.
    const Habit odd = habit(QStringLiteral("o"), {QStringLiteral("25:90"), QStringLiteral("0800"), QStringLiteral("xx:30"),
                                                  QStringLiteral("23:59:00")});
    const auto wanted = wantedHabitReminders({archived, odd}, at(11, 7));
    ASSERT_EQ(wanted.size(), 2u);
    EXPECT_EQ(wanted[0].fireAt, at(11, 23, 59));
    // This is "xx:30" read as 00:30. At 07:00 that has passed for today, so it falls on the 12th,
    // after the 23:59 of the 11th.
    EXPECT_EQ(wanted[1].fireAt, at(12, 0, 30));
    // Single digits are accepted, and hours end at 23.
    EXPECT_EQ(habitReminderClock(QStringLiteral("7:5")), (std::pair{7, 5}));
    EXPECT_EQ(habitReminderClock(QStringLiteral("24:00")), std::nullopt);
}

TEST(HabitReminders, TheEarliestSixtyAreKeptWithAtMostTwentySingles)
{
    // Four checked-in habits bring 28 singles at 06:0x from tomorrow; 45 Tuesday habits repeat from
    // Tuesday 17th at 12:00 to 12:44.
    QList<Habit> habits;
    for (int i = 0; i < 4; ++i) {
        Habit done = habit(QStringLiteral("done%1").arg(i), {QStringLiteral("06:0%1").arg(i)});
        done.todayValue = 1;
        habits << done;
    }
    for (int i = 0; i < 45; ++i) {
        // The minute is not padded, so the first ten times read "12:0" to "12:9" and rely on
        // single digits being accepted.
        Habit tuesday = habit(QStringLiteral("open%1").arg(i), {QStringLiteral("12:%1").arg(i)});
        tuesday.scheduleType = QStringLiteral("weekdays");
        tuesday.scheduledWeekdays = QList<qint64>{2};
        habits << tuesday;
    }
    const auto wanted = wantedHabitReminders(habits, at(11, 7));
    // 20 singles and 40 of the 45 repeating reminders make up the 60.
    ASSERT_EQ(wanted.size(), 60u);
    std::vector<ScheduledReminder> singles;
    std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(singles), [](const auto &r) { return !r.repeat; });
    // Monday's are the 20th; Tuesday's singles at 06:00 are earlier than every repeating one, and skipped.
    ASSERT_EQ(singles.size(), 20u);
    // Four singles a day from the 12th fill the 20 places on the 16th, whose last one is at 06:03.
    EXPECT_EQ(singles.back().fireAt, at(16, 6, 3));
    EXPECT_EQ(wanted[20].fireAt, at(17, 12, 0));
    // After the 20 singles there is room for open0 to open39; the five latest, open40 to open44,
    // are cut.
    EXPECT_EQ(wanted.back().key, QStringLiteral("open39"));
}

TEST(HabitReminders, ADailyReminderAcrossASpringChangeKeepsItsClockTime)
{
    // Must stand before any call to at(), which builds local times: the device zone is Berlin only
    // while this object lives.
    const DeviceTimeZoneOverride berlin("Europe/Berlin");
    Habit checkedIn = habit(QStringLiteral("dst"), {QStringLiteral("02:30")});
    checkedIn.todayValue = 1;
    // Clocks go forward on Sunday 29 March 2026; 02:30 does not exist that day.
    const auto singles = wantedHabitReminders({checkedIn}, at(27, 12));
    ASSERT_EQ(singles.size(), 7u);
    // The reminder that falls in the gap has to land somewhere between its neighbours, so none may
    // share a time or run backwards.
    for (std::size_t i = 1; i < singles.size(); ++i)
        EXPECT_TRUE(singles[i].fireAt.isAfter(singles[i - 1].fireAt)) << i;
    EXPECT_EQ(singles[0].fireAt, at(28, 2, 30));
    // Entry 1 is the 29th, which has no 02:30 and is checked only for its order. Adding 24 hours
    // at a time from the 28th would give 03:30 here; counting calendar days brings back 02:30.
    EXPECT_EQ(singles[2].fireAt, at(30, 2, 30));
}
