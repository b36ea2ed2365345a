/*
 * Builds the English phrases that describe a task's repeat: its rule, its next date, what is left
 * of the series and how many occurrences were completed or skipped. recurrenceSummary chooses by
 * frequency and draws on weekdaySetText for weekly rules and monthAnchorSuffix for monthly ones.
 * It answers with an empty string for a task that does not repeat, while the texts returned as
 * optionals have no value when there is nothing to show.
 */
#include "features/tasks/public/recurrence_texts.h"

#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"

#include <QStringList>

#include <algorithm>

namespace quellory {

namespace {

// Stored weekdays count from Monday as 0; the weekday formatters count from 1, hence the + 1
// wherever a day is named.
constexpr qint64 kSaturday = 5;
constexpr qint64 kSunday = 6;

QString everyText(qint64 n, const char *unit)
{
    return QStringLiteral("Every ") + QString::number(n) + QLatin1Char(' ') + QLatin1String(unit);
}

} // namespace

QString ordinalNumber(qint64 n)
{
    // The second remainder keeps the result in range for a negative n, since a C++ remainder takes
    // the sign of the dividend. For 112 lastTwo is 12, so the suffix stays "th"; for 22 lastTwo is
    // 22 and last is 2, giving "22nd".
    const qint64 lastTwo = ((n % 100) + 100) % 100;
    const qint64 last = ((n % 10) + 10) % 10;
    QString suffix = QStringLiteral("th");
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = QStringLiteral("st");
        else if (last == 2)
            suffix = QStringLiteral("nd");
        else if (last == 3)
            suffix = QStringLiteral("rd");
    }
    return QString::number(n) + suffix;
}

QString weekdaySetText(const Task &task)
{
    if (!task.repeat->recurrenceWeekdays || task.repeat->recurrenceWeekdays->isEmpty())
        return QStringLiteral("Weekly");
    QList<qint64> days = *task.repeat->recurrenceWeekdays;
    const bool weekend = days.contains(kSaturday) && days.contains(kSunday);
    // The size tests take each day to be listed once: five entries without Saturday or Sunday can
    // then only be Monday to Friday.
    if (days.size() == 7)
        return QStringLiteral("Daily");
    if (days.size() == 5 && !days.contains(kSaturday) && !days.contains(kSunday))
        return QStringLiteral("Weekdays");
    if (days.size() == 2 && weekend)
        return QStringLiteral("Weekends");
    // Sorts the copy, so the task keeps its own order: days stored as 4, 0 are named Monday first,
    // then Friday.
    std::sort(days.begin(), days.end());
    QStringList names;
    for (const qint64 day : days)
        names << formatWeekdayShort(static_cast<int>(day) + 1);
    return QStringLiteral("Every ") + names.join(QStringLiteral(", "));
}

QString monthAnchorSuffix(const Task &task)
{
    // Week and weekday win over a day of the month, but only with exactly one weekday. Week -1
    // with weekday 4 reads " on the last Friday"; -1 is tested first because ordinalNumber would
    // make "-1th" of it.
    if (task.repeat->recurrenceMonthWeek && task.repeat->recurrenceWeekdays &&
        task.repeat->recurrenceWeekdays->size() == 1) {
        const qint64 week = *task.repeat->recurrenceMonthWeek;
        const QString which = week == -1 ? QStringLiteral("last") : ordinalNumber(week);
        return QStringLiteral(" on the ") + which + QLatin1Char(' ') +
               formatWeekdayLong(static_cast<int>(task.repeat->recurrenceWeekdays->first()) + 1);
    }
    if (task.repeat->recurrenceMonthDay)
        return QStringLiteral(" on the ") + ordinalNumber(*task.repeat->recurrenceMonthDay);
    return QString();
}

QString recurrenceSummary(const Task &task)
{
    if (!task.isRecurring || !task.repeat->recurrenceFrequency)
        return QString();
    const qint64 n = task.repeat->recurrenceInterval.value_or(1);
    // An unset schedule type does not equal relative, so it counts as fixed.
    const bool relative = task.repeat->recurrenceScheduleType == RecurrenceScheduleType::relative;
    const QString anchor = relative ? QString() : monthAnchorSuffix(task);
    QString text;
    switch (*task.repeat->recurrenceFrequency) {
    case RecurrenceFrequency::daily:
        text = n == 1 ? QStringLiteral("Daily") : everyText(n, "days");
        break;
    case RecurrenceFrequency::weekly:
        // Weekdays are named only for a fixed rule with interval 1; with interval 2 the text is
        // "Every 2 weeks" whatever days are set.
        text = n != 1 ? everyText(n, "weeks") : relative ? QStringLiteral("Weekly") : weekdaySetText(task);
        break;
    case RecurrenceFrequency::monthly:
        text = (n == 1 ? QStringLiteral("Monthly") : everyText(n, "months")) + anchor;
        break;
    case RecurrenceFrequency::yearly:
        text = n == 1 ? QStringLiteral("Yearly") : everyText(n, "years");
        break;
    }
    if (relative)
        text += QStringLiteral(" after completion");
    return text;
}

std::optional<QString> nextOccurrenceText(const Task &task)
{
    if (!task.dueDate)
        return std::nullopt;
    QString text = relativeDayLabel(calendarDateOf(*task.dueDate, !task.hasDueTime));
    if (task.hasDueTime)
        text += QStringLiteral(", ") + formatUserLocalClockTime(*task.dueDate);
    return text;
}

std::optional<QString> recurrenceEndText(const Task &task)
{
    if (task.repeat->recurrenceEndDate)
        return QStringLiteral("Ends ") +
               relativeDayLabel(calendarDateOf(*task.repeat->recurrenceEndDate, true));
    // An end date has already won over a count here, and a count of 0 or less means no end.
    if (!task.repeat->recurrenceEndCount || *task.repeat->recurrenceEndCount <= 0)
        return std::nullopt;
    // Only completed occurrences are subtracted, not skipped ones: a count of 10 with 9 completed
    // leaves 1, and with 10 or more completed the series reads as complete.
    const qint64 remaining = *task.repeat->recurrenceEndCount - task.repeat->recurrenceCompletedCount;
    if (remaining < 1)
        return QStringLiteral("All occurrences complete");
    if (remaining == 1)
        return QStringLiteral("1 occurrence remaining");
    return QString::number(remaining) + QStringLiteral(" occurrences remaining");
}

std::optional<QString> occurrenceCountsText(const Task &task)
{
    QStringList parts;
    if (task.repeat->recurrenceCompletedCount > 0)
        parts << QString::number(task.repeat->recurrenceCompletedCount) + QStringLiteral(" completed");
    if (task.repeat->recurrenceSkippedCount > 0)
        parts << QString::number(task.repeat->recurrenceSkippedCount) + QStringLiteral(" skipped");
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

} // namespace quellory
