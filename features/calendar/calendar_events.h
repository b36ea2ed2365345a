#pragma once

// What the calendar reads of an event beyond its fields: its start and end as date-times, whether
// it repeats, its edit key, the spans a move or resize gives it, the days it covers, and the two
// rules that turn a colour text into a display colour.

#include "core/model/habits_goals_calendar.h"
#include "platform/json/json.h"

#include <QColor>
#include <QDate>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace quellory {

using EventSpan = std::variant<TimedEventSpan, AllDayEventSpan>;

// The default display colour of Google events: #3E5766.
inline constexpr QRgb kDefaultEventColor = 0xFF3E5766;

// `dateTime` when present, else `date`: a date alone is local midnight of that day, a date-time with
// an offset or "Z" that instant in UTC, one without an offset local wall time. None when both are
// absent; a text that is not ISO 8601 throws DateTimeParseError.
std::optional<DateTime> eventTimeOf(const GoogleEventDateTime &time);
// eventTimeOf of the event's start or end, none when absent or unreadable.
std::optional<DateTime> eventStartOf(const GoogleCalendarEvent &event);
std::optional<DateTime> eventEndOf(const GoogleCalendarEvent &event);

bool isRecurringEvent(const GoogleCalendarEvent &event);
// accountId + "|" + calendarId + "|" + id; an absent account or calendar prints as "null".
QString eventKey(const GoogleCalendarEvent &event);

// {"date_time": the instant as ISO 8601 text, "time_zone": the span's zone, else the device zone}.
Json timedEditJson(const DateTime &instant, const std::optional<QString> &zone);
// The event with the span's start and end (dates for an all-day span; dateTime and the span's zone,
// possibly absent, for a timed one); every other field kept.
GoogleCalendarEvent withEventSpan(const GoogleCalendarEvent &event, const EventSpan &span);

// Every local day (in the device zone) from the start's day while before the end; an event without
// an end covers its start day only, one without a start none.
std::vector<QDate> eventDays(const GoogleCalendarEvent &event);
// Each local day to the events that cover it, in the given order.
std::map<QDate, std::vector<GoogleCalendarEvent>> groupEventsByDay(const std::vector<GoogleCalendarEvent> &events);

// Timeline blocks: no text or six characters or fewer give the default; otherwise the low 24 bits
// of the hexadecimal after the first character, opaque; a text that is not hexadecimal the default.
QColor eventBlockColor(const std::optional<QString> &text);
// Settings swatches: "FF" before the text without its "#", the low 32 bits as ARGB; no text, an
// empty or a non-hexadecimal one gives the default.
QColor calendarSwatchColor(const std::optional<QString> &text);

} // namespace quellory
