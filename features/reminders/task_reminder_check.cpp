#include "features/reminders/task_reminder_check.h"

#include "features/reminders/reminder_failure_reporter.h"
#include "features/tasks/public/task_reminders.h"
#include "platform/log/log.h"

namespace quellory {

QCoro::Task<std::optional<bool>> confirmTaskReminder(TaskReminderCheck check, ScheduledReminder reminder)
{
    // The service's copy may be older than the local one while changes of the task wait to be sent.
    for (const QString &endpoint : check.queuedEndpoints()) {
        if (endpoint.contains(reminder.key))
            co_return std::nullopt;
    }
    std::optional<Task> task;
    try {
        task = co_await check.fetchTask(reminder.key);
    } catch (...) {
        logLine(QStringLiteral("[TaskReminderCheck] could not confirm ") + QString::number(reminder.id) +
                QStringLiteral(": ") + reminderErrorText(std::current_exception()));
        co_return std::nullopt;
    }
    co_return taskStillWantsReminder(task, check.defaultOffsets(), reminder, check.now());
}

} // namespace quellory
