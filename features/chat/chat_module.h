#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The assistant chat: the panel "assistant" (the assistant panel's model beside the page).
FeatureModule chatModule();

} // namespace quellory
