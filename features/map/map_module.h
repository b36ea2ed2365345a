#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The connections map ("/graph").
FeatureModule mapModule();

} // namespace quellory
