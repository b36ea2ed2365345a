#pragma once

// The window's side of connecting Google Calendar: the callback link's ports.

#include "app/pages/app_links.h"

#include <functional>

namespace quellory {

class ProviderContainer;

// Completes a connection whose callback link reached this window, then says so in a toast.
CalendarConnectPorts calendarConnectPorts(std::function<ProviderContainer *()> liveProviders,
                                          std::function<bool()> isSignedIn);

} // namespace quellory
