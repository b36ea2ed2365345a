#include "tools/stand-in-service/task_recurrence.h"

#include <algorithm>
#include <vector>

namespace quellory {

namespace {

using nlohmann::ordered_json;

std::optional<qint64> numberOf(const ordered_json &task, const char *key)
{
    const auto found = task.find(key);
    if (found == task.end() || !found->is_number())
        return std::nullopt;
    return found->get<qint64>();
}

std::string textOf(const ordered_json &task, const char *key)
{
    const auto found = task.find(key);
    return found != task.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Weekdays 0 (Monday) to 6 (Sunday) of the rule, sorted; empty when none are given.
std::vector<int> weekdaysOf(const ordered_json &task)
{
    std::vector<int> days;
    const auto found = task.find("recurrence_weekdays");
    if (found == task.end() || !found->is_array())
        return days;
    for (const auto &day : *found) {
        if (day.is_number_integer() && day.get<int>() >= 0 && day.get<int>() <= 6)
            days.push_back(day.get<int>());
    }
    std::sort(days.begin(), days.end());
    return days;
}

int weekdayIndex(const QDate &date)
{
    return date.dayOfWeek() - 1;
}

QDate nextListedWeekday(const QDate &from, const std::vector<int> &days, int interval)
{
    const QDate weekStart = from.addDays(-weekdayIndex(from));
    for (int offset = 1; offset <= 7 * interval + 7; ++offset) {
        const QDate candidate = from.addDays(offset);
        const qint64 weeks = weekStart.daysTo(candidate.addDays(-weekdayIndex(candidate))) / 7;
        if (weeks % interval == 0 && std::binary_search(days.begin(), days.end(), weekdayIndex(candidate)))
            return candidate;
    }
    return from.addDays(7 * interval);
}

// The `week`-th (1-based; -1 the last) `weekday` of the month of `monthDate`.
QDate weekdayOfMonth(const QDate &monthDate, int week, int weekday)
{
    const QDate first(monthDate.year(), monthDate.month(), 1);
    if (week < 0) {
        const QDate last = first.addMonths(1).addDays(-1);
        return last.addDays(-((weekdayIndex(last) - weekday + 7) % 7));
    }
    const QDate firstMatch = first.addDays((weekday - weekdayIndex(first) + 7) % 7);
    const QDate wanted = firstMatch.addDays(7 * (std::max(week, 1) - 1));
    return wanted.month() == first.month() ? wanted : wanted.addDays(-7); // a fifth week falls back
}

QDate nextMonthly(const ordered_json &task, const QDate &from, int interval)
{
    const QDate month = QDate(from.year(), from.month(), 1).addMonths(interval);
    const auto week = numberOf(task, "recurrence_month_week");
    const std::vector<int> days = weekdaysOf(task);
    if (week && !days.empty())
        return weekdayOfMonth(month, int(*week), days.front());
    const int day = int(numberOf(task, "recurrence_month_day").value_or(from.day()));
    return QDate(month.year(), month.month(), std::clamp(day, 1, month.daysInMonth()));
}

} // namespace

std::optional<QDateTime> dateTimeOf(const ordered_json &value)
{
    if (!value.is_string())
        return std::nullopt;
    QDateTime parsed =
        QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toUTC();
    return parsed;
}

ordered_json dateTimeJson(const QDateTime &value)
{
    return value.toString(Qt::ISODateWithMs).toStdString();
}

QDate dayOf(const QDateTime &value)
{
    return value.timeSpec() == Qt::LocalTime ? value.date() : value.toUTC().date();
}

std::optional<QDateTime> nextOccurrence(const ordered_json &task, const QDateTime &due,
                                        const QDateTime &completedAt)
{
    const std::string frequency = textOf(task, "recurrence_frequency");
    const int interval = int(std::max<qint64>(1, numberOf(task, "recurrence_interval").value_or(1)));
    const bool relative = textOf(task, "recurrence_schedule_type") == "relative";
    // A relative rule counts from the day of completion, in the due date's own form.
    const QDateTime base =
        relative ? QDateTime(dayOf(due.timeSpec() == Qt::LocalTime ? completedAt.toLocalTime() : completedAt),
                             due.time(), due.timeSpec())
                 : due;
    const QDate from = base.date();
    QDate next;
    if (frequency == "daily")
        next = from.addDays(interval);
    else if (frequency == "weekly") {
        const std::vector<int> days = relative ? std::vector<int>() : weekdaysOf(task);
        next = days.empty() ? from.addDays(7 * interval) : nextListedWeekday(from, days, interval);
    } else if (frequency == "monthly")
        next = relative ? from.addMonths(interval) : nextMonthly(task, from, interval);
    else if (frequency == "yearly")
        next = from.addYears(interval);
    else
        return std::nullopt;
    const QDateTime occurrence(next, base.time(), base.timeSpec());
    const auto endDate = dateTimeOf(task.value("recurrence_end_date", ordered_json()));
    if (endDate && dayOf(occurrence) > dayOf(*endDate))
        return std::nullopt;
    return occurrence;
}

} // namespace quellory
