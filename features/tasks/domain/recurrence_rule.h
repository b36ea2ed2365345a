#pragma once

// The two wire forms of a repeat rule and its correspondence with a task's flattened fields.

#include "core/model/tasks_notes.h"
#include "features/tasks/parsing/recurrence_hint.h"
#include "platform/json/json.h"

#include <optional>

namespace quellory {

// The rule nested in a create body: "weekdays", "month_day", "end_date" and "end_count" always
// (null when unset), "month_week" only when set; the end date as held.
Json recurrenceNestedJson(const SetRecurrenceRequest &rule);
// The body that replaces a task's rule: optional keys only when set. The end date is a calendar day:
// it goes as the UTC midnight of its date, as a date-only due date does, so no zone moves the day.
Json recurrenceReplaceJson(const SetRecurrenceRequest &rule);

// The rule a task carries, or none unless it repeats and has a frequency; every stored field is kept.
std::optional<SetRecurrenceRequest> recurrenceRuleOfTask(const Task &task);
// The rule as the schedule picker edits it: only a fixed rule keeps weekdays, month day and month
// week, since a relative rule counts from the completion instead.
std::optional<SetRecurrenceRequest> scheduleRecurrenceOfTask(const Task &task);

// The rule a title's repeat phrase asks for; its last day becomes an end date at local midnight.
SetRecurrenceRequest recurrenceFromHint(const RecurrenceHint &hint);

} // namespace quellory
