/*
 * Turns deadlines and creation times into texts, an urgency, a glyph and a route. A deadline is
 * first reduced to its UTC calendar day, and both the urgency and the label start from that day. A
 * creation time goes through taskZoneDay instead, and the chip's label and route share the one
 * resulting day so they cannot disagree.
 */
#include "features/tasks/row/date_badges.h"

#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"
#include "core/items/lists/task_days.h"

namespace quellory {

namespace {

constexpr int kDeadlineAlertGlyph = 0xE072;
constexpr int kDeadlineGlyph = 0xEE66;

QDate deadlineDay(const DateTime &deadline)
{
    // A deadline stored as midnight UTC on 5 March would read as 4 March in a zone west of UTC;
    // taking the UTC date keeps it on the 5th.
    const DateTime utc = deadline.toUtc();
    return QDate(utc.year(), utc.month(), utc.day());
}

DateTime localMidnight(QDate day)
{
    return DateTime::local(day.year(), day.month(), day.day());
}

} // namespace

internal::DeadlineUrgency deadlineUrgency(const DateTime &deadline, bool completed, QDate today)
{
    if (completed)
        return internal::DeadlineUrgency::normal;
    // With today 5 March, a deadline on the 4th gives -1 and is past, the 8th gives 3 and is
    // approaching, the 9th gives 4 and is normal.
    const qint64 days = today.daysTo(deadlineDay(deadline));
    if (days < 0)
        return internal::DeadlineUrgency::past;
    return days <= 3 ? internal::DeadlineUrgency::approaching : internal::DeadlineUrgency::normal;
}

DeadlineBadge deadlineBadge(const DateTime &deadline, bool completed, QDate today)
{
    DeadlineBadge badge;
    badge.urgency = deadlineUrgency(deadline, completed, today);
    badge.text = relativeDayLabel(localMidnight(deadlineDay(deadline)));
    badge.glyph = badge.urgency == internal::DeadlineUrgency::normal ? kDeadlineGlyph : kDeadlineAlertGlyph;
    return badge;
}

QString createdCompletedText(const DateTime &createdAt, const std::optional<DateTime> &completedAt)
{
    QString text = QStringLiteral("Created ") + relativeTimeLong(createdAt);
    if (completedAt)
        text += QStringLiteral(" · Completed ") + relativeTimeLong(*completedAt);
    return text;
}

CreatedDayChip createdDayChip(const DateTime &createdAt)
{
    const QDate day = taskZoneDay(createdAt);
    CreatedDayChip chip;
    chip.label = QStringLiteral("Created ") + formatMonthDayYear(localMidnight(day));
    chip.accessibleLabel = chip.label + QStringLiteral(", open that day");
    chip.route = QStringLiteral("/dates/") + day.toString(QStringLiteral("yyyy-MM-dd"));
    return chip;
}

} // namespace quellory
