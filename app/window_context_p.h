#pragma once

// What one window's context holds, in the order it is torn down (last first); only the window
// context's own sources include this.

#include "app/window_context.h"

#include "platform/async/scheduler.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>

namespace quellory {

class AppLinkRouter;
class HeadlessSync;
class AppShortcutLayer;
class BadgeService;
class DeepLinkHub;
class ErrorReporter;
class HomeWidgets;
class NamedPortRegistry;
class NotificationService;
class WindowScratchPadHost;
class SessionScopeHost;
class WindowSignIn;
class WindowSyncViews;
struct RootNotifications;
struct RootWatches;

struct AppLinkWindow;
struct AppLink;
struct QuickAddDefaults;

struct WindowContext::Private {
    explicit Private(WindowContext &window);
    ~Private();

    void installRootContainer(std::vector<Override> overrides);
    void restartRootScope();
    // The palettes, the root view and what it keeps running go, before their container; with
    // `withPages` the page stack, the toasts and the sign-in pages too.
    void stopRootView(bool withPages);
    // The window's current container while it lives and is not disposed; null otherwise.
    std::function<ProviderContainer *()> liveProviders();
    void startRootApp();
    // The root view's steps after its first frame, and the conflict listener's attach.
    void runFirstFrameSteps();
    void followApplicationState();
    void reportLifecycle();
    void wireBootSteps(MainBootSteps &steps);
    std::vector<Override> windowOverrides();
    void rebuildPages();
    void watchRoot();
    // A link for the window: the provider sign-in callbacks first, then the application's links.
    void dispatchLink(const AppLink &link);
    AppLinkWindow appLinkWindow();
    // The quit run's last step: the outbox's queued writes land, then the store closes.
    static QCoro::Task<> closeStoreAtQuit(QPointer<WindowContext> self);
    // Registers the bottom bar's height while the compact shell shows it; withdraws it otherwise.
    void updateBottomInset();
    void openQuickAddComposer(const QuickAddDefaults &defaults);
    // The file picker and the save dialog this window lends its feature modules.
    void addFileDialogServices(WindowServices &services);

    // The failure toast as a seam that does nothing once the window is gone.
    std::function<void(std::exception_ptr failure)> failureToaster();

    WindowContext &q;
    QString m_windowId;
    QUrl m_serviceUrl;
    WindowBus *m_bus = nullptr;
    SystemScheduler m_scheduler;
    std::unique_ptr<WindowBusEndpoint> m_busEndpoint;
    // The services that outlive every session scope, then the scope's host: both outlive the container.
    std::unique_ptr<MainWindowBoot> m_boot;
    // The in-process named ports the window registers its endpoints in (the sync wake, the
    // notification actions); set by the boot.
    NamedPortRegistry *m_ports = nullptr;
    WindowShellServices m_shell;
    // "Sync now" runs, made at the first request; over the boot's services and the live container.
    std::unique_ptr<HeadlessSync> m_headlessSync;
    // The dock badge, one for the window's whole run; none without a shell.
    std::shared_ptr<BadgeService> m_badge;
    // The desktop widgets' reloads; none without a shell.
    std::shared_ptr<HomeWidgets> m_widgets;
    std::optional<DesktopStart> m_desktopStart;
    // Who used the device last, as read at boot before the cache scope rewrote it.
    std::function<QCoro::Task<std::optional<QString>>()> m_lastActiveUserReader;
    std::shared_ptr<bool> m_deviceHasSignedIn = std::make_shared<bool>(false);
    // The window's own view state, across session scopes.
    std::unique_ptr<Theme> m_theme;
    // Only when a reporting endpoint is built in; its observer follows the router.
    std::shared_ptr<ErrorReporter> m_errorReporter;
    std::unique_ptr<WindowThemeMode> m_themeMode;
    std::unique_ptr<OverlayStack> m_overlays;
    std::unique_ptr<QObject> m_surfaces; // a Surfaces (see window_surfaces.h)
    // The open palette's model holds subscriptions on the container: it is closed before it goes.
    std::unique_ptr<WindowPalettes> m_palettes;
    // The signed-in shell's models, one for the window's whole run.
    std::unique_ptr<WindowShell> m_windowShell;
    std::unique_ptr<WindowPages> m_pages;
    std::unique_ptr<WindowSyncViews> m_syncViews;
    std::unique_ptr<AppLinkRouter> m_links;
    std::shared_ptr<DeepLinkHub> m_deepLinks;
    bool m_firstFrameShown = false;
    std::unique_ptr<SessionScopeHost> m_scopeHost;
    // Declared before the engine so that the QML (and the view models it holds) is torn down
    // first, while the providers they read still exist.
    std::unique_ptr<ProviderContainer> m_providers;
    std::unique_ptr<RootWatches> m_rootWatches; // what the root view keeps running
    std::unique_ptr<RootApp> m_rootApp;         // one per root container
    // The main window's reminders and what its root view does with their taps and buttons.
    std::shared_ptr<NotificationService> m_notifications;
    std::unique_ptr<RootNotifications> m_notificationTaps;
    // Over the root container's router and toasts; rebuilt with the container.
    std::unique_ptr<WindowSignIn> m_signIn;
    std::unique_ptr<PageStack> m_pageStack;
    std::unique_ptr<ToastPresenter> m_toasts;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Watches the root page's key presses; goes before the engine's window.
    std::unique_ptr<AppShortcutLayer> m_shortcuts;
    // The root page compiling on the engine's loader thread while the boot reads the store, until
    // the page is loaded.
    std::unique_ptr<QQmlComponent> m_rootPagePreload;
    // The floating panel's toggle and the pad's own windows on this window's bus; they go first.
    std::unique_ptr<WindowScratchPadHost> m_scratchPad;
};

} // namespace quellory
