/*
 * Turns the exception of a failed action into a toast, or into a log line when no controller can
 * show it. Both coroutines store the exception, leave the handler and then choose where it goes.
 * guard looks its controllers up again after the await, while succeededOn keeps to the one it was
 * given and checks that it is still alive.
 */
#include "ui/toast/failure_toast.h"

#include "ui/toast/toast_controller.h"

#include "platform/async/detach.h"

#include <QLoggingCategory>

namespace quellory {

namespace {

Q_LOGGING_CATEGORY(errorFeedbackCategory, "quellory error feedback")

bool offersRetry(const ErrorPresentation &failure)
{
    return failure.isRetryable && failure.kind != ErrorPresentationKind::queuedOffline &&
           failure.kind != ErrorPresentationKind::rateLimited;
}

QString describe(const std::exception_ptr &failure)
{
    // Rethrowing is how the type behind an exception_ptr is recovered. The pointer must not be
    // null; both coroutines return before this point when nothing failed.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (const ErrorPresentation &presentation) {
        return presentation.message;
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void reportToToolkit(const std::exception_ptr &failure, const QString &library, const QString &context)
{
    qCCritical(errorFeedbackCategory).noquote() << library << "-" << context << ":" << describe(failure);
}

void showWithoutRetry(ToastController &controller, const std::exception_ptr &failure)
{
    showFailureToast(controller, failure, std::nullopt, kDefaultToastDuration);
}

ToastController *lookUp(const ToastControllerLookup &lookup)
{
    // Calling an empty std::function throws, so an unset lookup is treated like one whose
    // controller is gone.
    return lookup ? lookup() : nullptr;
}

void reportUnshown(const UnshownFailureReporter &reporter, const std::exception_ptr &failure)
{
    const QString library = QString::fromLatin1(ErrorSnackbar::libraryName);
    const QString context = QString::fromLatin1(ErrorSnackbar::unshownContext);
    if (reporter)
        reporter(failure, library, context);
    else
        reportToToolkit(failure, library, context);
}

} // namespace

Toast failureToast(const ErrorPresentation &failure, std::optional<ToastCallback> retry,
                   std::optional<Duration> duration)
{
    Toast toast{.message = failure.message,
                .tone =
                    failure.kind == ErrorPresentationKind::queuedOffline ? ToastTone::info : ToastTone::error,
                .duration = duration.value_or(kDefaultToastDuration)};
    // A callback given for a failure that does not offer a retry is dropped, and the toast gets no
    // action.
    if (retry && offersRetry(failure))
        toast.action = ToastRetryAction{std::move(*retry)};
    return toast;
}

ToastIdentity showFailureToast(ToastController &controller, const std::exception_ptr &failure,
                               std::optional<ToastCallback> retry, std::optional<Duration> duration)
{
    return controller.present(failureToast(toUserFacingError(failure), std::move(retry), duration));
}

// Both parameters are taken by value so that they live in the coroutine frame; references could
// dangle once the action suspends.
QCoro::Task<> ErrorSnackbar::guard(ErrorSnackbarTargets targets, GuardedAction action)
{
    // Read before the first await: by the time the action fails the view may be gone.
    ToastController *early = lookUp(targets.context);
    // The pointer alone cannot tell whether its controller still exists after the await, so the
    // token is taken with it.
    const ProviderAliveToken earlyAlive = early ? early->aliveToken() : ProviderAliveToken();

    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;

    // Asked again because the view may have gone, or come to have another controller, while the
    // action ran.
    if (ToastController *controller = lookUp(targets.context)) {
        showWithoutRetry(*controller, failure);
        co_return;
    }
    if (ToastController *controller = lookUp(targets.rootOverlay)) {
        showWithoutRetry(*controller, failure);
        co_return;
    }
    if (early && earlyAlive) {
        showFailureToast(*early, failure);
        co_return;
    }
    reportUnshown(targets.reportUnshown, failure);
}

QCoro::Task<bool> ErrorSnackbar::succeededOn(ToastController &controller, GuardedAction action)
{
    // The caller's reference has to be valid at the call; after the await the pointer is used only
    // if the token still holds.
    ToastController *target = &controller;
    const ProviderAliveToken alive = controller.aliveToken();
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    // With the controller gone the failure is logged instead, and the caller still gets false.
    if (alive)
        showFailureToast(*target, failure);
    else
        logTaskFailure(QString::fromLatin1("Toast"), failure);
    co_return false;
}

} // namespace quellory
