/*
 * Answers questions about a habit and builds changed copies for a check-in, a skip or a reset of
 * today, leaving the input as it was. Nothing here stores or sends anything, and the day to judge
 * comes from the caller. Two predicates steer the rest: a limit counts as kept while its period
 * total stays at or under the target, and a once-per-day habit counts days instead of amounts. The
 * reset takes back what the check-in copy added, so both must keep the same counting rule.
 */
#include "features/habits/public/habit_rules.h"

#include "core/time/calendar_dates.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

QDate localDayOf(const DateTime &value)
{
    const DateTime day = userLocalDate(value);
    return QDate(day.year(), day.month(), day.day());
}

qint64 intervalOf(const Habit &habit)
{
    // The floor of 1 covers a missing, zero or negative interval and keeps the modulo in
    // habitIsExpectedOn from dividing by zero.
    return std::max<qint64>(1, habit.scheduleInterval.value_or(1));
}

} // namespace

bool habitIsLimit(const Habit &habit)
{
    return habit.goalDirection == u"at_most";
}

bool habitIsMeasurable(const Habit &habit)
{
    return habit.habitKind == u"measurable";
}

bool habitIsOncePerDay(const Habit &habit)
{
    return !habitIsLimit(habit) && habit.habitKind == u"boolean" && !habit.allowMultiplePerDay;
}

bool habitIsDailyToggle(const Habit &habit)
{
    if (habitIsLimit(habit))
        return false;
    return !(habit.scheduleType == u"times_per_period" && habit.allowMultiplePerDay);
}

bool habitHasTodayValue(const Habit &habit)
{
    return habit.todayValue.value_or(0) > 0;
}

bool habitCountsAsDueToday(const Habit &habit)
{
    return habit.isExpectedToday.value_or(false) && !habitIsLimit(habit);
}

bool habitIsExpectedOn(const Habit &habit, const QDate &date)
{
    if (habit.scheduleType == u"weekdays")
        return habit.scheduledWeekdays && habit.scheduledWeekdays->contains(date.dayOfWeek());
    if (habit.scheduleType == u"interval_fixed") {
        const qint64 days = localDayOf(habit.createdAt).daysTo(date);
        // Counted from the local day of creation: created on the 1st with interval 3, the 1st, 4th
        // and 7th are due. Earlier days give a negative count and are refused.
        return days >= 0 && days % intervalOf(habit) == 0;
    }
    return true;
}

QString habitPeriodWord(const Habit &habit)
{
    if (habit.period == u"week" || habit.period == u"month")
        return habit.period;
    return QStringLiteral("day");
}

QString habitTargetText(double target)
{
    // Whole numbers are written without decimals; the test stays on doubles, so no value is cast
    // outside the range of an integer.
    if (std::isfinite(target) && target == std::trunc(target))
        return QString::number(target, 'f', 0);
    return QString::number(target, 'f', 1);
}

QString habitScheduleSummary(const Habit &habit)
{
    const QString &type = habit.scheduleType;
    if (type == u"times_per_period")
        return habitTargetText(habit.periodTarget) + QStringLiteral("× / ") + habitPeriodWord(habit);
    if (type == u"weekdays") {
        QList<qint64> days = habit.scheduledWeekdays.value_or(QList<qint64>());
        if (days.size() == 7)
            return QStringLiteral("Daily");
        if (days.isEmpty())
            return QStringLiteral("Weekdays");
        static const std::array<const char *, 7> names{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        std::ranges::sort(days);
        QStringList words;
        // Days run from 1 for Monday, so 5, 1, 3 come out as Mon, Wed, Fri; the clamp keeps an
        // out-of-range number inside the table.
        for (const qint64 day : days)
            words << QString::fromLatin1(names[std::clamp<qint64>(day - 1, 0, 6)]);
        return words.join(QStringLiteral(" · "));
    }
    if (type == u"interval_fixed") {
        const qint64 n = habit.scheduleInterval.value_or(1);
        return n == 1 ? QStringLiteral("Daily") : QStringLiteral("Every %1 days").arg(n);
    }
    if (type == u"interval_after_completion") {
        const qint64 n = habit.scheduleInterval.value_or(1);
        const QString every = n == 1 ? QStringLiteral("Every day") : QStringLiteral("Every %1 days").arg(n);
        return every + QStringLiteral(" after the last check-in");
    }
    return QStringLiteral("Daily");
}

Habit habitWithCheckin(const Habit &habit, double amount)
{
    const double today = habit.todayValue.value_or(0);
    const double period = habit.periodValue.value_or(0);
    Habit copy = habit;
    copy.todayValue = today + amount;
    if (habitIsLimit(habit)) {
        copy.periodValue = period + amount;
        // A limit of 3 is still kept at 3 and broken at 4.
        copy.periodComplete = period + amount <= habit.periodTarget;
    } else if (habitIsOncePerDay(habit)) {
        // Only the first check-in of the day adds to the period, and it adds 1 whatever the
        // amount.
        copy.periodValue = period + (today <= 0 ? 1 : 0);
        copy.periodComplete = *copy.periodValue >= habit.periodTarget;
        copy.isExpectedToday = false;
    } else {
        copy.periodValue = period + amount;
        copy.periodComplete = period + amount >= habit.periodTarget;
        // Below the target the due flag stays as it was.
        if (*copy.periodComplete)
            copy.isExpectedToday = false;
    }
    return copy;
}

Habit habitWithTodayReset(const Habit &habit, const QDate &today)
{
    const double todayValue = habit.todayValue.value_or(0);
    // Mirrors habitWithCheckin: a once-per-day habit gives back 1 when today holds a value, other
    // habits the whole amount. With 5 in the period and 3 today, 2 remain.
    const double share = habitIsOncePerDay(habit) ? (todayValue > 0 ? 1 : 0) : todayValue;
    Habit copy = habit;
    copy.periodValue = std::max(0.0, habit.periodValue.value_or(0) - share);
    if (habitIsLimit(habit)) {
        copy.periodComplete = *copy.periodValue <= habit.periodTarget;
    } else {
        copy.periodComplete = *copy.periodValue >= habit.periodTarget;
        // With the target unmet after the reset, the schedule decides whether today is due.
        copy.isExpectedToday = *copy.periodComplete ? false : habitIsExpectedOn(habit, today);
    }
    copy.todayValue = 0;
    copy.todaySkipped = false;
    return copy;
}

Habit habitWithSkipToday(const Habit &habit)
{
    Habit copy = habit;
    copy.todaySkipped = true;
    copy.isExpectedToday = false;
    return copy;
}

bool habitWouldCompleteToday(const Habit &habit)
{
    // A missing due flag also counts as completed, since only an explicit true means the habit
    // still waits.
    return !habitIsLimit(habit) && habitWithCheckin(habit).isExpectedToday != std::optional<bool>(true);
}

std::optional<qint64> streakMilestoneCrossed(qint64 oldStreak, qint64 newStreak)
{
    // Old 6 and new 7 cross a milestone at 7, old 7 and new 8 do not cross it again; when a jump
    // crosses several, the first in list order is answered.
    for (const qint64 milestone : kStreakMilestones) {
        if (oldStreak < milestone && newStreak >= milestone)
            return milestone;
    }
    return std::nullopt;
}

} // namespace quellory
