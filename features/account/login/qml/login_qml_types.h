/*
 * Registers view models with QML through small stand-alone gadgets that hold no data and are never
 * used as objects themselves. In each one, Q_GADGET lets moc see the QML macros, QML_FOREIGN
 * points the registration at the real class, and QML_NAMED_ELEMENT sets the name QML sees, without
 * the Foreign suffix. QML_UNCREATABLE makes the type usable for property types and enums while
 * refusing instantiation, with its text as the error message, so instances have to come from C++.
 */
#pragma once

// Makes the sign-in view models, built in the login library, known to QML by type so the screens
// bind to their properties with checked names.

#include "features/account/login/app_logo_model.h"
#include "features/account/public/apple_account_row.h"
#include "features/account/login/email_step_dialog_model.h"
#include "features/account/login/login_screen_model.h"
#include "features/account/login/provider_section_model.h"
#include "features/account/login/register_screen_model.h"
#include "features/account/login/sign_in_notice_models.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// The foreign type has to be complete here, so a new entry also needs the include of its model's
// header.
struct AppleAccountRowModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AppleAccountRowModel)
    QML_NAMED_ELEMENT(AppleAccountRowModel)
    QML_UNCREATABLE("Made by the window for the settings page")
};

struct AppLogoModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::AppLogoModel)
    QML_NAMED_ELEMENT(AppLogoModel)
    QML_UNCREATABLE("Made by the window with its scheduler")
};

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

// QML gets instances through ProviderSectionModel's emailStepDialog property, which is null while
// no dialog is open.
struct EmailStepDialogModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::EmailStepDialogModel)
    QML_NAMED_ELEMENT(EmailStepDialogModel)
    QML_UNCREATABLE("Opened by the provider section over the e-mail step")
};

// Also the type of RegisterScreenModel's providerSection property, so that bindings through that
// property resolve by type.
struct ProviderSectionModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ProviderSectionModel)
    QML_NAMED_ELEMENT(ProviderSectionModel)
    QML_UNCREATABLE("Made by the window with the provider controllers")
};

struct CustomServerNoticeModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::CustomServerNoticeModel)
    QML_NAMED_ELEMENT(CustomServerNoticeModel)
    QML_UNCREATABLE("Made by the window from the service address")
};

struct LegalLinksModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::LegalLinksModel)
    QML_NAMED_ELEMENT(LegalLinksModel)
    QML_UNCREATABLE("Made by the screen that shows it")
};

struct VerifyEmailSheetModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::VerifyEmailSheetModel)
    QML_NAMED_ELEMENT(VerifyEmailSheetModel)
    QML_UNCREATABLE("Opened by showVerifyEmailSheet")
};

} // namespace quellory
