#include "shell/channels/system_timezone_watch.h"

namespace quellory {

namespace {

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPropertiesChanged = QStringLiteral("PropertiesChanged");
const QString kZoneProperty = QStringLiteral("Timezone");

} // namespace

SystemTimezoneWatch::SystemTimezoneWatch(std::function<void()> changed, QDBusConnection bus)
    : m_changed(std::move(changed)), m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    m_watching =
        m_bus.connect(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath), kPropertiesInterface,
                      kPropertiesChanged, this, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

SystemTimezoneWatch::~SystemTimezoneWatch()
{
    if (m_watching)
        m_bus.disconnect(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                         kPropertiesInterface, kPropertiesChanged, this,
                         SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

bool SystemTimezoneWatch::reportsZoneChange(const QString &interface, const QVariantMap &changed,
                                            const QStringList &invalidated)
{
    return interface == QLatin1String(serviceName) &&
           (changed.contains(kZoneProperty) || invalidated.contains(kZoneProperty));
}

void SystemTimezoneWatch::onPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                              const QStringList &invalidated)
{
    if (reportsZoneChange(interface, changed, invalidated) && m_changed)
        m_changed();
}

} // namespace quellory
