#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The people list ("/people"), a person's page ("/people/<id>"), the organisations list
// ("/organizations") and an organisation's page ("/organizations/<id>").
FeatureModule peopleModule();

} // namespace quellory
