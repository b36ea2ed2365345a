/*
 * Turns a tapped reminder or push message into at most one navigation. Both handlers ask
 * dailyNoteDate() first: a date goes to the context's openDailyNote, anything else to goTo() with
 * a computed route. Their parameters are values, so the coroutine keeps its own copies while it is
 * suspended.
 */
#include "app/navigation/notification_taps.h"

#include "platform/log/log.h"
#include "platform/router/router.h"

#include <exception>
#include <stdexcept>

namespace quellory {

namespace {

void logFailure(const QString &prefix, const QString &payload, const std::exception_ptr &failure)
{
    logLine(prefix + QStringLiteral(" (") + payload + QStringLiteral("): ") + exceptionMessage(failure));
}

// Replaces the history with `route`; throws when there is no route or no router.
void goTo(const NotificationTapContext &context, const std::optional<QString> &route)
{
    // Throwing hands the missing page or router to the caller's catch, so it is logged like any
    // other failure.
    if (!route)
        throw std::runtime_error("no page for this target");
    const auto router = context.router.lock();
    if (!router)
        throw std::runtime_error("the window has no router");
    router->go(*route);
}

} // namespace

QCoro::Task<> handleNotificationTap(NotificationTapContext context, QString payload)
{
    const QString prefix = QString::fromLatin1("NotificationHandler: tap navigation failed");
    const auto target = parseLocalNotificationPayload(payload);
    if (!target)
        co_return;
    std::exception_ptr failure;
    try {
        // A daily note whose text is no date, such as "daily_note:soon", takes the other branch
        // and lands on "/journal".
        if (const auto date = dailyNoteDate(*target)) {
            co_await context.openDailyNote(*date);
        } else {
            const auto route = notificationPayloadRoute(*target, context.today());
            goTo(context, route);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(prefix, payload, failure);
}

QCoro::Task<> handlePushTap(NotificationTapContext context, PushPayload payload)
{
    const auto target = pushNotificationTarget(payload);
    const auto date = target ? dailyNoteDate(*target) : std::nullopt;
    std::exception_ptr failure;
    if (date) {
        try {
            const auto account = matchingNotificationAccount(payload, context.storedAccountId());
            if (account)
                co_await context.openDailyNote(*date);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            logFailure(QString::fromLatin1("[PushMessaging] daily note tap failed"),
                       describePushPayload(payload), failure);
        // Returns even when the account did not match, otherwise another account's reminder would
        // go on to open "/journal".
        co_return;
    }
    try {
        const auto route = pushPayloadRoute(payload, context.today());
        // No route passes silently here, while handleNotificationTap() lets goTo() throw and logs
        // it.
        if (route)
            goTo(context, route);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(QString::fromLatin1("[PushMessaging] tap navigation failed"), describePushPayload(payload),
                   failure);
}

} // namespace quellory
