#pragma once

// A provider subscription kept alive as long as the owner holds the pointer; a page's model keeps
// several of different types in one list.

#include "platform/providers/provider_container.h"

#include <memory>

namespace quellory {

template <class V> std::shared_ptr<void> holdSubscription(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

} // namespace quellory
