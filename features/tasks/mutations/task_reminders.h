#pragma once

// What the task mutations need of the reminders and notifications: the reminders one task wants, and
// the notification service and permission seams the notifications feature provides. Without those
// providers overridden, nothing is scheduled and permission counts as unavailable.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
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

// One local reminder of a task, keyed by the task id, "_" and the offset in minutes.
struct TaskReminder {
    QString key;
    QString taskId;
    qint64 offsetMinutes = 0;
    DateTime fireAt;
    QString title;
    QString body;
    friend bool operator==(const TaskReminder &, const TaskReminder &) = default;
};

// A reminder the notification service already holds for a task.
struct ScheduledReminder {
    QString key;
    QString taskId;
    bool snoozed = false;
};

// Whether an already scheduled reminder is still wanted, given the task as it is now (none: gone).
using ReminderKeepPredicate =
    std::function<bool(const ScheduledReminder &reminder, const std::optional<Task> &task)>;

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // None before the service is initialised or while no account is set.
    virtual std::optional<QString> currentAccount() const = 0;
    // True while the device's push registration is confirmed: saves then schedule nothing locally.
    virtual bool pushDeliveryConfirmed() const = 0;
    // Reconciles the task's scheduled reminders to `reminders`, applied only while `account` is still
    // the service's current one; other scheduled ones are retired unless `keep` answers true.
    virtual QCoro::Task<> replaceTaskReminders(QString taskId, std::vector<TaskReminder> reminders,
                                               std::optional<QString> account,
                                               ReminderKeepPredicate keep) = 0;
};

class NotificationPermissions {
public:
    virtual ~NotificationPermissions() = default;
    virtual QCoro::Task<NotificationPermission> request() = 0;
    virtual QCoro::Task<bool> check() = 0;
};

extern const Provider<std::shared_ptr<NotificationService>> notificationServiceProvider;
extern const Provider<std::shared_ptr<NotificationPermissions>> notificationPermissionsProvider;
// The user's default reminder offsets in minutes (none by default).
extern const Provider<QList<qint64>> defaultReminderOffsetsProvider;
// The switch for local task reminders (on by default).
extern const Provider<bool> taskReminderNotificationsProvider;

// The reminders of an open task with a due time: the due time minus each offset (the task's own, else
// the defaults), future ones only.
std::vector<TaskReminder> taskReminders(const Task &task, const QList<qint64> &defaultOffsets,
                                        const DateTime &now, const std::optional<QString> &projectName);

// The project a task's reminder text names.
bool isProjectOfTask(const Project &project, const Task &task);
std::optional<QString> projectNameOfTask(const Task &task, const QList<Project> &projects);
std::vector<TaskReminder> taskRemindersWithProject(const Task &task, const QList<qint64> &defaultOffsets,
                                                   const DateTime &now, const QList<Project> &projects);

// Never keeps a reminder of a missing or completed task, always a snoozed one, otherwise one the task
// still wants when its reminders are computed a minute before `now` (one firing now stays).
ReminderKeepPredicate taskReminderKeepPredicate(QList<qint64> defaultOffsets,
                                                std::optional<QString> projectName, DateTime now);
// Keeps nothing.
ReminderKeepPredicate keepNoReminders();

// The reminder settings read together at the start of a task mutation.
struct ReminderSettings {
    QList<qint64> defaultOffsets;
    bool taskRemindersOn = true;
    // The account the notification service serves now; every reminder change carries it.
    std::optional<QString> account;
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
