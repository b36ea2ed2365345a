#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The statistics page ("/statistics").
FeatureModule statisticsModule();

} // namespace quellory
