#pragma once

// The small date pieces that task and item views share: the deadline badge with its urgency, the
// created-and-completed line and the created-day chip that opens the day of a creation.

#include "core/time/date_time.h"
#include "core/types/enums.h"

#include <QDate>
#include <QString>

#include <optional>

namespace quellory {

// A completed task's deadline is never urgent; otherwise past before today, approaching from today to
// three days ahead, normal after. Deadlines are days (their UTC calendar date).
internal::DeadlineUrgency deadlineUrgency(const DateTime &deadline, bool completed, QDate today);

struct DeadlineBadge {
    internal::DeadlineUrgency urgency = internal::DeadlineUrgency::normal;
    QString text; // "Today", "Tomorrow", a weekday, "Yesterday", "3 days ago" or the month and day
    int glyph = 0; // the design code point
};
DeadlineBadge deadlineBadge(const DateTime &deadline, bool completed, QDate today);

// "Created 2 hours ago", with " · Completed just now" when the task has a completion time.
QString createdCompletedText(const DateTime &createdAt, const std::optional<DateTime> &completedAt);

struct CreatedDayChip {
    QString label;           // "Created Mar 5, 2024"
    QString accessibleLabel; // "Created Mar 5, 2024, open that day"
    QString route;           // "/dates/2024-03-05"
};
// The day of the creation in the application's zone.
CreatedDayChip createdDayChip(const DateTime &createdAt);

} // namespace quellory
