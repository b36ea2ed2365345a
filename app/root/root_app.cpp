/*
 * Binds one session's lifetime to the window's subsystems. Control enters by start(), then once
 * through runFirstFrameSteps() after the first frame, then through provider listeners, stream
 * subscriptions, timers and lifecycle reports, until dispose() takes the registrations down. Work
 * goes out through optional seams, so an empty one is skipped rather than being an error.
 * m_mounted gates most entry points, m_alive lets callbacks held elsewhere notice that this object
 * has ended, and m_trayState gathers connectivity, queued count and due count from separate
 * sources for the tray.
 */
#include "app/root/root_app.h"

#include "app/desktop/hotkeys/quick_capture_service.h"
#include "app/desktop/hotkeys/scratch_pad_toggle.h"
#include "app/desktop/quit/quit_coordinator.h"
#include "app/root/notification_handler.h"
#include "app/root/root_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/session_scope.h"
#include "core/sync/service/sync_service.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/auxiliary/timezone_sync.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"

#include <chrono>
#include <exception>

namespace quellory {

namespace {

// 900 seconds are 15 minutes of unbroken hiding; a resumed, inactive, paused or detached report in
// between cancels the count, and the next hidden report starts it from zero.
constexpr Duration hiddenTimeout = std::chrono::seconds(900);

// These strings name the steps in registerQuitSteps() and fill rootQuitStepLabels(), so a changed
// label stays the same in both.
const QString quitStopReminders = QStringLiteral("stop reminders");
const QString quitSaveNotes = QStringLiteral("save open notes");
const QString quitSendTelemetry = QStringLiteral("send telemetry");
const QString quitHideScratchPad = QStringLiteral("hide scratch pad");
const QString quitCloseSecondary = QStringLiteral("close secondary windows");
const QString quitDisposeAudio = QStringLiteral("dispose audio");
const QString quitDisposeQuickCapture = QStringLiteral("dispose quick capture");

// The state the task views read; a detached engine keeps the last one.
std::optional<AppLifecycleState> taskLifecycleState(RootLifecycleState state)
{
    switch (state) {
    case RootLifecycleState::resumed:
        return AppLifecycleState::resumed;
    case RootLifecycleState::inactive:
        return AppLifecycleState::inactive;
    case RootLifecycleState::paused:
        return AppLifecycleState::paused;
    case RootLifecycleState::hidden:
        return AppLifecycleState::hidden;
    case RootLifecycleState::detached:
        break;
    }
    return std::nullopt;
}

} // namespace

const QStringList &rootQuitStepLabels()
{
    // Repeats by hand the order in which registerQuitSteps() builds its vector; a step added,
    // removed or moved there needs the same change here.
    static const QStringList labels{quitStopReminders, quitSaveNotes,      quitSendTelemetry,
                                    quitHideScratchPad, quitCloseSecondary, quitDisposeAudio,
                                    quitDisposeQuickCapture};
    return labels;
}

// Only stores the services and creates the link service. Nothing is registered or listened to
// before start(), and links are not received before runFirstFrameSteps(). The scheduler and the
// container are later dereferenced without a check, hence the assertion.
RootApp::RootApp(RootAppServices services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    Q_ASSERT(m_services.scheduler && m_services.providers);
    if (m_services.deepLinks)
        m_deepLinks = std::make_unique<DeepLinkService>(m_services.deepLinks);
}

RootApp::~RootApp()
{
    dispose();
}

// Starts the saves without waiting for them, since a lifecycle report has nothing to wait in. The
// quit step calls the same seam but awaits it.
void RootApp::flushEditorAutosavers() const
{
    if (m_services.seams.flushEditorAutosavers)
        detach(m_services.seams.flushEditorAutosavers(), QStringLiteral("OpenNoteEditors"));
}

void RootApp::call(const std::function<void()> &seam) const
{
    if (seam)
        seam();
}

// Answers false before start() and after dispose() without touching the container, so a late
// callback takes the signed-out path.
bool RootApp::isSignedIn() const
{
    if (!m_mounted)
        return false;
    return m_services.providers->read(authStateProvider).isSignedIn();
}

void RootApp::start()
{
    if (m_started)
        return;
    // m_started is never reset, so a disposed object cannot be started again. m_mounted has to be
    // true before the calls below: fillQuickCaptureCallbacks() returns early without it, and
    // isSignedIn() would report false to listenToProviders().
    m_started = true;
    m_mounted = true;
    registerQuitSteps();
    fillQuickCaptureCallbacks();
    installSessionBridge();
    if (m_services.ports) {
        ProviderContainer *providers = m_services.providers;
        // The provider is read at each message instead of once here, so a callback bound after
        // start() is still found.
        m_notificationActions = std::make_unique<NotificationActionEndpoint>(
            *m_services.ports, [providers] { return providers->read(notificationActionCallbackProvider); });
        if (m_services.seams.receiveSharedText) {
            const auto receive = m_services.seams.receiveSharedText;
            m_sharePort = NamedPortEndpoint::shareCapture().registerPort(
                [receive](const QCborArray &values) {
                    receive(values.at(0).toString(), values.at(1).toBool());
                },
                *m_services.ports,
                [](const QCborArray &values) {
                    // Accepts exactly a text and a boolean, the two values that the receiving
                    // function above reads by position.
                    return values.size() == 2 && values.at(0).isString() && values.at(1).isBool();
                });
        }
    }
    listenToProviders();
}

void RootApp::registerQuitSteps()
{
    if (!m_services.quit)
        return;
    const RootAppSeams &seams = m_services.seams;
    QuickCaptureService *quickCapture = m_services.quickCapture;
    // Each step reads what it needs when it runs; a disposed root view has removed them first.
    std::vector<QuitStep> steps{
        QuitStep::immediate(quitStopReminders, [this] { call(m_services.seams.stopReminders); }),
        // Awaited within the step limit: text typed just before quitting reaches the service.
        QuitStep{quitSaveNotes, [flush = seams.flushEditorAutosavers]() -> QCoro::Task<> {
                     if (flush)
                         co_await flush();
                 }},
        // Awaited, within the coordinator's step limit, so that the session's end reaches the service.
        QuitStep{quitSendTelemetry, [this] { return flushUsageEvents().task(); }},
        QuitStep::immediate(quitHideScratchPad, [this] { call(m_services.seams.hideScratchPad); }),
        QuitStep::immediate(quitCloseSecondary, [this] { call(m_services.seams.closeSecondaryWindows); }),
        QuitStep::immediate(quitDisposeAudio, [this] { call(m_services.seams.disposeAudio); }),
        QuitStep::immediate(quitDisposeQuickCapture, [quickCapture] {
            if (quickCapture)
                quickCapture->dispose();
        }),
    };
    // Several steps capture this object, so the returned removal is kept and dispose() runs it
    // before the object goes away.
    m_quitStepRemoval = m_services.quit->setSteps(std::move(steps));
}

void RootApp::fillQuickCaptureCallbacks()
{
    QuickCaptureService *quickCapture = m_services.quickCapture;
    // Can run more than once, as each call builds a full new set of actions. Before start() or
    // after dispose() it leaves the current ones alone.
    if (!quickCapture || !m_mounted)
        return;
    const RootAppSeams &seams = m_services.seams;
    QuitCoordinator *quit = m_services.quit;
    ProviderContainer *providers = m_services.providers;

    ScratchPadToggle toggle;
    toggle.isSignedIn = [this] { return isSignedIn(); };
    toggle.mainWindow = quickCapture->mainWindow();
    // The empty setter leaves the dock badge as it is; only the kept count and the tray tooltip
    // are updated.
    toggle.refreshDueCount = [this] { updateBadgeAndTooltip({}); };
    toggle.showScratchPad = seams.showScratchPad;
    toggle.togglePadWindow = seams.toggleScratchPadWindow;
    toggle.requestScratchPadFocus = [providers] { bumpTrigger(providers->notifier(scratchPadFocusRequestProvider)); };

    RootQuickCaptureWiring wiring;
    wiring.isSignedIn = [this] { return isSignedIn(); };
    wiring.bumpQuickAddTrigger = [providers] { bumpTrigger(providers->notifier(quickAddTaskTriggerProvider)); };
    wiring.toggleScratchPad = [toggle] { toggleScratchPadWindow(toggle); };
    // Prefers the window's own way of showing itself and falls back to quick capture's when that
    // seam is empty, so this action does something in either case.
    wiring.showMainWindow = [show = seams.showMainWindow, quickCapture] {
        if (show)
            show();
        else
            quickCapture->showMainWindow();
    };
    // The tray's show item also brings the dock badge and the tooltip up to date.
    wiring.refreshDueCount = [this] { updateBadgeAndTooltip(m_services.seams.setBadge); };
    wiring.quitApp = [quit] {
        if (quit)
            quit->requestQuitApp();
    };
    QuickCaptureActions actions = rootQuickCaptureActions(std::move(wiring));
    // Nothing would open: the slots stay empty, so their tray items grey out and their shortcuts
    // are released instead of doing nothing.
    if (!seams.openQuickAddComposer)
        actions.onQuickAddTask = actions.onCreateTaskHotkey = {};
    if (!seams.showScratchPad)
        actions.onScratchPad = {};

    // A later root view replaces these; an old one going away must not clear the new ones, so
    // each callback checks that its root view still lives instead.
    auto guarded = [alive = std::weak_ptr<bool>(m_alive)](std::function<void()> action) -> std::function<void()> {
        // An empty action must stay empty. Wrapped in the lambda below it would count as filled,
        // and the slot would look available while doing nothing.
        if (!action)
            return {};
        return [alive, action = std::move(action)] {
            // Two endings are checked: the lock fails once the object is destroyed, and the flag
            // is false once it is disposed but still exists.
            if (const auto flag = alive.lock(); flag && *flag)
                action();
        };
    };
    // Goes through the slots by member pointer. A slot left out of this list would keep an
    // unguarded callback that may run after this object is gone.
    for (auto slot : {&QuickCaptureActions::onQuickAddTask, &QuickCaptureActions::onCreateTaskHotkey,
                      &QuickCaptureActions::onScratchPad, &QuickCaptureActions::onShowApp, &QuickCaptureActions::onQuit})
        actions.*slot = guarded(std::move(actions.*slot));
    quickCapture->setActions(std::move(actions));
}

void RootApp::installSessionBridge()
{
    if (!m_services.channelHost || !m_services.sessionBridgeHandler)
        return;
    m_bridge = WindowBridge::install(m_services.channelHost, WindowChannel{sessionBridgeChannel, true},
                                     m_services.sessionBridgeHandler);
}

void RootApp::listenToProviders()
{
    ProviderContainer &providers = *m_services.providers;
    m_authListener.emplace(providers.listen(
        authStateProvider, [this](std::optional<AuthState> previous, const AuthState &next) {
            onAuthChanged(previous, next);
        }));
    // Applies the current state, as the listener above does for later changes: a user already
    // signed in at start gets the sync subscription and the badge listener here.
    followSignIn(isSignedIn());
    m_trayListener.emplace(providers.listen(systemTrayEnabledProvider, [this](std::optional<bool>, bool enabled) {
        onTrayEnabledChanged(enabled);
    }));
    m_quickAddListener.emplace(providers.listen(
        quickAddTaskTriggerProvider, [this](std::optional<int> previous, int next) { onQuickAddTrigger(previous, next); }));
    // Its evaluation is the sync: watching it runs it again on each change of the session or zone.
    m_timezoneSync =
        holdSubscription(providers.listen(timezoneSyncEffectProvider, [](const auto &, const auto &) {}));
    // The callback carries its own copy of the refresh function and does not refer to this object.
    if (m_services.seams.watchSystemTimezone)
        m_systemTimezone =
            m_services.seams.watchSystemTimezone([refresh = m_services.seams.refreshDeviceTimezone] {
                if (refresh)
                    refresh();
            });
}

// The badge follows its count only while a user is signed in.
void RootApp::followSignIn(bool signedIn)
{
    followSessionSync(signedIn);
    if (!signedIn) {
        m_badgeListener.reset();
        return;
    }
    // Auth changes can arrive while the user stays signed in; the existing listener is then kept
    // instead of being replaced.
    if (m_badgeListener)
        return;
    m_badgeListener.emplace(m_services.providers->listen(
        appBadgeCountProvider, [this](std::optional<int>, int) { updateBadgeAndTooltip(m_services.seams.setBadge); }));
}

// Takes the session's sync service at sign-in (each finished cycle updates the badge) and lets it
// go at sign-out, before the session's services are disposed.
void RootApp::followSessionSync(bool signedIn)
{
    // Also the path for a window without a sync source: any earlier subscription is dropped, and
    // lifecycle reports then find no service to call.
    if (!signedIn || !m_services.sessionSync) {
        m_syncChanges.cancel();
        m_sync.reset();
        return;
    }
    const std::shared_ptr<SyncService> sync = m_services.sessionSync();
    // The same service seen again keeps its subscription. If the earlier one has been destroyed,
    // lock() gives null, which differs from the new service, so the new one is taken.
    if (!sync || sync == m_sync.lock())
        return;
    // Held weakly, so this object does not extend the service's life; each use locks it first and
    // skips the call when it is gone.
    m_sync = sync;
    m_syncChanges = sync->completedCycleChanges().listen([this, alive = std::weak_ptr<bool>(m_alive)](int) {
        if (!alive.expired())
            updateBadgeAndTooltip(m_services.seams.setBadge);
    });
}

void RootApp::onAuthChanged(const std::optional<AuthState> &previous, const AuthState &next)
{
    followSignIn(next.isSignedIn());
    // Only the step from signed out, or from no known state, to signed in goes on. Signed in to
    // signed in stops here; otherwise a refreshAuthUser that publishes a new state would lead
    // straight back to itself.
    if (!next.isSignedIn() || (previous && previous->isSignedIn()))
        return;
    updateBadgeAndTooltip({});
    call(m_services.seams.refreshAuthUser);
    call(m_services.seams.drainSharedText);
    call(m_services.seams.resumeUploads);
}

void RootApp::onTrayEnabledChanged(bool enabled)
{
    if (TrayService *tray = m_services.tray; tray && m_services.quickCapture) {
        // Closing hides the window only when an icon really shows.
        QuickCaptureService *quickCapture = m_services.quickCapture;
        // The state is handed over as a function, so it is read when needed and includes changes
        // made since the switch began.
        applyTraySwitch(*tray, enabled,
                        {m_services.seams.setCloseHidesWindow, [quickCapture] { quickCapture->setTrayEnabled(true); },
                         [this] { return m_trayState; }});
        return;
    }
    // Reached when the tray, quick capture or both are absent, so at most one of the two calls
    // below finds its service.
    if (m_services.seams.setCloseHidesWindow)
        m_services.seams.setCloseHidesWindow(enabled);
    if (m_services.quickCapture)
        m_services.quickCapture->setTrayEnabled(enabled);
    if (enabled && m_services.tray)
        m_services.tray->applySyncStatus(m_trayState);
}

void RootApp::onQuickAddTrigger(std::optional<int> previous, int next)
{
    // The trigger is a counter and only a new positive value opens the composer: none to 0 stops
    // at the range test, 1 to 1 at the comparison, and 0 to 1 goes on if a user is signed in.
    if ((previous && *previous == next) || next < 1 || !isSignedIn())
        return;
    // After the frame in which the counter changed.
    m_quickAddTimer = m_services.scheduler->singleShot(Duration::zero(), [this] { openQuickAdd(); });
}

void RootApp::openQuickAdd()
{
    const RootAppSeams &seams = m_services.seams;
    // Checked again because this runs from a timer, later than the trigger; the seams are optional
    // as well.
    if (!m_mounted || !seams.currentLocation || !seams.openQuickAddComposer)
        return;
    const QString location = seams.currentLocation();
    if (location.isEmpty())
        return;
    seams.openQuickAddComposer(quickAddDefaultsForRoute(location));
}

void RootApp::updateBadgeAndTooltip(const std::function<void(int)> &setter)
{
    // Signed out, nothing is sent, not even a zero; runFirstFrameSteps() clears the badge itself
    // in that case.
    if (!isSignedIn())
        return;
    int count = 0;
    try {
        count = m_services.providers->read(appBadgeCountProvider);
    } catch (const std::exception &error) {
        // After a failed read the badge, the tooltip and the kept count stay at their last values.
        logLine(QStringLiteral("[Badge] count unavailable: ") + QString::fromUtf8(error.what()));
        return;
    }
    // The setter receives the count on each call, while the tooltip follows changes only. With 3
    // kept, another 3 goes to the setter and stops below; a 5 goes to the setter and also rewrites
    // the tooltip.
    if (setter)
        setter(count);
    if (count == m_lastBadgeCount)
        return;
    m_lastBadgeCount = count;
    // Kept in the shared state too, so that a later connectivity or queue change passes the right
    // due count to the tray.
    m_trayState.dueCount = count;
    if (m_services.tray)
        m_services.tray->setTooltip(
            trayTooltipText(m_trayState.connectivity, m_trayState.queuedCount, m_trayState.dueCount));
}

void RootApp::applyTrayStatus()
{
    if (m_services.tray)
        m_services.tray->applySyncStatus(m_trayState);
}

void RootApp::startTrayStatus()
{
    const RootTraySource &source = m_services.traySource;
    // A throw skips whatever follows it: if pendingCount fails, connectivity is already stored,
    // but nothing is applied and neither stream is listened to.
    try {
        if (source.connectivity)
            m_trayState.connectivity = source.connectivity();
        if (source.pendingCount)
            m_trayState.queuedCount = source.pendingCount();
        applyTrayStatus();
        std::weak_ptr<bool> alive = m_alive;
        if (source.listenConnectivity)
            m_connectivitySubscription = source.listenConnectivity([this, alive](ConnectivityStatus status) {
                if (alive.expired())
                    return;
                m_trayState.connectivity = status;
                applyTrayStatus();
            });
        if (source.listenPendingCount)
            m_pendingSubscription = source.listenPendingCount([this, alive](qint64 count) {
                if (alive.expired())
                    return;
                m_trayState.queuedCount = count;
                applyTrayStatus();
            });
    } catch (...) {
        // The tray's status is a nicety; the window works without it.
    }
}

void RootApp::runFirstFrameSteps()
{
    // A call before start() returns without setting the flag, so the real first frame can still
    // run the steps. The mount test is repeated further down because the seams and services called
    // in between run outside code that may dispose this object.
    if (!m_mounted || m_firstFrameDone)
        return;
    m_firstFrameDone = true;
    startTrayStatus();
    if (!m_mounted)
        return;
    if (isSignedIn())
        updateBadgeAndTooltip({});
    else if (m_services.seams.setBadge)
        m_services.seams.setBadge(0);
    if (!m_mounted)
        return;
    call(m_services.seams.checkForUpdates);
    if (m_deepLinks)
        m_deepLinks->start([this, alive = std::weak_ptr<bool>(m_alive)](const AppLink &link) {
            // The order matters: m_mounted belongs to this object and may be read only after the
            // flag shows that the object still exists.
            if (!alive.expired() && m_mounted && m_services.seams.dispatchDeepLink)
                m_services.seams.dispatchDeepLink(link);
        });
    if (!m_mounted)
        return;
    if (m_services.scope) {
        const std::optional<QString> notice = m_services.scope->takeNotice();
        if (notice && m_services.seams.showInfoToast)
            m_services.seams.showInfoToast(*notice);
    }
    // Serves a user who was signed in from the start; a later sign-in reaches the same two seams
    // through onAuthChanged().
    if (m_mounted && isSignedIn()) {
        call(m_services.seams.drainSharedText);
        call(m_services.seams.resumeUploads);
    }
}

SharedFuture<> RootApp::flushUsageEvents()
{
    // A finished future stands in for the absent seam, so the quit step can await the result
    // without a check of its own.
    if (!m_services.seams.flushUsageEvents)
        return SharedFuture<>::ready();
    return m_services.seams.flushUsageEvents();
}

void RootApp::didChangeAppLifecycleState(RootLifecycleState state)
{
    if (!m_mounted)
        return;
    // Detached yields no value, and the provider is then left untouched.
    if (const auto taskState = taskLifecycleState(state))
        m_services.providers->notifier(appLifecycleStateProvider).set(*taskState);
    const RootAppSeams &seams = m_services.seams;
    // Locked once for the whole switch: the service stays alive through the calls below even if
    // one of them ends the session. Null while no service is followed.
    const std::shared_ptr<SyncService> sync = m_sync.lock();
    switch (state) {
    case RootLifecycleState::resumed:
        m_hiddenTimer.cancel();
        // This and the time-zone refresh come before the sign-in test, so they also run on resume
        // with nobody signed in.
        m_services.providers->invalidate(todayAnchorProvider);
        call(seams.refreshDeviceTimezone);
        if (!isSignedIn())
            return;
        call(seams.checkRotationOnResume);
        call(seams.startUsageSession);
        if (sync)
            detach(sync->onResume(), QStringLiteral("SyncService"));
        call(seams.drainSharedText);
        call(seams.resumeUploads);
        call(seams.realtimeResume);
        updateBadgeAndTooltip({});
        call(seams.refreshWeather);
        call(seams.refreshAuthUser);
        return;
    case RootLifecycleState::inactive:
        flushEditorAutosavers();
        m_hiddenTimer.cancel();
        if (sync)
            sync->onMainWindowInactive();
        return;
    case RootLifecycleState::paused:
        flushEditorAutosavers();
        m_hiddenTimer.cancel();
        // The future is dropped: the upload is started here, and only the quit step waits for it.
        flushUsageEvents();
        if (sync)
            sync->pause();
        call(seams.realtimePause);
        return;
    case RootLifecycleState::hidden:
        flushEditorAutosavers();
        // A repeated hidden report does not move the deadline: reports at 0 and 600 seconds still
        // fire at 900, not at 1500.
        if (!m_hiddenTimer.isActive())
            m_hiddenTimer = m_services.scheduler->singleShot(hiddenTimeout, [this] { onHiddenTimeout(); });
        return;
    case RootLifecycleState::detached:
        m_hiddenTimer.cancel();
        return;
    }
}

// The long-hidden counterpart of the paused case: usage events are flushed and realtime paused in
// both, but the sync service goes into deep background instead of a plain pause.
void RootApp::onHiddenTimeout()
{
    m_hiddenTimer.release();
    if (!isSignedIn())
        return;
    flushUsageEvents();
    if (const auto sync = m_sync.lock())
        sync->enterDeepBackground();
    call(m_services.seams.realtimePause);
}

void RootApp::dispose()
{
    // Makes a second call, such as the destructor's after an explicit dispose(), do nothing, and
    // likewise for an object that never started.
    if (!m_mounted)
        return;
    m_hiddenTimer.cancel();
    m_quickAddTimer.cancel();
    // The member is emptied before the removal runs, so a nested call cannot run it twice; the
    // bridge handle below is taken out the same way.
    if (m_quitStepRemoval)
        std::exchange(m_quitStepRemoval, {})();
    m_syncChanges.cancel();
    m_sync.reset();
    if (m_deepLinks)
        m_deepLinks->dispose();
    m_connectivitySubscription.cancel();
    m_pendingSubscription.cancel();
    if (m_bridge)
        WindowBridge::uninstall(*std::exchange(m_bridge, std::nullopt));
    m_notificationActions.reset();
    if (m_sharePort) {
        // The port exists only if start() found a registry, so the pointer needs no check here.
        NamedPortEndpoint::shareCapture().unregister(*m_sharePort, *m_services.ports);
        m_sharePort.reset();
    }
    m_authListener.reset();
    m_badgeListener.reset();
    m_trayListener.reset();
    m_quickAddListener.reset();
    // Quick capture still holds this object's callbacks, and the flag cleared next is what
    // silences them until destruction. The sync and tray stream callbacks test only whether the
    // flag exists, so they depend on the cancellations above.
    m_mounted = false;
    *m_alive = false;
}

} // namespace quellory
