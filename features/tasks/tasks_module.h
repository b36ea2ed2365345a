#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The day screens ("/tasks/today", "/tasks/tomorrow", "/tasks/next7days") and the place screens
// ("/tasks/inbox", "/tasks/someday", "/tasks/completed"), one page each over the Today screen.
FeatureModule tasksModule();

} // namespace quellory
