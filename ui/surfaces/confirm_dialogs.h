#pragma once

#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>

namespace quellory {

// One button of an alert-style dialog. `accent` asks for the accent colour (a destructive
// confirmation), `secondary` for the secondary ink of Cancel; neither means the theme's text button.
struct DialogButton {
    QString label;
    QString role; // "cancel", "confirm", "ok", or the answer a button of a choice stands for
    QVariant value;
    bool accent = false;
    bool secondary = false;
    bool operator==(const DialogButton &) const = default;
};

// The content of a confirm or alert dialog, buttons in the order shown, and the button that has
// keyboard focus when it opens (so Enter or Space answers with that button's value).
struct AlertDialogContent {
    QString title;
    QString message;
    QList<DialogButton> buttons;
    int focusedButton = 0;

    SurfaceContent toSurfaceContent() const;
    QVariant valueOfFocusedButton() const { return buttons.value(focusedButton).value; }
};

// Cancel then the confirm label; a destructive confirmation paints the confirm button in the accent
// colour and puts the focus on Cancel, so a stray Enter does not destroy anything.
AlertDialogContent confirmDialogContent(const QString &confirmLabel, const QString &message,
                                        const QString &title, bool destructive);
AlertDialogContent alertDialogContent(const QString &message, const QString &title);

// True only when the confirm button closed the dialog: Cancel, Escape, a click outside and a
// window that goes away all answer false.
bool isConfirmed(const OverlayResult &result);

QCoro::Task<bool> showConfirmDialog(Surfaces *surfaces, QString confirmLabel, QString message, QString title,
                                    bool destructive = false);
// Completes when the dialog closes, however it closes.
QCoro::Task<> showAlertDialog(Surfaces *surfaces, QString message, QString title);

} // namespace quellory
