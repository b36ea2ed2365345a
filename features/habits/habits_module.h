#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The habits page ("/habits"), one habit's page ("/habits/<id>"), and the check-in of the Today
// screen's habits group with the habit editor and menus on the window's surfaces.
FeatureModule habitsModule();

} // namespace quellory
