/*
 * Builds the two toast callbacks that the account's forms and pages answer with; each one keeps
 * the container lookup instead of a container and asks it anew for each message.
 */
#include "features/account/public/account_dialogs.h"

#include "platform/providers/provider_container.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

std::function<void(QString)> accountSuccessToasts(LiveContainer live)
{
    return [live = std::move(live)](QString message) {
        // An empty std::function throws when called, so it is treated like a closed window: the
        // message is dropped.
        if (ProviderContainer *container = live ? live() : nullptr)
            showToast(container->notifier(toastControllerProvider), message, ToastTone::success);
    };
}

std::function<void(std::exception_ptr)> accountErrorToasts(LiveContainer live)
{
    return [live = std::move(live)](std::exception_ptr failure) {
        if (ProviderContainer *container = live ? live() : nullptr)
            showFailureToast(container->notifier(toastControllerProvider), failure, std::nullopt,
                             kDefaultToastDuration);
    };
}

} // namespace quellory
