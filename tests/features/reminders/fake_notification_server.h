/*
 * Takes the notification service name, records what Notify and CloseNotification receive, and
 * plays the user by sending ActionInvoked. Calls arrive as slots in the thread this object lives
 * in, so that thread's event loop must run before a caller gets its answer. A test checks
 * isRegistered() first, then reads the records or invokes an action with an id from them.
 */
#pragma once

// A desktop notification server of our own on the session bus (under dbus-run-session), on its own
// connection so that the application's calls reach it as they would reach the desktop's.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace quellory::testing {

// The class info names the interface the exported slots answer under; without it Qt would derive
// one from the class name.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One record for each Notify call. A replacement adds a record with the same id and leaves the
    // earlier one in place.
    struct Notification {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    // The connection name is fixed and Qt shares connections by name, so only one server may live
    // at a time in a process.
    explicit FakeNotificationServer(QStringList capabilities = {QStringLiteral("actions"), QStringLiteral("body")})
        : m_capabilities(std::move(capabilities)),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notification-server")))
    {
        // The object comes before the name, so a caller that finds the service also finds its
        // object. Registration fails if another program already owns the name.
        m_registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                            QDBusConnection::ExportAllSlots) &&
                       m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotificationServer() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-server"));
    }

    bool isRegistered() const { return m_registered; }
    // What the user does the moment a notification shows, before Notify answers its id.
    std::function<void(uint id)> onShown;
    const std::vector<Notification> &shown() const { return m_shown; }
    const std::vector<uint> &closed() const { return m_closed; }

    // What the user does: a button (or "default", a click on the notification itself).
    void invoke(uint id, const QString &actionKey)
    {
        // The id is not checked against the records, so a test can also send an action for a
        // notification that was not shown.
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << actionKey;
        m_bus.send(signal);
    }

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        // A replacement keeps its id and new ones count from 1, since 0 means "replaces nothing".
        // New, new, replace 1, new gives 1, 2, 1, 3.
        const uint id = replacesId != 0 ? replacesId : ++m_lastId;
        // Recorded before onShown runs, so the callback already finds the notification in shown().
        m_shown.push_back(Notification{id, appName, replacesId, summary, body, actions, hints});
        if (onShown)
            onShown(id);
        return id;
    }
    // Only recorded; no closing signal goes back to the caller.
    void CloseNotification(uint id) { m_closed.push_back(id); }
    QStringList GetCapabilities() { return m_capabilities; }
    // Qt sends the return value first and then the reference parameters as further output values.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("Quellory tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

private:
    QStringList m_capabilities;
    QDBusConnection m_bus;
    bool m_registered = false;
    uint m_lastId = 0;
    std::vector<Notification> m_shown;
    std::vector<uint> m_closed;
};

} // namespace quellory::testing
