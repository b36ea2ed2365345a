#pragma once

#include "ui/pages/feature_module.h"

#include <vector>

namespace quellory {

// The settings home ("/settings") and the blocks it asks for as panels: "weatherSettings",
// "notificationSettings", "calendarSettings" and "appleAccountRow".
QObject *makeSettingsHomeModel(const PageRequest &request);
std::vector<FeaturePanel> settingsHomePanels();
// What the settings home borrows from the window: its theme mode, the account dialogs, the keyboard
// shortcuts sheet, the desktop's global shortcuts and the Apple link of its provider sign-in.
std::vector<Override> settingsHomeOverrides(WindowServicesSource window);

} // namespace quellory
