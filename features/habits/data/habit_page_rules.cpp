/*
 * Turns day summaries and check-in records into the texts, counts and history grid of the habit
 * page. Summaries are matched by calendar day: the prompt and the grid look them up in a hash
 * built for that one call, while the day total and the completion count walk the list. No state is
 * kept between calls, and the functions that depend on the current day take it as `today`.
 */
#include "features/habits/data/habit_page_rules.h"

#include "core/time/date_labels.h"
#include "core/time/date_time.h"
#include "features/habits/data/habit_progress.h"
#include "features/habits/public/habit_rules.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

QDate calendarDay(const DateTime &value)
{
    return QDate(value.year(), value.month(), value.day());
}

// Summaries by day; of two on one day the later wins.
QHash<QDate, const HabitDaySummary *> summariesByDay(const RecordList<HabitDaySummary> &summaries)
{
    // The pointers are borrowed from `summaries`, so the hash must not outlive that list.
    QHash<QDate, const HabitDaySummary *> byDay;
    for (const auto &summary : summaries)
        byDay.insert(calendarDay(summary->day), summary.get());
    return byDay;
}

// Splits the share of the target into thirds, rounded up: 1 of 8 gives ceil(0.375) = 1, 5 of 8
// gives ceil(1.875) = 2. Without a target the share is 0.5, so step 2. The result stops at 3 even
// for a full share, as 4 is left to complete days.
int partStep(double total, double target)
{
    const double share = target > 0 ? std::clamp(total / target, 0.0, 1.0) : 0.5;
    return std::clamp(int(std::ceil(share * 3)), 1, 3);
}

} // namespace

double habitDayTotal(const RecordList<HabitDaySummary> &summaries, const QDate &day)
{
    const auto found = std::ranges::find_if(
        summaries, [&](const auto &summary) { return calendarDay(summary->day) == day; });
    return found == summaries.end() ? 0 : (*found)->total;
}

std::optional<QDate> habitPromptDay(const Habit &habit, const std::optional<QDate> &reminderDay,
                                    const QDate &today, const RecordList<HabitDaySummary> &summaries,
                                    const RecordList<HabitCheckin> &records)
{
    if (!reminderDay || habitIsLimit(habit) || !habitIsBackfillable(habit, *reminderDay, today))
        return std::nullopt;
    // Skips are looked up in the records, completion in the summaries, so both lists are needed.
    if (std::ranges::any_of(records, [&](const auto &record) {
            return record->skipped && isSameDayCheckIn(*record, *reminderDay);
        }))
        return std::nullopt;
    const auto byDay = summariesByDay(summaries);
    // A day without a summary yields a null pointer and still gets the prompt, as does a day that
    // is only part done.
    if (const HabitDaySummary *summary = byDay.value(*reminderDay); summary && summary->complete)
        return std::nullopt;
    return reminderDay;
}

QString habitCheckinText(const Habit &habit, const HabitCheckin &record)
{
    // Tested first, so a skip of a measurable habit doesn't read as an amount.
    if (record.skipped)
        return QStringLiteral("Skipped");
    if (!habitIsMeasurable(habit))
        return QStringLiteral("Done");
    const QString unit = habit.unit.value_or(QString());
    return QStringLiteral("+") + formatHabitAmount(record.value) +
           (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

QString habitCheckinDateText(const HabitCheckin &record)
{
    const DateTime local = record.checkedAt.toLocal();
    return formatWeekdayDate(local) + QStringLiteral(" · ") + formatClockTime(local);
}

int habitCompletionsInLast30Days(const RecordList<HabitDaySummary> &summaries, const QDate &today)
{
    const QDate first = today.addDays(-30);
    return int(std::ranges::count_if(summaries, [&](const auto &summary) {
        return summary->complete && calendarDay(summary->day) >= first;
    }));
}

int habitHistoryWeekCount(double width)
{
    // n columns take 18n - 4 px, since the last needs no gap after it; hence the + 4. A width of
    // 320 gives 324 / 18 = 18 weeks.
    return std::clamp(int(std::floor((width + 4) / 18)), 6, 26);
}

std::vector<std::vector<HabitHistoryCell>> habitHistoryGrid(const RecordList<HabitDaySummary> &summaries,
                                                            double target, const QDate &today, double width)
{
    const auto byDay = summariesByDay(summaries);
    const int weeks = habitHistoryWeekCount(width);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday moves on 4 days, a Sunday
    // stays put.
    const QDate lastSunday = today.addDays(7 - today.dayOfWeek());
    // Both ends count, so 6 weeks go back 41 days from Sunday and start on a Monday.
    QDate day = lastSunday.addDays(-(7 * weeks - 1));
    std::vector<std::vector<HabitHistoryCell>> columns(weeks);
    for (auto &column : columns) {
        // `day` lives outside both loops and runs on from one column into the next.
        for (int weekday = 0; weekday < 7; ++weekday, day = day.addDays(1)) {
            HabitHistoryCell cell{day, 0, day == today, day > today, {}};
            if (!cell.future) {
                const HabitDaySummary *summary = byDay.value(day);
                // Completion is tested before the total, so a complete day gets step 4 even when
                // its total is 0.
                if (summary && summary->complete)
                    cell.step = 4;
                else if (summary && summary->total > 0)
                    cell.step = partStep(summary->total, target);
                const QString amount = summary ? formatHabitAmount(summary->total) +
                                                     (summary->complete ? QStringLiteral(" ✓") : QString())
                                               : QStringLiteral("no data");
                cell.tooltip = formatWeekdayDate(DateTime::local(day.year(), day.month(), day.day())) +
                               QStringLiteral(" · ") + amount;
            }
            column.push_back(std::move(cell));
        }
    }
    return columns;
}

QString habitReminderTimeText(const QString &remindAt)
{
    const QStringList parts = remindAt.split(QLatin1Char(':'));
    const auto part = [&](qsizetype index) {
        // toInt() gives 0 for text that is no number, and a missing part counts as 0 too, so an
        // empty string ends as 00:00.
        return index < parts.size() ? parts[index].trimmed().toInt() : 0;
    };
    // Clamping keeps the QTime valid: "25:70" becomes 23:59.
    const QTime time(std::clamp(part(0), 0, 23), std::clamp(part(1), 0, 59));
    // The date is only a carrier for the clock time and doesn't reach the text.
    return formatClockTime(DateTime::local(2000, 1, 1, time.hour(), time.minute()));
}

// Seconds are written as 00 whatever `time` holds. `time` must be valid, as toString() is empty
// otherwise.
QString habitRemindAtText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
}

QString streakMilestoneText(qint64 milestone, const QString &periodWord, const QString &title)
{
    // Both tests matter: 365 weeks isn't a year and takes the general sentence.
    if (milestone == 365 && periodWord == u"day")
        return QStringLiteral("A full year of ") + title + QStringLiteral(", 365 days");
    // The three texts go into one arg() call, which fills them in a single pass, so a title
    // containing "%4" stays as typed.
    return QStringLiteral("%1-%2 streak on %3, %4")
        .arg(milestone)
        .arg(periodWord, title,
             milestone == 100 ? QStringLiteral("quite the run") : QStringLiteral("keep it going"));
}

} // namespace quellory
