/*
 * Restores a task for callers that want an optional answer instead of an exception: a failure is
 * logged and shown in a toast whose Retry starts the same restore again. The public entry takes
 * references and hands pointers with their alive tokens to a coroutine, which tests the toast
 * token once the restore has failed.
 */
#include "features/tasks/mutations/task_detail_dialogs.h"

#include "core/store/collections/collection_descriptor.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

const QString kRestoreFailed = QStringLiteral("[TaskDetailDialogs] restore failed: ");

QCoro::Task<std::optional<Task>> restoreShowingFailure(TaskMutations *mutations,
                                                       ProviderAliveToken mutationsAlive, QString taskId,
                                                       ToastController *toasts,
                                                       ProviderAliveToken toastsAlive)
{
    // Carries the exception out of the handler, so the log line and the toast describe the same
    // failure.
    std::exception_ptr failure;
    try {
        Task restored = co_await mutations->restoreTask(taskId);
        std::optional<Task> answer = std::move(restored);
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(kRestoreFailed + failureText(failure));
    if (toastsAlive) {
        // Captures by value because Retry can be pressed long after this coroutine has ended, when
        // either object may be gone. A retry goes through the public entry, so a second failure
        // gets its own toast.
        ToastCallback retry = [mutations, mutationsAlive, taskId, toasts, toastsAlive] {
            if (mutationsAlive && toastsAlive)
                detach(TaskDetailDialogs::restoreTask(*mutations, taskId, *toasts),
                       QStringLiteral("TaskDetailDialogs"));
        };
        showFailureToast(*toasts, failure, retry);
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<Task>> TaskDetailDialogs::restoreTask(TaskMutations &mutations, QString taskId,
                                                                ToastController &toasts)
{
    return restoreShowingFailure(&mutations, mutations.aliveToken(), std::move(taskId), &toasts,
                                 toasts.aliveToken());
}

} // namespace quellory
