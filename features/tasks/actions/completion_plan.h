#pragma once

// Completing a task from its completion control: a second click inside the guard window does nothing,
// open subtasks are asked about first, and every plan carries the undo that matches what it did.

#include "features/tasks/public/task_action_context.h"
#include "features/tasks/completion/completion_tickets.h"
#include "features/tasks/public/task_mutations.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace quellory {

using TaskAction = std::function<QCoro::Task<>()>;

struct CompletionPlan {
    TaskAction run;
    TaskAction undo;
};

// The completion operations of TaskMutations the plans are made of. The default reaches the
// container's taskMutationsProvider at each call.
struct TaskCompletionOps {
    std::function<QCoro::Task<>(QString)> completeGuarded;
    std::function<QCoro::Task<std::optional<Task>>(QString)> reopenTask;
    std::function<QCoro::Task<>(QString)> undoAdvance;
    std::function<CompletionTickets &()> tickets;
};
extern const Provider<TaskCompletionOps> taskCompletionOpsProvider;

// The open subtasks of the task in the loaded task list, in list order; empty when it is not loaded.
std::vector<Task> openSubtasksInList(ProviderContainer &container, const QString &parentId);

// Open task: the run of its plan, none without a plan. Completed task: its reopen.
QCoro::Task<std::optional<TaskAction>> taskToggleAction(TaskActionContext context, Task task);

// None while the task's completion guard holds or when the user cancels the subtasks question.
QCoro::Task<std::optional<CompletionPlan>> planTaskCompletion(TaskActionContext context, Task task);

// Completes the open subtasks one after another, then the parent, holding the parent's completion
// ticket for the whole run. A failure is passed on after the ticket is given back; subtasks already
// completed stay completed.
QCoro::Task<> completeWithOpenSubtasks(ProviderContainer *container, QString taskId);

// The parent's plain undo, then every subtask taken back through the bulk runner: a recurring one
// stepped back, any other reopened. The runner's failure message names the subtasks that failed.
QCoro::Task<> undoCompleteWithSubtasks(ProviderContainer *container, Task parent, std::vector<QString> subtaskIds,
                                       std::set<QString> recurringSubtaskIds);

} // namespace quellory
