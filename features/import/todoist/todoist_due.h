#pragma once

// A Todoist due read into a date, an optional time and an instant, and a repeat phrase in
// Todoist's English words translated into a plan recurrence, only where the translation is exact.
#include "core/time/date_time.h"

#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace quellory {

struct PlanRecurrence;
struct TodoistDue;

struct TodoistDueReading {
    bool hasTime = false;
    // The due's calendar date, as a UTC midnight.
    DateTime date;
    // The date itself for a date-only due; otherwise the due's moment, in UTC.
    DateTime instant;
    // The time carried no zone and no zone was found to read it in: it was read as UTC.
    bool readAsUtc = false;
    bool operator==(const TodoistDueReading &) const = default;
};

// "UTC", or a name of the IANA database; nothing for no name, the empty text or an unknown name.
std::optional<QTimeZone> findTimeZone(const std::optional<QString> &name);
// "YYYY-MM-DD" (the three groups of a matched pattern) as a UTC midnight, only for a real day.
std::optional<DateTime> readIsoDate(int year, int month, int day);
// The same from a text that is exactly "YYYY-MM-DD".
std::optional<DateTime> readIsoDate(const QString &text);

// `userZone` is the Todoist user's zone name; it reads times without a zone of their own.
std::optional<TodoistDueReading> readTodoistDueDate(const TodoistDue &due,
                                                    const std::optional<QString> &userZone);

// `daysOff` are Todoist's days (1 = Monday ... 7 = Sunday); `date` is the reading's date.
std::optional<PlanRecurrence> parseTodoistDue(const std::vector<int> &daysOff, const QString &lang,
                                              const DateTime &date, const QString &text);

// Whether a rule bound to days still lands on the reading's date in the signed-in user's profile
// zone. Passes for rules without days, for readings without a time and without a known zone.
bool repeatKeepsItsDay(const PlanRecurrence &rule, const TodoistDueReading &reading,
                       const std::optional<QString> &profileZone);

} // namespace quellory
