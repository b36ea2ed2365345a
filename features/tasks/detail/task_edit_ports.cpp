/*
 * Connects a task edit session to the provider container of its window: each port is a closure
 * that finds the needed provider at the moment of the call. The closures hold a StandingContainer
 * by value, so they can be copied into saves that outlast the window; ports that must give a
 * result throw once it is closed, the others do nothing.
 */
#include "features/tasks/public/task_edit_ports.h"

#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/tasks/integration/task_conflict_copies.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/public/task_repository.h"
#include "platform/providers/provider_errors.h"

#include <QPointer>

#include <memory>

namespace quellory {

namespace {

// The window's container while it stands. A save's request can outlive the window (its answer may
// come while the window is being closed): what follows it then finds no container to reach into.
class StandingContainer {
public:
    explicit StandingContainer(ProviderContainer &container)
        : m_container(&container), m_lifetime(container.lifetime())
    {
    }

    ProviderContainer *get() const
    {
        // The order matters: the pointer may be followed only after the lifetime token has shown
        // that the container still exists.
        return m_lifetime.expired() || m_container->isDisposed() ? nullptr : m_container;
    }
    ProviderContainer &require() const
    {
        if (ProviderContainer *container = get())
            return *container;
        throw ProviderDisposedError(QStringLiteral("The task's window was closed"));
    }

private:
    // Not owned, and valid only while m_lifetime has not expired; reach it through get() or
    // require().
    ProviderContainer *m_container;
    std::weak_ptr<const void> m_lifetime;
};

} // namespace

TaskEditPorts containerTaskEditPorts(ProviderContainer &container)
{
    const StandingContainer root(container);
    TaskEditPorts ports;
    // With the window closed, require() throws and the save is reported as failed instead of being
    // taken as done.
    ports.update = [root](QString id, UpdateTaskRequest request) {
        return root.require().notifier(taskMutationsProvider).updateTask(std::move(id), std::move(request));
    };
    ports.openConflictSlot = [root](const QString &id) {
        if (ProviderContainer *standing = root.get())
            standing->notifier(taskMutationsProvider).openConflictSlot(id);
    };
    ports.closeConflictSlot = [root](const QString &id) -> std::optional<Task> {
        if (ProviderContainer *standing = root.get())
            return standing->notifier(taskMutationsProvider).closeConflictSlot(id);
        // For the session this is the same as an empty slot: after a conflict it fetches the
        // server's copy itself.
        return std::nullopt;
    };
    // The repository is read now and held by the closure, so a conflict can still be resolved
    // after the container is gone.
    ports.fetch = [repository = container.read(taskRepositoryProvider)](QString id) {
        return repository->getTask(std::move(id));
    };
    ports.create = [root](CreateTaskRequest request) {
        return root.require().notifier(taskMutationsProvider).createTaskOptimistically(std::move(request));
    };
    ports.announceCopy = [root](const Task &copy) {
        if (ProviderContainer *standing = root.get())
            standing->notifier(taskConflictNoticesProvider).set(ConflictNotice{copy.id, copy.title});
    };
    // The QPointer turns null when the cache is destroyed; the answer is then that nothing is
    // pending.
    ports.hasPendingChange = [cache = QPointer<EntityCache>(container.read(collectionReadContextProvider).cache)](
                                 const QString &id) { return cache && cache->pendingMark(QStringLiteral("task"), id); };
    return ports;
}

EditorDraftStore containerDraftStore(ProviderContainer &container)
{
    return EditorDraftStore(entityCacheDraftRows(container.read(collectionReadContextProvider).cache));
}

} // namespace quellory
