#pragma once

#include "platform/async/clock.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace quellory {

// The broken-down fields of a date-time. Month 1-12, day 1-31, hour 0-23.
struct DateFields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int microsecond = 0;

    friend bool operator==(const DateFields &, const DateFields &) = default;
};

// Thrown by DateTime::parse; the message is "Invalid date format: " or "Time out of range: " plus the text.
class DateTimeParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An instant with microsecond precision, seen either in UTC or in the device's local zone.
//
// The instant is what is stored; the fields are derived from it (local values through the device
// zone's offset at that instant, taken when the value is made). Equality includes the UTC flag, so a
// UTC value and a local value for the same instant are unequal; isAtSameMomentAs compares instants
// only. The supported range is +/-100,000,000 days around the epoch.
#pragma pack(push, 4)
class DateTime {
public:
    // 1970-01-01T00:00:00Z.
    DateTime() = default;

    // Fields out of their usual range roll over into the next larger field (month 13 is January of
    // the next year, day 0 the last day of the previous month, hour 24 the next day), so day
    // arithmetic can be written as local(y, m, d + n). Local fields that fall into a daylight-saving
    // gap move forward by the gap; fields that occur twice denote the earlier instant.
    // Throws std::out_of_range outside the supported range.
    static DateTime local(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                          int millisecond = 0, int microsecond = 0);
    static DateTime utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0, int microsecond = 0);
    static DateTime fromFields(const DateFields &fields, bool isUtc);

    static DateTime fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc = false);
    static DateTime fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc = false);
    static DateTime fromTimePoint(TimePoint timePoint, bool isUtc = false);
    // UTC for a UTC QDateTime; any other kind becomes a local value for the same instant.
    // Throws std::invalid_argument for an invalid QDateTime.
    static DateTime fromQDateTime(const QDateTime &dateTime);
    // The current time of `clock`, as a local value.
    static DateTime now(const Clock &clock);

    // ISO-8601 reader for service text, following Dart's DateTime.parse grammar:
    //   [+-]YYYY[YY]-MM-DD or YYYYMMDD, then optionally [T or space]HH[:MM[:SS[(.|,)fraction]]]
    //   and a zone designator ([space]Z, z, +HH, +HHMM, +HH:MM).
    // A value with a zone designator becomes UTC; without one it is local. Fraction digits beyond
    // the sixth are dropped (truncated, not rounded), as Dart does. Unlike Dart, fields out of range
    // (month 13, 30 February, hour 24, second 60, offset minute 60) are refused instead of rolled over.
    static DateTime parse(QStringView text);
    static DateTime parse(std::string_view text);
    static std::optional<DateTime> tryParse(QStringView text);
    static std::optional<DateTime> tryParse(std::string_view text);

    bool isUtc() const { return (m_zone & 1) != 0; }
    std::int64_t microsecondsSinceEpoch() const { return m_microseconds; }
    std::int64_t millisecondsSinceEpoch() const;
    TimePoint toTimePoint() const { return TimePoint(Duration(m_microseconds)); }
    // The device zone's offset for local values, 0 for UTC ones.
    int offsetFromUtcSeconds() const { return m_zone >> 1; }

    DateFields fields() const;
    int year() const { return fields().year; }
    int month() const { return fields().month; }
    int day() const { return fields().day; }
    int hour() const { return fields().hour; }
    int minute() const { return fields().minute; }
    int second() const { return fields().second; }
    int millisecond() const { return fields().millisecond; }
    int microsecond() const { return fields().microsecond; }
    // 1 = Monday ... 7 = Sunday.
    int weekday() const;

    DateTime toUtc() const;
    DateTime toLocal() const;
    // Milliseconds only: QDateTime holds no microseconds. Local values carry the device zone.
    QDateTime toQDateTime() const;

    // Exact durations on the instant.
    DateTime add(Duration duration) const;
    DateTime subtract(Duration duration) const;
    // Calendar arithmetic on the fields, keeping the time of day and the UTC flag; a day is not
    // always 24 hours. addMonths keeps the day where it exists and otherwise takes the month's last day
    // (31 January + 1 month is 29 February 2024).
    DateTime addDays(int days) const;
    DateTime addMonths(int months) const;
    // Midnight of the same calendar day, same UTC flag.
    DateTime startOfDay() const;

    // The duration from `other` to this value.
    Duration difference(const DateTime &other) const;

    bool isBefore(const DateTime &other) const { return m_microseconds < other.m_microseconds; }
    bool isAfter(const DateTime &other) const { return m_microseconds > other.m_microseconds; }
    bool isAtSameMomentAs(const DateTime &other) const { return m_microseconds == other.m_microseconds; }
    // -1, 0 or 1 by instant.
    int compareTo(const DateTime &other) const;

    // "2024-03-09 07:05:00.000", three more digits when there are microseconds, "Z" for UTC.
    QString toString() const;
    // "2024-03-09T07:05:00.000Z" for UTC, no "Z" for local; six fraction digits with microseconds.
    QString toIso8601String() const;

    friend bool operator==(const DateTime &a, const DateTime &b)
    {
        return a.m_microseconds == b.m_microseconds && a.isUtc() == b.isUtc();
    }
    friend DateTime operator+(const DateTime &a, Duration d) { return a.add(d); }
    friend DateTime operator-(const DateTime &a, Duration d) { return a.subtract(d); }
    friend Duration operator-(const DateTime &a, const DateTime &b) { return a.difference(b); }

private:
    DateTime(std::int64_t microseconds, bool isUtc, int offsetSeconds)
        : m_microseconds(microseconds), m_zone(offsetSeconds * 2 + (isUtc ? 1 : 0))
    {
    }
    static DateTime make(std::int64_t microseconds, bool isUtc);

    // Records hold many date-times: packed to four-byte alignment, with the zone's offset and
    // whether it is UTC in one word, a date-time takes 12 bytes and an optional one 16 (24 apart).
    std::int64_t m_microseconds = 0;
    std::int32_t m_zone = 1; // the offset from UTC in seconds, times two, plus one for UTC
};
#pragma pack(pop)
static_assert(sizeof(DateTime) == 12 && sizeof(std::optional<DateTime>) == 16);

// Hashes by instant, which agrees with ==.
size_t qHash(const DateTime &value, size_t seed = 0) noexcept;

// The zone that local date-times use. Process-wide; defaults to the system zone. Values made before
// a change keep the offsets they were made with.
QTimeZone deviceTimeZone();
void setDeviceTimeZone(const QTimeZone &zone);

// Sets the device zone for a scope and restores the previous one (tests).
class DeviceTimeZoneOverride {
public:
    explicit DeviceTimeZoneOverride(const QTimeZone &zone);
    explicit DeviceTimeZoneOverride(const char *ianaId);
    ~DeviceTimeZoneOverride();
    DeviceTimeZoneOverride(const DeviceTimeZoneOverride &) = delete;
    DeviceTimeZoneOverride &operator=(const DeviceTimeZoneOverride &) = delete;

private:
    QTimeZone m_previous;
};

// The fields of an instant as a wall clock in `zone` shows it.
DateFields wallClockFieldsIn(const QTimeZone &zone, std::int64_t microsecondsSinceEpoch);
// The instant at which a wall clock in `zone` shows `fields` (fields roll over as in
// DateTime::local; gaps move forward, repeated times take the earlier instant).
// Throws std::out_of_range outside the supported range.
std::int64_t instantOfWallClock(const DateFields &fields, const QTimeZone &zone);
// The same for a day and a time of day, as a local value. Unlike a QDateTime built in the zone,
// which is invalid for a time the clocks skip, this always names an instant: 2:30 on the morning
// the clocks go from 2:00 to 3:00 is 3:30.
DateTime wallClockInstant(QDate day, QTime time, const QTimeZone &zone);

} // namespace quellory

template <> struct std::hash<quellory::DateTime> {
    size_t operator()(const quellory::DateTime &value) const noexcept { return quellory::qHash(value); }
};
