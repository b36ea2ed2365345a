#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The connections panel of an item ("connections"), which other features' pages show.
FeatureModule connectionsModule();

} // namespace quellory
