#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The account pages: the sign-in and registration pages of the signed-out window, the welcome after
// signing up ("/onboarding") and its replay ("/settings/welcome"), the profile ("/profile") and the
// active sessions ("/profile/sessions"); with the registration page's legal links as a panel.
FeatureModule accountModule();

} // namespace quellory
