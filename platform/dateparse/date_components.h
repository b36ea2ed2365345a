#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <cstdint>
#include <optional>

namespace quellory {

enum class DateComponent {
    Year,
    Month,
    Day,
    Weekday,
    Hour,
    Minute,
    Second,
    Millisecond,
    Meridiem,
    TimezoneOffset
};
inline constexpr int kDateComponentCount = 10;

// Values of DateComponent::Meridiem.
enum class Meridiem { Am = 0, Pm = 1 };

// The instant phrases are read against, and the zone whose wall time "today" or "3pm" mean.
struct ParsingReference {
    QDateTime instant;
    QTimeZone zone;
    // The instant's wall time in the zone, worked out once: every phrase read asks for it.
    QDate wallDate;
    QTime wallTime;
    // Whether the wall time was converted from the instant (else it is the local time given).
    bool fromInstant = true;

    // A reference in the zone the date-time itself carries.
    static ParsingReference at(const QDateTime &dateTime);
    static ParsingReference at(const QDateTime &instant, const QTimeZone &zone);
    // A local time (Qt::LocalTime) as at() reads it, with the system's zone already looked up.
    static ParsingReference atLocal(const QDateTime &local, const QTimeZone &systemZone);

    // The wall time as a date-time in the zone. Built on each call: only elapsed-time arithmetic needs it,
    // and making it costs the zone's offset look-up, as much as reading a short title.
    QDateTime localDateTime() const;
    QDate localDate() const { return wallDate; }
    QTime localTime() const { return wallTime; }
    int utcOffsetMinutes() const { return zone.offsetFromUtc(instant) / 60; }
};

// The system's zone, kept for the thread: the zone local times are read in. `change`, when given, is set
// to a count that moves on whenever TZ or the system's zone id is another than on the call before.
QTimeZone keptSystemZone(std::uint64_t *change = nullptr);

// The fields of one parsed date-time. Each field is either stated by the text ("known") or filled in from
// the reference ("implied"); a stated value always wins over an implied one.
// Weekday counts 0 Sunday to 6 Saturday; the time-zone offset is in minutes east of UTC.
class DateComponents {
public:
    // Implies the reference's local date and 12:00:00.000 (a midday default keeps date-only phrases clear
    // of daylight-saving gaps). The time-zone offset stays absent unless stated: the reference zone gives
    // each date its own offset, which a single implied number would get wrong across a daylight-saving
    // change.
    explicit DateComponents(const ParsingReference &reference);

    bool isCertain(DateComponent component) const { return m_known[index(component)].has_value(); }
    std::optional<int> known(DateComponent component) const { return m_known[index(component)]; }
    std::optional<int> implied(DateComponent component) const { return m_implied[index(component)]; }
    // The stated value, else the implied one; the weekday falls back to the one of date().
    std::optional<int> get(DateComponent component) const;

    DateComponents &assign(DateComponent component, int value);
    // Sets the implied value; a stated value stays in force.
    DateComponents &imply(DateComponent component, int value);
    DateComponents &forget(DateComponent component);

    // Year, month and day; the weekday follows from them unless stated.
    void assignDate(QDate date);
    void implyDate(QDate date);
    // Hour, minute, second and millisecond, plus the meridiem they imply.
    void assignTime(QTime time);
    void implyTime(QTime time);

    // True when the text stated the year, month, day or weekday.
    bool hasStatedDate() const;
    // True when the text stated the hour, minute, second or millisecond.
    bool hasStatedTime() const;

    // Year, month and day (month and day 1 when absent); invalid when they name no calendar day.
    QDate date() const;
    QTime time() const;
    bool isValid() const { return date().isValid() && time().isValid(); }
    // The date-time in the reference zone; a stated offset is honoured. Invalid when isValid() is false.
    QDateTime toDateTime() const;
    const QTimeZone &zone() const { return m_zone; }

    bool operator==(const DateComponents &other) const = default;

private:
    static constexpr int index(DateComponent component) { return static_cast<int>(component); }

    std::array<std::optional<int>, kDateComponentCount> m_known;
    std::array<std::optional<int>, kDateComponentCount> m_implied;
    QTimeZone m_zone;
};

QString toString(DateComponent component);
QString toString(const DateComponents &components);

} // namespace quellory
