#pragma once

// What a tapped local reminder or push message does to the window: a daily-note reminder opens that
// day's daily note once the router is ready, anything else replaces the history with the target's
// page. Failures never escape: they are logged.

#include "app/navigation/notification_targets.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class Router;

struct NotificationTapContext {
    std::weak_ptr<Router> router;
    // Today's local date.
    std::function<QDate()> today;
    // Waits until the router is ready, then opens the daily note of the date (the reminders
    // subsystem's own flow, which shows its opening failures itself).
    std::function<QCoro::Task<>(QDate)> openDailyNote;
    // The account the notification service registered for pushes; none before registration.
    std::function<std::optional<QString>()> storedAccountId;
};

// A tapped local reminder: an empty payload does nothing; a daily note with a readable date opens it;
// any other target goes to its page. A failure (or a target without a page) is logged as
// "NotificationHandler: tap navigation failed (<payload>): <error>".
QCoro::Task<> handleNotificationTap(NotificationTapContext context, QString payload);

// A tapped push message: a daily-note reminder for the stored account opens that day's daily note
// (its failure logged as "[PushMessaging] daily note tap failed (...)"), one for another account does
// nothing; any other payload goes to pushPayloadRoute when it gives one ("[PushMessaging] tap
// navigation failed (...)" on failure).
QCoro::Task<> handlePushTap(NotificationTapContext context, PushPayload payload);

} // namespace quellory
