/*
 * Builds confirm and alert dialogs as plain data, shows them through the surfaces and reduces the
 * overlay's result to an answer. The content functions choose buttons, values and focus,
 * toSurfaceContent() turns that into a property map, and the coroutine helpers wait for the dialog
 * to close. A missing surface runs through the same helpers with an empty result, so callers get a
 * finished task.
 */
#include "ui/surfaces/confirm_dialogs.h"

namespace quellory {

namespace {

QCoro::Task<bool> confirmedFrom(SharedFuture<OverlayResult> result)
{
    const OverlayResult value = co_await result;
    co_return isConfirmed(value);
}

QCoro::Task<> closedFrom(SharedFuture<OverlayResult> result)
{
    co_await result;
}

} // namespace

SurfaceContent AlertDialogContent::toSurfaceContent() const
{
    QVariantList buttonRows;
    for (const auto &button : buttons) {
        // Rows keep the order of the list, because focusedButton is an index into it.
        buttonRows.append(QVariantMap{{QStringLiteral("label"), button.label},
                                      {QStringLiteral("role"), button.role},
                                      {QStringLiteral("value"), button.value},
                                      {QStringLiteral("accent"), button.accent},
                                      {QStringLiteral("secondary"), button.secondary}});
    }
    return {QStringLiteral("AlertDialog"),
            {{QStringLiteral("title"), title},
             {QStringLiteral("message"), message},
             {QStringLiteral("buttons"), buttonRows},
             {QStringLiteral("focusedButton"), focusedButton},
             {QStringLiteral("scrollable"), false}}};
}

AlertDialogContent confirmDialogContent(const QString &confirmLabel, const QString &message,
                                        const QString &title, bool destructive)
{
    const DialogButton cancel{QStringLiteral("Cancel"), QStringLiteral("cancel"), false, false, true};
    const DialogButton confirm{confirmLabel, QStringLiteral("confirm"), true, destructive, false};
    // The focus index depends on the order here: 0 is Cancel, 1 is the confirm button.
    return {title, message, {cancel, confirm}, destructive ? 0 : 1};
}

AlertDialogContent alertDialogContent(const QString &message, const QString &title)
{
    // OK carries an invalid QVariant, as an alert has no answer to give.
    return {title,
            message,
            {DialogButton{QStringLiteral("OK"), QStringLiteral("ok"), QVariant(), false, false}},
            0};
}

bool isConfirmed(const OverlayResult &result)
{
    // The exact type check matters: QVariant would also convert a number 1 or the string "true" to
    // true.
    return result && result->typeId() == QMetaType::Bool && result->toBool();
}

// Not a coroutine itself, so the raw pointer is used only during the call and not after a
// suspension.
QCoro::Task<bool> showConfirmDialog(Surfaces *surfaces, QString confirmLabel, QString message, QString title,
                                    bool destructive)
{
    if (!surfaces)
        return confirmedFrom(SharedFuture<OverlayResult>::ready(std::nullopt));
    const auto content = confirmDialogContent(confirmLabel, message, title, destructive);
    return confirmedFrom(surfaces->showAppDialog(content.toSurfaceContent()));
}

QCoro::Task<> showAlertDialog(Surfaces *surfaces, QString message, QString title)
{
    if (!surfaces)
        return closedFrom(SharedFuture<OverlayResult>::ready(std::nullopt));
    return closedFrom(surfaces->showAppDialog(alertDialogContent(message, title).toSurfaceContent()));
}

} // namespace quellory
