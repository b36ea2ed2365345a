#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The settings pages: the settings home with its blocks, the sidebar, bottom-bar and quick-add
// settings, the trash and the archived items, the help center and its guides, and the assistant's
// action permissions; with the home's blocks and the quick-add settings' title-parsing block as
// panels.
FeatureModule settingsModule();

} // namespace quellory
