/*
 * Works out what a click on a task's completion control does and pairs it with the matching undo.
 * A completed task gets a reopen action; an open one goes through planTaskCompletion, which looks
 * for open subtasks in the loaded list, asks about them if there are some, and builds a plain plan
 * or one that covers the subtasks. Building a plan changes nothing: the caller runs the returned
 * actions later, so they capture ids and operations by value.
 */
#include "features/tasks/actions/completion_plan.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/public/bulk_task_actions.h"
#include "features/tasks/completion/completing_task_ids.h"

namespace quellory {

namespace {

const QString kReopenVerb = QStringLiteral("reopen");
const QString kReopenPast = QStringLiteral("reopened");
const QString kSubtaskNoun = QStringLiteral("subtask");

// Drops the optional task that reopenTask answers with, so that the result fits TaskAction and
// both branches of takeBack have the same type.
QCoro::Task<> reopenQuietly(TaskCompletionOps ops, QString taskId)
{
    co_await ops.reopenTask(std::move(taskId));
}

// Undoes one completion: a series steps back, a single task reopens.
QCoro::Task<> takeBack(TaskCompletionOps ops, bool recurring, QString taskId)
{
    if (recurring)
        co_await ops.undoAdvance(std::move(taskId));
    else
        co_await reopenQuietly(ops, std::move(taskId));
}

CompletionPlan plainPlan(const TaskCompletionOps &ops, const Task &task)
{
    const QString id = task.id;
    const bool recurring = task.isRecurring;
    // Whether the task repeats is recorded now, before the completion runs, so the undo follows
    // the task as it was when the plan was made.
    return {[ops, id] { return ops.completeGuarded(id); }, [ops, id, recurring] { return takeBack(ops, recurring, id); }};
}

CompletionPlan planWithSubtasks(ProviderContainer *container, const Task &parent, const std::vector<Task> &subtasks)
{
    // The undo cannot look the subtasks up later, because openSubtasksInList skips completed ones.
    // For A, a repeating B and C, ids becomes A, B, C and recurring holds only B.
    std::vector<QString> ids;
    std::set<QString> recurring;
    for (const Task &subtask : subtasks) {
        ids.push_back(subtask.id);
        if (subtask.isRecurring)
            recurring.insert(subtask.id);
    }
    const QString id = parent.id;
    // The run gets just the parent's id and finds the open subtasks again when it starts; the undo
    // works from the ids collected here.
    return {[container, id] { return completeWithOpenSubtasks(container, id); },
            [container, parent, ids, recurring] { return undoCompleteWithSubtasks(container, parent, ids, recurring); }};
}

} // namespace

const Provider<TaskCompletionOps> taskCompletionOpsProvider(QStringLiteral("taskCompletionOpsProvider"), [](Ref &ref) {
    ProviderContainer *container = &ref.container();
    // The explicit reference return type matters: plain deduction would drop the reference and try
    // to return a copy of the notifier.
    const auto mutations = [container]() -> TaskMutations & { return container->notifier(taskMutationsProvider); };
    return TaskCompletionOps{
        [mutations](QString id) { return mutations().completeGuarded(std::move(id)); },
        [mutations](QString id) { return mutations().reopenTask(std::move(id)); },
        [mutations](QString id) { return mutations().undoAdvance(std::move(id)); },
        [mutations]() -> CompletionTickets & { return mutations().completionTickets(); },
    };
});

std::vector<Task> openSubtasksInList(ProviderContainer &container, const QString &parentId)
{
    std::vector<Task> subtasks;
    // Kept in a local because the list pointer is taken from it and is used throughout the loop.
    const auto state = container.read(tasksProvider);
    const auto *list = state.valueOrNull();
    if (!list)
        return subtasks;
    for (const auto &task : *list) {
        // Matches direct children only; a subtask of a subtask has another parentId and is not
        // collected.
        if (task->parentId == parentId && !task->completedAt)
            subtasks.push_back(*task);
    }
    return subtasks;
}

QCoro::Task<std::optional<TaskAction>> taskToggleAction(TaskActionContext context, Task task)
{
    // Reopening needs neither the completion guard nor the subtasks question, so this branch
    // returns before any planning.
    if (task.completedAt) {
        const TaskCompletionOps ops = context.container->read(taskCompletionOpsProvider);
        const QString id = task.id;
        TaskAction reopen = [ops, id] { return reopenQuietly(ops, id); };
        co_return reopen;
    }
    const std::optional<CompletionPlan> plan = co_await planTaskCompletion(context, std::move(task));
    if (!plan)
        co_return std::nullopt;
    // Only the run is passed on. A caller that wants to offer the undo has to use
    // planTaskCompletion itself.
    co_return plan->run;
}

QCoro::Task<std::optional<CompletionPlan>> planTaskCompletion(TaskActionContext context, Task task)
{
    ProviderContainer *container = context.container;
    // Tested before the question is asked, so a second click during a running completion does not
    // open another dialog.
    if (container->read(completingTaskIdsProvider).contains(task.id))
        co_return std::nullopt;
    const TaskCompletionOps ops = container->read(taskCompletionOpsProvider);
    const std::vector<Task> subtasks = openSubtasksInList(*container, task.id);
    if (subtasks.empty())
        co_return plainPlan(ops, task);
    const auto confirm = container->read(confirmCompleteSubtasksProvider);
    const std::optional<ParentCompletionChoice> choice = co_await confirm(int(subtasks.size()), 1);
    // A question closed without an answer counts as cancel. Choosing only the parent gives the
    // same plan as a task without subtasks, and the subtasks stay open.
    switch (choice.value_or(ParentCompletionChoice::cancel)) {
    case ParentCompletionChoice::parentOnly:
        co_return plainPlan(ops, task);
    case ParentCompletionChoice::all:
        co_return planWithSubtasks(container, task, subtasks);
    case ParentCompletionChoice::cancel:
        break;
    }
    co_return std::nullopt;
}

QCoro::Task<> completeWithOpenSubtasks(ProviderContainer *container, QString taskId)
{
    // A copy of the matching tasks, so the loop is not disturbed when the completions below change
    // the task list.
    const std::vector<Task> subtasks = openSubtasksInList(*container, taskId);
    const TaskCompletionOps ops = container->read(taskCompletionOpsProvider);
    // Held until the end so that an undo during the subtasks also cancels the parent's completion.
    const CompletionTicketPtr ticket = ops.tickets().ticketFor(taskId);
    // The failure is kept instead of leaving at once, so that the ticket is finished on both
    // paths. If the second of three subtasks fails, the third and the parent are not attempted,
    // the ticket is finished, and the exception then goes to the caller.
    std::exception_ptr failure;
    try {
        for (const Task &subtask : subtasks)
            co_await ops.completeGuarded(subtask.id);
        co_await ops.completeGuarded(taskId);
    } catch (...) {
        failure = std::current_exception();
    }
    ops.tickets().finish(taskId, ticket);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> undoCompleteWithSubtasks(ProviderContainer *container, Task parent, std::vector<QString> subtaskIds,
                                       std::set<QString> recurringSubtaskIds)
{
    const TaskCompletionOps ops = container->read(taskCompletionOpsProvider);
    // The parent comes first. If taking it back fails, the exception leaves here and no subtask is
    // touched.
    co_await takeBack(ops, parent.isRecurring, parent.id);
    // The runner passes only an id, so the set tells the two kinds of undo apart: an id in it goes
    // to undoAdvance, any other to reopenTask.
    const TaskIdAction takeBackSubtask = [ops, recurringSubtaskIds](QString id) {
        const bool recurring = recurringSubtaskIds.contains(id);
        return takeBack(ops, recurring, std::move(id));
    };
    co_await bulkTaskActionRunner(std::move(subtaskIds), takeBackSubtask, kReopenVerb, kReopenPast, kSubtaskNoun);
}

} // namespace quellory
