// What the check-in controls and the week strip show and do for each kind of habit.

#include "features/habits/data/habit_progress.h"

#include "core/model/record_json.h"
#include "core/time/date_time.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Checks how a habit's figures become labels, a ring, a week strip and the effect of a tap. The
// habits are built here and their values set by hand, so no service or list takes part. The first
// test puts one habit of each kind through the same five functions. The second builds a strip from
// day summaries and skipped days, then reads labels and taps from its cells.
Habit habitLike(const char *kind, const char *direction, const char *period, double target)
{
    Habit habit;
    habit.id = QStringLiteral("h1");
    habit.title = QStringLiteral("Water");
    habit.habitKind = QString::fromLatin1(kind);
    habit.goalDirection = QString::fromLatin1(direction);
    habit.period = QString::fromLatin1(period);
    habit.periodTarget = target;
    habit.createdAt = DateTime::local(2026, 1, 1, 9);
    return habit;
}

TEST(HabitProgress, LabelsRingAndTapByKind)
{
    struct Case {
        const char *name;
        Habit habit;
        const char *label;
        const char *spoken;
        double fraction;
        // True where a tap takes today's check-in back. Such a habit's spoken label has no long
        // press, as the tap already does that work.
        bool undoes;
        // True where one more check-in reaches the target: the weekly habit goes from 2 to 3 of 3,
        // while the glasses go from 3 to 4 of 8.
        bool completes;
    };
    Habit yesNo = habitLike("boolean", "at_least", "day", 1);
    Habit yesNoDone = yesNo;
    yesNoDone.todayValue = 1;
    yesNoDone.periodValue = 1;
    yesNoDone.periodComplete = true;
    Habit glasses = habitLike("measurable", "at_least", "day", 8);
    // The spaces are there on purpose: the label has to read "3 / 8 glasses" without them.
    glasses.unit = QStringLiteral(" glasses ");
    glasses.todayValue = 3;
    Habit avoid = habitLike("boolean", "at_most", "day", 0);
    Habit slipped = avoid;
    // The target is 0, so the ring cannot be a share of it. It is empty with no slips and full
    // once there is one.
    slipped.todayValue = 2;
    Habit limit = habitLike("measurable", "at_most", "week", 3);
    limit.unit = QStringLiteral("cups");
    // 4 of 3 would be 1.33, but the ring stops at 1. Today's value is left unset, so the spoken
    // label offers no reset.
    limit.periodValue = 4;
    Habit weekly = habitLike("boolean", "at_least", "week", 3);
    // Today already has a check-in, yet a tap adds another instead of undoing it, since several a
    // day are allowed.
    weekly.allowMultiplePerDay = true;
    // The ring and the label follow the period's value, 2 of 3. Today's value of 1 decides whether
    // a long press is offered.
    weekly.periodValue = 2;
    weekly.todayValue = 1;
    const Case cases[] = {
        {"yes/no", yesNo, "Not done", "Not done. Tap to check in.", 0, false, true},
        {"yes/no done", yesNoDone, "Done", "Done. Tap to undo today.", 1, true, false},
        {"measured", glasses, "3 / 8 glasses", "3 of 8 glasses. Tap to check in. Long press to reset today.",
         0.375, false, false},
        {"avoid", avoid, "Clean", "Clean. Tap to check in.", 0, false, false},
        {"slips", slipped, "2 slips", "2 slips. Tap to check in. Long press to reset today.", 1, false,
         false},
        {"limit", limit, "4 / 3 cups this week", "4 of 3 cups this week. Tap to check in.", 1, false, false},
        {"weekly", weekly, "2 / 3 this week", "2 of 3 this week. Tap to check in. Long press to reset today.",
         2.0 / 3, false, true},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(habitProgressLabel(entry.habit), QString::fromLatin1(entry.label));
        EXPECT_EQ(checkinRingSemanticsLabel(entry.habit), QString::fromLatin1(entry.spoken));
        EXPECT_NEAR(habitRingProgress(entry.habit), entry.fraction, 1e-9);
        EXPECT_EQ(habitTapUndoesToday(entry.habit), entry.undoes);
        EXPECT_EQ(habitTapCompletes(entry.habit), entry.completes);
    }
    slipped.todayValue = 1;
    EXPECT_EQ(habitProgressLabel(slipped), QStringLiteral("1 slip"));
    // The limit, at 4 of 3, has another colour than a plain habit. A colour set on the habit takes
    // the place of the default, as the last check shows.
    EXPECT_EQ(habitRingColor(limit), QColor(QStringLiteral("#B0432A")));
    EXPECT_EQ(habitRingColor(yesNo), QColor(QStringLiteral("#E2725B")));
    yesNo.color = QStringLiteral("#6B9DAE");
    EXPECT_EQ(habitRingColor(yesNo), QColor(QStringLiteral("#6B9DAE")));
    EXPECT_FALSE(habitProgressPillShown(habitLike("boolean", "at_least", "day", 1)));
    EXPECT_TRUE(habitProgressPillShown(limit));
}

TEST(HabitWeekStrip, SevenDaysFromTheSummariesAndTheirTaps)
{
    const QDate today(2026, 3, 4); // a Wednesday
    Habit water = habitLike("measurable", "at_least", "day", 8);
    // Made late on 1 March. That day belongs to the habit, and the three cells before it, 26 to 28
    // February, do not.
    water.createdAt = DateTime::local(2026, 3, 1, 22);
    // No summary is given for 4 March, so today's cell has to take its state from the habit
    // itself.
    water.todayValue = 8;
    water.periodComplete = true;
    auto summary = [](QDate day, double total, bool complete) {
        HabitDaySummary entry;
        entry.day = DateTime::local(day.year(), day.month(), day.day());
        entry.total = total;
        entry.complete = complete;
        return std::make_shared<const HabitDaySummary>(entry);
    };
    // 2 March comes twice, with 1 and then 3. The cell must show 3 and not the sum of 4.
    const RecordList<HabitDaySummary> summaries{summary(QDate(2026, 3, 2), 1, false),
                                                summary(QDate(2026, 3, 2), 3, false),
                                                summary(QDate(2026, 3, 3), 8, true)};
    auto record = [](const char *day, bool skipped) {
        return std::make_shared<const HabitCheckin>(fromJson<HabitCheckin>(Json{
            {"id", day}, {"habit_id", "h1"}, {"local_date", day}, {"skipped", skipped}, {"checked_at", "2026-03-01T20:00:00Z"}}));
    };
    // A record that is not a skip adds no day to the set.
    const QSet<QDate> skipped = skippedDaysOf({record("2026-03-01", true), record("2026-03-02", false)});
    EXPECT_EQ(skipped, QSet<QDate>{QDate(2026, 3, 1)});
    EXPECT_TRUE(isSameDayCheckIn(*record("2026-03-01", false), QDate(2026, 3, 1)));
    EXPECT_FALSE(isSameDayCheckIn(*record("2026-03-01", false), QDate(2026, 3, 2)));
    EXPECT_FALSE(isSameDayCheckIn(*record("2026-03-01", false), QDate(2025, 3, 1))) << "another year";
    EXPECT_TRUE(isSameDayCheckIn(*record("2026-03-01T23:30:00", false), QDate(2026, 3, 1)))
        << "whatever its time";
    const std::vector<HabitStripDay> days = habitWeekStrip(water, summaries, skipped, today);
    ASSERT_EQ(days.size(), 7u);
    // Seven days with today as the last, so the strip starts six days before 4 March.
    EXPECT_EQ(days.front().date, QDate(2026, 2, 26));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(days[i].beforeCreation) << i;
    EXPECT_EQ(habitDayCellLabel(days[0]), QStringLiteral("Thu, Feb 26, before this habit existed"));
    EXPECT_EQ(habitDayCellLabel(days[3]), QStringLiteral("Sun, Mar 1: skipped, tap to clear"));
    EXPECT_EQ(habitDayCellLabel(days[4]), QStringLiteral("Mon, Mar 2: 3 logged, tap to complete"));
    EXPECT_EQ(habitDayCellLabel(days[5]), QStringLiteral("Tue, Mar 3: done, tap to clear"));
    EXPECT_TRUE(days[6].isToday);
    EXPECT_TRUE(days[6].done);
    // Month and day have no leading zero in the key.
    EXPECT_EQ(habitDayCellKey(days[6].date), QStringLiteral("week-strip-2026-3-4"));
    // The opacity starts at 0.18 and grows with the share done: 3 of 8 gives 0.31875. With no
    // target the share is one half, which gives 0.365.
    EXPECT_NEAR(habitDayFillOpacity(3, 8), 0.18 + 0.37 * 3 / 8, 1e-9);
    EXPECT_NEAR(habitDayFillOpacity(3, 0), 0.18 + 0.37 * 0.5, 1e-9);

    // A part-logged past day is completed with what it misses; a skipped one is cleared; today on a
    // measured habit adds one more.
    const HabitDayTap partial = habitDayTap(water, days[4]);
    EXPECT_EQ(partial.kind, HabitDayTap::Kind::checkIn);
    // 8 less the 3 already logged. These 5 complete the day, so the sound is due.
    EXPECT_EQ(partial.amount, 5.0);
    EXPECT_TRUE(partial.completionSound);
    EXPECT_EQ(habitDayTap(water, days[3]).kind, HabitDayTap::Kind::clear);
    EXPECT_EQ(habitDayTap(water, days[6]).kind, HabitDayTap::Kind::checkIn);
    // Today is already at 8 of 8 and a tap still adds. No amount is named, unlike on a past day.
    EXPECT_EQ(habitDayTap(water, days[6]).amount, std::nullopt);

    Habit daily = habitLike("boolean", "at_least", "day", 1);
    daily.todayValue = 1;
    const auto dailyDays = habitWeekStrip(daily, {}, {}, today);
    // One check-in a day is all this habit takes, so a second tap on today clears it.
    EXPECT_EQ(habitDayTap(daily, dailyDays[6]).kind, HabitDayTap::Kind::clear) << "today is undone";
    EXPECT_EQ(habitDayCellLabel(dailyDays[5]), QStringLiteral("Tue, Mar 3: not done, tap to check in"));
    // A yes/no day has nothing to fill up, so no amount is sent along.
    EXPECT_EQ(habitDayTap(daily, dailyDays[5]).amount, std::nullopt);
}

} // namespace
} // namespace quellory
