/*
 * Routes one parsed AppLink to its callback in AppLinkTargets and, where that callback returns a
 * task, finishes only after it. Provider sign-ins go through completeCallback, which may end in an
 * error toast; note and task links become actions that runWhenSessionReady is given to run. Link
 * and targets are passed by value, so each coroutine keeps its own copies while suspended.
 */
#include "features/account/web/app_link_dispatch.h"

#include "platform/log/log.h"

namespace quellory {

namespace {

void dropped(const char *kind)
{
    logLine(QStringLiteral("[AppLink] no handler for ") + QString::fromLatin1(kind));
}

QCoro::Task<> completeCallback(AppLinkTargets::CallbackTarget target, AppLink link, AppLinkTargets targets)
{
    QCoro::Task<CallbackAnswer> completing = target(link.code, link.state);
    const CallbackAnswer answer = co_await completing;
    // Asked only after the await, since the root may have gone while the sign-in was completing.
    // Without an isRootMounted function the root counts as mounted.
    const bool mounted = !targets.isRootMounted || targets.isRootMounted();
    if (mounted && answer.message && targets.showErrorToast)
        targets.showErrorToast(*answer.message);
}

AppLinkTargets::Action taskAction(const AppLinkTargets &targets, const QString &taskId)
{
    // The lambda holds copies of the function and the identifier, because the action may run after
    // the caller's targets are gone.
    auto openTask = targets.openTask;
    return [openTask, taskId] { return openTask(taskId); };
}

QCoro::Task<> whenSessionReady(AppLinkTargets targets, AppLinkTargets::Action action)
{
    // An empty action is dropped here, before the session wait, so runWhenSessionReady never
    // receives one.
    if (!targets.runWhenSessionReady || !action) {
        dropped("a session link");
        co_return;
    }
    QCoro::Task<> running = targets.runWhenSessionReady(action);
    co_await running;
}

} // namespace

QCoro::Task<> dispatchAppLink(AppLink link, AppLinkTargets targets)
{
    switch (link.kind) {
    case AppLink::Kind::appleCallbackError:
        // The link controller's target is asked first; when it answers true the error is its own
        // and the sign-in target never hears of it. False, or no such target, passes the error on.
        if (targets.appleLinkCallbackError && targets.appleLinkCallbackError(link.error))
            co_return;
        if (targets.appleSignInCallbackError)
            targets.appleSignInCallbackError(link.error);
        co_return;
    case AppLink::Kind::appleCallback: {
        if (!targets.appleCallback) {
            dropped("auth/apple/callback");
            co_return;
        }
        QCoro::Task<> completing = completeCallback(targets.appleCallback, link, targets);
        co_await completing;
        co_return;
    }
    case AppLink::Kind::googleCallback: {
        if (!targets.googleCallback) {
            dropped("auth/google/callback");
            co_return;
        }
        QCoro::Task<> completing = completeCallback(targets.googleCallback, link, targets);
        co_await completing;
        co_return;
    }
    case AppLink::Kind::googleCallbackError:
        // An error link without a target ends without a log line, unlike a callback that carries a
        // code.
        if (targets.googleCallbackError)
            targets.googleCallbackError(link.error);
        co_return;
    case AppLink::Kind::googleCalendarCallback: {
        if (!targets.googleCalendarCallback) {
            dropped("calendar/google/callback");
            co_return;
        }
        QCoro::Task<> connecting = targets.googleCalendarCallback(link.code, link.state);
        co_await connecting;
        co_return;
    }
    case AppLink::Kind::todoistImportCallback:
        // The whole link is passed, since it may hold a code, an error or both.
        if (targets.todoistImportCallback)
            targets.todoistImportCallback(link);
        else
            dropped("import/todoist/callback");
        co_return;
    case AppLink::Kind::newNote: {
        QCoro::Task<> running = whenSessionReady(targets, targets.openNewNote);
        co_await running;
        co_return;
    }
    case AppLink::Kind::todayNote: {
        QCoro::Task<> running = whenSessionReady(targets, targets.openTodayNote);
        co_await running;
        co_return;
    }
    case AppLink::Kind::task: {
        // An unset openTask must stay an empty action: wrapped by taskAction it would look set,
        // pass the check in whenSessionReady and throw std::bad_function_call when run.
        AppLinkTargets::Action action =
            targets.openTask ? taskAction(targets, link.taskId) : AppLinkTargets::Action();
        QCoro::Task<> running = whenSessionReady(targets, action);
        co_await running;
        co_return;
    }
    }
}

} // namespace quellory
