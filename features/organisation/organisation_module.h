#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// A project's page ("/projects/<id>") and an area's page ("/areas/<id>").
FeatureModule organisationModule();

} // namespace quellory
