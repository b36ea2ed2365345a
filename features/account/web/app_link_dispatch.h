#pragma once

#include "features/account/web/app_link.h"
#include "features/account/web/web_sign_in_flow.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace quellory {

// Where each kind of application link goes. Every target is optional: a link whose target is not
// set is logged and dropped.
struct AppLinkTargets {
    using CallbackTarget = std::function<QCoro::Task<CallbackAnswer>(QString code, QString state)>;
    using ErrorTarget = std::function<void(QString errorCode)>;
    using Action = std::function<QCoro::Task<>()>;

    CallbackTarget googleCallback;   // GoogleSignInController.complete
    ErrorTarget googleCallbackError; // GoogleSignInController.handleCallbackError
    // handleAppleCallbackLink: the link controller first, then the sign-in controller. Its message
    // is shown like Google's.
    CallbackTarget appleCallback;
    // The link controller first; false when it was not its link.
    std::function<bool(QString errorCode)> appleLinkCallbackError;
    ErrorTarget appleSignInCallbackError;
    std::function<QCoro::Task<>(QString code, QString state)> googleCalendarCallback;
    std::function<void(AppLink link)> todoistImportCallback;
    Action openNewNote;
    Action openTodayNote;
    std::function<QCoro::Task<>(QString taskId)> openTask; // pushes "/tasks/" + id
    // Waits for the session and the router, then runs the action while the root view is mounted,
    // signed in and not on "/" or "/onboarding" (runWhenSessionReady).
    std::function<QCoro::Task<>(Action action)> runWhenSessionReady;
    std::function<bool()> isRootMounted;
    std::function<void(QString message)> showErrorToast;
};

// Passes a parsed application link to its owner.
QCoro::Task<> dispatchAppLink(AppLink link, AppLinkTargets targets);

} // namespace quellory
