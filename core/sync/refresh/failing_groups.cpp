#include "core/sync/refresh/failing_groups.h"

#include "core/store/collections/collection_providers.h"

namespace quellory {

void GroupFailureProbes::add(InvalidationGroup group, FailureProbe probe)
{
    m_probes[group].push_back(std::move(probe));
}

bool GroupFailureProbes::isFailing(ProviderContainer &container, InvalidationGroup group) const
{
    const auto found = m_probes.find(group);
    if (found == m_probes.end())
        return false;
    return std::ranges::any_of(found->second, [&](const FailureProbe &probe) { return probe(container); });
}

const Provider<std::shared_ptr<GroupFailureProbes>> groupFailureProbesProvider(
    QStringLiteral("groupFailureProbesProvider"),
    [](Ref &) {
        auto probes = std::make_shared<GroupFailureProbes>();
        probes->add(InvalidationGroup::tasks, retryableFailureOf(tasksProvider));
        probes->add(InvalidationGroup::notes, retryableFailureOf(notesProvider));
        probes->add(InvalidationGroup::projects, retryableFailureOf(projectsProvider));
        probes->add(InvalidationGroup::habits, retryableFailureOf(habitsProvider));
        return probes;
    },
    KeepAlive::yes);

std::set<InvalidationGroup> failingInvalidationGroups(ProviderContainer &container)
{
    const auto probes = container.read(groupFailureProbesProvider);
    std::set<InvalidationGroup> failing;
    for (InvalidationGroup group : allInvalidationGroups()) {
        if (probes->isFailing(container, group))
            failing.insert(group);
    }
    return failing;
}

} // namespace quellory
