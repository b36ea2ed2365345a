#pragma once

// The main window's router as the window reaches it, and the router inputs the window fills in.
// Kept apart from the window's own file: the router's redirect types and the record headers
// cannot share a translation unit.
#include "platform/providers/providers.h"

#include <memory>
#include <vector>

namespace quellory {

class Router;

// appRouterProvider of `container`.
std::shared_ptr<Router> windowRouter(ProviderContainer &container);

// The redirect's inputs: onboarding counts as completed for the signed-in user (no onboarding yet),
// and whether anybody signed in on this device is `deviceHasSignedIn` (read at boot), which turns
// true with the first sign-in.
std::vector<Override> windowRouterOverrides(std::shared_ptr<bool> deviceHasSignedIn);

} // namespace quellory
