#pragma once

#include "ui/pages/feature_module.h"

#include <vector>

namespace quellory {

// The settings home ("/settings") and the blocks it asks for as panels: "weatherSettings",
// "notificationSettings", "calendarSettings" and "appleAccountRow".
QObject *makeSettingsHomeModel(const PageRequest &request);
std::vector<FeaturePanel> settingsHomePanels();

} // namespace quellory
