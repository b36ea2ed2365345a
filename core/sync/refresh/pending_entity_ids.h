#pragma once

// Which items still have changes waiting in the outbox, so rows can mark them as not yet synced.

#include "core/sync/outbox/queued_operation.h"
#include "platform/providers/providers.h"

#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quellory {

// The identifiers of the entities under `root` ("tasks", "notes", ...) that the operations change.
std::set<QString> pendingEntityIds(const std::vector<QueuedOperation> &operations, const QString &root);

// The latest list of queued operations; none until the outbox told it.
extern const StateProvider<std::optional<std::vector<QueuedOperation>>> pendingOperationsProvider;

// pendingEntityIdsProvider(root): follows pendingOperationsProvider.
extern const ProviderFamily<std::set<QString>, QString> pendingEntityIdsProvider;

// Keeps pendingOperationsProvider in step with a queue stream (such as the offline queue's) while the
// returned handle is held. The container must outlive the handle.
template <class QueueStream>
std::shared_ptr<void> followOutboxQueue(ProviderContainer &container, QueueStream &queue)
{
    auto handle = std::make_shared<int>(0);
    std::weak_ptr<int> held = handle;
    queue.listen([&container, held](const std::vector<QueuedOperation> &operations) {
        if (held.lock() && !container.isDisposed())
            container.notifier(pendingOperationsProvider).set(operations);
    });
    return handle;
}

} // namespace quellory
