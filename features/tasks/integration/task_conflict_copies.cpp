/*
 * Connects the sync conflict listener to one window: its offline queue, store, toasts and sync
 * requests, and the task mutations that create the copies. The constructor builds the listener
 * from callbacks that look providers up when they are called, and attach() later connects it to
 * the event sources. The listener holds raw pointers to the queue adapter and the copy maker
 * beside it, so it has to go before them. Without an offline queue no listener is built, and
 * attaching and disposing do nothing.
 */
#include "features/tasks/integration/task_conflict_copies.h"

#include "core/api/api_providers.h"
#include "core/store/entity_cache.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/tasks/public/task_mutations.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

namespace quellory {

namespace {

// A text field of the copy: a string as it is, any other JSON value (a decoded rich text) as JSON.
std::optional<QString> copyText(const std::optional<Json> &value)
{
    // JSON null counts as absent; without this test it would be dumped as the text "null".
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

// An id that is null or not a string gives no placement, so the copy is created without that area,
// project, section or parent.
std::optional<QString> placement(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

// Missing texts are written as JSON null, so both description keys are present in the object
// whatever was saved.
Json savedBodyJson(const QString &taskId, const SavedTaskBody &body)
{
    Json json = Json::object();
    json["id"] = taskId.toStdString();
    json["version"] = body.version;
    json["description"] = body.description ? Json(body.description->toStdString()) : Json();
    json["description_delta"] = body.descriptionDelta ? Json(body.descriptionDelta->toStdString()) : Json();
    return json;
}

} // namespace

const StateProvider<std::optional<ConflictNotice>> taskConflictNoticesProvider(
    QStringLiteral("taskConflictNoticesProvider"), [](Ref &) { return std::optional<ConflictNotice>(); });

QCoro::Task<bool> TaskConflictCopies::createTaskCopy(TaskConflictCopyRequest request)
{
    CreateTaskRequest create;
    create.title = request.title;
    create.description = copyText(request.description);
    create.descriptionDelta = copyText(request.descriptionDelta);
    create.areaId = placement(request.areaId);
    create.projectId = placement(request.projectId);
    create.sectionId = placement(request.sectionId);
    create.parentId = placement(request.parentId);
    create.neverQueueOffline = true;
    auto &mutations = m_container.notifier(taskMutationsProvider);
    // Taken before the await: this object may be gone when the creation ends, so the token is
    // tested before m_container is touched. The reference to the mutations is not used after the
    // await either.
    const AliveToken alive = m_alive.token();
    const Task created = co_await mutations.createTaskOptimistically(std::move(create));
    // An empty id means that no copy was made, and the false answer reports that.
    if (created.id.isEmpty())
        co_return false;
    // The window may have gone meanwhile; the copy stands, unannounced.
    if (alive && !m_container.isDisposed())
        m_container.notifier(taskConflictNoticesProvider).set(ConflictNotice{created.id, created.title});
    co_return true;
}

QCoro::Task<bool> TaskConflictCopies::createNoteCopy(NoteConflictCopyRequest)
{
    co_return false;
}

// Members are initialised in the order of their declaration, with m_listener last, so it is also
// destroyed first, while the adapter and the copies it points to still exist.
WindowConflictListener::WindowConflictListener(ProviderContainer &container)
    : m_container(container), m_queue(container.read(offlineQueueServiceProvider)), m_copies(container)
{
    if (!m_queue)
        return;
    m_conflicts = std::make_unique<OfflineQueueConflicts>(*m_queue);
    // The QPointer turns null when the store is deleted, and the generation then reads as 0.
    const QPointer<EntityCache> cache = container.read(syncEntityCacheProvider);
    ProviderContainer *owner = &container;
    SyncConflictListenerOptions options;
    options.queue = m_conflicts.get();
    options.mutations = &m_copies;
    options.storeGeneration = [cache]() -> quint64 { return cache ? cache->generation() : 0; };
    options.savedTaskBody = [owner](const QString &taskId) -> std::optional<Json> {
        // Held in a local, so the iterator found below stays valid until the JSON is built.
        const SavedTaskBodies bodies = owner->read(savedTaskBodiesProvider);
        const auto found = bodies.find(taskId);
        if (found == bodies.end())
            return std::nullopt;
        return savedBodyJson(taskId, found->second);
    };
    options.showToast = [owner](ToastTone tone, const QString &text, Duration duration) {
        auto &toasts = owner->notifier(toastControllerProvider);
        if (tone == ToastTone::error) {
            showErrorToast(toasts, text, std::nullopt, duration);
            return;
        }
        Toast toast;
        toast.message = text;
        toast.tone = tone;
        toast.duration = duration;
        toasts.present(std::move(toast));
    };
    options.requestSync = [owner] {
        // The provider may hold an empty function, and calling that would throw.
        if (const auto requestSync = owner->read(requestSyncProvider))
            requestSync();
    };
    m_listener = std::make_unique<SyncConflictListener>(std::move(options));
}

// Disposes explicitly while every member is still whole, before their own destruction begins.
WindowConflictListener::~WindowConflictListener()
{
    if (m_listener)
        m_listener->dispose();
}

void WindowConflictListener::attach()
{
    if (!m_listener)
        return;
    SyncConflictSources sources;
    sources.failures = &m_queue->failures();
    sources.outboxLost = &m_queue->outboxLost();
    // The sync service is optional: without one, completedCycles keeps its default and the queue's
    // sources are still attached.
    if (const auto sync = m_container.read(syncServiceProvider))
        sources.completedCycles = sync->completedCycleChanges();
    m_listener->attach(std::move(sources));
}

} // namespace quellory
