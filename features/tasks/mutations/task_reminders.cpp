#include "features/tasks/mutations/task_reminders.h"

#include "features/tasks/mutations/entity_link_invalidation.h"

#include <algorithm>
#include <chrono>

namespace quellory {

const Provider<std::shared_ptr<NotificationService>> notificationServiceProvider(
    QStringLiteral("notificationServiceProvider"),
    [](Ref &) { return std::shared_ptr<NotificationService>(); }, KeepAlive::yes);

const Provider<std::shared_ptr<NotificationPermissions>> notificationPermissionsProvider(
    QStringLiteral("notificationPermissionsProvider"),
    [](Ref &) { return std::shared_ptr<NotificationPermissions>(); }, KeepAlive::yes);

const Provider<QList<qint64>> defaultReminderOffsetsProvider(
    QStringLiteral("defaultReminderOffsetsProvider"), [](Ref &) { return QList<qint64>(); }, KeepAlive::yes);

const Provider<bool> taskReminderNotificationsProvider(
    QStringLiteral("taskReminderNotificationsProvider"), [](Ref &) { return true; }, KeepAlive::yes);

const Provider<EntityLinkInvalidation> entityLinkInvalidationProvider(
    QStringLiteral("entityLinkInvalidationProvider"), [](Ref &) { return EntityLinkInvalidation(); },
    KeepAlive::yes);

const Provider<std::function<void()>> graphDataInvalidationProvider(
    QStringLiteral("graphDataInvalidationProvider"), [](Ref &) { return std::function<void()>(); },
    KeepAlive::yes);

namespace {

constexpr qint64 kMinutesPerDay = 1440;

QString clockText(const DateTime &time)
{
    const DateTime local = time.toLocal();
    return QStringLiteral("%1:%2")
        .arg(local.hour(), 2, 10, QLatin1Char('0'))
        .arg(local.minute(), 2, 10, QLatin1Char('0'));
}

QString dueText(qint64 offsetMinutes, const DateTime &due)
{
    if (offsetMinutes == kMinutesPerDay)
        return QStringLiteral("Due tomorrow at ") + clockText(due);
    if (offsetMinutes == 0)
        return QStringLiteral("Due now");
    if (offsetMinutes < 60)
        return QStringLiteral("Due in %1 min").arg(offsetMinutes);
    return QStringLiteral("Due at ") + clockText(due);
}

} // namespace

std::vector<TaskReminder> taskReminders(const Task &task, const QList<qint64> &defaultOffsets,
                                        const DateTime &now, const std::optional<QString> &projectName)
{
    std::vector<TaskReminder> reminders;
    if (task.completedAt || !task.dueDate || !task.hasDueTime)
        return reminders;
    const QList<qint64> &offsets = task.reminderOffsets.isEmpty() ? defaultOffsets : task.reminderOffsets;
    for (const qint64 offset : offsets) {
        const DateTime fireAt = task.dueDate->subtract(std::chrono::minutes(offset));
        if (!fireAt.isAfter(now))
            continue;
        QString body = dueText(offset, *task.dueDate);
        if (projectName)
            body += QStringLiteral(" · ") + *projectName;
        reminders.push_back(TaskReminder{task.id + QLatin1Char('_') + QString::number(offset), task.id,
                                         offset, fireAt, task.title, std::move(body)});
    }
    return reminders;
}

bool isProjectOfTask(const Project &project, const Task &task)
{
    return task.projectId && project.id == *task.projectId;
}

std::optional<QString> projectNameOfTask(const Task &task, const QList<Project> &projects)
{
    const auto found =
        std::ranges::find_if(projects, [&task](const Project &p) { return isProjectOfTask(p, task); });
    if (found == projects.end())
        return std::nullopt;
    return found->name;
}

std::vector<TaskReminder> taskRemindersWithProject(const Task &task, const QList<qint64> &defaultOffsets,
                                                   const DateTime &now, const QList<Project> &projects)
{
    return taskReminders(task, defaultOffsets, now, projectNameOfTask(task, projects));
}

ReminderKeepPredicate taskReminderKeepPredicate(QList<qint64> defaultOffsets,
                                                std::optional<QString> projectName, DateTime now)
{
    return [defaultOffsets = std::move(defaultOffsets), projectName = std::move(projectName),
            now](const ScheduledReminder &reminder, const std::optional<Task> &task) {
        if (!task || task->completedAt)
            return false;
        if (reminder.snoozed)
            return true;
        const auto wanted =
            taskReminders(*task, defaultOffsets, now.subtract(std::chrono::minutes(1)), projectName);
        return std::ranges::any_of(wanted,
                                   [&reminder](const TaskReminder &r) { return r.key == reminder.key; });
    };
}

ReminderKeepPredicate keepNoReminders()
{
    return [](const ScheduledReminder &, const std::optional<Task> &) { return false; };
}

QCoro::Task<NotificationPermission>
requestNotificationPermission(std::shared_ptr<NotificationPermissions> permissions)
{
    if (!permissions)
        co_return NotificationPermission::unavailable;
    const NotificationPermission answer = co_await permissions->request();
    co_return answer;
}

} // namespace quellory
