#pragma once

// The desktop's global shortcuts as a window lends them to its pages: the settings home's rows.

#include "ui/pages/window_services.h"

#include <functional>

namespace quellory {

class ProviderContainer;
class QuickCaptureService;

// Fills the global shortcut seams of `services` over the window's container while it lives
// (`liveProviders`) and quick capture's service, which outlives the window; none without it.
void lendGlobalShortcuts(WindowServices &services, std::function<ProviderContainer *()> liveProviders,
                         QuickCaptureService *quickCapture);

} // namespace quellory
