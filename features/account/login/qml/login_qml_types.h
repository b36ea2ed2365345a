#pragma once

// Makes the sign-in view models, built in the login library, known to QML by type so the screens
// bind to their properties with checked names.

#include "features/account/login/email_step_dialog_model.h"
#include "features/account/login/login_screen_model.h"
#include "features/account/login/register_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct LoginScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::LoginScreenModel)
    QML_NAMED_ELEMENT(LoginScreenModel)
    QML_UNCREATABLE("Made by the window with its auth controller")
};

struct RegisterScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::RegisterScreenModel)
    QML_NAMED_ELEMENT(RegisterScreenModel)
    QML_UNCREATABLE("Made by the window with its auth controller")
};

struct EmailStepDialogModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EmailStepDialogModel)
    QML_NAMED_ELEMENT(EmailStepDialogModel)
    QML_UNCREATABLE("Opened by the provider section over the e-mail step")
};

} // namespace quellory
