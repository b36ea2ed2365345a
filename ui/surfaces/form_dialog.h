#pragma once

// A form shown as a dialog on the window's surfaces: its finished() closes it.

#include "platform/async/shared_future.h"
#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace quellory {

// Shows `form` in the overlay content `component` until its finished() closes it (or the barrier or
// Escape does), then lets it go once the dialog has left; the form is still there when this ends.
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

} // namespace quellory
