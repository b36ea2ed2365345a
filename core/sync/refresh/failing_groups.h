#pragma once

// Which provider groups hold a list that failed with an error worth retrying. Each feature registers
// the providers that stand for its group; a probe never creates a provider.

#include "core/api/error_presentation.h"
#include "core/store/invalidation_groups.h"
#include "platform/providers/providers.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace quellory {

// True when the provider exists in the container and holds an error that would be retried.
using FailureProbe = std::function<bool(ProviderContainer &)>;

class GroupFailureProbes {
public:
    void add(InvalidationGroup group, FailureProbe probe);
    bool isFailing(ProviderContainer &container, InvalidationGroup group) const;

private:
    std::map<InvalidationGroup, std::vector<FailureProbe>> m_probes;
};

// A probe of one list provider whose state is an AsyncValue.
template <class P> FailureProbe retryableFailureOf(P provider)
{
    return [provider](ProviderContainer &container) {
        return container.exists(provider) && isRetryableProviderError(container.read(provider));
    };
}

// The window's probes; the store's own lists (tasks, notes, projects, habits) are registered from the start.
extern const Provider<std::shared_ptr<GroupFailureProbes>> groupFailureProbesProvider;

// The failing groups, in the groups' declaration order.
std::set<InvalidationGroup> failingInvalidationGroups(ProviderContainer &container);

} // namespace quellory
