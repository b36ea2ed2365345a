#include "app/root/notification_handler.h"

#include "platform/providers/seams.h"

#include <QCborValue>

namespace quellory {

namespace {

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

const Provider<NotificationActionCallback> notificationActionCallbackProvider(
    QStringLiteral("notificationActionCallbackProvider"), [](Ref &) { return NotificationActionCallback(); });
const SeamRegistration notificationActionCallbackSeam(notificationActionCallbackProvider, "s20");

std::optional<NotificationAction> NotificationHandler::splitActionId(const QString &notificationId,
                                                                     const QString &actionId,
                                                                     const std::optional<QString> &payload)
{
    Q_UNUSED(notificationId);
    NotificationAction split{actionId, payload.value_or(QString())};
    const qsizetype bar = actionId.indexOf(u'|');
    if (bar >= 0)
        split = {actionId.left(bar), actionId.mid(bar + 1)};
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
            if (const NotificationActionCallback act = (*source)())
                act(*parseNotificationActionMessage(values));
        },
        m_registry,
        [source](const QCborArray &values) {
            return parseNotificationActionMessage(values).has_value() && bool((*source)());
        });
}

NotificationActionEndpoint::~NotificationActionEndpoint()
{
    NamedPortEndpoint::notificationActions().unregister(m_port, m_registry);
}

} // namespace quellory
