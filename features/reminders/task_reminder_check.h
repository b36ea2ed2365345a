#pragma once

// Before the in-process display shows a task or snooze reminder, the service's copy of the task says
// whether it is still wanted; a task with queued offline changes, or one that cannot be fetched,
// gives no decision (the reminder then shows).

#include "core/model/tasks_notes.h"
#include "core/types/scheduled_reminder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace quellory {

struct TaskReminderCheck {
    // The endpoints of the offline queue's queued requests.
    std::function<QStringList()> queuedEndpoints;
    // The task as the service has it; none when it is gone (404). Throws on other failures.
    std::function<QCoro::Task<std::optional<Task>>(QString taskId)> fetchTask;
    std::function<QList<qint64>()> defaultOffsets;
    // The moment of the check: a reminder shown late is due only when one of the task's is due now.
    std::function<DateTime()> now;
};

// Yes, no, or none (no decision). Takes the check by value: it outlives the caller's copy.
QCoro::Task<std::optional<bool>> confirmTaskReminder(TaskReminderCheck check, ScheduledReminder reminder);

} // namespace quellory
