#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The attachments section of a task or note ("attachments"), which other features' pages show.
FeatureModule attachmentsModule();

} // namespace quellory
