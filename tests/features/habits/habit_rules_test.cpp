// The client's own habit rules: due days, schedule lines, optimistic copies and streak milestones.

#include "features/habits/public/habit_rules.h"

#include "core/time/date_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellory {
namespace {

// Checks the habit rules as plain functions, with no service, store or list behind them. The tests
// start from habitOf, which fills in only an id, a title, a schedule type and a creation time, so
// a field a test leaves alone keeps the default of Habit. Most tests walk a table of cases and
// name the case in the failure text, so a new rule is usually one more row. The optimistic copies
// are checked differently: a habit is set up with known values, a check-in, a reset or a skip is
// applied, and the returned copy is compared field by field.
Habit habitOf(const QString &scheduleType)
{
    Habit habit;
    habit.id = QStringLiteral("h1");
    habit.title = QStringLiteral("Read");
    habit.scheduleType = scheduleType;
    habit.createdAt = DateTime::local(2026, 2, 1, 23, 30);
    habit.updatedAt = habit.createdAt;
    return habit;
}

// Zones on both sides of UTC, so a rule that took its day from the UTC date would go wrong in at
// least one of them.
const char *const kZones[] = {"UTC", "Asia/Tokyo", "Europe/Berlin", "America/Los_Angeles"};

TEST(HabitDueDays, WeekdaysAndFixedIntervalsInEveryZone)
{
    for (const char *zone : kZones) {
        SCOPED_TRACE(zone);
        // Holds for one pass of the loop. The habits are built after it because their creation
        // times are local times of this zone.
        const DeviceTimeZoneOverride local(zone);
        Habit weekdays = habitOf(QStringLiteral("weekdays"));
        // habitOf sets no weekdays, so this is the case of a missing list, checked before the days
        // are filled in.
        EXPECT_FALSE(habitIsExpectedOn(weekdays, QDate(2026, 2, 2))) << "no days chosen is never due";
        weekdays.scheduledWeekdays = QList<qint64>{1, 3, 5};
        // 2 February 2026 is a Monday.
        const bool dueWeek[] = {true, false, true, false, true, false, false};
        // Walks 2 to 8 February, one full week. Weekday 1 is Monday, so the days 1, 3 and 5 match
        // offsets 0, 2 and 4.
        for (int offset = 0; offset < 7; ++offset)
            EXPECT_EQ(habitIsExpectedOn(weekdays, QDate(2026, 2, 2 + offset)), dueWeek[offset]) << offset;

        // Created late in the evening of 1 February, local time.
        Habit every3 = habitOf(QStringLiteral("interval_fixed"));
        // In Los Angeles 23:30 on 1 February is 07:30 UTC on the 2nd. Counting from the UTC date
        // would move every due day by one, so the count has to start at the local day.
        every3.createdAt = DateTime::local(2026, 2, 1, 23, 30);
        every3.scheduleInterval = 3;
        // Due days lie a whole multiple of 3 days after 1 February: the 4th is 3 days on and 30
        // March is 57, while 31 March is 58 and leaves 1 over. A day before the creation day is
        // not due.
        const struct {
            QDate day;
            bool due;
        } intervalCases[] = {
            {QDate(2026, 1, 31), false}, {QDate(2026, 2, 1), true}, {QDate(2026, 2, 2), false},
            {QDate(2026, 2, 4), true},   {QDate(2026, 2, 7), true}, {QDate(2026, 3, 31), false},
            {QDate(2026, 3, 30), true}, // past the spring clock changes of Berlin and Los Angeles
        };
        // The clock changes make the span to 30 March one hour short of 57 full days. Elapsed
        // hours rounded down would give 56, so the rule has to count calendar days.
        for (const auto &entry : intervalCases)
            EXPECT_EQ(habitIsExpectedOn(every3, entry.day), entry.due) << qPrintable(entry.day.toString());
        // A missing or zero interval counts as due each day from the creation day on. Zero must
        // not reach a division, and the creation day stays the lower bound.
        for (const std::optional<qint64> interval : {std::optional<qint64>(), std::optional<qint64>(0)}) {
            every3.scheduleInterval = interval;
            EXPECT_TRUE(habitIsExpectedOn(every3, QDate(2026, 2, 2)));
            EXPECT_FALSE(habitIsExpectedOn(every3, QDate(2026, 1, 31)));
        }
        // 1 January lies before the creation day, so these schedules do not look at it. The
        // unknown type "fortnightly" is due as well rather than dropping out of sight.
        for (const char *type : {"daily", "times_per_period", "interval_after_completion", "fortnightly"})
            EXPECT_TRUE(habitIsExpectedOn(habitOf(QString::fromLatin1(type)), QDate(2026, 1, 1))) << type;
    }
}

TEST(HabitScheduleSummary, OneLinePerSchedule)
{
    // Odd input still gives a line: an unknown period reads as "day", weekday 8 is held at Sunday
    // and 0 at Monday, and an unknown type reads as "Daily". Weekdays are put in order first, so
    // 5, 1, 3 becomes Mon, Wed, Fri, and a full week collapses to "Daily".
    const struct {
        const char *type;
        double target;
        const char *period;
        std::optional<qint64> interval;
        std::optional<QList<qint64>> days;
        const char *expected;
    } cases[] = {
        {"times_per_period", 3, "week", {}, {}, "3× / week"},
        {"times_per_period", 2.5, "day", {}, {}, "2.5× / day"},
        {"times_per_period", 4, "fortnight", {}, {}, "4× / day"},
        {"weekdays", 1, "day", {}, QList<qint64>{5, 1, 3}, "Mon · Wed · Fri"},
        {"weekdays", 1, "day", {}, QList<qint64>{8}, "Sun"},
        {"weekdays", 1, "day", {}, QList<qint64>{0}, "Mon"},
        {"weekdays", 1, "day", {}, QList<qint64>{1, 2, 3, 4, 5, 6, 7}, "Daily"},
        {"weekdays", 1, "day", {}, {}, "Weekdays"},
        {"interval_fixed", 1, "day", 1, {}, "Daily"},
        {"interval_fixed", 1, "day", {}, {}, "Daily"},
        {"interval_fixed", 1, "day", 4, {}, "Every 4 days"},
        {"interval_after_completion", 1, "day", 1, {}, "Every day after the last check-in"},
        {"interval_after_completion", 1, "day", 2, {}, "Every 2 days after the last check-in"},
        {"daily", 1, "day", {}, {}, "Daily"},
        {"whenever", 1, "day", {}, {}, "Daily"},
    };
    for (const auto &entry : cases) {
        Habit habit = habitOf(QString::fromLatin1(entry.type));
        habit.periodTarget = entry.target;
        habit.period = QString::fromLatin1(entry.period);
        habit.scheduleInterval = entry.interval;
        habit.scheduledWeekdays = entry.days;
        // The expected texts hold × and ·, which take more than one byte in UTF-8, so reading them
        // as Latin-1 would break the comparison.
        EXPECT_EQ(habitScheduleSummary(habit), QString::fromUtf8(entry.expected)) << entry.expected;
    }
}

TEST(HabitScheduleSummary, TargetsOfAnySizeAreWritten)
{
    // 1e20 is beyond the range of a 64-bit integer and infinity fits no integer, so a whole target
    // cannot simply be cast to one before it is written.
    const struct {
        double target;
        const char *expected;
    } cases[] = {
        {8, "8"},
        {2.5, "2.5"},
        {-3, "-3"},
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(habitTargetText(entry.target), QString::fromLatin1(entry.expected)) << entry.expected;
}

TEST(HabitPredicates, KindsAndDirections)
{
    // The two answers differ for a measurable daily habit, which is a daily toggle without being
    // limited to one check-in a day. Allowing several check-ins turns both off for a
    // times_per_period habit, and so does a limit (at_most).
    const struct {
        const char *kind;
        const char *direction;
        const char *schedule;
        bool multiple;
        bool oncePerDay;
        bool dailyToggle;
    } cases[] = {
        {"boolean", "at_least", "daily", false, true, true},
        {"boolean", "at_least", "times_per_period", true, false, false},
        {"boolean", "at_least", "times_per_period", false, true, true},
        {"measurable", "at_least", "daily", false, false, true},
        {"boolean", "at_most", "daily", false, false, false},
        {"measurable", "at_most", "times_per_period", true, false, false},
    };
    for (const auto &entry : cases) {
        Habit habit = habitOf(QString::fromLatin1(entry.schedule));
        habit.habitKind = QString::fromLatin1(entry.kind);
        habit.goalDirection = QString::fromLatin1(entry.direction);
        habit.allowMultiplePerDay = entry.multiple;
        SCOPED_TRACE(std::string(entry.kind) + " " + entry.direction + " " + entry.schedule);
        EXPECT_EQ(habitIsOncePerDay(habit), entry.oncePerDay);
        EXPECT_EQ(habitIsDailyToggle(habit), entry.dailyToggle);
        habit.isExpectedToday = true;
        // With isExpectedToday set, only the direction is left to decide: the at_least rows count
        // as due and the at_most rows do not.
        EXPECT_EQ(habitCountsAsDueToday(habit), !habitIsLimit(habit));
    }
}

TEST(HabitOptimisticCopies, CheckinsBySortOfHabit)
{
    // A once-per-day habit already checked in: today grows, the period does not.
    Habit once = habitOf(QStringLiteral("daily"));
    // The period already holds this day's 1, so a second check-in lifts todayValue to 2 while
    // periodValue stays at 1.
    once.todayValue = 1;
    once.periodValue = 1;
    once.isExpectedToday = true;
    const Habit again = habitWithCheckin(once);
    EXPECT_EQ(again.todayValue, 2.0);
    EXPECT_EQ(again.periodValue, 1.0);
    EXPECT_EQ(again.isExpectedToday, false);
    EXPECT_EQ(again.periodComplete, true);

    // A limit over its target: no longer within it, and still as expected as before.
    Habit limit = habitOf(QStringLiteral("daily"));
    // For a limit periodComplete means within the target, so going from 2 to 3 against a target of
    // 2 turns it false. The unset isExpectedToday has to stay unset rather than become false.
    limit.goalDirection = QStringLiteral("at_most");
    limit.periodTarget = 2;
    limit.periodValue = 2;
    limit.isExpectedToday = std::nullopt;
    const Habit over = habitWithCheckin(limit);
    EXPECT_EQ(over.periodValue, 3.0);
    EXPECT_EQ(over.periodComplete, false);
    EXPECT_EQ(over.isExpectedToday, std::nullopt);
    EXPECT_FALSE(habitWouldCompleteToday(limit));

    // A measured habit stays expected until its target is reached.
    Habit water = habitOf(QStringLiteral("daily"));
    // 5 + 2 = 7 is short of 8 and keeps the habit expected, while 5 + 3 = 8 reaches the target and
    // ends it.
    water.habitKind = QStringLiteral("measurable");
    water.periodTarget = 8;
    water.periodValue = 5;
    water.todayValue = 5;
    water.isExpectedToday = true;
    water.currentStreak = 4;
    EXPECT_EQ(habitWithCheckin(water, 2).isExpectedToday, true);
    EXPECT_FALSE(habitWouldCompleteToday(water));
    const Habit full = habitWithCheckin(water, 3);
    EXPECT_EQ(full.isExpectedToday, false);
    EXPECT_EQ(full.periodComplete, true);
    EXPECT_EQ(full.currentStreak, 4) << "streaks are the service's to change";
    // Without an amount a check-in counts as 1, so from 7 the next one completes the day, where
    // from 5 it did not.
    water.periodValue = 7;
    EXPECT_TRUE(habitWouldCompleteToday(water));
}

TEST(HabitOptimisticCopies, ClearingTodayNeverGoesBelowZero)
{
    const QDate monday(2026, 2, 2);
    Habit once = habitOf(QStringLiteral("daily"));
    // Taking today's 1 out of a period value of 0 would give -1, which is held at 0.
    once.todayValue = 1;
    once.periodValue = 0;
    once.todaySkipped = true;
    const Habit cleared = habitWithTodayReset(once, monday);
    EXPECT_EQ(cleared.periodValue, 0.0);
    EXPECT_EQ(cleared.todayValue, 0.0);
    EXPECT_EQ(cleared.todaySkipped, false);
    EXPECT_EQ(cleared.isExpectedToday, true);

    // A weekly habit whose week stays complete is not asked for again; one that is not due today isn't
    // either.
    Habit weekly = habitOf(QStringLiteral("weekdays"));
    // Only Tuesday is scheduled. With 9 in the period, taking out today's 3 leaves 6, still at or
    // above the target of 5.
    weekly.scheduledWeekdays = QList<qint64>{2};
    weekly.habitKind = QStringLiteral("measurable");
    weekly.periodTarget = 5;
    weekly.periodValue = 9;
    weekly.todayValue = 3;
    EXPECT_EQ(habitWithTodayReset(weekly, monday).isExpectedToday, false);
    EXPECT_EQ(habitWithTodayReset(weekly, monday).periodValue, 6.0);
    // Now 6 - 3 = 3 is short of the target, so the weekday alone decides: not expected on Monday,
    // expected on Tuesday.
    weekly.periodValue = 6;
    EXPECT_EQ(habitWithTodayReset(weekly, monday).isExpectedToday, false) << "Tuesdays only";
    EXPECT_EQ(habitWithTodayReset(weekly, monday.addDays(1)).isExpectedToday, true);

    const Habit skipped = habitWithSkipToday(habitOf(QStringLiteral("daily")));
    EXPECT_EQ(skipped.todaySkipped, true);
    EXPECT_EQ(skipped.isExpectedToday, false);
}

TEST(HabitStreakMilestones, FirstMilestoneCrossed)
{
    // A milestone counts when it lies above the old streak and at or below the new one, so 6 to 7
    // gives 7 but 7 to 7 gives none. If several are passed at once the lowest is given: 2 to 8
    // passes 3 and 7 and answers 3. A falling streak gives none.
    const struct {
        qint64 before;
        qint64 after;
        std::optional<qint64> milestone;
    } cases[] = {{2, 8, 3},  {6, 7, 7},  {365, 366, {}}, {0, 1, {}},
                 {7, 7, {}}, {8, 2, {}}, {99, 100, 100}, {0, 400, 3}};
    for (const auto &entry : cases)
        EXPECT_EQ(streakMilestoneCrossed(entry.before, entry.after), entry.milestone)
            << entry.before << " -> " << entry.after;
}

} // namespace
} // namespace quellory
