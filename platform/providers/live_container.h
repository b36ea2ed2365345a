#pragma once

// A container held across waits: asked again after each one, it answers none once the container is
// disposed or gone, so work that outlives its screen never touches a dead container.

#include "platform/providers/providers.h"

namespace quellory {

class LiveContainer {
public:
    LiveContainer() = default;
    explicit LiveContainer(ProviderContainer *container);
    // None once the container is gone or disposed.
    ProviderContainer *get() const;

private:
    ProviderContainer *m_container = nullptr;
    ProviderAliveToken m_alive;
};

} // namespace quellory
