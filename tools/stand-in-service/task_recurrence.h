#pragma once

#include <QDateTime>
#include <nlohmann/json.hpp>

#include <optional>

namespace quellory {

// Reading and writing the ISO-8601 date-times of task rows. A text with a zone gives a UTC value, one
// without keeps its wall-clock value; values are written back in the same form.
std::optional<QDateTime> dateTimeOf(const nlohmann::ordered_json &value);
nlohmann::ordered_json dateTimeJson(const QDateTime &value);

// The calendar day a task date falls on: the written day for a zone-less value, the UTC day otherwise
// (the service does not know the user's zone).
QDate dayOf(const QDateTime &value);

// The due date of the occurrence after `due` by the recurrence fields of a task row ("recurrence_*").
// A fixed rule counts from `due`; a relative one from `completedAt`, keeping the time of day of `due`.
// Weekly rules with weekdays step to the next listed weekday (every "interval" weeks); monthly rules
// use "month_week" with the first weekday, else "month_day" (clamped to the month's length), else the
// day of `due`. None when the rule has no frequency, or when "recurrence_end_date" lies before the
// next occurrence.
std::optional<QDateTime> nextOccurrence(const nlohmann::ordered_json &task, const QDateTime &due,
                                        const QDateTime &completedAt);

} // namespace quellory
