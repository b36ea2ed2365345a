/*
 * Turns the notification service's D-Bus signals into push responses. trackPush stores the payload
 * under the notification's id, and a later action or close signal takes it out again and passes it
 * to the handler; signals for ids not stored are ignored.
 */
#include "shell/push/push_notifications.h"

#include <QDBusConnection>

namespace quellory {

namespace {
constexpr auto service = "org.freedesktop.Notifications";
constexpr auto path = "/org/freedesktop/Notifications";
// "NotificationClosed" reason 2: dismissed by the user.
constexpr uint closedByUser = 2;
} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // isConnected() reflects the ActionInvoked subscription alone.
    m_connected = bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(service),
                              QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(service),
                QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

void FreedesktopNotificationCenter::trackPush(uint notificationId, QVariantMap userInfo)
{
    m_pushes[notificationId] = std::move(userInfo);
}

void FreedesktopNotificationCenter::onActionInvoked(uint notificationId, const QString &actionKey)
{
    // Notifications of other programs and the application's local ones carry no push payload.
    const auto it = m_pushes.find(notificationId);
    if (it == m_pushes.end() || !m_handlers.onResponse)
        return;
    PushResponse response{{true, it->second}, actionKey};
    // Taken out before the handler runs, so a close signal that follows the action finds no entry
    // and the push is answered once. The response already has its own copy of the payload.
    m_pushes.erase(it);
    m_handlers.onResponse(std::move(response), [] {});
}

void FreedesktopNotificationCenter::onNotificationClosed(uint notificationId, uint reason)
{
    const auto it = m_pushes.find(notificationId);
    if (it == m_pushes.end())
        return;
    PushResponse response{{true, it->second}, QString::fromLatin1(pushDismissAction)};
    // Every close forgets the push, but only reason 2 is reported: a notification that expired
    // (reason 1) goes silently.
    m_pushes.erase(it);
    if (reason == closedByUser && m_handlers.onResponse)
        m_handlers.onResponse(std::move(response), [] {});
}

} // namespace quellory
