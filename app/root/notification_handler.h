#pragma once

// What the root view knows of notification responses until the notifications subsystem exists:
// how an action identifier carries its payload, and the endpoint through which a response handled
// in the background reaches the running window.

#include "core/types/named_port.h"
#include "core/types/scheduled_reminder.h"
#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QCborArray>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

struct NotificationAction {
    QString action;
    QString payload;
    bool operator==(const NotificationAction &) const = default;
};


// Exactly three values: an integer or null, a text or null, a text or null; anything else is none.
std::optional<NotificationResponse> parseNotificationActionMessage(const QCborArray &values);

// The notification service's action callback (complete, snooze) as the window runs it; none until
// the notifications subsystem binds it.
using NotificationActionCallback = std::function<void(const NotificationResponse &)>;
extern const Provider<NotificationActionCallback> notificationActionCallbackProvider;

class NotificationHandler {
public:
    // "ACTION|payload" carries its payload after the first "|" (later ones kept); otherwise the
    // identifier and the notification's payload stand as they are. None unless both are non-empty.
    static std::optional<NotificationAction> splitActionId(const QString &notificationId, const QString &actionId,
                                                           const std::optional<QString> &payload);
};

// The window's "app.getquellory/notification_actions" endpoint, registered for as long as this
// object lives. A message is parsed before it is acknowledged: a malformed one, or one that arrives
// while the window has no action callback, is answered false, so that the background entry handles
// the response itself instead of it being lost.
class NotificationActionEndpoint {
public:
    // `callback` is asked at every message.
    NotificationActionEndpoint(NamedPortRegistry &registry, std::function<NotificationActionCallback()> callback);
    ~NotificationActionEndpoint();
    NotificationActionEndpoint(const NotificationActionEndpoint &) = delete;
    NotificationActionEndpoint &operator=(const NotificationActionEndpoint &) = delete;

private:
    NamedPortRegistry &m_registry;
    ReceivePort m_port;
};

} // namespace quellory

namespace quellory {

class NotificationService;
class ProviderContainer;
struct NotificationTapContext;

// What the running window does with a tapped reminder or one of its buttons: "COMPLETE_TASK"
// completes the task, the snooze buttons show the reminder again later, a tap opens its page.
// Installed on the window's notification service when the root view starts; failures are logged.
class NotificationResponseHandler {
public:
    NotificationResponseHandler(std::shared_ptr<NotificationService> service, ProviderContainer &providers,
                                std::function<NotificationTapContext()> tapContext);
    ~NotificationResponseHandler();

    void onAction(const NotificationResponse &response);
    void onTap(const NotificationResponse &response);
    // The snooze length of an action id; none for anything but the three snooze buttons.
    static std::optional<Duration> snoozeDuration(const QString &actionId);

private:
    QCoro::Task<> complete(QString taskId);
    QCoro::Task<> snooze(QString taskId, Duration duration, std::optional<qint64> notificationId);

    std::shared_ptr<NotificationService> m_service;
    ProviderContainer &m_providers;
    std::function<NotificationTapContext()> m_tapContext;
    AliveFlag m_alive;
};

} // namespace quellory
