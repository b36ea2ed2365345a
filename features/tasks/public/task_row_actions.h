#pragma once

// What a user does to one task from its row: the action menu's entries and what each runs, the
// completion road from the row's check (plan, run without waiting, "Task completed" with Undo), the
// reopen, the day changes with their deadline note, the schedule picker's results, skipping an
// occurrence, duplicate, copy link and delete with Undo.

#include "features/tasks/actions/completion_plan.h"
#include "features/tasks/public/task_action_context.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/detail/task_menu.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/public/task_row_controller.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

// The row's menu, in order; `today` is todayAnchorProvider's day when the menu opens.
std::vector<TaskMenuEntry> rowMenuEntries(const Task &task, QDate today, bool canRename, bool canSelect);

// The entries this window can run: "move" needs the location picker and "promote" the task
// detail's promote action; either missing drops its entry.
std::vector<TaskMenuEntry> offeredMenuEntries(std::vector<TaskMenuEntry> entries, const TaskPickers &pickers,
                                              bool canPromote);

// "quellory://tasks/" + id.
QString taskDeepLink(const QString &taskId);


// The due date moved to `day`, keeping the task's time of day when it has one.
UpdateTaskRequest moveToDayRequest(const Task &task, QDate day);
// The due date cleared and the reminders dropped.
UpdateTaskRequest somedayRequest();
// A copy: " (copy)" after the title; no recurrence, parent, note, tags or completion.
CreateTaskRequest duplicateTaskRequest(const Task &task);

// The schedule picker's result as one task update: the date part (date, has-due-time, duration)
// when any of it differs from the task's, the reminder offsets when they differ; none when neither.
std::optional<UpdateTaskRequest> scheduleResultUpdate(const Task &task, const ScheduleChoice &result);
// "No date": due date and duration cleared, reminders dropped.
UpdateTaskRequest clearedScheduleRequest();

// What the menu entries need of the row and the window; absent entries do nothing.
struct RowMenuHooks {
    std::function<void()> startRename;
    std::function<void()> select;
    std::function<void()> promote;
    std::function<void(const QString &)> copyToClipboard;
    // The confirm tick.
    std::function<void()> confirmTick;
};

inline constexpr auto kTaskCompletedToast = "Task completed";
inline constexpr auto kTaskDeletedToast = "Task deleted";
inline constexpr auto kDeleteFailedToast = "Could not delete the task. Try again.";
inline constexpr auto kLinkCopiedToast = "Link copied";

// The window's toast controller as the snackbar's targets.
ErrorSnackbarTargets snackbarTargetsOf(ProviderContainer *container);

// Completion without a row's motion: plans it, then runPlannedCompletion. Nothing without a plan.
QCoro::Task<> completeFromRow(TaskActionContext context, Task task);
// The row's plan before its check moves (the subtasks question included): `decide` gets the run,
// which is runPlannedCompletion with that plan, or none without a plan or once the screen is gone.
QCoro::Task<> planCompletionForRow(TaskActionContext context, Task task, CompletionDecision decide);
// Runs the plan without waiting (its failure shown as a failure toast whenever it comes) and shows
// "Task completed" with Undo while the screen is shown.
void runPlannedCompletion(const TaskActionContext &context, const CompletionPlan &plan);
// Reopens inside the error snackbar's guard; no toast on success.
QCoro::Task<> reopenFromRow(TaskActionContext context, Task task);
// Runs one menu entry for the task as it was when the menu opened.
QCoro::Task<> runTaskMenuEntry(TaskActionContext context, Task task, QString key, RowMenuHooks hooks);
// The day change of "today" and "tomorrow" (and of the Overdue group's "Move to today").
QCoro::Task<> moveTaskToDay(TaskActionContext context, Task task, QDate day);
// The "Set due date" button and the due chip: the schedule picker at the context's anchor, seeded
// from the task; each result it reports is applied with applyScheduleResult.
QCoro::Task<> pickScheduleFromRow(TaskActionContext context, Task task);
// Inside the error snackbar's guard and only while the row is shown: a cleared result clears the
// schedule (and the repeat of a recurring task); otherwise the update, then the result's repeat is set,
// or a recurring task's repeat is removed when the result has none.
QCoro::Task<> applyScheduleResult(TaskActionContext context, Task task, ScheduleChoice result);
// Moves a recurring task past its current occurrence. Not optimistic: the list changes when the
// answer arrives. Answers the updated task; a task that does not repeat comes back unchanged and
// nothing is sent; none when the task is unknown. Failures are passed on.
QCoro::Task<std::optional<Task>> skipTaskOccurrence(ProviderContainer *container, QString taskId);
// An inline rename's new title, inside the error snackbar's guard.
QCoro::Task<> renameFromRow(TaskActionContext context, Task task, QString title);
// Deletes; a failure is logged and shown as kDeleteFailedToast, a success offers Undo for 6 s.
QCoro::Task<> deleteFromRow(TaskActionContext context, Task task);
// The same with the log line's source ("[<source>] deleteTask failed: ") and a step that runs after a
// successful delete, before the Undo toast, while the screen is shown.
QCoro::Task<> deleteTaskOfferingUndo(TaskActionContext context, Task task, QString logSource,
                                     std::function<void()> afterDelete);

} // namespace quellory
