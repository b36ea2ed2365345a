#pragma once

#include "core/time/date_time.h"

#include <cstdint>

// Proleptic Gregorian calendar arithmetic on plain integers (days since 1970-01-01).
namespace quellory::civil {

constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000LL;

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b)
{
    return a - floorDiv(a, b) * b;
}

constexpr bool isLeapYear(std::int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int daysInMonth(std::int64_t year, int month)
{
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// Days since the epoch of a valid year, month (1-12) and day (1-31).
constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

constexpr CivilDate civilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 1 = Monday ... 7 = Sunday; day 0 (1970-01-01) was a Thursday.
constexpr int weekdayOfDays(std::int64_t days)
{
    return int(floorMod(days + 3, 7)) + 1;
}

// The fields of a wall-clock reading given as microseconds since the epoch (offset already applied).
constexpr DateFields fieldsOf(std::int64_t microseconds)
{
    const std::int64_t days = floorDiv(microseconds, kMicrosecondsPerDay);
    std::int64_t rest = microseconds - days * kMicrosecondsPerDay;
    const CivilDate date = civilFromDays(days);
    DateFields f;
    f.year = int(date.year);
    f.month = date.month;
    f.day = date.day;
    f.hour = int(rest / 3'600'000'000LL);
    rest %= 3'600'000'000LL;
    f.minute = int(rest / 60'000'000LL);
    rest %= 60'000'000LL;
    f.second = int(rest / 1'000'000LL);
    rest %= 1'000'000LL;
    f.millisecond = int(rest / 1000);
    f.microsecond = int(rest % 1000);
    return f;
}

} // namespace quellory::civil
