/*
 * Drops messages containing stuckKeyMessage on two paths, a wrapped UI error hook and the
 * process-wide Qt message handler, and passes the rest on.
 */
#include "app/boot/key_state_error_filter.h"

#include <QtGlobal>

namespace quellory {

namespace {

bool isStuckKeyError(const QString &error)
{
    return error.contains(QLatin1String(stuckKeyMessage));
}

} // namespace

UiErrorHook filterKeyStateErrors(UiErrorHook previous)
{
    return [previous = std::move(previous)](const QString &error) {
        if (isStuckKeyError(error))
            return;
        if (previous)
            previous(error);
    };
}

namespace {

QtMessageHandler previousHandler = nullptr;

void filteredHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isStuckKeyError(message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

} // namespace

void installKeyStateErrorFilter()
{
    // The static runs its initialiser once. A second install would store filteredHandler as its
    // own previousHandler, and the next message would recurse endlessly.
    static const bool once = [] {
        previousHandler = qInstallMessageHandler(&filteredHandler);
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace quellory
