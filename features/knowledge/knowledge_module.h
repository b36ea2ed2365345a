#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The knowledge base ("/settings/knowledge"), the Looking Back history ("/memories") and its
// management page ("/memories/manage").
FeatureModule knowledgeModule();

} // namespace quellory
