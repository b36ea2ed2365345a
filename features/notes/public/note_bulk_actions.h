#pragma once

// The multi-select bar's entries while notes are selected: "Toggle pin", "Move", "Archive" and
// "Delete", each over every selected note at once, with one outcome for the user.

#include "features/tasks/public/multi_select.h"

#include <QString>

#include <vector>

namespace quellory {

std::vector<BulkActionConfig> noteBulkActionConfigs(ProviderContainer *container, QString viewKey);

} // namespace quellory
