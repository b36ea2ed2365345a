#pragma once

// Failure toasts shown through a view's window.

#include "ui/toast/failure_toast.h"

#include <QPointer>

#include <exception>
#include <optional>

namespace quellory {

class ProviderContainer;

// A view's way to its window's state container; unmounted once the view is gone.
class ViewContext {
public:
    ViewContext() = default;
    ViewContext(const QObject *view, ProviderContainer &container) : m_view(view), m_container(&container) {}

    bool isMounted() const { return m_container && !m_view.isNull(); }
    // The window's toast controller, read without subscribing; nullptr when unmounted.
    ToastController *toastController() const;
    // For ErrorSnackbar::guard targets: follows the view's lifetime.
    ToastControllerLookup toastLookup() const;

private:
    QPointer<const QObject> m_view;
    ProviderContainer *m_container = nullptr;
};

// showFailureToast on the context's window for the default duration; none when the view is gone.
std::optional<ToastIdentity> showErrorToastFor(const ViewContext &context, const std::exception_ptr &failure,
                                               std::optional<ToastCallback> retry = std::nullopt);

} // namespace quellory
