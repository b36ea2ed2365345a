/*
 * Holds the window's current toast as provider state and replaces it whole: the functions that
 * show a toast build one and end in present(), while clear() publishes none. The free functions
 * are shorthands over a controller the caller passes in. Undo work runs as a coroutine that can
 * outlast both its toast and the controller, and its failure comes back as a new toast.
 */
#include "ui/toast/toast_controller.h"

#include "ui/toast/failure_toast.h"

#include "platform/async/detach.h"

namespace quellory {

// Keep-alive: a toast outlives the view that asked for it.
const NotifierProvider<ToastController> toastControllerProvider(QStringLiteral("toastControllerProvider"),
                                                                KeepAlive::yes);

std::optional<Toast> ToastController::build(Ref &)
{
    return std::nullopt;
}

ToastIdentity ToastController::present(Toast toast)
{
    // Read before the next line moves the toast away.
    const ToastIdentity identity = toast.identity;
    setState(std::move(toast));
    return identity;
}

ToastIdentity ToastController::show(const QString &message, ToastTone tone)
{
    return present(Toast{.message = message, .tone = tone});
}

ToastIdentity ToastController::showUndo(const QString &message, UndoAction undo, ToastTone tone,
                                        Duration duration)
{
    return present(Toast{.message = message,
                         .tone = tone,
                         .action = ToastUndoAction{std::move(undo), std::nullopt},
                         .duration = duration});
}

void ToastController::clear()
{
    setState(std::nullopt);
}

void ToastController::dismiss(ToastIdentity identity)
{
    // A late dismissal of toast 3 while toast 4 is current changes nothing.
    if (state() && state()->identity == identity)
        clear();
}

QCoro::Task<> ToastController::runUndo(UndoAction undo)
{
    // Taken before the await, because the controller may be gone when the undo ends; in that case
    // the failure is only logged and `this` is not used.
    const ProviderAliveToken alive = aliveToken();
    std::exception_ptr failure;
    try {
        co_await undo();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (!alive) {
        logTaskFailure(QString::fromLatin1("Toast"), failure);
        co_return;
    }
    showFailureToast(*this, failure);
}

bool ToastController::runUndoShortcut()
{
    if (!state() || !state()->hasUndo())
        return false;
    // Copied first, because clear() drops the toast that holds it. Clearing before the undo starts
    // means a repeated shortcut finds nothing to undo, and a failure toast from the undo is not
    // wiped.
    UndoAction undo = std::get<ToastUndoAction>(state()->action).undo;
    clear();
    detach(runUndo(std::move(undo)), QStringLiteral("Toast"));
    return true;
}

ToastIdentity showToast(ToastController &controller, const QString &message, ToastTone tone)
{
    return controller.show(message, tone);
}

ToastIdentity showErrorToast(ToastController &controller, const QString &message,
                             std::optional<ToastCallback> retry, Duration duration)
{
    Toast toast{.message = message, .tone = ToastTone::error, .duration = duration};
    // Without a callback the action stays monostate, which gives the toast no button.
    if (retry)
        toast.action = ToastRetryAction{std::move(*retry)};
    return controller.present(std::move(toast));
}

ToastIdentity showSaveFailedToast(ToastController &controller, ToastCallback retry, const QString &message)
{
    return showErrorToast(controller, message, std::move(retry));
}

} // namespace quellory
