/*
 * Turns notification responses into work on tasks. NotificationActionEndpoint receives actions as
 * CBOR arrays on a named port, parses them and passes them to the callback currently provided.
 * NotificationResponseHandler installs itself on the notification service, where a tap leads to
 * navigation and an action button completes or snoozes a task. The work runs as detached
 * coroutines that take their arguments by value, because the response is gone before they finish.
 */
#include "app/root/notification_handler.h"

#include "app/navigation/notification_taps.h"
#include "core/store/collections/collection_providers.h"
#include "features/reminders/public/notification_service.h"
#include "features/tasks/public/task_mutations.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/seams.h"

#include <QCborValue>

namespace quellory {

namespace {

// The two optional layers mean different things: an empty outer one is a value of the wrong type,
// an empty inner one is a valid null. A number gives the first, null the second.
std::optional<std::optional<QString>> textOrNull(const QCborValue &value)
{
    if (value.isNull())
        return std::optional<QString>();
    if (value.isString())
        return std::optional<QString>(value.toString());
    return std::nullopt;
}

} // namespace

std::optional<NotificationResponse> parseNotificationActionMessage(const QCborArray &values)
{
    // Expects exactly id, action id and payload, in that order. [7, "SNOOZE_15_MIN|t1", null] is
    // accepted with no payload, while a text id or a fourth element rejects the whole message.
    if (values.size() != 3)
        return std::nullopt;
    const QCborValue id = values.at(0);
    if (!id.isNull() && !id.isInteger())
        return std::nullopt;
    const auto actionId = textOrNull(values.at(1));
    const auto payload = textOrNull(values.at(2));
    if (!actionId || !payload)
        return std::nullopt;
    NotificationResponse response;
    if (id.isInteger())
        response.notificationId = id.toInteger();
    response.actionId = *actionId;
    response.payload = *payload;
    return response;
}

// The default is an empty callback, which tests false, so the endpoint checks it before calling.
const Provider<NotificationActionCallback> notificationActionCallbackProvider(
    QStringLiteral("notificationActionCallbackProvider"), [](Ref &) { return NotificationActionCallback(); });
const SeamRegistration notificationActionCallbackSeam(notificationActionCallbackProvider, "s20");

std::optional<NotificationAction> NotificationHandler::splitActionId(const QString &notificationId,
                                                                     const QString &actionId,
                                                                     const std::optional<QString> &payload)
{
    Q_UNUSED(notificationId);
    // Without a bar the whole id is the action and the payload names the target. With one, the
    // text after the first bar replaces the payload: "COMPLETE_TASK|t1" gives COMPLETE_TASK and
    // t1, and "A|b|c" gives A and "b|c".
    NotificationAction split{actionId, payload.value_or(QString())};
    const qsizetype bar = actionId.indexOf(u'|');
    if (bar >= 0)
        split = {actionId.left(bar), actionId.mid(bar + 1)};
    // Both parts are required. "COMPLETE_TASK|" yields nothing even when a payload was supplied,
    // since the empty text after the bar has already replaced it.
    if (split.action.isEmpty() || split.payload.isEmpty())
        return std::nullopt;
    return split;
}

NotificationActionEndpoint::NotificationActionEndpoint(NamedPortRegistry &registry,
                                                       std::function<NotificationActionCallback()> callback)
    : m_registry(registry)
{
    // The port lives no longer than this object, so the callback source outlives every message.
    auto source = std::make_shared<std::function<NotificationActionCallback()>>(std::move(callback));
    m_port = NamedPortEndpoint::notificationActions().registerPort(
        [source](const QCborArray &values) {
            // The source is asked again for each message, so a callback provided after
            // registration is picked up.
            if (const NotificationActionCallback act = (*source)())
                act(*parseNotificationActionMessage(values));
        },
        m_registry,
        [source](const QCborArray &values) {
            // True only for a message that parses while a callback is present.
            return parseNotificationActionMessage(values).has_value() && bool((*source)());
        });
}

NotificationActionEndpoint::~NotificationActionEndpoint()
{
    // The registry is used here too, so it has to outlive this endpoint.
    NamedPortEndpoint::notificationActions().unregister(m_port, m_registry);
}

} // namespace quellory

namespace quellory {

NotificationResponseHandler::NotificationResponseHandler(std::shared_ptr<NotificationService> service,
                                                         ProviderContainer &providers,
                                                         std::function<NotificationTapContext()> tapContext)
    : m_service(std::move(service)), m_providers(providers), m_tapContext(std::move(tapContext))
{
    // The service is shared and may outlive this handler with both callbacks still installed. They
    // test the token before touching this, so a late response is dropped.
    const AliveToken alive = m_alive.token();
    m_service->setTapHandler([this, alive](const NotificationResponse &response) {
        if (alive)
            onTap(response);
    });
    m_service->setActionHandler([this, alive](const NotificationResponse &response) {
        if (alive)
            onAction(response);
    });
}

NotificationResponseHandler::~NotificationResponseHandler() = default;

std::optional<Duration> NotificationResponseHandler::snoozeDuration(const QString &actionId)
{
    if (actionId == QLatin1String("SNOOZE_15_MIN"))
        return NotificationService::kSnooze15;
    if (actionId == QLatin1String("SNOOZE_30_MIN"))
        return NotificationService::kSnooze30;
    if (actionId == QLatin1String("SNOOZE_1_HOUR"))
        return NotificationService::kSnooze60;
    // An unknown action has no duration, which makes onAction() ignore it.
    return std::nullopt;
}

void NotificationResponseHandler::onAction(const NotificationResponse &response)
{
    // The first argument is unused by splitActionId(), so an empty string will do. A response
    // without an action id splits to nothing and ends here.
    const auto split = NotificationHandler::splitActionId(QString(), response.actionId.value_or(QString()),
                                                          response.payload);
    if (!split)
        return;
    if (split->action == QLatin1String("COMPLETE_TASK")) {
        detach(complete(split->payload), QStringLiteral("NotificationHandler"));
        return;
    }
    if (const auto duration = snoozeDuration(split->action))
        detach(snooze(split->payload, *duration, response.notificationId), QStringLiteral("NotificationHandler"));
}

void NotificationResponseHandler::onTap(const NotificationResponse &response)
{
    // A tap without a payload has no target, and without a context source it cannot be handled.
    // The context is fetched per tap, so it reflects the window at that moment.
    if (!response.payload || response.payload->isEmpty() || !m_tapContext)
        return;
    detach(handleNotificationTap(m_tapContext(), *response.payload), QStringLiteral("NotificationHandler"));
}

QCoro::Task<> NotificationResponseHandler::complete(QString taskId)
{
    std::exception_ptr failure;
    try {
        co_await m_providers.notifier(taskMutationsProvider).completeGuarded(taskId);
    } catch (...) {
        // The failure is kept and logged below, not rethrown, so the detached coroutine ends
        // normally.
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("NotificationHandler: complete action failed (") + taskId + QStringLiteral("): ") +
                exceptionMessage(failure));
}

QCoro::Task<> NotificationResponseHandler::snooze(QString taskId, Duration duration,
                                                  std::optional<qint64> notificationId)
{
    std::exception_ptr failure;
    try {
        const auto account = m_service->currentAccount();
        const auto &tasks = m_providers.read(tasksProvider);
        // While the task list has no value, the task's title and description cannot be read, so
        // the snooze is made from the notification's own id instead.
        if (!tasks.hasValue() && notificationId) {
            co_await m_service->snoozeFromNotification(account, *notificationId, duration);
            co_return;
        }
        std::optional<Task> task;
        if (tasks.hasValue()) {
            for (const auto &item : tasks.value()) {
                // Entries may be null, so each is tested before its id is read.
                if (item && item->id == taskId) {
                    task = *item;
                    break;
                }
            }
        }
        if (!task) {
            logLine(QStringLiteral("NotificationHandler: snooze skipped, task ") + taskId +
                    QStringLiteral(" no longer exists"));
            co_return;
        }
        // A task without a description leaves the body empty as an optional, which differs from an
        // empty text. Mention tokens in title and description are turned into plain text before
        // scheduling.
        std::optional<QString> body;
        if (task->description)
            body = mentionTokensToPlainText(*task->description);
        co_await m_service->scheduleSnooze(account, body, duration, taskId, mentionTokensToPlainText(task->title));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("NotificationHandler: snooze action failed (") + taskId + QStringLiteral("): ") +
                exceptionMessage(failure));
}

} // namespace quellory
