#pragma once

// Where a repeating task moves when one occurrence is completed, worked out on the device for the
// time the service cannot be asked (a completion waiting in the outbox).

#include "core/model/tasks_notes.h"

#include <optional>

namespace quellory {

// The due date of the next occurrence of a repeating task completed at `completedAt`: a fixed rule
// counts from the due date, a relative one from the day of completion at the due date's time of
// day. A weekly rule with weekdays takes the next listed one (every "interval" weeks); a monthly
// rule its week and first weekday, else its day of the month (cut to the month's length), else the
// due date's day. None when the task does not repeat, or when the series ends with this occurrence
// (its end date passed, or its count reached).
std::optional<DateTime> nextOccurrenceDue(const Task &task, const DateTime &completedAt);

} // namespace quellory
