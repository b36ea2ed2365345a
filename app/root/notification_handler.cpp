#include "app/root/notification_handler.h"

namespace quellory {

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

} // namespace quellory
