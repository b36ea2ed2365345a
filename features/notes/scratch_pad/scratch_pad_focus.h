#pragma once

#include "platform/providers/providers.h"

namespace quellory {

// A counter (0 at start) used as a one-shot trigger: the hotkey and the tray raise it to bring the
// scratch pad up and ask for its focus; the pad a window shows acts on every rise.
extern const StateProvider<int> scratchPadFocusRequestProvider;

} // namespace quellory
