#pragma once

// The desktop's notification server (org.freedesktop.Notifications on the session bus) as the local
// notification facility. Our 31-bit ids map to the server's own: showing an id again replaces its
// notification, cancelling closes it, and a notification the server closed is forgotten. Only
// responses to our own notifications are reported; the server schedules nothing for later.

#include "features/reminders/notification_facility.h"

#include <QDBusMessage>
#include <QObject>

#include <map>
#include <utility>
#include <vector>

namespace quellory {

class FreedesktopNotificationFacility final : public QObject, public NotificationFacility {
    Q_OBJECT
public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";

    explicit FreedesktopNotificationFacility(QObject *parent = nullptr);

    QCoro::Task<> initialize(QList<NotificationCategory> categories, ResponseCallback onResponse) override;
    QCoro::Task<> show(ShownNotification notification) override;
    QCoro::Task<> cancel(qint64 id) override;
    QCoro::Task<> cancelAll() override;
    QCoro::Task<QList<qint64>> pendingIds() override;
    QCoro::Task<std::optional<bool>> permissionEnabled() override;
    QCoro::Task<bool> requestPermission() override;
    std::optional<NotificationResponse> launchResponse() override { return std::nullopt; }

    // `&`, `<` and `>` as entities: servers that list "body-markup" read the body as markup.
    static QString escapeBodyMarkup(const QString &body);

private Q_SLOTS:
    void onActionInvoked(uint serverId, const QString &actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    struct Shown {
        qint64 id = 0;
        QString payload;
    };
    QCoro::Task<QDBusMessage> call(QString method, QList<QVariant> arguments);

    QList<NotificationCategory> m_categories;
    ResponseCallback m_onResponse;
    bool m_bodyMarkup = false;
    void deliver(const Shown &shown, const QString &actionKey) const;

    std::map<qint64, uint> m_serverIds;
    std::map<uint, Shown> m_shown;
    // Notify calls still waiting for the server's id, and the responses that came for ids not yet
    // known meanwhile: the server may signal a click before its answer to Notify is read.
    int m_notifying = 0;
    std::vector<std::pair<uint, QString>> m_early;
};

} // namespace quellory
