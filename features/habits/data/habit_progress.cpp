/*
 * Works out from a habit's values how its check-in ring and week strip look, what they say and
 * what a tap does. Small predicates first sort the habit into limit, avoid, done or over its
 * limit, and the labels, colours and tap rules build on them, so a change to one predicate reaches
 * many results. The strip runs in two stages: habitWeekStrip fills one HabitStripDay per day,
 * which habitDayCellLabel and habitDayTap then read.
 */
#include "features/habits/data/habit_progress.h"

#include "core/time/calendar_dates.h"
#include "features/habits/public/habit_rules.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace quellory {

namespace {

QString unitPart(const Habit &habit)
{
    // Brings its own leading space, so callers can append the result even when there is no unit.
    const QString unit = habit.unit.value_or(QString()).trimmed();
    return unit.isEmpty() ? QString() : u' ' + unit;
}

QDate localDayOf(const DateTime &value)
{
    // The day is read after userLocalDate, whereas habitWeekStrip uses the date fields of a
    // summary as they stand.
    const DateTime day = userLocalDate(value);
    return QDate(day.year(), day.month(), day.day());
}

bool isWeeklyOrMonthly(const Habit &habit)
{
    return habit.period == u"week" || habit.period == u"month";
}

} // namespace

QString formatHabitAmount(double value)
{
    return habitTargetText(value);
}

// Daily habits count today's value, those of other periods the period's value; a missing value is
// 0.
double habitCurrentValue(const Habit &habit)
{
    return (habit.period == u"day" ? habit.todayValue : habit.periodValue).value_or(0);
}

// A limit with no positive target: no amount is allowed, so each one counts as a slip.
bool habitIsAvoid(const Habit &habit)
{
    return habitIsLimit(habit) && !(habit.periodTarget > 0);
}

// Reaching the limit is still within it: with a limit of 2, a value of 2 passes and 3 is over.
bool habitIsOverLimit(const Habit &habit)
{
    return habitIsLimit(habit) && habitCurrentValue(habit) > habit.periodTarget;
}

// For a once-per-day habit today's value alone decides, even while its period is still incomplete.
bool habitIsDone(const Habit &habit)
{
    if (habitIsOncePerDay(habit))
        return habit.todayValue.value_or(0) > 0;
    return habit.periodComplete.value_or(false);
}

// Read by both the ring's spoken hint and habitDayTap, which keeps what is announced in step with
// what the tap does.
bool habitTapUndoesToday(const Habit &habit)
{
    return habitIsDone(habit) && !habitIsMeasurable(habit) && !habitIsLimit(habit);
}

// Tries a check-in of 1 through habitWithCheckin and asks whether the result is done. A habit
// already done gives false, so only the tap that crosses the line counts as completing.
bool habitTapCompletes(const Habit &habit)
{
    return !habitIsLimit(habit) && !habitIsDone(habit) && habitIsDone(habitWithCheckin(habit, 1.0));
}

bool habitShowsCount(const Habit &habit)
{
    return habitIsMeasurable(habit) || habitIsLimit(habit) || habit.periodTarget > 1;
}

// With a target of 8 and a day total of 5 this gives 3; at 8 or more there is nothing left and the
// result is empty.
std::optional<double> habitAmountStillNeeded(const Habit &habit, double dayTotal)
{
    if (!habitIsMeasurable(habit) || !(habit.periodTarget - dayTotal > 0))
        return std::nullopt;
    return habit.periodTarget - dayTotal;
}

QColor habitColorOrDefault(const Habit &habit)
{
    // QColor also accepts names such as "red" and short forms such as "#abc"; the pattern sends
    // those to the default colour.
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (habit.color && hex.match(*habit.color).hasMatch())
        return QColor(*habit.color);
    return QColor(QString::fromLatin1(kDefaultHabitColor));
}

QColor habitRingColor(const Habit &habit)
{
    return habitIsOverLimit(habit) ? QColor(QString::fromLatin1(kOverLimitColor))
                                   : habitColorOrDefault(habit);
}

bool habitRingComplete(const Habit &habit)
{
    // A limit's periodComplete is ignored, so its ring isn't shown as complete.
    return habit.periodComplete.value_or(false) && !habitIsLimit(habit);
}

double habitRingProgress(const Habit &habit)
{
    const double current = habitCurrentValue(habit);
    // Must come before the division's branch in meaning as well as order: an avoid habit has no
    // target to divide by, and its ring is full from the first slip.
    if (habitIsAvoid(habit))
        return current > 0 ? 1 : 0;
    // 3 of 4 gives 0.75, and anything beyond the target stays at 1.
    if (habit.periodTarget > 0)
        return std::clamp(current / habit.periodTarget, 0.0, 1.0);
    return habit.periodComplete.value_or(false) ? 1 : 0;
}

// The order of the cases matters. An avoid habit is also a limit, so it must be caught first or it
// would read as an amount out of 0. Weekly and monthly habits without a measure come next to last,
// which leaves the plain done or not done text to the rest.
QString habitProgressLabel(const Habit &habit)
{
    const QString suffix =
        isWeeklyOrMonthly(habit) ? QStringLiteral(" this ") + habitPeriodWord(habit) : QString();
    const double current = habitCurrentValue(habit);
    if (habitIsAvoid(habit)) {
        if (current <= 0)
            return QStringLiteral("Clean") + suffix;
        // Only exactly 1 is singular.
        return formatHabitAmount(current) + QStringLiteral(" slip") +
               (current == 1 ? QString() : QStringLiteral("s")) + suffix;
    }
    if (habitIsLimit(habit) || habitIsMeasurable(habit))
        return formatHabitAmount(current) + QStringLiteral(" / ") + formatHabitAmount(habit.periodTarget) +
               unitPart(habit) + suffix;
    if (isWeeklyOrMonthly(habit))
        return formatHabitAmount(habit.periodValue.value_or(0)) + QStringLiteral(" / ") +
               formatHabitAmount(habit.periodTarget) + suffix;
    return habit.periodComplete.value_or(false) ? QStringLiteral("Done") : QStringLiteral("Not done");
}

QString habitSpokenProgressLabel(const Habit &habit)
{
    // Depends on the spaced " / " that habitProgressLabel writes, so change both together. A unit
    // such as "km/h" has no spaces and stays as it is.
    return habitProgressLabel(habit).replace(QStringLiteral(" / "), QStringLiteral(" of "));
}

QString checkinRingSemanticsLabel(const Habit &habit)
{
    const QString spoken = habitSpokenProgressLabel(habit);
    // Undo is tested first, so a habit that also has a value today gets the undo hint, not the
    // reset one.
    if (habitTapUndoesToday(habit))
        return spoken + QStringLiteral(". Tap to undo today.");
    if (habitHasTodayValue(habit))
        return spoken + QStringLiteral(". Tap to check in. Long press to reset today.");
    return spoken + QStringLiteral(". Tap to check in.");
}

QString checkinRingName(const Habit &habit)
{
    return habit.title + QStringLiteral(": ") + checkinRingSemanticsLabel(habit);
}

// A habit with no measure, limit, week or month shows the pill only once complete, so there it
// reads "Done" and not "Not done".
bool habitProgressPillShown(const Habit &habit)
{
    return habitIsMeasurable(habit) || habitIsLimit(habit) || isWeeklyOrMonthly(habit) ||
           habit.periodComplete.value_or(false);
}

QSet<QDate> skippedDaysOf(const RecordList<HabitCheckin> &records)
{
    // Filled from localDate, the same field isSameDayCheckIn compares; several skips on one day
    // collapse into one entry.
    QSet<QDate> days;
    for (const auto &record : records) {
        if (record->skipped)
            days.insert(QDate(record->localDate.year(), record->localDate.month(), record->localDate.day()));
    }
    return days;
}

bool isSameDayCheckIn(const HabitCheckin &checkin, const QDate &day)
{
    return checkin.localDate.year() == day.year() && checkin.localDate.month() == day.month() &&
           checkin.localDate.day() == day.day();
}

// With today at March 10, March 4 to 9 qualify; a habit created on March 7 narrows that to March 7
// to 9. Today itself is excluded.
bool habitIsBackfillable(const Habit &habit, const QDate &day, const QDate &today)
{
    return day < today && day >= today.addDays(-6) && day >= localDayOf(habit.createdAt);
}

std::vector<HabitStripDay> habitWeekStrip(const Habit &habit, const RecordList<HabitDaySummary> &summaries,
                                          const QSet<QDate> &skippedDays, const QDate &today)
{
    QHash<QDate, const HabitDaySummary *> byDay;
    for (const auto &summary : summaries)
        byDay.insert(QDate(summary->day.year(), summary->day.month(), summary->day.day()), summary.get());
    std::vector<HabitStripDay> days;
    // Counts down so the strip runs from six days ago to today.
    for (int back = 6; back >= 0; --back) {
        HabitStripDay day;
        day.date = today.addDays(-back);
        day.isToday = back == 0;
        day.notScheduled = !habitIsExpectedOn(habit, day.date);
        // Today is taken from the habit's own fields, not from a summary. hasEntry isn't set here,
        // and habitDayTap settles today before it looks at that field.
        if (day.isToday) {
            day.value = habit.todayValue.value_or(0);
            day.done = habitIsDone(habit) && !habitIsLimit(habit);
            day.skipped = habit.todaySkipped.value_or(false);
        } else {
            const HabitDaySummary *summary = byDay.value(day.date);
            day.value = summary ? summary->total : 0;
            day.done = summary && summary->complete;
            day.skipped = skippedDays.contains(day.date);
            // A part-done day is no entry, so a tap on it completes the day instead of clearing
            // it.
            day.hasEntry = day.skipped || day.done;
            // Days 1 to 6 back always lie in the backfill window, so here only the creation day
            // can make the test fail.
            day.beforeCreation = !habitIsBackfillable(habit, day.date, today);
        }
        days.push_back(day);
    }
    return days;
}

QString habitDayCellLabel(const HabitStripDay &day)
{
    static const std::array<const char *, 7> weekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const std::array<const char *, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Qt counts weekdays and months from 1, hence the - 1 on both indexes. The date must be valid,
    // since an invalid one reports 0 and would index before the arrays.
    const QString date = QStringLiteral("%1, %2 %3")
                             .arg(QLatin1String(weekdays[day.date.dayOfWeek() - 1]),
                                  QLatin1String(months[day.date.month() - 1]))
                             .arg(day.date.day());
    if (day.beforeCreation)
        return date + QStringLiteral(", before this habit existed");
    if (day.skipped)
        return date + QStringLiteral(": skipped, tap to clear");
    if (day.done)
        return date + QStringLiteral(": done, tap to clear");
    if (day.value > 0)
        return date + QStringLiteral(": ") + formatHabitAmount(day.value) +
               QStringLiteral(" logged, tap to complete");
    return date + QStringLiteral(": not done, tap to check in");
}

QString habitDayCellKey(const QDate &day)
{
    // Numbers aren't padded: March 4, 2025 gives "week-strip-2025-3-4".
    return QStringLiteral("week-strip-%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// Runs from 0.18 for nothing to 0.55 at the target or above. Without a target the share is 0.5,
// which gives 0.365.
double habitDayFillOpacity(double value, double target)
{
    const double share = target > 0 ? std::clamp(value / target, 0.0, 1.0) : 0.5;
    return 0.18 + 0.37 * share;
}

// For today the habit's state decides between clearing and checking in; for earlier days hasEntry
// does.
HabitDayTap habitDayTap(const Habit &habit, const HabitStripDay &day)
{
    HabitDayTap tap;
    if (day.isToday) {
        if (habitTapUndoesToday(habit)) {
            tap.kind = HabitDayTap::Kind::clear;
            return tap;
        }
        tap.completionSound = habitTapCompletes(habit);
        return tap;
    }
    if (day.hasEntry) {
        tap.kind = HabitDayTap::Kind::clear;
        return tap;
    }
    tap.completionSound = !habitIsLimit(habit);
    // Holds the remainder for a measurable habit, so a tap on a day with 5 of 8 logged carries 3.
    // It stays empty for other habits.
    tap.amount = habitAmountStillNeeded(habit, day.value);
    return tap;
}

} // namespace quellory
