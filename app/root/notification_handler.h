#pragma once

// What the root view knows of notification responses until the notifications subsystem exists:
// how an action identifier carries its payload.

#include <QString>

#include <optional>

namespace quellory {

struct NotificationAction {
    QString action;
    QString payload;
    bool operator==(const NotificationAction &) const = default;
};

class NotificationHandler {
public:
    // "ACTION|payload" carries its payload after the first "|" (later ones kept); otherwise the
    // identifier and the notification's payload stand as they are. None unless both are non-empty.
    static std::optional<NotificationAction> splitActionId(const QString &notificationId, const QString &actionId,
                                                           const std::optional<QString> &payload);
};

} // namespace quellory
