/*
 * Each struct here is an empty gadget that carries the registration macros for a class declared
 * elsewhere, which keeps the QML macros out of the models' own headers. The types are named but
 * uncreatable: QML can use them for typed properties, while the instances have to come from C++.
 */
#pragma once

// Makes the account pages' view models known to QML by type.

#include "features/account/profile/change_email_form.h"
#include "features/account/profile/data_transfer_form.h"
#include "features/account/profile/delete_account_form.h"
#include "features/account/profile/password_dialog_form.h"
#include "features/account/profile/profile_screen_model.h"
#include "features/account/profile/sessions_screen_model.h"
#include "features/account/public/verification_resender.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// The model's constructor needs a ProviderContainer and seams, which QML can't supply; the text
// below is what QML reports when a document tries to create one.
struct ProfileScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ProfileScreenModel)
    QML_NAMED_ELEMENT(ProfileScreenModel)
    QML_UNCREATABLE("Made by the window for the profile page")
};

struct SessionsScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SessionsScreenModel)
    QML_NAMED_ELEMENT(SessionsScreenModel)
    QML_UNCREATABLE("Made by the window for the sessions page")
};

struct PasswordDialogFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::PasswordDialogForm)
    QML_NAMED_ELEMENT(PasswordDialogForm)
    QML_UNCREATABLE("Opened by the window's password dialog")
};

struct DeleteAccountFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::DeleteAccountForm)
    QML_NAMED_ELEMENT(DeleteAccountForm)
    QML_UNCREATABLE("Opened by the window's account deletion dialog")
};

struct ChangeEmailFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ChangeEmailForm)
    QML_NAMED_ELEMENT(ChangeEmailForm)
    QML_UNCREATABLE("Opened by the profile page's e-mail row")
};

struct DataTransferFormForeign {
    Q_GADGET
    QML_FOREIGN(quellory::DataTransferForm)
    QML_NAMED_ELEMENT(DataTransferForm)
    QML_UNCREATABLE("Opened by the settings' data rows")
};

// ProfileScreenModel hands out this type through its verification property, so QML needs the
// registration to resolve that property's type.
struct VerificationResenderForeign {
    Q_GADGET
    QML_FOREIGN(quellory::VerificationResender)
    QML_NAMED_ELEMENT(VerificationResender)
    QML_UNCREATABLE("Made by the pages that show the verify-your-e-mail card")
};

} // namespace quellory
