#include "core/time/timezone_service.h"

#include "core/time/locked_value.h"

#include "platform/log/log.h"

#include <exception>

namespace quellory {

namespace {

LockedValue<QTimeZone> &zoneDatabaseZone()
{
    static LockedValue<QTimeZone> zone(QTimeZone::utc());
    return zone;
}

QString detectSystemZoneName(const TimezoneService::SystemZoneNameSource &source)
{
    const QString name = source();
    if (name.isEmpty())
        throw std::runtime_error("the platform reported no time-zone name");
    return name;
}

} // namespace

QString systemTimeZoneName()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

QTimeZone lookUpTimeZone(const QString &name)
{
    QTimeZone zone(name.toUtf8());
    if (name.isEmpty() || !zone.isValid())
        throw std::runtime_error(
            QStringLiteral("Location with the name \"%1\" doesn't exist").arg(name).toStdString());
    return zone;
}

QTimeZone zoneDatabaseLocalZone()
{
    return zoneDatabaseZone().get();
}

void setZoneDatabaseLocalZone(const QTimeZone &zone)
{
    zoneDatabaseZone().set(zone);
}

TimezoneService::TimezoneService(SystemZoneNameSource systemZoneName)
    : m_systemZoneName(systemZoneName ? std::move(systemZoneName) : SystemZoneNameSource(systemTimeZoneName))
{
}

TimezoneService &TimezoneService::instance()
{
    static TimezoneService service;
    return service;
}

void TimezoneService::setSystemZoneNameSource(SystemZoneNameSource systemZoneName)
{
    std::lock_guard lock(m_mutex);
    m_systemZoneName = systemZoneName ? std::move(systemZoneName) : SystemZoneNameSource(systemTimeZoneName);
}

void TimezoneService::resetForTesting()
{
    std::lock_guard lock(m_mutex);
    m_initialized = false;
    m_zoneName = QString::fromLatin1(kFallbackZoneName);
    m_zone = QTimeZone();
}

bool TimezoneService::isInitialized() const
{
    std::lock_guard lock(m_mutex);
    return m_initialized;
}

QString TimezoneService::zoneName() const
{
    std::lock_guard lock(m_mutex);
    return m_zoneName;
}

QTimeZone TimezoneService::zone() const
{
    const QTimeZone known = currentZone();
    return known.isValid() ? known : lookUpTimeZone(zoneName());
}

QTimeZone TimezoneService::currentZone() const
{
    std::lock_guard lock(m_mutex);
    return m_zone;
}

void TimezoneService::adopt(const QString &name, const QTimeZone &zone)
{
    {
        std::lock_guard lock(m_mutex);
        m_zoneName = name;
        m_zone = zone;
    }
    setZoneDatabaseLocalZone(zone);
}

QCoro::Task<> TimezoneService::init()
{
    if (isInitialized())
        co_return;
    SystemZoneNameSource source;
    {
        std::lock_guard lock(m_mutex);
        source = m_systemZoneName;
    }
    try {
        const QString name = detectSystemZoneName(source);
        adopt(name, lookUpTimeZone(name));
    } catch (...) {
        logLine(QStringLiteral("TimezoneService: native detection failed: ") +
                exceptionMessage(std::current_exception()));
        try {
            const QString fallback = zoneName();
            adopt(fallback, lookUpTimeZone(fallback));
        } catch (...) {
            // Without even the fallback zone, conversions keep to device-local time.
        }
    }
    std::lock_guard lock(m_mutex);
    m_initialized = true;
}

QCoro::Task<> TimezoneService::refresh()
{
    SystemZoneNameSource source;
    {
        std::lock_guard lock(m_mutex);
        source = m_systemZoneName;
    }
    try {
        const QString name = detectSystemZoneName(source);
        if (name != zoneName()) {
            // The name is held (and published) first: one the zone database does not know keeps
            // the previous zone in force for conversions and scheduling.
            {
                std::lock_guard lock(m_mutex);
                m_zoneName = name;
            }
            adopt(name, lookUpTimeZone(name));
        }
    } catch (...) {
        logLine(QStringLiteral("TimezoneService: refresh failed: ") + exceptionMessage(std::current_exception()));
    }
    co_return;
}

DateTime TimezoneService::toUserZone(const DateTime &value) const
{
    if (!isInitialized())
        return value.toLocal();
    try {
        const DateFields wallClock = wallClockFieldsIn(zone(), value.microsecondsSinceEpoch());
        return DateTime::fromFields(wallClock, false);
    } catch (...) {
        return value.toLocal();
    }
}

DateTime TimezoneService::fromUserZone(const DateTime &wallClock) const
{
    if (!isInitialized())
        return wallClock.toUtc();
    try {
        return DateTime::fromMicrosecondsSinceEpoch(instantOfWallClock(wallClock.fields(), zone()), true);
    } catch (...) {
        return wallClock.toUtc();
    }
}

DateTime inUserZone(const DateTime &value)
{
    return TimezoneService::instance().toUserZone(value);
}

} // namespace quellory
