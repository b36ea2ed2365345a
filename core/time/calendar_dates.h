#pragma once

#include "core/time/date_time.h"

#include <QString>

#include <cstdint>

// Calendar dates: a calendar date is a date-time at midnight. An all-day (date-only) value travels as
// UTC midnight, so its day is read in UTC; a timed value's day is read in the user's zone.
namespace quellory {

// Today's date as a local midnight, from the current clock at every call (uncached).
DateTime todayLocalDate();

// The first instant after `now` that lies on a later local day: the next local midnight; where that
// midnight falls into a daylight-saving gap, the end of the gap; where the clock went back over
// midnight and the day repeats, the moment the wall clock reaches midnight again. Always after `now`,
// so a timer set for it never fires at once in a loop.
DateTime nextLocalDayStart(const DateTime &now);

// The calendar day of an instant in the user's zone, as a local midnight.
DateTime userLocalDate(const DateTime &value);

// For a date-only value its UTC year, month and day; for a timed value userLocalDate. A local midnight.
DateTime calendarDateOf(const DateTime &value, bool dateOnly);

// The instant written as a task's "due_date": a timed value read as wall-clock time in the user's
// zone; a date-only value as UTC midnight of its own year, month and day.
DateTime dueDateForService(const DateTime &value, bool hasTime);

// Same year, month and day fields, as the values stand (no zone conversion).
bool isSameCalendarDay(const DateTime &a, const DateTime &b);

// Whole calendar days from `from` to `to` (positive when `to` is later), counted on the year, month
// and day fields, so daylight-saving changes never shift it.
std::int64_t daysBetween(const DateTime &from, const DateTime &to);

// daysBetween from now (current clock) to `date`: 0 today, 1 tomorrow, -1 yesterday.
std::int64_t daysFromToday(const DateTime &date);

// daysFromToday of calendarDateOf(value, dateOnly).
std::int64_t calendarDaysFromToday(const DateTime &value, bool dateOnly);

// "2024-03-07": the key of per-day records, from the date's own fields.
QString formatDateKey(const DateTime &date);

} // namespace quellory
