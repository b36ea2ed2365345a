#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The goals screen ("/goals") and one goal's page ("/goals/<id>"), and the panel "goalCelebration"
// (the celebration of a reached goal, above every screen).
FeatureModule goalsModule();

} // namespace quellory
