#pragma once

// The system's time-zone changes as systemd's time-date service reports them: a "Timezone" among
// the properties org.freedesktop.timedate1 says changed (with its value, or only named).

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace quellory {

class SystemTimezoneWatch : public QObject {
    Q_OBJECT
public:
    static constexpr const char *serviceName = "org.freedesktop.timedate1";
    static constexpr const char *objectPath = "/org/freedesktop/timedate1";

    // Calls `changed` on each reported zone change on `bus` (the system bus by default); a bus that
    // is not connected reports nothing.
    explicit SystemTimezoneWatch(std::function<void()> changed,
                                 QDBusConnection bus = QDBusConnection::systemBus());
    ~SystemTimezoneWatch() override;

    bool isWatching() const { return m_watching; }

    // Whether a PropertiesChanged of `interface` carries a zone change.
    static bool reportsZoneChange(const QString &interface, const QVariantMap &changed,
                                  const QStringList &invalidated);

private Q_SLOTS:
    void onPropertiesChanged(const QString &interface, const QVariantMap &changed,
                             const QStringList &invalidated);

private:
    std::function<void()> m_changed;
    QDBusConnection m_bus;
    bool m_watching = false;
};

} // namespace quellory
