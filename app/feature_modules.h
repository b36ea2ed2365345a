#pragma once

#include "ui/pages/feature_module.h"

#include <vector>

namespace quellory {

// Every feature module the main window hosts, one line each in feature_modules.cpp.
std::vector<FeatureModule> featureModules();

// The registry over those modules, made once for the program (modules hold no window state).
const FeatureRegistry &appFeatures();

} // namespace quellory
