/*
 * Turns goals and celebration records into the short texts, fractions and day counts that a screen
 * shows. Answers branch on the goalType string, and a set completedAt outranks the type when a
 * goal's progress or status is asked for. Amounts pass through one chain: the compact formatter
 * picks a scale, then the fixed formatter cuts trailing zeros and groups digits. The celebration
 * functions apply the same pieces to a GoalCelebration, and celebrationSummary joins their results
 * into one line. No state is kept between calls.
 */
#include "features/goals/public/goal_format.h"

#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"
#include "features/goals/public/goal_words.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

bool isType(const QString &type, const char *word)
{
    return type == QLatin1String(word);
}

bool isDollar(const std::optional<QString> &unit)
{
    // A missing unit counts as dollars, so a caller that gets false may dereference the unit.
    return !unit || *unit == QLatin1String("USD") || *unit == QLatin1String("$");
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "1234567" gets
        // one before index 1 (six left) and index 4 (three left), giving "1,234,567". Index 0 is
        // skipped so that "123" gets no leading comma.
        if (i > 0 && (n - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(digits.at(i));
    }
    return grouped;
}

// Missing values count as 0. Currency 12500 of 20000 reads "$12.5k / $20k", or "12.5k / 20k EUR"
// with that unit; numeric 3 of 10 in "books" reads "3 / 10 books".
QString amountLine(const Goal &goal)
{
    const QString current = formatCompactNumber(goal.currentValue.value_or(0), true);
    const QString target = formatCompactNumber(goal.targetValue.value_or(0), true);
    if (isType(goal.goalType, "currency")) {
        const QString unit = goal.unit.value_or(QStringLiteral("USD"));
        if (isDollar(unit))
            return QStringLiteral("$") + current + QStringLiteral(" / $") + target;
        return current + QStringLiteral(" / ") + target + QLatin1Char(' ') + unit;
    }
    QString line = current + QStringLiteral(" / ") + target;
    if (goal.unit && !goal.unit->isEmpty())
        line += QLatin1Char(' ') + *goal.unit;
    return line;
}

QString deadlineLine(const Goal &goal)
{
    if (!goal.targetDate)
        return QStringLiteral("No deadline");
    // The calendar day is taken from the UTC fields and rebuilt as a local date. Converting the
    // instant instead would move a target at UTC midnight on March 5 to March 4 for anyone west of
    // UTC.
    const DateTime utc = goal.targetDate->toUtc();
    const std::int64_t n = daysFromToday(DateTime::local(utc.year(), utc.month(), utc.day()));
    if (n < 0)
        return QString::number(-n) + QStringLiteral("d overdue");
    if (n == 0)
        return QStringLiteral("Due today");
    return QString::number(n) + QStringLiteral("d remaining");
}

QString dayCount(std::int64_t n, const char *tail)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" day") : QStringLiteral(" days")) +
           QString::fromLatin1(tail);
}

} // namespace

double goalProgressFraction(const Goal &goal, const DateTime &now)
{
    if (goal.completedAt)
        return 1;
    const QString &type = goal.goalType;
    if (isType(type, "currency") || isType(type, "numeric")) {
        // A target of 0 would divide by zero, so it counts as no progress.
        if (!goal.targetValue || *goal.targetValue == 0)
            return 0;
        return std::clamp(goal.currentValue.value_or(0) / *goal.targetValue, 0.0, 1.0);
    }
    if (isType(type, "percentage"))
        return std::clamp(goal.currentValue.value_or(0) / 100, 0.0, 1.0);
    if (isType(type, "deadline")) {
        if (!goal.targetDate)
            return 0;
        // Progress runs on elapsed time: start March 1, target March 11 and now March 4 give 3 /
        // 10 = 0.3. A start still ahead gives a negative share, which the clamp turns into 0.
        const DateTime start = goal.startDate.value_or(goal.createdAt);
        const auto seconds = [](Duration d) {
            return std::chrono::duration_cast<std::chrono::seconds>(d).count();
        };
        const auto span = seconds(goal.targetDate->difference(start));
        // A target at or before the start leaves no span to divide by and counts as fully elapsed.
        if (span < 1)
            return 1;
        return std::clamp(double(seconds(now.difference(start))) / double(span), 0.0, 1.0);
    }
    // Binary goals end here: they have no partial progress, so they stay at 0 until completedAt is
    // set.
    return 0;
}

QString goalStatusLine(const Goal &goal)
{
    if (goal.completedAt)
        return QStringLiteral("Completed");
    const QString &type = goal.goalType;
    if (isType(type, "binary")) {
        if (goal.status == QLatin1String("not_started"))
            return QStringLiteral("Not started");
        if (goal.status == QLatin1String("on_hold"))
            return QStringLiteral("On hold");
        if (goal.status == QLatin1String("abandoned"))
            return QStringLiteral("Abandoned");
        // Any other status word of an uncompleted binary goal reads as in progress.
        return QStringLiteral("In progress");
    }
    if (isType(type, "currency") || isType(type, "numeric"))
        return amountLine(goal);
    if (isType(type, "percentage"))
        return formatCompactNumber(std::clamp(goal.currentValue.value_or(0), 0.0, 100.0)) + QLatin1Char('%');
    if (isType(type, "deadline"))
        return deadlineLine(goal);
    return {};
}

QString formatFixedTrimmed(int decimals, double value, bool grouping)
{
    const QString fixed = QString::number(value, 'f', decimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    if (point < 0)
        return fixed;
    QString whole = fixed.left(point);
    QString fraction = fixed.mid(point + 1);
    // Stops by itself once the fraction is empty: "12.00" loses its point too, while "1234.50"
    // becomes "1234.5", or "1,234.5" when grouped.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString sign;
    // The sign is set aside because groupThousands counts every character: "-123456" would come
    // out as "-,123,456".
    if (whole.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        whole.remove(0, 1);
    }
    if (grouping)
        whole = groupThousands(whole);
    QString result = sign + whole;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    return result;
}

QString formatCompactNumber(double value, bool compact, bool grouping)
{
    // Infinity and NaN have no digits to trim or group, so they read as "0".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (compact) {
        // The million check must come first, since such values also pass the 10,000 check.
        // 1,500,000 gives "1.5M", 12,500 gives "12.5k", and 9,999 is written out in full.
        if (std::abs(value) >= 1'000'000)
            return formatFixedTrimmed(1, value / 1'000'000) + QLatin1Char('M');
        if (std::abs(value) >= 10'000)
            return formatFixedTrimmed(1, value / 1'000) + QLatin1Char('k');
    }
    return formatFixedTrimmed(2, value, grouping);
}

QString formatRoundedNumber(double value)
{
    return formatCompactNumber(std::round(value));
}

double celebrationValue(const GoalCelebration &celebration)
{
    // A percentage without a current value counts as 100. Amounts are capped at a target above 0,
    // so 1200 of 1000 celebrates 1000; without such a target the current value stands.
    if (isType(celebration.goalType, "percentage"))
        return std::clamp(celebration.currentValue.value_or(100), 0.0, 100.0);
    const double current = celebration.currentValue.value_or(0);
    const double target = celebration.targetValue.value_or(0);
    return target > 0 && current > target ? target : current;
}

QString celebrationValueText(const GoalCelebration &celebration, double value)
{
    if (isType(celebration.goalType, "currency")) {
        if (isDollar(celebration.unit))
            return QStringLiteral("$") + formatRoundedNumber(value);
        // The unit is set here, because isDollar is true for a missing one.
        return formatRoundedNumber(value) + QLatin1Char(' ') + *celebration.unit;
    }
    if (isType(celebration.goalType, "percentage"))
        return QString::number(std::round(value), 'f', 0) + QLatin1Char('%');
    return formatRoundedNumber(value);
}

QString celebrationValueLabel(const GoalCelebration &celebration)
{
    const QString &type = celebration.goalType;
    if (isType(type, "currency"))
        return QStringLiteral("Saved");
    if (isType(type, "percentage"))
        return QStringLiteral("Complete");
    if (isType(type, "numeric"))
        return celebration.unit && !celebration.unit->isEmpty() ? *celebration.unit : QStringLiteral("Reached");
    return {};
}

bool celebrationShowsValue(const GoalCelebration &celebration)
{
    const QString &type = celebration.goalType;
    if (isType(type, "percentage"))
        return true;
    return (isType(type, "currency") || isType(type, "numeric")) && celebration.targetValue.value_or(0) > 0;
}

std::optional<std::int64_t> celebrationDaysEarly(const GoalCelebration &celebration)
{
    if (!celebration.targetDate)
        return std::nullopt;
    // Positive when finished before the target day, 0 on the day, negative when late: finished
    // March 2 with a target of March 5 gives 3.
    return daysBetween(goalCalendarDay(celebration.completedAt), goalCalendarDay(*celebration.targetDate));
}

std::int64_t celebrationDaysInMaking(const GoalCelebration &celebration)
{
    // A start day after the completion day counts as 0, not as a negative number.
    return std::max<std::int64_t>(
        0, daysBetween(goalCalendarDay(celebration.startDate), goalCalendarDay(celebration.completedAt)));
}

QString celebrationSummary(const GoalCelebration &celebration, const std::optional<GoalTaskProgress> &tasks,
                           const std::vector<Goal> &subgoals)
{
    QStringList parts;
    if (celebrationShowsValue(celebration)) {
        parts.append((celebrationValueText(celebration, celebrationValue(celebration)) + QLatin1Char(' ') +
                      celebrationValueLabel(celebration))
                         .trimmed());
    }
    if (tasks && tasks->total > 0)
        parts.append(QStringLiteral("%1 of %2 tasks done").arg(tasks->completed).arg(tasks->total));
    if (!subgoals.empty()) {
        // Milestones count as done by completedAt, not by their status word.
        const auto done = std::ranges::count_if(subgoals, [](const Goal &g) { return g.completedAt.has_value(); });
        parts.append(QStringLiteral("%1 of %2 milestones").arg(done).arg(subgoals.size()));
    }
    if (const auto early = celebrationDaysEarly(celebration); early && *early > 0)
        parts.append(dayCount(*early, " early"));
    const std::int64_t making = celebrationDaysInMaking(celebration);
    // This part is added in every case, so the closing full stop has text before it. A goal
    // started and finished on the same day reads "1 day in the making".
    parts.append(dayCount(making == 0 ? 1 : making, " in the making"));
    return parts.join(QStringLiteral(". ")) + QLatin1Char('.');
}

QString formatMonthDay(const DateTime &value)
{
    const DateTime local = value.toLocal();
    return formatMonthShort(local.month()) + QLatin1Char(' ') + QString::number(local.day());
}

} // namespace quellory
