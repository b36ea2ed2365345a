#include "core/sync/refresh/pending_entity_ids.h"

namespace quellory {

std::set<QString> pendingEntityIds(const std::vector<QueuedOperation> &operations, const QString &root)
{
    std::set<QString> ids;
    for (const QueuedOperation &operation : operations) {
        const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
        if (target && target->entityRoot == root && !target->entityId.isEmpty())
            ids.insert(target->entityId);
    }
    return ids;
}

const StateProvider<std::optional<std::vector<QueuedOperation>>>
    pendingOperationsProvider(QStringLiteral("pendingOperationsProvider"),
                              [](Ref &) { return std::optional<std::vector<QueuedOperation>>(); });

const ProviderFamily<std::set<QString>, QString>
    pendingEntityIdsProvider(QStringLiteral("pendingEntityIdsProvider"), [](Ref &ref, const QString &root) {
        const auto operations = ref.watch(pendingOperationsProvider);
        return operations ? pendingEntityIds(*operations, root) : std::set<QString>();
    });

} // namespace quellory
