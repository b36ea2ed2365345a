#pragma once

// What the task page runs on a whole task: delete it with Undo (the page stays blank meanwhile),
// make a subtask a task of its own (with an Undo that may be refused), and duplicate it. Each goes
// through the task mutations, so the lists follow at once and the change survives being offline.

#include "features/tasks/public/task_action_context.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// Ids whose deletion from a detail page is in flight; the page shows nothing for them.
extern const StateProvider<QSet<QString>> pendingDeleteIdsProvider;

// Adds the id to the set while the action runs; it leaves again whether the action succeeded or
// failed (a failure goes on to the caller after that).
QCoro::Task<> runWhilePending(ProviderContainer *container, const StateProvider<QSet<QString>> &pending, QString id,
                              std::function<QCoro::Task<>()> action);

inline constexpr auto kSubtaskPromotedToast = "Subtask is now a task";

// Why an Undo of "Subtask is now a task" must leave the task where it is; none when it may go back.
std::optional<QString> subtaskConversionNotice(bool hasOwnSubtasks, const std::optional<Task> &formerParent,
                                               const Task &task);

// "Delete task": while pending, the task goes; a failure is logged and told while the page is shown;
// a success pops the page (`leavePage`) and offers "Task deleted" with Undo for 6 s.
// A failure is logged as "[" + `logSource` + "] deleteTask failed: " and the error.
QCoro::Task<> deleteTaskFromDetail(TaskActionContext context, Task task, std::function<void()> leavePage,
                                   QString logSource);
// "Make it a task": clears the parent and moves the task to its parent's location, then offers Undo.
QCoro::Task<> makeSubtaskATask(TaskActionContext context, Task task);
// The Undo: back under the former parent and at the earlier location, unless a notice forbids it;
// then it fails with that notice (not retryable) and changes nothing.
QCoro::Task<> undoMakeSubtaskATask(ProviderContainer *container, Task earlier);
// "Duplicate": creates the copy, then, while the page is shown, its page replaces this one
// (`showCopy` gets the copy's id).
QCoro::Task<> duplicateTaskFromDetail(TaskActionContext context, Task task, std::function<void(QString)> showCopy);

} // namespace quellory
