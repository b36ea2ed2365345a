#include "platform/dateparse/date_components.h"

#include <QStringList>

namespace quellory {

ParsingReference ParsingReference::at(const QDateTime &dateTime)
{
    return at(dateTime, dateTime.timeZone());
}

ParsingReference ParsingReference::at(const QDateTime &instant, const QTimeZone &zone)
{
    return {instant, zone, instant.toTimeZone(zone)};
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

void DateComponents::assignDate(QDate date)
{
    assign(DateComponent::Year, date.year());
    assign(DateComponent::Month, date.month());
    assign(DateComponent::Day, date.day());
}

void DateComponents::implyDate(QDate date)
{
    imply(DateComponent::Year, date.year());
    imply(DateComponent::Month, date.month());
    imply(DateComponent::Day, date.day());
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
