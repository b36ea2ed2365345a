#pragma once

// Makes the window's ToastPresenter, built in the toast library, known to QML by type so the views
// bind to its properties with checked names.

#include "ui/toast/toast_presenter.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct ToastPresenterForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ToastPresenter)
    QML_NAMED_ELEMENT(ToastPresenter)
    QML_UNCREATABLE("Made by the window with its container")
};

} // namespace quellory
