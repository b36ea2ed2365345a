#pragma once

#include "platform/providers/provider_container.h"
#include "ui/pages/window_services.h"

#include <vector>

namespace quellory {

// The task screens' menus, pickers, dialogs, feedback and item opening over a window's services.
std::vector<Override> taskSurfaceOverrides(const WindowServices &window);

} // namespace quellory
