#include "features/tasks/today/move_to_today.h"

#include "features/tasks/bulk/bulk_task_actions.h"
#include "features/tasks/lists/task_days.h"
#include "features/tasks/mutations/task_mutations.h"
#include "features/tasks/today/task_row_actions.h"
#include "platform/async/detach.h"
#include "ui/toast/toast_controller.h"

#include <map>

namespace quellory {

namespace {

QCoro::Task<> updateTask(ProviderContainer *container, QString taskId, UpdateTaskRequest request)
{
    co_await container->notifier(taskMutationsProvider).updateTask(taskId, request);
}

TaskIdAction moveEachTo(ProviderContainer *container, std::map<QString, TaskRef> tasks,
                        std::map<QString, QDate> days)
{
    return [container, tasks = std::move(tasks), days = std::move(days)](QString id) {
        return updateTask(container, id, moveToDayRequest(*tasks.at(id), days.at(id)));
    };
}

// Back to each task's former due day, at its own time of day when it has one.
QCoro::Task<> moveBack(ProviderContainer *container, std::vector<TaskRef> moved)
{
    std::vector<QString> ids;
    std::map<QString, TaskRef> byId;
    std::map<QString, QDate> days;
    for (const auto &task : moved) {
        ids.push_back(task->id);
        byId[task->id] = task;
        days[task->id] = *taskDueDay(task);
    }
    co_await bulkTaskActionRunner(std::move(ids), moveEachTo(container, std::move(byId), std::move(days)),
                                  QStringLiteral("move back"), QStringLiteral("moved back"));
}

} // namespace

std::vector<TaskRef> movableOverdueTasks(const std::vector<TaskRef> &tasks, QDate today)
{
    std::vector<TaskRef> movable;
    for (const auto &task : tasks) {
        const auto due = taskDueDay(task);
        const auto deadline = taskDeadlineDay(*task);
        if (due && *due < today && (!deadline || !(*deadline < today)))
            movable.push_back(task);
    }
    return movable;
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
    auto movable = movableOverdueTasks(tasks, today);
    const bool wasShown = shown();
    m_movable = std::move(movable);
    m_today = today;
    if (wasShown != shown())
        emit changed();
}

void MoveToTodayAction::run()
{
    if (m_busy || m_movable.empty())
        return;
    m_busy = true;
    emit changed();
    detach(moveAll(QPointer<MoveToTodayAction>(this), &m_container, m_movable, m_today),
           QStringLiteral("MoveToToday"));
}

QCoro::Task<> MoveToTodayAction::moveAll(QPointer<MoveToTodayAction> self, ProviderContainer *container,
                                         std::vector<TaskRef> tasks, QDate today)
{
    std::vector<QString> ids;
    std::map<QString, TaskRef> byId;
    std::map<QString, QDate> days;
    for (const auto &task : tasks) {
        ids.push_back(task->id);
        byId[task->id] = task;
        days[task->id] = today;
    }
    std::exception_ptr escaped;
    std::set<QString> failed;
    try {
        failed = co_await runEach(ids, moveEachTo(container, byId, days));
    } catch (...) {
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
    if (int(failed.size()) == tried) {
        toasts.show(bulkFailureText(QStringLiteral("move"), tried), ToastTone::error);
        co_return;
    }
    std::vector<TaskRef> moved;
    for (const auto &task : tasks) {
        if (!failed.contains(task->id))
            moved.push_back(task);
    }
    const int movedCount = int(moved.size());
    toasts.showUndo(movedToTodayText(movedCount, tried),
                    [container, moved = std::move(moved)] { return moveBack(container, moved); }, ToastTone::success);
}

} // namespace quellory
