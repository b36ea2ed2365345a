#pragma once

// The window's side of the callback links the features' connections end with: Google Calendar's
// and the Todoist import's.

#include "app/pages/app_links.h"

#include <functional>

namespace quellory {

class ProviderContainer;

// Completes a connection whose callback link reached this window, then says so in a toast.
CalendarConnectPorts calendarConnectPorts(std::function<ProviderContainer *()> liveProviders,
                                          std::function<bool()> isSignedIn);
// The callback link goes to this window's connector; false when no connection waits here.
TodoistCallbackPort todoistCallbackPort(std::function<ProviderContainer *()> liveProviders);

} // namespace quellory
