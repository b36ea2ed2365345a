#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The page of one date ("/dates/<date>").
FeatureModule calendarModule();

} // namespace quellory
