#include "app/shell/window_sync_views.h"

#include "app/window_realtime_effects.h"
#include "core/store/entity_cache.h"
#include "core/sync/refresh/pending_entity_ids.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/notes/public/note_repository.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_count_providers.h"
#include "features/tasks/integration/task_conflict_copies.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/router/entity_routes.h"
#include "platform/router/router.h"
#include "ui/sync/conflict_notice_listener.h"
#include "ui/sync/sync_status_state.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

#include <chrono>

namespace quellory {

namespace {

struct SyncViews {
    std::optional<ProviderSubscription<int>> queuedCount;
    std::unique_ptr<ConflictNoticeListener> notices;
    std::optional<ProviderSubscription<std::optional<ConflictNotice>>> taskNotices;
    std::optional<ProviderSubscription<std::optional<NoteConflictNotice>>> noteNotices;
    // Receives the store's set-aside news while the views live.
    std::unique_ptr<QObject> storeNotices;
    // Copies the outbox's queue into pendingOperationsProvider, which the rows' "Not synced yet"
    // marks follow.
    StreamSubscription pendingOperations;
};

constexpr auto kStoreSetAsideNotice =
    "Your offline copy couldn't be read, so it was set aside and a fresh one is syncing. "
    "Changes that weren't synced yet are kept in the set-aside file.";
constexpr Duration kSetAsideNoticeDuration = std::chrono::seconds(10);

// The store's files could not be read and were moved aside: the user hears it once, whenever it
// happened (the boot may have opened the store before this window listened, or before sign-in).
void tellSetAsideStores(EntityCache *cache, ProviderContainer *container)
{
    if (cache->takeSetAsideStores().isEmpty() || container->isDisposed())
        return;
    showErrorToast(container->notifier(toastControllerProvider), QString::fromLatin1(kStoreSetAsideNotice),
                   std::nullopt, kSetAsideNoticeDuration);
}

Toast actionToast(ActionToast shown)
{
    Toast toast;
    toast.message = std::move(shown.text);
    toast.tone = shown.tone;
    toast.duration = shown.duration;
    if (shown.action)
        toast.action = ToastLabelledAction{std::move(shown.actionLabel), std::move(shown.action)};
    return toast;
}

} // namespace

WindowSyncViews::WindowSyncViews(WindowSyncViewInputs inputs) : m_inputs(std::move(inputs)) {}

std::vector<Override> WindowSyncViews::overrides()
{
    std::vector<Override> overrides;
    // The queued count of the sync button and the task screens.
    overrides.push_back(
        outboxQueueSourceProvider.overrideWith([](Ref &ref) -> std::shared_ptr<OutboxQueueSource> {
            const auto queue = ref.watch(offlineQueueServiceProvider);
            return queue ? outboxQueueSourceOf(queue) : nullptr;
        }));
    overrides.push_back(
        realtimeEffectsProvider.overrideWith([](Ref &ref) -> std::shared_ptr<RealtimeEffects> {
            return std::make_shared<WindowRealtimeEffects>(ref.container());
        }));
    return overrides;
}

std::shared_ptr<void> WindowSyncViews::watch(ProviderContainer &providers) const
{
    auto views = std::make_shared<SyncViews>();
    SyncStatusState *status = m_inputs.status;
    views->queuedCount.emplace(providers.listen(
        queuedOperationCountProvider,
        [status](const std::optional<int> &, int count) { status->setQueuedOperationCount(count); },
        ListenOptions{true, {}}));

    ProviderContainer *container = &providers;
    if (const auto outbox = providers.read(outboxQueueSourceProvider)) {
        providers.notifier(pendingOperationsProvider).set(outbox->current());
        views->pendingOperations = outbox->changes().listen([container](const QueuedOperations &queue) {
            if (!container->isDisposed())
                container->notifier(pendingOperationsProvider).set(queue);
        });
    }
    ConflictNoticeOutlets outlets;
    outlets.showToast = [container](ActionToast toast) {
        if (!container->isDisposed())
            container->notifier(toastControllerProvider).present(actionToast(std::move(toast)));
    };
    outlets.pushRoute = m_inputs.navigator.pusher();
    outlets.entityRoutePath = [](const QString &kind, const QString &id) {
        return entityRoutePathOrRoot(kind, id);
    };
    outlets.stripMentionMarkup = [](const QString &title) { return mentionTokensToPlainText(title); };
    views->notices = std::make_unique<ConflictNoticeListener>(std::move(outlets));
    ConflictNoticeListener *notices = views->notices.get();
    // Only copies made from now on are news: the value held at the start was announced before.
    views->taskNotices.emplace(providers.listen(
        taskConflictNoticesProvider,
        [notices](const auto &, const std::optional<ConflictNotice> &next) { notices->onTaskNotice(next); },
        ListenOptions{false, {}}));
    views->noteNotices.emplace(providers.listen(
        noteConflictNoticesProvider,
        [notices](const auto &, const std::optional<NoteConflictNotice> &next) {
            if (next)
                notices->onNoteNotice(ConflictNotice{next->conflictCopy.id, next->conflictCopy.title});
        },
        ListenOptions{false, {}}));
    if (EntityCache *cache = providers.read(syncEntityCacheProvider)) {
        views->storeNotices = std::make_unique<QObject>();
        // Told once the app's own pages are up: the sign-in pages drop a toast as they move on.
        const auto tell = [shellShown = m_inputs.shellShown, cache, container] {
            if (shellShown && shellShown())
                tellSetAsideStores(cache, container);
        };
        QObject::connect(cache, &EntityCache::storeSetAside, views->storeNotices.get(), tell);
        if (m_inputs.followPages)
            m_inputs.followPages(views->storeNotices.get(), tell);
        tell();
    }
    return views;
}

} // namespace quellory
