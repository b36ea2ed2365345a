#include "features/reminders/remote_reminders.h"

#include "features/reminders/public/notification_service.h"

namespace quellory {

QCoro::Task<> showRemoteReminder(std::shared_ptr<NotificationService> held, RealtimeReminder reminder)
{
    if (!held)
        co_return;
    NotificationService &service = *held;
    if (service.isStopped() || service.pushDeliveryConfirmed())
        co_return;
    if (reminder.kind != u"task" && reminder.kind != u"daily_note")
        co_return;
    // Reminders are shown by the running application itself here, so none is scheduled with the
    // system under a task key; the shown history below is what keeps a local and an announced
    // showing of one reminder from both appearing. It records before showing, so two identical
    // announcements back to back show one notification.
    if (!service.history().add(reminder.kind, reminder.identifier, reminder.fireAt))
        co_return;
    const QString key = reminder.kind + u':' + reminder.identifier + u'|' + reminderFireText(reminder.fireAt);
    co_await service.showNow(service.isReady() ? service.currentAccount() : std::nullopt, reminder.title,
                             reminder.body.isEmpty() ? std::nullopt : std::optional<QString>(reminder.body), key,
                             reminderPayloadText(reminder.kind, reminder.identifier));
}

} // namespace quellory
