#pragma once

// How a repeating task is worded: the one-line summary of its rule ("Every 2 weeks", "Monthly on the
// last Friday after completion") and the lines of its progress block (next occurrence, how the
// series ends, occurrences completed and skipped). Pure functions of one task.

#include "core/model/tasks_notes.h"

#include <QString>

#include <optional>

namespace quellory {

// Empty when the task does not repeat or has no frequency.
QString recurrenceSummary(const Task &task);
// The weekday part of a weekly rule with interval 1: "Weekly", "Daily", "Weekdays", "Weekends" or
// "Every Mon, Wed, Fri".
QString weekdaySetText(const Task &task);
// " on the 2nd Tuesday", " on the last Friday", " on the 31st", or empty.
QString monthAnchorSuffix(const Task &task);
// 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st ...
QString ordinalNumber(qint64 n);

// "Tomorrow" or "Tomorrow, 9:00 AM" for the current occurrence; none without a due date.
std::optional<QString> nextOccurrenceText(const Task &task);
// "Ends " + a day, "All occurrences complete", "1 occurrence remaining", "3 occurrences remaining";
// none without an end.
std::optional<QString> recurrenceEndText(const Task &task);
// "4 completed · 1 skipped", "2 skipped"; none while both counts are 0.
std::optional<QString> occurrenceCountsText(const Task &task);

} // namespace quellory
