#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The tags page ("/tags") and one tag's page ("/tags/<id>").
FeatureModule tagsModule();

} // namespace quellory
