#pragma once

#include "ui/pages/window_services.h"

#include <functional>

namespace quellory {

// The settings controls' selection pulse before they apply a change, over the window's container
// while it lives.
std::function<void()> settingsHaptic(const WindowServices &window);

} // namespace quellory
