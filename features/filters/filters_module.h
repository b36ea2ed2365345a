#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// A saved filter's page ("/filters/<id>", and "/filters/unsaved" for the one being tried out).
FeatureModule filtersModule();

} // namespace quellory
