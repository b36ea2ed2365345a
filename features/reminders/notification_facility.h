#pragma once

// The desktop's local-notification facility as the notification service needs it.

#include "core/types/scheduled_reminder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

struct NotificationButton {
    QString id;
    QString title;
};

struct NotificationCategory {
    QString id;
    QList<NotificationButton> actions;
};

struct ShownNotification {
    qint64 id = 0;
    QString title;
    QString body;
    QString payload;
    // Empty for notifications without buttons.
    QString category;
};

class NotificationFacility {
public:
    using ResponseCallback = std::function<void(const NotificationResponse &)>;
    virtual ~NotificationFacility() = default;
    // Registers the categories and where responses go; throws when the facility cannot be reached.
    virtual QCoro::Task<> initialize(QList<NotificationCategory> categories, ResponseCallback onResponse) = 0;
    virtual QCoro::Task<> show(ShownNotification notification) = 0;
    virtual QCoro::Task<> cancel(qint64 id) = 0;
    virtual QCoro::Task<> cancelAll() = 0;
    // Requests still pending at the platform (none where the platform schedules nothing).
    virtual QCoro::Task<QList<qint64>> pendingIds() = 0;
    // None when the platform does not answer.
    virtual QCoro::Task<std::optional<bool>> permissionEnabled() = 0;
    virtual QCoro::Task<bool> requestPermission() = 0;
    virtual std::optional<NotificationResponse> launchResponse() = 0;
};

} // namespace quellory
