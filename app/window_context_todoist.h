#pragma once

// The window's side of the Todoist import: its reader on the import page, and the hand-off of the
// browser's callback link to the connection waiting for it.

#include "app/pages/app_links.h"
#include "platform/providers/providers.h"

#include <functional>
#include <vector>

namespace quellory {

class ProviderContainer;

// The callback link goes to this window's connector; false when no connection waits here.
TodoistCallbackPort todoistCallbackPort(std::function<ProviderContainer *()> liveProviders);
std::vector<Override> todoistImportOverrides();

} // namespace quellory
