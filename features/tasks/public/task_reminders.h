#pragma once

// What the task mutations need of the reminders and notifications: the reminders one task wants, and
// the notification service and permission seams the notifications feature provides. Without those
// providers overridden, nothing is scheduled and permission counts as unavailable.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/types/scheduled_reminder.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

enum class NotificationPermission { granted, denied, unavailable };

// What the task mutations ask of the notification service (the reminders feature provides it).
class TaskNotifications {
public:
    virtual ~TaskNotifications() = default;
    // None before the service is initialised.
    virtual std::optional<NotificationAccount> currentAccount() const = 0;
    // True while the service delivers reminders by push: saves then schedule nothing locally.
    virtual bool pushDeliveryConfirmed() const = 0;
    // Replaces the task's reminders with `reminders` and cancels its snooze, applied only while
    // `account` is still the current one; shown ones `keep` rejects are withdrawn.
    virtual QCoro::Task<> updateTaskReminders(QString taskId, std::vector<ScheduledReminder> reminders,
                                              std::optional<NotificationAccount> account, ShownKeepTest keep) = 0;
};

class NotificationPermissions {
public:
    virtual ~NotificationPermissions() = default;
    virtual QCoro::Task<NotificationPermission> request() = 0;
    virtual QCoro::Task<bool> check() = 0;
};

extern const Provider<std::shared_ptr<TaskNotifications>> notificationServiceProvider;
extern const Provider<std::shared_ptr<NotificationPermissions>> notificationPermissionsProvider;
// The user's default reminder offsets in minutes ([0] by default: at the due time).
extern const Provider<QList<qint64>> defaultReminderOffsetsProvider;
// The switch for local task reminders (on by default).
extern const Provider<bool> taskReminderNotificationsProvider;

// The reminders of an open task with a due time: the due time minus each offset (the task's own, else
// the defaults), those firing after `after` only, in the order of the offsets.
std::vector<ScheduledReminder> taskReminders(const Task &task, const QList<qint64> &defaultOffsets,
                                             const DateTime &after, const std::optional<QString> &projectName);
// The offsets a task's reminders come from: its own, else the defaults; none unless it is open and
// due at a time.
const QList<qint64> &taskReminderOffsets(const Task &task, const QList<qint64> &defaultOffsets);
// The reminder of a timed task for one offset.
ScheduledReminder taskReminderAt(const Task &task, qint64 offset, const std::optional<QString> &projectName);
// "Due in 1 hour 30 minutes".
QString relativeDueText(qint64 minutes);

// The project a task's reminder text names.
bool isProjectOfTask(const Project &project, const Task &task);
std::optional<QString> projectNameOfTask(const Task &task, const QList<Project> &projects);

// Whether a shown reminder of the task is still wanted: never for a missing or completed task, always
// for a snooze, otherwise when the task still wants a reminder with that id firing within 60 s of
// `fireAt`. The check before showing passes now, so a reminder shown late (after a suspend) is dropped.
bool taskStillWantsReminder(const std::optional<Task> &task, const QList<qint64> &defaultOffsets,
                            const ScheduledReminder &reminder, const DateTime &fireAt);
// A recomputed reminder matches the one under check when it has its id and fires less than 60 s from now.
bool isSameReminderDueNow(const ScheduledReminder &candidate, const ScheduledReminder &given,
                          const DateTime &now);

// The reminder settings read together at the start of a task mutation.
struct ReminderSettings {
    QList<qint64> defaultOffsets;
    bool taskRemindersOn = true;
    // The account the notification service serves now; every reminder change carries it.
    std::optional<NotificationAccount> account;
};

template <class R> ReminderSettings reminderSettingsSnapshot(R &ref)
{
    ReminderSettings settings;
    settings.defaultOffsets = ref.read(defaultReminderOffsetsProvider);
    settings.taskRemindersOn = ref.read(taskReminderNotificationsProvider);
    if (const auto service = ref.read(notificationServiceProvider))
        settings.account = service->currentAccount();
    return settings;
}

// Asks the notification service for permission; unavailable when there is none.
QCoro::Task<NotificationPermission>
requestNotificationPermission(std::shared_ptr<NotificationPermissions> permissions);

} // namespace quellory
