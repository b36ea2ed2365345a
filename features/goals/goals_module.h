#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The goals screen ("/goals") and one goal's page ("/goals/<id>").
FeatureModule goalsModule();

} // namespace quellory
