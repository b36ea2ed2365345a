#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The favourites page ("/favorites").
FeatureModule favoritesModule();

} // namespace quellory
