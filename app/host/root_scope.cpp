/*
 * Connects a root view to its provider container. RootWatches and RootNotifications do their
 * set-up in their constructors and keep the results as members, so those must live as long as the
 * root view runs. addContainerSeams fills callbacks that look most services up when called,
 * through a plain container pointer that has to stay valid for them. sessionBridgeHandler instead
 * asks for the current container at each message, and lifecycleOf only maps values and touches no
 * container.
 */
#include "app/host/root_scope.h"

#include "app/navigation/notification_taps.h"
#include "app/navigation/notification_targets.h"
#include "app/root/notification_handler.h"
#include "core/services/usage/analytics_logger.h"
#include "core/services/usage/interactions_logger.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/refresh/refresh_providers.h"
#include "core/session/wiring/auth_state_bridge.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/attachments/public/pending_uploads.h"
#include "features/habits/data/streak_milestone_listener.h"
#include "features/notes/data/share_capture_drain.h"
#include "features/notes/page/open_note_editors.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/push_session.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/integration/task_conflict_copies.h"
#include "features/tasks/weather/weather_providers.h"
#include "features/updates/public/update_controller.h"
#include "platform/async/detach.h"
#include "ui/audio/audio_providers.h"
#include "ui/audio/sound_effect_player.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

// Sets up the watches that need nothing but the container. signInProviders, shellInputs, syncViews
// and conflicts are still empty when this returns.
RootWatches::RootWatches(ProviderContainer &providers)
{
    auth.emplace(providers.watch(authStateProvider));
    sync.emplace(providers.watch(syncSessionProvider));
    // Listened, not only watched: a sign-in while the window is in front makes the new logger (and
    // starts its session) at once.
    analytics.emplace(providers.listen(analyticsLoggerProvider, [](const auto &, const auto &) {}));
    interactions.emplace(providers.listen(interactionsLoggerProvider, [](const auto &, const auto &) {}));
    // Checks daily from now on; the window's overlay shows the banner or the "Update required" screen.
    providers.read(updateControllerProvider);
    // The sound service is read once, here, so the setting is followed into that one instance.
    completionSounds.emplace(followCompletionSounds(providers, providers.read(audioServiceProvider)));
    weatherCacheAtSignOut = clearWeatherCacheAtSignOut(providers);
    streakMilestones = std::make_unique<StreakMilestoneListener>(providers);
}

// Defaulted here because the header only forward-declares the listeners held by unique_ptr, and
// deleting them needs their full types. Members go in reverse order of declaration:
// streakMilestones first, auth last.
RootWatches::~RootWatches() = default;

// The function tapContext is copied into the response handler and both push callbacks, not its
// result, so the push callbacks ask for the context of the moment they run. service is copied for
// the handler and moved only at its last use, in startPushMessaging. push is declared after
// responses and is therefore destroyed first.
RootNotifications::RootNotifications(ProviderContainer &providers,
                                     std::shared_ptr<NotificationService> service,
                                     MethodChannelRegistry *shellChannels,
                                     MethodChannelRegistry *libraryChannels,
                                     std::function<NotificationTapContext()> tapContext)
    : responses(std::make_unique<NotificationResponseHandler>(service, providers, tapContext))
{
    PushTapHandlers pushTaps;
    pushTaps.openTapped = [tapContext](const PushPayload &data) {
        detach(handlePushTap(tapContext(), data), QStringLiteral("PushMessaging"));
    };
    // True when the push matches an account, judged by the account id stored at the time of the
    // call.
    pushTaps.presentsFor = [tapContext](const PushPayload &data) {
        return matchingNotificationAccount(data, tapContext().storedAccountId()).has_value();
    };
    push = startPushMessaging(providers, shellChannels, libraryChannels, std::move(service),
                              std::move(pushTaps));
}

RootNotifications::~RootNotifications() = default;

namespace {

// The tray's feed: the connectivity service (its effective status first, then each reported one)
// and the outbox's length. A service the container lacks leaves its half of the status as it is.
RootTraySource windowTraySource(ProviderContainer &providers)
{
    // The two callbacks of each half are set together, so a half has both a current value and a
    // way to listen, or neither.
    RootTraySource source;
    if (const auto connectivity = providers.read(connectivityServiceProvider)) {
        source.connectivity = [connectivity] { return connectivity->effectiveStatus(); };
        source.listenConnectivity = [connectivity](std::function<void(ConnectivityStatus)> onStatus) {
            return connectivity->statusStream().listen(std::move(onStatus));
        };
    }
    if (const auto outbox = providers.read(outboxQueueSourceProvider)) {
        // Only the length of the queue is passed on: with three queued operations both callbacks
        // report 3.
        source.pendingCount = [outbox] { return qint64(outbox->current().size()); };
        source.listenPendingCount = [outbox](std::function<void(qint64)> onCount) {
            return outbox->changes().listen([onCount = std::move(onCount)](const QueuedOperations &queue) {
                onCount(qint64(queue.size()));
            });
        };
    }
    return source;
}

} // namespace

// services.providers must be set before this call, as the tray's feed dereferences it at once. The
// callbacks capture that pointer by value and keep no reference to services.
void addContainerSeams(RootAppServices &services)
{
    ProviderContainer *providers = services.providers;
    services.traySource = windowTraySource(*providers);
    services.sessionSync = [providers] { return providers->read(syncServiceProvider); };
    RootAppSeams &seams = services.seams;
    seams.checkForUpdates = [providers] {
        detach(providers->notifier(updateControllerProvider).checkNow(),
               QStringLiteral("UpdateController.check"));
    };
    // Returns a task instead of detaching it, so the caller can wait until the editors have saved.
    // A null or disposed container ends it with nothing saved. The captured pointer is used only
    // before the first suspension; code added after the co_await would need the lambda itself to
    // be still alive.
    seams.flushEditorAutosavers = [providers]() -> QCoro::Task<> {
        if (providers && !providers->isDisposed())
            co_await providers->read(openNoteEditorsProvider)->saveAll();
    };
    seams.flushUsageEvents = [providers] { return flushPendingEventBatches(*providers); };
    seams.disposeAudio = [providers] { providers->read(audioServiceProvider)->dispose(); };
    seams.refreshWeather = [providers] { providers->notifier(weatherForecastProvider).refreshIfStale(); };
    seams.drainSharedText = [providers] {
        detach(providers->notifier(shareCaptureDrainProvider).drain(), QStringLiteral("ShareCaptureDrain"));
    };
    seams.resumeUploads = [providers] { resumePendingUploads(*providers); };
    seams.receiveSharedText = [providers](const QString &text, bool toToday) {
        detach(receiveSharedText(providers, text, toToday), QStringLiteral("ShareCaptureDrain"));
    };
    seams.startUsageSession = [providers] {
        // The logger is looked up at each call, and a null one means that no session starts.
        if (const auto logger = providers->read(analyticsLoggerProvider))
            logger->startSession();
    };
    seams.showInfoToast = [providers](const QString &notice) {
        showToast(providers->notifier(toastControllerProvider), notice, ToastTone::info);
    };
}

WindowMethodHandler sessionBridgeHandler(std::function<ProviderContainer *()> live)
{
    // The message's payload is ignored; the method name alone is passed on. With no container at
    // this moment, a null handler goes to answerAuthBridge in place of a real one.
    return [live = std::move(live)](QString method, QCborValue) {
        ProviderContainer *now = live();
        if (!now)
            return answerAuthBridge(nullptr, std::move(method));
        // Looks the container up again whenever the core is asked for, instead of capturing `now`,
        // because the container may go away between the message's arrival and that moment. The
        // core is null in that case.
        CurrentAuthCore currentCore = [live]() -> std::shared_ptr<AuthStateCore> {
            ProviderContainer *container = live();
            return container ? container->notifier(authStateProvider).coreHandle() : nullptr;
        };
        return answerAuthBridge(makeAuthBridgeHandler(makeAuthStateBridgeSession(std::move(currentCore)),
                                                      now->read(tokenRefreshCoordinatorProvider)),
                                std::move(method));
    };
}

// A window that isn't shown takes precedence over the application's state: ApplicationActive with
// windowShown false gives hidden, not resumed.
RootLifecycleState lifecycleOf(Qt::ApplicationState state, bool windowShown)
{
    if (!windowShown)
        return RootLifecycleState::hidden;
    switch (state) {
    case Qt::ApplicationActive:
        return RootLifecycleState::resumed;
    case Qt::ApplicationInactive:
        return RootLifecycleState::inactive;
    case Qt::ApplicationHidden:
        return RootLifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return RootLifecycleState::paused;
    }
    // Reached only by a value outside the four cases. Leaving out a default label lets the
    // compiler warn when the enum gains a state.
    return RootLifecycleState::resumed;
}

} // namespace quellory
