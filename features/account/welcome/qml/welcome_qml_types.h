#pragma once

// Makes the welcome's model, built in the welcome library, known to QML by type so the page binds to
// its properties with checked names.

#include "features/account/welcome/welcome_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct WelcomeModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::WelcomeModel)
    QML_NAMED_ELEMENT(WelcomeModel)
    QML_UNCREATABLE("Made by the window for its welcome page")
};

} // namespace quellory
