#pragma once

// Failures after an action, shown as one toast in the user's words.

#include "ui/toast/toast.h"

#include "core/api/error_presentation.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace quellory {

class ToastController;

// Info for a change kept in the outbox, error otherwise; "Retry" only when a callback is given,
// trying again can help, and the failure is neither queued offline nor rate limited.
Toast failureToast(const ErrorPresentation &failure, std::optional<ToastCallback> retry = std::nullopt,
                   std::optional<Duration> duration = std::nullopt);

// The failure as the user sees it (toUserFacingError), as one toast replacing the current one.
ToastIdentity showFailureToast(ToastController &controller, const std::exception_ptr &failure,
                               std::optional<ToastCallback> retry = std::nullopt,
                               std::optional<Duration> duration = std::nullopt);

// Reaches a window's toast controller while what it belongs to (a view, an overlay) lasts;
// nullptr once that is gone.
using ToastControllerLookup = std::function<ToastController *()>;
using GuardedAction = std::function<QCoro::Task<>()>;
// Gets a failure that no toast could show: the failure, the reporting library, what was running.
using UnshownFailureReporter =
    std::function<void(const std::exception_ptr &failure, const QString &library, const QString &context)>;

struct ErrorSnackbarTargets {
    // The view that started the action.
    ToastControllerLookup context;
    // The window's root overlay, which outlives dialogs and pages.
    ToastControllerLookup rootOverlay;
    // Unset: a critical diagnostic line with the failure's text.
    UnshownFailureReporter reportUnshown;
};

struct ErrorSnackbar {
    static constexpr auto libraryName = "quellory error feedback";
    static constexpr auto unshownContext =
        "running an ErrorSnackbar.guard action whose context was already gone, leaving the failure nothing "
        "to show itself on. Read the toast notifier before the first await and call "
        "ErrorSnackbar.succeededOn instead";

    // Runs the action; its failure never escapes. It is shown on the first of: the context, the
    // root overlay, the controller the context had when the action started; else reported.
    static QCoro::Task<> guard(ErrorSnackbarTargets targets, GuardedAction action);
    // True when the action completed; false when it failed (shown on `controller` if it still exists).
    static QCoro::Task<bool> succeededOn(ToastController &controller, GuardedAction action);
};

} // namespace quellory
