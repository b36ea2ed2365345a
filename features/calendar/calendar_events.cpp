#include "features/calendar/calendar_events.h"

#include "core/store/entity_cache.h"

#include <QTimeZone>

namespace quellory {

namespace {

std::optional<DateTime> quietly(const std::optional<GoogleEventDateTime> &time)
{
    if (!time)
        return std::nullopt;
    try {
        return eventTimeOf(*time);
    } catch (const DateTimeParseError &) {
        return std::nullopt;
    }
}

QDate localDayOf(const DateTime &instant)
{
    const DateTime local = instant.toLocal();
    return QDate(local.year(), local.month(), local.day());
}

GoogleEventDateTime allDayTime(const DateTime &day)
{
    return GoogleEventDateTime{formatDateKey(QDate(day.year(), day.month(), day.day())), std::nullopt, std::nullopt};
}

GoogleEventDateTime timedTime(const DateTime &instant, const std::optional<QString> &zone)
{
    return GoogleEventDateTime{std::nullopt, instant.toIso8601String(), zone};
}

} // namespace

std::optional<DateTime> eventTimeOf(const GoogleEventDateTime &time)
{
    if (time.dateTime)
        return DateTime::parse(*time.dateTime);
    if (time.date) {
        const DateTime parsed = DateTime::parse(*time.date);
        return DateTime::local(parsed.year(), parsed.month(), parsed.day());
    }
    return std::nullopt;
}

std::optional<DateTime> eventStartOf(const GoogleCalendarEvent &event)
{
    return quietly(event.start);
}

std::optional<DateTime> eventEndOf(const GoogleCalendarEvent &event)
{
    return quietly(event.end);
}

bool isRecurringEvent(const GoogleCalendarEvent &event)
{
    return (event.recurrence && !event.recurrence->isEmpty()) ||
           (event.recurringEventId && !event.recurringEventId->isEmpty());
}

QString eventKey(const GoogleCalendarEvent &event)
{
    const QString null = QStringLiteral("null");
    return event.accountId.value_or(null) + u'|' + event.calendarId.value_or(null) + u'|' + event.id;
}

Json timedEditJson(const DateTime &instant, const std::optional<QString> &zone)
{
    const QString zoneName = zone ? *zone : QString::fromUtf8(deviceTimeZone().id());
    return Json{{"date_time", instant.toIso8601String().toStdString()}, {"time_zone", zoneName.toStdString()}};
}

GoogleCalendarEvent withEventSpan(const GoogleCalendarEvent &event, const EventSpan &span)
{
    GoogleCalendarEvent moved = event;
    if (const auto *allDay = std::get_if<AllDayEventSpan>(&span)) {
        moved.start = allDayTime(allDay->firstDay);
        moved.end = allDayTime(allDay->end);
    } else {
        const auto &timed = std::get<TimedEventSpan>(span);
        moved.start = timedTime(timed.start, timed.timeZone);
        moved.end = timedTime(timed.end, timed.timeZone);
    }
    return moved;
}

std::vector<QDate> eventDays(const GoogleCalendarEvent &event)
{
    const auto start = eventStartOf(event);
    if (!start)
        return {};
    const QDate first = localDayOf(*start);
    const auto end = eventEndOf(event);
    if (!end)
        return {first};
    std::vector<QDate> days;
    // Calendar-day steps: a day's local midnight is compared as an instant with the end.
    for (QDate day = first; DateTime::local(day.year(), day.month(), day.day()).isBefore(*end); day = day.addDays(1))
        days.push_back(day);
    return days;
}

std::map<QDate, std::vector<GoogleCalendarEvent>> groupEventsByDay(const std::vector<GoogleCalendarEvent> &events)
{
    std::map<QDate, std::vector<GoogleCalendarEvent>> byDay;
    for (const GoogleCalendarEvent &event : events) {
        for (const QDate &day : eventDays(event))
            byDay[day].push_back(event);
    }
    return byDay;
}

QColor eventBlockColor(const std::optional<QString> &text)
{
    if (!text || text->size() <= 6)
        return QColor::fromRgba(kDefaultEventColor);
    bool ok = false;
    const qulonglong value = text->mid(1).toULongLong(&ok, 16);
    return ok ? QColor::fromRgb(QRgb(0xFF000000u | (value & 0xFFFFFFu))) : QColor::fromRgba(kDefaultEventColor);
}

QColor calendarSwatchColor(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QColor::fromRgba(kDefaultEventColor);
    QString digits = *text;
    if (const auto hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const qulonglong value = (QStringLiteral("FF") + digits).toULongLong(&ok, 16);
    return ok ? QColor::fromRgba(QRgb(value & 0xFFFFFFFFu)) : QColor::fromRgba(kDefaultEventColor);
}

} // namespace quellory
