#pragma once

// What the account's pages and dialogs share: a form shown as a dialog on the window's surfaces,
// and the toasts they answer with.

#include "platform/async/shared_future.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <functional>

namespace quellory {

class ProviderContainer;

// The window's container while it lives and is not disposed; null otherwise.
using LiveContainer = std::function<ProviderContainer *()>;

// Shows `form` in the overlay content `component` until its finished() closes it (or the barrier or
// Escape does), then lets it go once the dialog has left.
template <typename Form>
QCoro::Task<> runFormDialog(QPointer<Surfaces> surfaces, QString component, QPointer<Form> form,
                            bool barrierDismissible)
{
    if (!surfaces || !surfaces->stack() || !form)
        co_return;
    const QPointer<OverlayStack> stack = surfaces->stack();
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(
        {component, QVariantMap{{QStringLiteral("form"), QVariant::fromValue<QObject *>(form.data())}}},
        barrierDismissible);
    const int id = stack->topId();
    QObject::connect(form, &Form::finished, form, [stack, id] {
        if (stack)
            stack->close(id);
    });
    co_await closing.task();
    if (form)
        deleteAfterExit(stack, id, form.data());
}

// A success message, and a failure, as the window's toast while its container lives.
std::function<void(QString)> accountSuccessToasts(LiveContainer live);
std::function<void(std::exception_ptr)> accountErrorToasts(LiveContainer live);

} // namespace quellory
