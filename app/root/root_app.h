#pragma once

// The root view's state: one per session scope of the main window. It registers the quit steps,
// fills the quick-capture callbacks, answers secondary windows on the session bridge, follows the
// sync state into the badge and the tray, reacts to the application's lifecycle and takes all of
// it down again when the scope ends (a sign-out rebuilds the scope and with it a new RootApp).

#include "app/desktop/bridge/window_bridge.h"
#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/desktop/tray/tray_service.h"
#include "core/session/auth/auth_state.h"
#include "core/types/enums.h"
#include "core/types/named_port.h"
#include "features/account/public/deep_link_service.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"
#include "platform/providers/stream.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class NamedPortRegistry;
class NotificationActionEndpoint;
class QuickCaptureService;
class QuitCoordinator;
class SessionScopeHost;
class SyncService;

// The application's lifecycle as the platform reports it.
enum class RootLifecycleState { resumed, inactive, paused, hidden, detached };

// Subsystems the root view calls that this window does not have yet, or that live elsewhere. Each
// empty one does nothing.
struct RootAppSeams {
    std::function<void()> stopReminders;            // notifications
    std::function<QCoro::Task<>()> flushEditorAutosavers; // notes' open editors; ends once all saved
    std::function<void()> hideScratchPad;           // scratch pad
    std::function<void()> showScratchPad;           // scratch pad: open it in the main window
    // scratch pad: its own window hidden when it is in front, else shown and focused; false when
    // this window can open no window of its own
    std::function<bool()> toggleScratchPadWindow;
    std::function<void()> closeSecondaryWindows;    // multi-window facility
    std::function<void()> disposeAudio;             // sound effects
    std::function<void()> checkForUpdates;          // update controller, not forced
    std::function<void()> drainSharedText;          // share capture
    std::function<void()> resumeUploads;            // attachments kept before a restart or a failure
    // share capture: text handed over by "quellory --share", and whether it goes to today's note
    std::function<void(const QString &text, bool toToday)> receiveSharedText;
    std::function<void()> realtimeResume;           // realtime stream
    std::function<void()> realtimePause;            // realtime stream
    std::function<void()> refreshWeather;           // weather forecast
    std::function<void()> checkRotationOnResume;    // session: tokens rotated outside the library
    std::function<void()> refreshAuthUser;          // session: the user from the service
    std::function<void()> refreshDeviceTimezone;    // time zone: detect it again and publish a change
    // time zone: calls its argument whenever the system reports a new zone, while the answer is held
    std::function<std::shared_ptr<void>(std::function<void()>)> watchSystemTimezone;
    // usage events and link clicks (flushPendingEventBatches); completes when both uploads have ended
    std::function<SharedFuture<>()> flushUsageEvents;
    std::function<void()> startUsageSession;        // usage events: session start on resume
    std::function<void(int)> setBadge;              // dock badge (BadgeService.setBadge)
    std::function<void(const QString &)> showInfoToast;
    std::function<void(bool)> setCloseHidesWindow;  // main window's close: hide (true) or quit
    std::function<void()> showMainWindow;           // show, restore and focus the main window
    std::function<QString()> currentLocation;       // the router's location; none: no navigator
    // Empty while the window has no composer: quick add's tray item and shortcut are then off.
    std::function<void(const QuickAddDefaults &)> openQuickAddComposer;
    // handleDeepLink: each parsed application link, to the flow that waits for it.
    std::function<void(const AppLink &)> dispatchDeepLink;
};

// What the tray shows of the sync state, and where its changes come from.
struct RootTraySource {
    std::function<ConnectivityStatus()> connectivity;
    std::function<qint64()> pendingCount;
    std::function<StreamSubscription(std::function<void(ConnectivityStatus)>)> listenConnectivity;
    std::function<StreamSubscription(std::function<void(qint64)>)> listenPendingCount;
};

struct RootAppServices {
    Scheduler *scheduler = nullptr;         // required; the hidden timer and post-frame work
    ProviderContainer *providers = nullptr; // required; this scope's container
    SessionScopeHost *scope = nullptr;      // the notice to show once; none: no notice
    QuitCoordinator *quit = nullptr;
    QuickCaptureService *quickCapture = nullptr;
    TrayService *tray = nullptr;
    // The signed-in session's sync service, read at each sign-in and let go at sign-out: the service
    // belongs to the session, so the lifecycle reaches it only while that session lasts.
    std::function<std::shared_ptr<SyncService>()> sessionSync;
    // Where the notification-action endpoint registers; none: not registered.
    NamedPortRegistry *ports = nullptr;
    RootTraySource traySource;
    // The session bridge for secondary windows; none: not installed.
    std::shared_ptr<WindowChannelHost> channelHost;
    WindowMethodHandler sessionBridgeHandler;
    // The process's application links; none: this root view receives none.
    std::shared_ptr<DeepLinkHub> deepLinks;
    RootAppSeams seams;
};

inline const QString sessionBridgeChannel = QStringLiteral("quellory.auth_bridge");

// The seven quit-step labels, in their order.
const QStringList &rootQuitStepLabels();

class RootApp : public QObject {
    Q_OBJECT

public:
    explicit RootApp(RootAppServices services, QObject *parent = nullptr);
    ~RootApp() override; // dispose()

    // initState and build's watches and listeners; once.
    void start();
    // After the first frame: tray status, badge, updates, deep links, the notice, shared text.
    void runFirstFrameSteps();
    void didChangeAppLifecycleState(RootLifecycleState state);
    // The teardown, in order; also run by the destructor. Idempotent.
    void dispose();

    bool isMounted() const { return m_mounted; }
    bool isSignedIn() const;
    bool hiddenTimerActive() const { return m_hiddenTimer.isActive(); }
    const TraySyncState &traySyncState() const { return m_trayState; }
    const std::optional<BridgeHandle> &sessionBridge() const { return m_bridge; }

    // Fills quick capture's five slots (tray items and shortcuts). A slot whose action this window
    // cannot run stays empty. Called at start and again after quick capture has started, which
    // empties them.
    void fillQuickCaptureCallbacks();
    // Sends the count to `setter` (when given) and, when it changed, updates the tray tooltip.
    void updateBadgeAndTooltip(const std::function<void(int)> &setter);

    // The root view's link service: started after the first frame, disposed with the view.
    const DeepLinkService *deepLinks() const { return m_deepLinks.get(); }

private:
    void registerQuitSteps();
    void installSessionBridge();
    void listenToProviders();
    void followSignIn(bool signedIn);
    void followSessionSync(bool signedIn);
    void onAuthChanged(const std::optional<AuthState> &previous, const AuthState &next);
    void onTrayEnabledChanged(bool enabled);
    void onQuickAddTrigger(std::optional<int> previous, int next);
    void openQuickAdd();
    void onHiddenTimeout();
    void applyTrayStatus();
    void startTrayStatus();
    void call(const std::function<void()> &seam) const;
    // Every open note editor saves now (the window goes to the background).
    void flushEditorAutosavers() const;
    SharedFuture<> flushUsageEvents();

    RootAppServices m_services;
    bool m_started = false;
    bool m_mounted = false;
    bool m_firstFrameDone = false;
    TraySyncState m_trayState;
    int m_lastBadgeCount = 0;
    Timer m_hiddenTimer;
    Timer m_quickAddTimer;
    std::function<void()> m_quitStepRemoval;
    std::optional<BridgeHandle> m_bridge;
    std::unique_ptr<NotificationActionEndpoint> m_notificationActions;
    // The share-capture port, open while the root view is mounted.
    std::optional<ReceivePort> m_sharePort;
    // The session's sync service while a user is signed in; never kept past the session.
    std::weak_ptr<SyncService> m_sync;
    StreamSubscription m_syncChanges;
    StreamSubscription m_connectivitySubscription;
    StreamSubscription m_pendingSubscription;
    std::unique_ptr<DeepLinkService> m_deepLinks;
    std::optional<ProviderSubscription<AuthState>> m_authListener;
    std::optional<ProviderSubscription<int>> m_badgeListener;
    std::optional<ProviderSubscription<bool>> m_trayListener;
    std::optional<ProviderSubscription<int>> m_quickAddListener;
    // The time-zone sync, watched from the first build; the system's zone changes.
    std::shared_ptr<void> m_timezoneSync;
    std::shared_ptr<void> m_systemTimezone;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
