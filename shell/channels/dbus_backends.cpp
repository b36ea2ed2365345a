// The session-bus back ends of the badge and the widget reloads.
#include "shell/channels/desktop_backends.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace quellory {

namespace {

// Sends a signal on the session bus; quietly nothing when there is no bus (a headless session,
// a desktop without D-Bus): the badge and widgets are conveniences.
void emitSessionSignal(const char *path, const char *interface, const char *name,
                       const QVariantList &arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage message = QDBusMessage::createSignal(
        QString::fromLatin1(path), QString::fromLatin1(interface), QString::fromLatin1(name));
    message.setArguments(arguments);
    bus.send(message);
}

} // namespace

QString badgeLabel(std::optional<qint64> count)
{
    if (!count || *count < 1)
        return {};
    return QString::number(*count);
}

LauncherEntryBadge::LauncherEntryBadge(TooltipCallback tooltip) : m_tooltip(std::move(tooltip)) {}

void LauncherEntryBadge::setBadge(std::optional<qint64> count)
{
    const bool visible = count && *count >= 1;
    QVariantMap properties;
    properties.insert(QStringLiteral("count"), QVariant::fromValue<qint64>(visible ? *count : 0));
    properties.insert(QStringLiteral("count-visible"), visible);
    emitSessionSignal(objectPath, interfaceName, signalName,
                      {QString::fromLatin1(appUri), QVariant::fromValue(properties)});
    if (m_tooltip)
        m_tooltip(badgeLabel(count));
}

void DBusWidgetReloader::reload(const std::optional<QString> &kind)
{
    emitSessionSignal(objectPath, interfaceName, signalName, {kind.value_or(QString())});
}

} // namespace quellory
