#pragma once

// The restore entry of the task detail's dialogs and of undo toasts: a failure is shown, not thrown.

#include "features/tasks/public/task_mutations.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quellory {

class ToastController;

struct TaskDetailDialogs {
    // The restored task, or none after a failure that was logged and shown with a Retry action.
    static QCoro::Task<std::optional<Task>> restoreTask(TaskMutations &mutations, QString taskId,
                                                        ToastController &toasts);
};

} // namespace quellory
