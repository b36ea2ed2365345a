/*
 * Moves the Overdue group's movable tasks to today and offers the way back. setTasks keeps the
 * listed group and decides whether the action shows; run filters that group and starts moveAll as
 * a detached coroutine. The coroutine may outlive the action, so it holds a QPointer and its own
 * task list. The move and its undo both go through movesOf and differ only in the day picked for
 * each task.
 */
#include "features/tasks/today/move_to_today.h"

#include "features/tasks/public/bulk_task_actions.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/public/task_row_actions.h"
#include "platform/async/detach.h"
#include "ui/toast/toast_controller.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace quellory {

namespace {

// The id and the request are taken by value, so the coroutine owns them while it is suspended.
QCoro::Task<> updateTask(ProviderContainer *container, QString taskId, UpdateTaskRequest request)
{
    co_await container->notifier(taskMutationsProvider).updateTask(taskId, request);
}

// Each task to its day, keeping its own time of day when it has one.
struct DayMoves {
    std::vector<QString> ids;
    TaskIdAction action;
};

// All requests are built here, before the first update starts, so dayOf is not needed afterwards.
// The action only looks its request up, and `at` throws for an id that is not among the tasks.
DayMoves movesOf(ProviderContainer *container, const std::vector<TaskRef> &tasks,
                 const std::function<QDate(const TaskRef &)> &dayOf)
{
    DayMoves moves;
    std::map<QString, UpdateTaskRequest> requests;
    for (const auto &task : tasks) {
        moves.ids.push_back(task->id);
        requests[task->id] = moveToDayRequest(*task, dayOf(task));
    }
    moves.action = [container, requests = std::move(requests)](QString id) {
        return updateTask(container, id, requests.at(id));
    };
    return moves;
}

// Back to each task's former due day.
QCoro::Task<> moveBack(ProviderContainer *container, std::vector<TaskRef> moved)
{
    // The dereference needs every task to have a due day. That holds because the undo list comes
    // from tasks that passed movable.
    DayMoves moves = movesOf(container, moved, [](const TaskRef &task) { return *taskDueDay(task); });
    co_await bulkTaskActionRunner(std::move(moves.ids), std::move(moves.action), QStringLiteral("move back"),
                                  QStringLiteral("moved back"));
}

// Due before today, and its deadline, if any, not yet past.
bool movable(const TaskRef &task, QDate today)
{
    const auto due = taskDueDay(task);
    if (!due || !(*due < today))
        return false;
    const auto deadline = taskDeadlineDay(*task);
    // With today the 10th, a task due on the 9th moves if its deadline is the 10th, but not if it
    // is the 9th.
    return !deadline || !(*deadline < today);
}

} // namespace

std::vector<TaskRef> movableOverdueTasks(const std::vector<TaskRef> &tasks, QDate today)
{
    std::vector<TaskRef> moving;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(moving),
                 [today](const TaskRef &task) { return movable(task, today); });
    return moving;
}

QString movedToTodayText(int moved, int tried)
{
    return bulkSuccessSummary(moved, tried, QStringLiteral("moved to today"));
}

MoveToTodayAction::MoveToTodayAction(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container)
{
}

void MoveToTodayAction::setTasks(std::vector<TaskRef> tasks, QDate today)
{
    // Every rebuild of Today sets the group; one movable task is enough to show the action.
    const bool wasShown = m_shown;
    m_shown = std::any_of(tasks.begin(), tasks.end(), [today](const TaskRef &task) { return movable(task, today); });
    m_overdue = std::move(tasks);
    m_today = today;
    // Signalled only when the answer flips, so a rebuild with the same outcome does not disturb
    // the bindings.
    if (wasShown != m_shown)
        emit changed();
}

void MoveToTodayAction::run()
{
    if (m_busy || !m_shown)
        return;
    // Set before moveAll is called, since a QCoro task runs at once up to its first suspension and
    // clears this flag itself.
    m_busy = true;
    emit changed();
    detach(moveAll(QPointer<MoveToTodayAction>(this), &m_container, movableOverdueTasks(m_overdue, m_today), m_today),
           QStringLiteral("MoveToToday"));
}

QCoro::Task<> MoveToTodayAction::moveAll(QPointer<MoveToTodayAction> self, ProviderContainer *container,
                                         std::vector<TaskRef> tasks, QDate today)
{
    DayMoves moves = movesOf(container, tasks, [today](const TaskRef &) { return today; });
    std::exception_ptr escaped;
    std::set<QString> failed;
    try {
        failed = co_await runEach(std::move(moves.ids), std::move(moves.action));
    } catch (...) {
        // Held back so that busy is cleared first; thrown straight on, it would leave the action
        // refusing every later run.
        escaped = std::current_exception();
    }
    if (self) {
        self->m_busy = false;
        emit self->changed();
    }
    if (escaped)
        std::rethrow_exception(escaped);
    if (!self)
        co_return;
    ToastController &toasts = container->notifier(toastControllerProvider);
    const int tried = int(tasks.size());
    // `tried` is above zero here, as run starts only when at least one task is movable. With
    // nothing moved there is nothing to undo, so a plain error toast is shown.
    if (int(failed.size()) == tried) {
        toasts.show(bulkFailureText(QStringLiteral("move"), tried), ToastTone::error);
        co_return;
    }
    std::vector<TaskRef> moved;
    for (const auto &task : tasks) {
        // Undo covers only the tasks that did move: with one failure in three, two are put back.
        if (!failed.contains(task->id))
            moved.push_back(task);
    }
    // Counted beforehand because the call below moves the list into the undo callback.
    const int movedCount = int(moved.size());
    toasts.showUndo(movedToTodayText(movedCount, tried),
                    [container, moved = std::move(moved)] { return moveBack(container, moved); }, ToastTone::success);
}

} // namespace quellory
