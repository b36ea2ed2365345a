#pragma once

#include "core/time/date_time.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// How every screen words dates and times (English names, "today" and "now" from the app clock).
namespace quellory {

// The system's 24-hour setting, or what a test installed.
bool uses24HourClock();
// Whether the system locale's short time format has no AM/PM marker.
bool systemUses24HourClock();
// Replaces the source of uses24HourClock; an empty function restores the system's.
void setUses24HourClockSource(std::function<bool()> source);

// Narrow no-break (U+202F) and no-break (U+00A0) spaces become plain spaces.
QString normalizeClockSpaces(const QString &text);

// The time of day of the value's own fields: "17:05" with the 24-hour clock, else "5:05 PM".
QString formatClockTime(const DateTime &value);
// formatClockTime of the value in the user's zone.
QString formatUserLocalClockTime(const DateTime &value);
// "9:00 AM - 10:30 AM", or the start alone.
QString formatTimeRange(const DateTime &start, const std::optional<DateTime> &end = std::nullopt);

// Names for month 1-12 and weekday 1 (Monday) to 7; values outside wrap around ("month 13" is January).
QString monthName(int month);
QString formatMonthShort(int month);
QString formatWeekdayLong(int weekday);
QString formatWeekdayShort(int weekday);
// "Monday, March 5": the weekday, month and day of a calendar date, never the year.
QString formatWeekdayMonthDay(QDate day);

// "Mar 7", with ", 2023" when the year is not this year.
QString formatShortDate(const DateTime &date);
// "Fri, Mar 7", with ", 2023" when the year is not this year.
QString formatWeekdayDate(const DateTime &date);
// "Mar 7, 2025", always with the year.
QString formatMonthDayYear(const DateTime &date);

// "Today", "Tomorrow", "Yesterday", a weekday name up to 6 days ahead, "3 days ago" up to 6 days back,
// otherwise the short date.
QString relativeDayLabel(const DateTime &date, bool shortWeekday = false);
// " for " and a day word for sentences such as "Task added to Inbox for Today"; a day before today
// always takes the short date. Empty without a date.
QString forDayLabel(const std::optional<DateTime> &date);

// "just now", "12 minutes ago", "5 hours ago", "yesterday", "3 days ago" or the short date.
QString relativeTimeLong(const DateTime &value);
// "just now", "45m ago", "3h ago", "2d ago" or the short date.
QString relativeTimeShort(const DateTime &value);

} // namespace quellory
