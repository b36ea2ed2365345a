#include "platform/dateparse/date_components.h"

#include <QStringList>

#include <chrono>

namespace quellory {

// TZ names the zone when set and is read on every call; otherwise the system's files name it, and
// reading them costs several file lookups, as many as the rest of reading a short title: they are read
// again at most once a second. The zone is made again only when its id changes.
QTimeZone keptSystemZone(std::uint64_t *change)
{
    struct Kept {
        QByteArray tz;
        std::chrono::steady_clock::time_point read;
        QByteArray id;
        QTimeZone zone;
        std::uint64_t change = 0;
    };
    thread_local Kept kept;
    constexpr auto kFilesKept = std::chrono::seconds(1);
    const QByteArray tz = qgetenv("TZ");
    const auto now = std::chrono::steady_clock::now();
    if (kept.zone.isValid() && tz == kept.tz && now - kept.read < kFilesKept) {
        if (change)
            *change = kept.change;
        return kept.zone;
    }
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id != kept.id || !kept.zone.isValid())
        kept.zone = QTimeZone(id);
    if (id != kept.id || tz != kept.tz)
        ++kept.change;
    if (change)
        *change = kept.change;
    kept.tz = tz;
    kept.read = now;
    kept.id = id;
    return kept.zone;
}

ParsingReference ParsingReference::at(const QDateTime &dateTime)
{
    if (dateTime.timeSpec() != Qt::LocalTime)
        return at(dateTime, dateTime.timeZone());
    // A local time already holds the system zone's wall time: taken as it stands, not converted
    // through the C library's local time, which looks the zone's file up again on every call.
    return atLocal(dateTime, keptSystemZone());
}

ParsingReference ParsingReference::atLocal(const QDateTime &local, const QTimeZone &systemZone)
{
    return {local, systemZone, local.date(), local.time(), false};
}

ParsingReference ParsingReference::at(const QDateTime &instant, const QTimeZone &zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    return {instant, zone, local.date(), local.time(), true};
}

QDateTime ParsingReference::localDateTime() const
{
    // A wall time in a repeated hour names its first instant when read back; the instant itself keeps
    // which one it was.
    return fromInstant ? instant.toTimeZone(zone) : QDateTime(wallDate, wallTime, zone);
}

DateComponents::DateComponents(const ParsingReference &reference) : m_zone(reference.zone)
{
    implyDate(reference.localDate());
    implyTime(QTime(12, 0));
}

std::optional<int> DateComponents::get(DateComponent component) const
{
    if (const auto value = known(component)) {
        return value;
    }
    if (const auto value = implied(component)) {
        return value;
    }
    if (component == DateComponent::Weekday && date().isValid()) {
        return date().dayOfWeek() % 7;
    }
    return std::nullopt;
}

DateComponents &DateComponents::assign(DateComponent component, int value)
{
    m_known[index(component)] = value;
    m_implied[index(component)].reset();
    return *this;
}

DateComponents &DateComponents::imply(DateComponent component, int value)
{
    if (!isCertain(component)) {
        m_implied[index(component)] = value;
    }
    return *this;
}

DateComponents &DateComponents::forget(DateComponent component)
{
    m_known[index(component)].reset();
    m_implied[index(component)].reset();
    return *this;
}

// Year, month and day worked out from the day number once, not once each.
void DateComponents::assignDate(QDate date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    assign(DateComponent::Year, year);
    assign(DateComponent::Month, month);
    assign(DateComponent::Day, day);
}

void DateComponents::implyDate(QDate date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    imply(DateComponent::Year, year);
    imply(DateComponent::Month, month);
    imply(DateComponent::Day, day);
}

void DateComponents::assignTime(QTime time)
{
    assign(DateComponent::Hour, time.hour());
    assign(DateComponent::Minute, time.minute());
    assign(DateComponent::Second, time.second());
    assign(DateComponent::Millisecond, time.msec());
    imply(DateComponent::Meridiem, int(time.hour() >= 12 ? Meridiem::Pm : Meridiem::Am));
}

void DateComponents::implyTime(QTime time)
{
    imply(DateComponent::Hour, time.hour());
    imply(DateComponent::Minute, time.minute());
    imply(DateComponent::Second, time.second());
    imply(DateComponent::Millisecond, time.msec());
    imply(DateComponent::Meridiem, int(time.hour() >= 12 ? Meridiem::Pm : Meridiem::Am));
}

bool DateComponents::hasStatedDate() const
{
    return isCertain(DateComponent::Year) || isCertain(DateComponent::Month) ||
           isCertain(DateComponent::Day) || isCertain(DateComponent::Weekday);
}

bool DateComponents::hasStatedTime() const
{
    return isCertain(DateComponent::Hour) || isCertain(DateComponent::Minute) ||
           isCertain(DateComponent::Second) || isCertain(DateComponent::Millisecond);
}

QDate DateComponents::date() const
{
    const auto year = get(DateComponent::Year);
    if (!year) {
        return {};
    }
    return QDate(*year, get(DateComponent::Month).value_or(1), get(DateComponent::Day).value_or(1));
}

QTime DateComponents::time() const
{
    return QTime(get(DateComponent::Hour).value_or(0), get(DateComponent::Minute).value_or(0),
                 get(DateComponent::Second).value_or(0), get(DateComponent::Millisecond).value_or(0));
}

QDateTime DateComponents::toDateTime() const
{
    if (!isValid()) {
        return {};
    }
    if (const auto offset = known(DateComponent::TimezoneOffset)) {
        return QDateTime(date(), time(), QTimeZone(*offset * 60)).toTimeZone(m_zone);
    }
    return QDateTime(date(), time(), m_zone);
}

QString toString(DateComponent component)
{
    static const char *const names[kDateComponentCount] = {
        "year",   "month",  "day",         "weekday",  "hour",
        "minute", "second", "millisecond", "meridiem", "timezoneOffset"};
    return QString::fromLatin1(names[int(component)]);
}

QString toString(const DateComponents &components)
{
    QStringList parts;
    for (int i = 0; i < kDateComponentCount; ++i) {
        const auto component = DateComponent(i);
        if (const auto value = components.known(component)) {
            parts << toString(component) + QLatin1Char('=') + QString::number(*value);
        } else if (const auto value = components.implied(component)) {
            parts << toString(component) + QLatin1String("~") + QString::number(*value);
        }
    }
    return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
}

} // namespace quellory
