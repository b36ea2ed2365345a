#include "core/time/calendar_dates.h"

#include "core/time/app_clock.h"
#include "core/time/civil.h"
#include "core/time/timezone_service.h"

#include <algorithm>
#include <chrono>

namespace quellory {

namespace {

std::int64_t dayNumber(const DateTime &value)
{
    const DateFields f = value.fields();
    return civil::daysFromCivil(f.year, f.month, f.day);
}

DateTime localMidnightOf(const DateFields &f)
{
    return DateTime::local(f.year, f.month, f.day);
}

QString zeroPadded(int value, int width)
{
    const QString digits = QStringLiteral("%1").arg(std::abs(value), width, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

DateTime todayLocalDate()
{
    return todayFromClock(AppClock::clock());
}

DateTime nextLocalDayStart(const DateTime &now)
{
    const DateTime local = now.toLocal();
    const DateFields at = local.fields();
    const DateTime midnight = DateTime::local(at.year, at.month, at.day + 1);
    if (midnight.isAfter(local))
        return midnight;
    // The wall clock went back across midnight: the next day starts when it gets there again.
    const Duration wallClockLeft =
        DateTime::utc(at.year, at.month, at.day + 1) -
        DateTime::utc(at.year, at.month, at.day, at.hour, at.minute, at.second, at.millisecond, at.microsecond);
    return local + std::max<Duration>(wallClockLeft, std::chrono::milliseconds(1));
}

DateTime userLocalDate(const DateTime &value)
{
    return localMidnightOf(inUserZone(value).fields());
}

DateTime calendarDateOf(const DateTime &value, bool dateOnly)
{
    return dateOnly ? localMidnightOf(value.toUtc().fields()) : userLocalDate(value);
}

DateTime dueDateForService(const DateTime &value, bool hasTime)
{
    if (hasTime)
        return TimezoneService::instance().fromUserZone(value);
    const DateFields f = value.fields();
    return DateTime::utc(f.year, f.month, f.day);
}

bool isSameCalendarDay(const DateTime &a, const DateTime &b)
{
    const DateFields fa = a.fields();
    const DateFields fb = b.fields();
    return fa.year == fb.year && fa.month == fb.month && fa.day == fb.day;
}

// Day numbers of the fields are the UTC midnights divided by a day, exactly.
std::int64_t daysBetween(const DateTime &from, const DateTime &to)
{
    return dayNumber(to) - dayNumber(from);
}

std::int64_t daysFromToday(const DateTime &date)
{
    return daysBetween(AppClock::now(), date);
}

std::int64_t calendarDaysFromToday(const DateTime &value, bool dateOnly)
{
    return daysFromToday(calendarDateOf(value, dateOnly));
}

QString formatDateKey(const DateTime &date)
{
    const DateFields f = date.fields();
    return QStringLiteral("%1-%2-%3")
        .arg(zeroPadded(f.year, 4), zeroPadded(f.month, 2), zeroPadded(f.day, 2));
}

} // namespace quellory
