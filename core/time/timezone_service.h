#pragma once

#include "core/time/date_time.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <mutex>

namespace quellory {

// The application's one time zone: the zone in which instants become calendar days and clock times.
// One shared instance per process; it starts uninitialised with the fallback zone and init() detects
// the system's zone once. Until then conversions use the device's own zone.
class TimezoneService {
public:
    static constexpr const char *kFallbackZoneName = "America/New_York";

    // Reports the system's IANA zone name. May throw; an empty name counts as a failure.
    using SystemZoneNameSource = std::function<QString()>;

    explicit TimezoneService(SystemZoneNameSource systemZoneName = {});
    TimezoneService(const TimezoneService &) = delete;
    TimezoneService &operator=(const TimezoneService &) = delete;

    static TimezoneService &instance();

    // Detects the zone once. A failed detection or an unknown name logs
    // "TimezoneService: native detection failed: " plus the error and keeps the current zone name;
    // either way the service ends initialised and the zone becomes the zone database's local zone.
    QCoro::Task<> init();
    // Detects the zone again and adopts it when its name changed. A failure logs
    // "TimezoneService: refresh failed: " plus the error and changes nothing.
    QCoro::Task<> refresh();

    bool isInitialized() const;
    QString zoneName() const;
    // The zone the name denotes. Throws std::runtime_error when the database has no such zone.
    QTimeZone zone() const;

    // The wall-clock value of an instant in the service's zone, as a device-local value whose fields
    // show that zone's time (a time that the device's own zone skips moves forward, as any local value
    // does). Before init, or when the conversion fails: the value in device-local time.
    DateTime toUserZone(const DateTime &value) const;
    // The inverse: `wallClock`'s fields read as a time in the service's zone, returned as a UTC
    // instant. Before init, or when the conversion fails: the value converted to UTC.
    DateTime fromUserZone(const DateTime &wallClock) const;

    void setSystemZoneNameSource(SystemZoneNameSource systemZoneName);
    // Back to the state at creation (tests): uninitialised, fallback zone.
    void resetForTesting();

private:
    QTimeZone currentZone() const;
    void adopt(const QString &name, const QTimeZone &zone);

    mutable std::mutex m_mutex;
    SystemZoneNameSource m_systemZoneName;
    bool m_initialized = false;
    QString m_zoneName = QString::fromLatin1(kFallbackZoneName);
    QTimeZone m_zone;
};

// TimezoneService::toUserZone on the shared instance.
DateTime inUserZone(const DateTime &value);

// The platform's zone name: QTimeZone::systemTimeZoneId().
QString systemTimeZoneName();

// Looks an IANA name up in the zone database. Throws std::runtime_error for names it does not know.
QTimeZone lookUpTimeZone(const QString &name);

// The zone database's process-wide local zone (UTC until a TimezoneService sets it); reminder
// scheduling reads it.
QTimeZone zoneDatabaseLocalZone();
void setZoneDatabaseLocalZone(const QTimeZone &zone);

} // namespace quellory
