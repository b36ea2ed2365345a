/*
 * Finds the toast controller through a view context and shows failures on it; without a mounted
 * context there is no controller, and no toast.
 */
#include "ui/errors/error_toast.h"

#include "ui/toast/toast_controller.h"

#include "platform/providers/provider_container.h"

namespace quellory {

ToastController *ViewContext::toastController() const
{
    return isMounted() ? &m_container->notifier(toastControllerProvider) : nullptr;
}

ToastControllerLookup ViewContext::toastLookup() const
{
    // The lambda owns a copy of the context and asks it anew at each call, so it can outlive this
    // object.
    return [context = *this] { return context.toastController(); };
}

std::optional<ToastIdentity> showErrorToastFor(const ViewContext &context, const std::exception_ptr &failure,
                                               std::optional<ToastCallback> retry)
{
    ToastController *controller = context.toastController();
    if (!controller)
        return std::nullopt;
    return showFailureToast(*controller, failure, std::move(retry), kDefaultToastDuration);
}

} // namespace quellory
