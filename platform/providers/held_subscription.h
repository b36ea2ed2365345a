#pragma once

#include "platform/providers/provider_subscription.h"

#include <memory>

namespace quellory {

// A subscription of any value type, for an owner that keeps several in one list.
template <class V> std::shared_ptr<void> holdSubscription(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

} // namespace quellory
