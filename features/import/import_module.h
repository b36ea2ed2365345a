#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The import page of each source ("/settings/import/markdown", "…/ticktick", "…/todoist").
FeatureModule importModule();

} // namespace quellory
