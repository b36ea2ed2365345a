#pragma once

// The schedule control of a task: the picker's answers become one task update (date part, reminders)
// and, when the rule changed, a recurrence change.

#include "features/tasks/public/task_action_context.h"
#include "ui/actions/task_action_seams.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// What the picker opens with for the task; repeating is offered to a subtask only when it repeats.
SchedulePickerSeed schedulePickerSeed(const Task &task, MenuAnchor anchor);

// The update a choice asks for, none when neither the date part nor the reminders changed. The
// reminders count as changed unless the choice hands back `openedWith` itself.
std::optional<UpdateTaskRequest> scheduleUpdateFor(const Task &task, const ScheduleChoice &choice,
                                                   const std::shared_ptr<const QList<qint64>> &openedWith);

// Writes one choice of a live picker.
using WriteScheduleChoice = std::function<QCoro::Task<>(ScheduleChoice choice)>;

// The picker's callback that writes its reports one after another: a report that comes while one
// is being written waits, and of those waiting only the newest is written, since each report
// carries the whole schedule. Overlapping writes would send the same expected version twice.
ScheduleChoiceCallback writeChoicesInTurn(WriteScheduleChoice write, QString logName);

// Opens the picker; each choice it reports is applied while the screen that opened it is shown.
QCoro::Task<> pickTaskSchedule(TaskActionContext context, Task task);

// Applies one choice: a cleared schedule clears; otherwise the update, then the recurrence change.
// Nothing once the screen is gone. Failures are passed on.
QCoro::Task<> applyScheduleChoice(TaskActionContext context, Task task, ScheduleChoice choice,
                                  std::shared_ptr<const QList<qint64>> openedWith);

// Removes due date, duration and reminders, then the rule of a repeating task.
QCoro::Task<> clearTaskSchedule(ProviderContainer *container, Task task);

} // namespace quellory
