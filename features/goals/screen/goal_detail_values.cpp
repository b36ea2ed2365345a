/*
 * Turns goal records and typed text into display strings and numbers, keeping no state between
 * calls. The headline is chosen by goalType, with money, count and deadline goals handed to
 * file-local helpers. The headline and the log texts share one dollar test, so they agree on when
 * a unit becomes a "$" prefix. An absent amount or target counts as 0, except in the dialog's
 * field text, where it stays blank. The check of typed text answers a message or none, not the
 * parsed number, so its user has to parse the text again.
 */
#include "features/goals/screen/goal_detail_values.h"

#include "core/time/calendar_dates.h"
#include "features/goals/public/goal_format.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

bool isType(const Goal &goal, const char *word)
{
    return goal.goalType == QLatin1String(word);
}

bool isDollarUnit(const QString &unit)
{
    return unit == QLatin1String("USD") || unit == QLatin1String("$");
}

// A money or count headline: the current amount large, "/ target unit" beside it.
GoalProgressHeadline amountHeadline(const Goal &goal)
{
    const QString current = formatCompactNumber(goal.currentValue.value_or(0), true);
    const double targetValue = goal.targetValue.value_or(0);
    const QString target = formatCompactNumber(targetValue, true);
    GoalProgressHeadline headline;
    headline.number = current;
    if (isType(goal, "currency")) {
        const QString unit = goal.unit.value_or(QStringLiteral("USD"));
        if (isDollarUnit(unit)) {
            headline.number = QStringLiteral("$") + current;
            headline.suffix = QStringLiteral("/ $") + target;
        } else {
            headline.suffix = QStringLiteral("/ ") + target + QLatin1Char(' ') + unit;
        }
    } else {
        headline.suffix = QStringLiteral("/ ") + target;
        if (goal.unit && !goal.unit->isEmpty())
            headline.suffix += QLatin1Char(' ') + *goal.unit;
    }
    // Written as a negation so that a NaN target lands here too, along with 0, a negative and an
    // absent one. Only the suffix is replaced; the current amount stays.
    if (!(targetValue > 0))
        headline.suffix = QStringLiteral("Set a target");
    return headline;
}

GoalProgressHeadline deadlineHeadline(const Goal &goal)
{
    GoalProgressHeadline headline;
    if (!goal.targetDate) {
        headline.suffix = QStringLiteral("No deadline set");
        headline.textOnly = true;
        return headline;
    }
    // The target is a calendar day; its UTC fields name it whatever the local zone.
    const DateTime utc = goal.targetDate->toUtc();
    // Rebuilding the UTC fields as a local date makes this a difference of calendar days. A target
    // of 10 March 00:00 UTC stays 10 March, where a plain toLocal() west of UTC would give 9
    // March.
    const std::int64_t d = daysFromToday(DateTime::local(utc.year(), utc.month(), utc.day()));
    const bool overdue = d < 0;
    // The sign moves into the words: d = -3 gives "3" and "days overdue", d = 1 gives "1" and "day
    // remaining", and today gives "0" and "days remaining".
    const std::int64_t n = overdue ? -d : d;
    const bool completed = goal.completedAt.has_value();
    headline.number = QString::number(n);
    // Completion wins over lateness: a completed goal past its date gets the "success" number and
    // skips the accent suffix below, though its words still say "overdue".
    headline.numberColor = completed ? QStringLiteral("success") : overdue ? QStringLiteral("accent") : QStringLiteral("ink");
    headline.suffix = QString::fromLatin1(n == 1 ? "day " : "days ") +
                      QString::fromLatin1(overdue ? "overdue" : "remaining");
    if (overdue && !completed) {
        headline.suffixBold = true;
        headline.suffixColor = QStringLiteral("accent");
    }
    return headline;
}

} // namespace

GoalFieldTexts followGoalFields(const Goal &previous, const Goal &next, GoalFieldTexts current,
                                bool titleFocused, bool descriptionFocused)
{
    // The new goal is compared with the previous goal, not with the field, so an unsaved edit in
    // an unfocused field survives an update that left the title alone.
    if (next.title != previous.title && !titleFocused)
        current.title = next.title;
    if (next.description != previous.description && !descriptionFocused)
        current.description = next.description.value_or(QString());
    return current;
}

int goalProgressPercent(double fraction)
{
    if (fraction >= 1)
        return 100;
    // NaN fails both comparisons and ends here as 0, before the conversion to int, which is
    // undefined for NaN.
    if (!(fraction > 0))
        return 0;
    // The cap keeps rounding from claiming a finished goal: 0.996 gives 99.6, rounds to 100 and is
    // cut to 99.
    return std::min(99, int(std::round(fraction * 100)));
}

GoalProgressHeadline goalProgressHeadline(const Goal &goal)
{
    if (isType(goal, "currency") || isType(goal, "numeric"))
        return amountHeadline(goal);
    if (isType(goal, "percentage")) {
        GoalProgressHeadline headline;
        // A stored value outside the range is shown at the nearest bound, so 130 reads as 100.
        headline.number = formatCompactNumber(std::clamp(goal.currentValue.value_or(0), 0.0, 100.0));
        headline.suffix = QStringLiteral("%");
        headline.suffixBold = true;
        return headline;
    }
    if (isType(goal, "deadline"))
        return deadlineHeadline(goal);
    GoalProgressHeadline headline;
    headline.suffix = goalStatusLine(goal);
    headline.suffixColor = QStringLiteral("headline");
    headline.textOnly = true;
    return headline;
}

bool goalLogsProgress(const Goal &goal)
{
    return isType(goal, "currency") || isType(goal, "numeric") || isType(goal, "percentage");
}

QString progressLogValueText(const Goal &goal, double value)
{
    const QString n = formatCompactNumber(value);
    if (isType(goal, "currency")) {
        // A currency goal without a unit counts as dollars, as in the headline.
        const QString unit = goal.unit.value_or(QStringLiteral("USD"));
        return isDollarUnit(unit) ? QStringLiteral("$") + n : n + QLatin1Char(' ') + unit;
    }
    if (isType(goal, "percentage"))
        return n + QLatin1Char('%');
    if (goal.unit && !goal.unit->isEmpty())
        return n + QLatin1Char(' ') + *goal.unit;
    return n;
}

double progressChartMax(const std::vector<GoalProgressEntry> &entries, const Goal &goal)
{
    double top = std::max(0.0, goal.targetValue.value_or(0));
    for (const GoalProgressEntry &entry : entries)
        top = std::max(top, entry.value);
    // The result is above 0 even with no entries and no target, so it can be used as a divisor.
    // With a target of 50 and entries 20 and 80 it is 80.
    return top > 0 ? top : 1;
}

std::optional<QString> goalProgressValueError(const QString &goalType, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Enter a value");
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return QStringLiteral("Enter a number");
    if (value < 0)
        return QStringLiteral("Enter 0 or more");
    if (goalType == QLatin1String("percentage") && value > 100)
        return QStringLiteral("Enter a value from 0 to 100");
    return std::nullopt;
}

QString goalValueFieldText(const std::optional<double> &value)
{
    return value ? formatCompactNumber(*value, false, false) : QString();
}

} // namespace quellory
