#pragma once

// What the shell hears from the desktop's notification service and push transport, behind
// interfaces: the coordinator's logic never depends on which desktop it runs on.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <QObject>

#include <functional>
#include <map>

namespace quellory {

// The action of clicking the notification itself, and of closing it unanswered.
inline constexpr auto pushDefaultAction = "default";
inline constexpr auto pushDismissAction = "dismiss";

struct PushNotification {
    bool remote = false; // delivered by the push transport (not a local notification)
    QVariantMap userInfo;
};

struct PushResponse {
    PushNotification notification;
    QString actionIdentifier = QString::fromLatin1(pushDefaultAction);
};

// How a notification asked about while the application is in front is presented.
enum class PushPresentation { hidden, shown };

using ResponseCompletion = std::function<void()>;
using PresentationCompletion = std::function<void(PushPresentation)>;

// The desktop's notification service as the shell sees it: responses to notifications, and
// notifications about to be presented while the application is in front.
class NotificationCenter {
public:
    struct Handlers {
        std::function<void(PushResponse, ResponseCompletion)> onResponse;
        std::function<void(PushNotification, PresentationCompletion)> onWillPresent;
    };

    virtual ~NotificationCenter() = default;
    virtual void setHandlers(Handlers handlers) = 0;
};

// Where push device tokens come from.
class PushTokenTransport {
public:
    virtual ~PushTokenTransport() = default;
    // Asks for a token; one may arrive later through the handler, any number of times.
    virtual void requestRegistration() = 0;
    virtual void setTokenHandler(std::function<void(QByteArray)> handler) = 0;
};

// Linux has no push service for desktop applications: registration is accepted and no token ever comes.
class NoPushTokenTransport final : public PushTokenTransport {
public:
    void requestRegistration() override {}
    void setTokenHandler(std::function<void(QByteArray)>) override {}
};

// The freedesktop notification service on the session bus. Responses come from its
// "ActionInvoked" signal; a notification whose id was tracked as a push is reported as remote,
// every other one as local. It never asks about presentation: the desktop shows what it is sent.
class FreedesktopNotificationCenter final : public QObject, public NotificationCenter {
    Q_OBJECT
public:
    explicit FreedesktopNotificationCenter(QObject *parent = nullptr);

    // False when the session bus or the service's signal could not be reached.
    bool isConnected() const { return m_connected; }
    void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }
    // Marks a notification shown for a push, so its responses reach the push coordinator.
    void trackPush(uint notificationId, QVariantMap userInfo);

public Q_SLOTS:
    void onActionInvoked(uint notificationId, const QString &actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    Handlers m_handlers;
    std::map<uint, QVariantMap> m_pushes;
    bool m_connected = false;
};

} // namespace quellory
