/*
 * Works out which reminders a task wants, with their texts and times, and later judges whether a
 * given one is still wanted. Offsets are minutes before the due time; taskReminders turns each
 * into a reminder and drops those already past. taskStillWantsReminder repeats that calculation
 * for the task it is given and compares ids and times, so both sides must build ids the same way.
 * The providers at the top give defaults, with null notification services.
 */
#include "features/tasks/public/task_reminders.h"

#include "features/tasks/public/entity_link_invalidation.h"

#include "core/time/date_labels.h"
#include "core/items/tokens/title_tokens.h"

#include <algorithm>
#include <chrono>

namespace quellory {

const Provider<std::shared_ptr<TaskNotifications>> notificationServiceProvider(
    QStringLiteral("notificationServiceProvider"),
    [](Ref &) { return std::shared_ptr<TaskNotifications>(); }, KeepAlive::yes);

const Provider<std::shared_ptr<NotificationPermissions>> notificationPermissionsProvider(
    QStringLiteral("notificationPermissionsProvider"),
    [](Ref &) { return std::shared_ptr<NotificationPermissions>(); }, KeepAlive::yes);

// The single offset 0 means one reminder at the due time itself.
const Provider<QList<qint64>> defaultReminderOffsetsProvider(
    QStringLiteral("defaultReminderOffsetsProvider"), [](Ref &) { return QList<qint64>{0}; }, KeepAlive::yes);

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
// Serves as both the look-back in taskStillWantsReminder and the tolerance in
// isSameReminderDueNow.
constexpr auto kNearFire = std::chrono::seconds(60);

// Only exactly 1440 minutes reads as tomorrow; 2880 becomes "Due in 48 hours". Zero and negative
// offsets read "Due now", which keeps them away from relativeDueText.
QString dueLine(qint64 offsetMinutes, const DateTime &due)
{
    if (offsetMinutes == kMinutesPerDay)
        return QStringLiteral("Due tomorrow at ") + formatUserLocalClockTime(due);
    if (offsetMinutes < 1)
        return QStringLiteral("Due now");
    return relativeDueText(offsetMinutes);
}

QString countText(qint64 count, const char *unit)
{
    QString text = QString::number(count) + u' ' + QLatin1String(unit);
    if (count != 1)
        text += u's';
    return text;
}

} // namespace

// Leaves out zero parts: 90 gives "Due in 1 hour 30 minutes" and 120 gives "Due in 2 hours". Needs
// at least 1, since zero would leave nothing after "Due in ".
QString relativeDueText(qint64 minutes)
{
    QStringList parts;
    if (const qint64 hours = minutes / 60; hours > 0)
        parts << countText(hours, "hour");
    if (const qint64 rest = minutes % 60; rest > 0)
        parts << countText(rest, "minute");
    return QStringLiteral("Due in ") + parts.join(u' ');
}

// Returns a reference into `task`, to `defaultOffsets` or to the static empty list, so both
// arguments must outlive its use. The task's own offsets replace the defaults and are not merged
// with them.
const QList<qint64> &taskReminderOffsets(const Task &task, const QList<qint64> &defaultOffsets)
{
    static const QList<qint64> none;
    if (task.completedAt || !task.dueDate || !task.hasDueTime)
        return none;
    return task.extras->reminderOffsets.isEmpty() ? defaultOffsets : task.extras->reminderOffsets;
}

// Needs a due date. The id is built from task and offset alone, such as "t1_30", so a changed
// title or due time keeps the same id.
ScheduledReminder taskReminderAt(const Task &task, qint64 offset, const std::optional<QString> &projectName)
{
    QString body = dueLine(offset, *task.dueDate);
    if (projectName)
        body += QStringLiteral(" · ") + *projectName;
    const QString idKey = task.id + u'_' + QString::number(offset);
    return ScheduledReminder{reminderNotificationId(ReminderKind::task, idKey), task.id,
                             mentionTokensToPlainText(task.title), body,
                             task.dueDate->subtract(std::chrono::minutes(offset)), std::nullopt};
}

std::vector<ScheduledReminder> taskReminders(const Task &task, const QList<qint64> &defaultOffsets,
                                             const DateTime &after, const std::optional<QString> &projectName)
{
    std::vector<ScheduledReminder> reminders;
    for (const qint64 offset : taskReminderOffsets(task, defaultOffsets)) {
        // Strictly later: for a task due at 10:00 with offset 30, the reminder is left out once
        // `after` is 9:30.
        if (task.dueDate->subtract(std::chrono::minutes(offset)).isAfter(after))
            reminders.push_back(taskReminderAt(task, offset, projectName));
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

// The limits are exclusive: 59 seconds apart on either side matches, 60 does not.
bool isSameReminderDueNow(const ScheduledReminder &candidate, const ScheduledReminder &given,
                          const DateTime &now)
{
    const Duration apart = candidate.fireAt - now;
    return candidate.id == given.id && apart < kNearFire && apart > -kNearFire;
}

bool taskStillWantsReminder(const std::optional<Task> &task, const QList<qint64> &defaultOffsets,
                            const ScheduledReminder &reminder, const DateTime &fireAt)
{
    if (!task || task->completedAt)
        return false;
    // A snoozed reminder of an open task stays without any comparison of times.
    if (reminder.kind() == ReminderKind::snooze)
        return true;
    // Starting a minute early keeps the reminder that fires right now: one for 9:30 judged at 9:30
    // is compared with 9:29 and passes. If the due time has moved by an hour, the id still matches
    // but the time does not, so it is no longer wanted. The project name affects only the text and
    // is left out.
    const auto wanted = taskReminders(*task, defaultOffsets, fireAt.subtract(kNearFire), std::nullopt);
    return std::ranges::any_of(
        wanted, [&](const ScheduledReminder &r) { return isSameReminderDueNow(r, reminder, fireAt); });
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
