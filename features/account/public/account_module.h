#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The account pages: the sign-in and registration pages of the signed-out window, the welcome after
// signing up ("/onboarding") and its replay ("/settings/welcome"), the profile ("/profile") and the
// active sessions ("/profile/sessions"); with the registration page's legal links as a panel.
FeatureModule accountModule();

// Every sign-out control's: the unsynced-work warning when changes wait, else the plain question
// (skipped with `confirm` false), then the session's sign-out.
void confirmSignOut(const WindowServices &window, bool confirm = true);
// The account's dialogs on the window's surfaces: its password, its deletion and its data export or
// import (`import`).
void showPasswordDialog(const WindowServices &window);
void showDeleteAccountDialog(const WindowServices &window);
void showDataTransferDialog(const WindowServices &window, bool import);

} // namespace quellory
