#include "features/tasks/detail/task_edit_ports.h"

#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/tasks/integration/task_conflict_copies.h"
#include "features/tasks/mutations/task_mutations.h"
#include "features/tasks/repository/task_repository.h"

#include <QPointer>

namespace quellory {

TaskEditPorts containerTaskEditPorts(ProviderContainer &container)
{
    ProviderContainer *root = &container;
    TaskEditPorts ports;
    ports.update = [root](QString id, UpdateTaskRequest request) {
        return root->notifier(taskMutationsProvider).updateTask(std::move(id), std::move(request));
    };
    ports.openConflictSlot = [root](const QString &id) { root->notifier(taskMutationsProvider).openConflictSlot(id); };
    ports.closeConflictSlot = [root](const QString &id) {
        return root->notifier(taskMutationsProvider).closeConflictSlot(id);
    };
    ports.fetch = [repository = container.read(taskRepositoryProvider)](QString id) {
        return repository->getTask(std::move(id));
    };
    ports.create = [root](CreateTaskRequest request) {
        return root->notifier(taskMutationsProvider).createTaskOptimistically(std::move(request));
    };
    ports.announceCopy = [root](const Task &copy) {
        if (!root->isDisposed())
            root->notifier(taskConflictNoticesProvider).set(ConflictNotice{copy.id, copy.title});
    };
    ports.hasPendingChange = [cache = QPointer<EntityCache>(container.read(collectionReadContextProvider).cache)](
                                 const QString &id) { return cache && cache->pendingMark(QStringLiteral("task"), id); };
    return ports;
}

EditorDraftStore containerDraftStore(ProviderContainer &container)
{
    return EditorDraftStore(entityCacheDraftRows(container.read(collectionReadContextProvider).cache));
}

} // namespace quellory
