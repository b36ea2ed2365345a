/*
 * Builds one application window and takes it down again: container, QML engine, router, pages,
 * sign-in, shell and surfaces. The constructor makes what lasts as long as the window;
 * bootMainWindow then runs the boot steps, which install the container and load the root page. A
 * sign-out repeats only the session's part, through stopRootView, a reset of the container and
 * watchRoot. Long-lived callbacks reach the container and the router through lookups made at the
 * time of use, which give null once these are gone. setShellServices has to come before
 * bootMainWindow, since the boot reads what it stored.
 */
#include "app/window_context.h"
#include "app/app_shortcuts.h"
#include "app/boot/fallback_app.h"
#include "app/desktop/hotkeys/global_shortcut_rows.h"
#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/desktop/launch/launch_at_startup_plugin.h"
#include "app/desktop/launch/launch_at_startup_setting.h"
#include "app/desktop/quit/quit_coordinator.h"
#include "app/desktop/window/desktop_services.h"
#include "app/desktop/window/secondary_windows.h"
#include "app/errors/error_reporter.h"
#include "app/errors/navigation_reporting.h"
#include "app/feature_modules.h"
#include "app/host/root_scope.h"
#include "app/host/scratch_pad_host.h"
#include "app/host/window_boot_steps.h"
#include "app/host/window_overrides.h"
#include "app/host/window_pages.h"
#include "app/host/window_shell.h"
#include "app/host/window_sign_in.h"
#include "app/host/window_theme_mode.h"
#include "app/navigation/item_opener.h"
#include "app/navigation/item_routes.h"
#include "app/navigation/notification_taps.h"
#include "app/navigation/panel_layout_detail_host.h"
#include "app/navigation/route_helpers.h"
#include "app/page_teardown.h"
#include "app/pages/app_links.h"
#include "app/pages/feature_link_ports.h"
#include "app/pages/not_found_page.h"
#include "app/pages/page_table.h"
#include "app/pages/window_router.h"
#include "app/palette/nav_destinations.h"
#include "app/palette/window_palettes.h"
#include "app/root/badge_service.h"
#include "app/root/home_widgets.h"
#include "app/root/root_app.h"
#include "app/router/app_router_provider.h"
#include "app/router/covering_pages.h"
#include "app/router/route_redirect.h"
#include "app/search/recent_searches.h"
#include "app/shell/bottom_bar_model.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_inputs.h"
#include "app/shell/shell_preferences.h"
#include "app/shell/window_sync_views.h"
#include "app/window_context_p.h"
#include "app/window_preferences.h"
#include "app/window_shortcuts.h"
#include "app/window_surfaces.h"
#include "core/api/api_providers.h"
#include "core/items/lookups/item_lookups.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/session_scope.h"
#include "core/sync/bridge/headless_sync.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/wiring/standalone_sync_session.h"
#include "core/sync/wiring/sync_overrides.h"
#include "core/time/device_timezone_provider.h"
#include "core/types/named_port.h"
#include "features/account/public/account_module.h"
#include "features/account/public/auth_providers.h"
#include "features/account/public/deep_link_service.h"
#include "features/account/public/provider_sign_in_controllers.h"
#include "features/connections/public/link_repository.h"
#include "features/notes/notes_module.h"
#include "features/notes/page/open_note_editors.h"
#include "features/notes/public/note_bulk_actions.h"
#include "features/preferences/public/onboarding_controller.h"
#include "features/preferences/public/starter_checklist.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/public/reminders_wiring.h"
#include "features/reminders/push_session.h"
#include "features/tasks/integration/task_conflict_copies.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_repository.h"
#include "features/tasks/public/today_memory.h"
#include "features/tasks/public/today_screen_model.h"
#include "features/tasks/public/weather_view_models.h"
#include "features/tasks/quick_add/file_pick_dialog.h"
#include "features/tasks/tasks_module.h"
#include "features/tasks/weather/weather_providers.h"
#include "features/updates/update_banner.h"
#include "platform/async/detach.h"
#include "platform/channels/window_bus.h"
#include "platform/http/network_transport.h"
#include "platform/log/log.h"
#include "platform/router/router.h"
#include "platform/sqlite/connection.h"
#include "platform/ui/overlay_stack.h"
#include "platform/ui/page_stack.h"
#include "ui/appearance/icon_catalog.h"
#include "ui/pages/page_host.h"
#include "ui/pages/page_shell.h"
#include "ui/surfaces/surfaces.h"
#include "ui/sync/sync_button_view_model.h"
#include "ui/sync/sync_status_banner_view_model.h"
#include "ui/sync/sync_status_state.h"
#include "ui/theme/desktop_motion.h"
#include "ui/theme/theme.h"
#include "ui/toast/bottom_overlay_inset.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"
#include "ui/toast/toast_presenter.h"
#include "ui/widgets/notice_banner.h"

#include <optional>
#include <stdexcept>

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStyleHints>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcWindowContext, "quellory.window")

namespace quellory {

namespace {

// Named once because the preload and the load must use the same address: the load finds the page
// compiled only if it asks for the same URL.
const QUrl rootPageUrl(QStringLiteral("qrc:/qt/qml/Quellory/App/Main.qml"));

// Reminder failures go to error reporting tagged with their operation; with reporting off they are
// only logged.
ReminderFailureReporter::Sender reminderFailureSender(std::shared_ptr<ErrorReporter> reporter)
{
    // With no reporter the sender is an empty function, which stands for reporting being off.
    if (!reporter)
        return {};
    // The lambda holds its own share of the reporter, so the reporter lives at least as long as
    // the sender does.
    return [reporter](const ReminderFailureReport &report) {
        ReportScope scope{.tags = {{QLatin1String(reminderOperationTag), report.operation}},
                          .contexts = {{reminderFailureContextName, reminderFailureContext(report)}}};
        reporter->captureFailure(report.error, scope);
    };
}

// Qt Quick Controls pick their style once, before the first control loads; our theme restyles Basic.
void useBasicStyle()
{
    // A static local is initialised on the first call only, so the constructor of a second window
    // does not set the style again.
    static const bool once = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace

WindowContext::Private::Private(WindowContext &window) : q(window) {}

// Defaulted here and not in the header, because destroying the owned members needs their complete
// types, which this file includes.
WindowContext::Private::~Private() = default;

// Members are made in the order in which they need each other. Some callbacks refer to members
// made further down, such as the shell's palette callbacks to m_palettes, so they must not be
// called before the constructor has ended.
WindowContext::WindowContext(QUrl serviceUrl, QString windowId, WindowBus *bus, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(*this))
{
    d->m_windowId = std::move(windowId);
    d->m_serviceUrl = std::move(serviceUrl);
    d->m_bus = bus;
    // A window without a bus has no endpoint; startRootApp tests for that before it sets up the
    // channel host.
    if (bus)
        d->m_busEndpoint = std::make_unique<WindowBusEndpoint>(*bus, d->m_windowId);
    // A container without overrides, so that there is one before the boot. installRootContainer
    // later puts another in its place, and a pointer taken from this one is then no longer valid.
    d->m_providers = std::make_unique<ProviderContainer>(d->m_scheduler);
    // Comes before the notification service, whose failure sender takes the reporter as it is at
    // that moment. An empty endpoint leaves the reporter null, and reminder failures are then not
    // sent.
    if (const QString endpoint = builtInErrorReportingEndpoint(); !endpoint.isEmpty())
        d->m_errorReporter =
            startErrorReporting(endpoint, std::make_shared<NetworkTransport>(d->m_scheduler));
    applyUiFontToApplication();
    installIconCatalogue();
    d->m_theme = std::make_unique<Theme>();
    d->m_themeMode = std::make_unique<WindowThemeMode>(*d->m_theme);
    d->m_notifications =
        makeDesktopNotificationService(d->m_scheduler, reminderFailureSender(d->m_errorReporter));
    d->m_overlays = std::make_unique<OverlayStack>(d->m_scheduler);
    d->m_surfaces = createWindowSurfaces(d->m_overlays.get(), d->m_theme.get());
    // Filled by position, so the values must stay in the order of the struct's fields.
    WindowShellInputs shellInputs{&d->m_scheduler,
                                  d->m_theme.get(),
                                  d->m_serviceUrl.toString(),
                                  navigator(),
                                  d->liveProviders(),
                                  qobject_cast<Surfaces *>(d->m_surfaces.get()),
                                  [this] { d->m_palettes->showQuickFind(); },
                                  [this] { d->m_palettes->showGoToViewPalette(); },
                                  [this] { confirmSignOut(windowServices(), false); }};
    d->m_windowShell = std::make_unique<WindowShell>(std::move(shellInputs));
    // Takes the bus endpoint and the shell's frame as plain pointers, so both have to be made
    // before this.
    d->m_scratchPad = std::make_unique<WindowScratchPadHost>(ScratchPadHostInputs{
        d->m_bus, d->m_busEndpoint.get(), d->m_serviceUrl, d->m_windowId, d->m_windowShell->shellFrame(),
        d->liveProviders(), [self = QPointer<WindowContext>(this)] {
            return self ? self->themeMode().mode() : ThemeMode::system;
        }});
    // Pages ask for the window's services through this function. It answers with nothing once the
    // container is missing or disposed, so no page is handed a bundle around a dead container.
    d->m_pages = std::make_unique<WindowPages>(WindowPages::Window{[this]() -> std::optional<WindowServices> {
                                                                       if (!d->liveProviders()())
                                                                           return std::nullopt;
                                                                       return windowServices();
                                                                   },
                                                                   d->m_windowShell->pageShell(), navigator(),
                                                                   &d->m_scheduler, d->m_theme.get()});
    WindowPaletteHost paletteHost;
    paletteHost.overlays = d->m_overlays.get();
    paletteHost.surfaces = d->m_surfaces.get();
    paletteHost.theme = d->m_theme.get();
    paletteHost.panels = d->m_windowShell->panels();
    paletteHost.providers = [this]() -> ProviderContainer * {
        return d->m_providers && !d->m_providers->isDisposed() ? d->m_providers.get() : nullptr;
    };
    paletteHost.router = [this] { return router(); };
    paletteHost.signedIn = [this] { return d->m_rootApp && d->m_rootApp->isSignedIn(); };
    // Whether a quick-capture service is there decides whether the palettes count global shortcuts
    // as available. It is asked on each call because setShellServices fills it in after
    // construction.
    paletteHost.globalShortcuts = [this] { return d->m_shell.quickCapture != nullptr; };
    paletteHost.openQuickAddComposer = [this](const QuickAddDefaults &defaults) {
        d->openQuickAddComposer(defaults);
    };
    paletteHost.openNewNote = [this](std::optional<QString> areaId, std::optional<QString> projectId) {
        windowServices().openNewNote(std::move(areaId), std::move(projectId));
    };
    paletteHost.darkMode = [this] { return d->m_themeMode->mode() == ThemeMode::dark; };
    paletteHost.setDarkMode = [this](bool dark) { d->m_themeMode->storeDark(dark, d->liveProviders()()); };
    paletteHost.toggleAiPanel = [this] {
        toggleAiPanelIfEnabled(d->m_providers.get(), d->m_windowShell->panels());
    };
    d->m_palettes = std::make_unique<WindowPalettes>(std::move(paletteHost));
    // The inset depends on the shell's frame and on whether the current page lies in the shell, so
    // a change of either one recomputes it.
    connect(d->m_windowShell->shellFrame(), &ShellFrameModel::frameChanged, this,
            [this] { d->updateBottomInset(); });
    connect(this, &WindowContext::currentPageChanged, this, [this] { d->updateBottomInset(); });
    d->m_syncViews = std::make_unique<WindowSyncViews>(WindowSyncViewInputs{
        &d->m_windowShell->syncStatus(), navigator(), [this] { return shellShown(); },
        [this](QObject *receiver, std::function<void()> changed) {
            // The receiver is the connection's context, so the connection ends when either the
            // receiver or this window is destroyed and nobody has to disconnect.
            connect(this, &WindowContext::currentPageChanged, receiver, std::move(changed));
        }});
    // Links can be received from here on; setShellServices replaces this hub if the shell brings
    // one of its own.
    d->m_deepLinks = std::make_shared<DeepLinkHub>();
    d->m_links = std::make_unique<AppLinkRouter>(d->appLinkWindow());
    // Before the engine exists, so that no control can load ahead of the choice of style.
    useBasicStyle();
    d->m_engine = std::make_unique<QQmlApplicationEngine>();
    d->m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

WindowContext::~WindowContext()
{
    // The page first, then the root view and what it watched, then the container, while the
    // services still live. The page's window stops reporting to a context being torn down.
    if (QQuickWindow *root = window())
        disconnect(root, nullptr, this, nullptr);
    // The shortcuts were installed on the root window, which the engine owns, so they go while
    // that window still exists.
    d->m_shortcuts.reset();
    // The compiled pages were made with this engine and are released before it is destroyed.
    if (d->m_pages)
        d->m_pages->releaseCompiledPages();
    d->m_engine.reset();
    // Passing true also drops the page stack, the toasts and the sign-in pages. A session restart
    // keeps those until their successors are ready; here none will follow.
    d->stopRootView(true);
    // The surfaces' contents (editors) hold subscriptions into the container.
    d->m_surfaces.reset();
    d->m_providers.reset();
    // The store's queued work finishes before the store goes; unfinished jobs would be left suspended.
    // Decodes of its reads still on the pool end too: a read whose answer comes after this finds the
    // cache gone and drops it.
    if (d->m_boot) {
        // The wait runs an event loop until the close has finished, so events can still be
        // delivered while the window is partly taken down. That is why the parts that react to
        // them have gone already.
        QCoro::waitFor(d->m_boot->cache().close());
        d->m_boot->cache().workers().waitForDone();
    }
    // Work still running may hold a service client past the container; its requests end now, while
    // the window's scheduler still lives.
    NetworkTransport::closeAllOn(d->m_scheduler);
}

// The window is held by a QPointer, since it may be destroyed during a wait; it is tested on entry
// and again after the queue's write. A window that has not booted has no store, and the task ends
// at once.
QCoro::Task<> WindowContext::Private::closeStoreAtQuit(QPointer<WindowContext> self)
{
    if (!self || !self->d->m_boot)
        co_return;
    // Asks whether the queue service exists before reading it, because a read would create one
    // merely to find it empty.
    if (self->d->m_providers && !self->d->m_providers->isDisposed() &&
        self->d->m_providers->exists(offlineQueueServiceProvider)) {
        if (const auto queue = self->d->m_providers->read(offlineQueueServiceProvider)) {
            // A write queued after every earlier one: once it has run, they have all landed.
            co_await queue->runWrite([](Connection &) {});
            if (!self || !self->d->m_boot)
                co_return;
        }
    }
    co_await self->d->m_boot->cache().close();
}

void WindowContext::refillQuickCaptureActions()
{
    if (d->m_rootApp)
        d->m_rootApp->fillQuickCaptureCallbacks();
}

// The window keeps these services for the boot: the overrides, the boot's window description and
// the root view all read them. A later call does not reach a root view that has already started.
void WindowContext::setShellServices(WindowShellServices services)
{
    d->m_shell = std::move(services);
    // The hub made by the constructor stays when the shell brings none, so openLink can use it
    // without a test.
    if (d->m_shell.deepLinks)
        d->m_deepLinks = d->m_shell.deepLinks;
    // Without channels to the platform both the badge and the home widgets are null, and
    // startRootApp then leaves the badge seam unset.
    d->m_badge = d->m_shell.channels ? std::make_shared<BadgeService>(*d->m_shell.channels) : nullptr;
    d->m_widgets =
        d->m_shell.channels ? std::make_shared<HomeWidgets>(*d->m_shell.channels, d->m_scheduler) : nullptr;
}

// Null until rebuildPages has made a page stack, even when the container could already supply a
// router: callers get a router only when there are pages that follow it. It is null again once
// stopRootView has dropped the stack.
Router *WindowContext::router() const
{
    if (!d->m_pageStack || !d->m_providers || d->m_providers->isDisposed())
        return nullptr;
    return windowRouter(*d->m_providers).get();
}

// Hands the link to the hub and opens nothing itself. The root view is given the same hub, and
// links come back through its dispatchDeepLink seam to dispatchLink.
void WindowContext::openLink(const QUrl &link)
{
    d->m_deepLinks->receive(link);
}

// The sign-in pages see a link first, so one that they take is not also opened as an ordinary
// link. Whatever they decline goes on to the link router.
void WindowContext::Private::dispatchLink(const AppLink &link)
{
    if (m_signIn && m_signIn->openLink(link))
        return;
    m_links->open(link);
}

namespace {

// The shared pointer sits in the coroutine's frame and keeps the auth core alive during the wait,
// even if the container goes meanwhile. Without a core the wait is over at once.
QCoro::Task<> storedSessionLoaded(std::shared_ptr<AuthStateCore> core)
{
    if (core)
        co_await core->ready();
}

// appLinkWindow passes a null scheduler only when the window is gone, and then the router is null
// too, so testing the router covers both.
QCoro::Task<> routerPastSplash(std::shared_ptr<Router> router, Scheduler *scheduler)
{
    if (router)
        co_await waitUntilPastSplash(*router, *scheduler);
}

// An empty day stands for today, which is what the link for today's note passes; a tapped reminder
// passes its own date.
QCoro::Task<> openDailyNoteIn(QPointer<WindowContext> window, std::optional<QDate> day)
{
    if (window)
        co_await openDailyNote(window->windowServices(), day);
}

QCoro::Task<> openNewNoteIn(QPointer<WindowContext> window)
{
    if (window)
        openNewNoteHere(window->windowServices());
    // Nothing is awaited here, but this keyword is what makes the function a coroutine, so that it
    // can return a task as the daily note's opener does.
    co_return;
}

} // namespace

// What a link reaches in this window; every check reads the window as it is when the link runs.
AppLinkWindow WindowContext::Private::appLinkWindow()
{
    // The lambdas below capture this pointer and not the object itself, since a waiting link may
    // run after the window has been destroyed.
    const QPointer<WindowContext> self(&q);
    const auto liveProviders = this->liveProviders();
    AppLinkWindow window;
    window.push = q.navigator().pusher();
    window.session.waitForStoredSession = [liveProviders] {
        ProviderContainer *providers = liveProviders();
        return storedSessionLoaded(providers ? providers->notifier(authStateProvider).coreHandle() : nullptr);
    };
    window.session.waitForRouter = [self, liveProviders] {
        // The page stack is asked for as well as the container, as router() does. Before there are
        // pages the router passed on is null and the wait ends at once.
        ProviderContainer *providers = self && self->d->m_pageStack ? liveProviders() : nullptr;
        return routerPastSplash(providers ? windowRouter(*providers) : nullptr,
                                self ? &self->d->m_scheduler : nullptr);
    };
    window.session.isRootMounted = [self] {
        return self && self->d->m_rootApp && self->d->m_rootApp->isMounted();
    };
    window.session.isSignedIn = [self] {
        return self && self->d->m_rootApp && self->d->m_rootApp->isSignedIn();
    };
    window.session.currentLocation = [self] {
        Router *current = self ? self->router() : nullptr;
        return current ? current->matchedLocation() : QString();
    };
    window.showErrorToast = [liveProviders](QString message) {
        if (ProviderContainer *providers = liveProviders())
            showErrorToast(providers->notifier(toastControllerProvider), message);
    };
    window.showInfoToast = [liveProviders](QString message) {
        if (ProviderContainer *providers = liveProviders())
            showToast(providers->notifier(toastControllerProvider), message, ToastTone::info);
    };
    // Copies the signed-in check set above, so it must come after that assignment; placed earlier
    // it would copy an empty function.
    window.calendar = calendarConnectPorts(liveProviders, window.session.isSignedIn);
    window.todoistCallback = todoistCallbackPort(liveProviders);
    window.openTodaysDailyNote = [self] { return openDailyNoteIn(self, std::nullopt); };
    window.openNewNote = [self] { return openNewNoteIn(self); };
    return window;
}

namespace {

// Turns the outcome of a run into the text the caller shows. The future is a value parameter, so
// it stays in the coroutine's frame until the run has ended.
QCoro::Task<QString> reasonNotSynced(SharedFuture<HeadlessSyncOutcome> run)
{
    const HeadlessSyncOutcome outcome = co_await run;
    co_return outcome.notSyncedReason();
}

} // namespace

QCoro::Task<QString> WindowContext::syncNow()
{
    // Before the boot there is no store to synchronise. A finished outcome of the kind notSignedIn
    // goes down the same path as a real run, so the caller gets its reason in the same form.
    if (!d->m_boot)
        return reasonNotSynced(
            SharedFuture<HeadlessSyncOutcome>::ready({HeadlessSyncOutcome::Kind::notSignedIn}));
    // Made on first use and kept for later calls. bootMainWindow sets m_ports before it sets
    // m_boot, so the test above also ensures that the ports are known here.
    if (!d->m_headlessSync) {
        HeadlessSyncOptions options;
        options.scheduler = &d->m_scheduler;
        options.host = std::make_shared<RootContainerSyncHost>(d->liveProviders());
        options.standalone = standaloneSyncSessions(d->m_boot->standaloneSyncSetup());
        options.ports = d->m_ports;
        d->m_headlessSync = std::make_unique<HeadlessSync>(std::move(options));
    }
    return reasonNotSynced(d->m_headlessSync->run());
}

QCoro::Task<bool> WindowContext::bootMainWindow(QStringList arguments, MainWindowBoot::Window window)
{
    // Compiling the page's files takes about as long as the store's warm-up, which the boot awaits
    // before it loads the page: both run at once, and the load finds the files compiled.
    d->m_rootPagePreload =
        std::make_unique<QQmlComponent>(d->m_engine.get(), rootPageUrl, QQmlComponent::Asynchronous);
    // A signed-in window opens on its home screen, whose files are compiled next, while the root
    // page is made: the first screen then finds them ready instead of waiting for them.
    d->m_pages->keepCompiled(d->m_engine.get(), featurePageSourceAt(signedInHomeLocation()));
    // The description of the window is completed before it is moved into the boot; after the move
    // its fields may no longer be read.
    window.serviceUrl = d->m_serviceUrl;
    window.scheduler = &d->m_scheduler;
    window.endpoint = d->m_busEndpoint.get();
    if (d->m_bus)
        window.secondaryWindows = secondaryWindowsOf(*d->m_bus, d->m_windowId);
    // Ports given by the caller win, otherwise the process-wide registry is used. The choice is
    // kept in m_ports because syncNow and the root view need the same ports long after the
    // description has been moved away.
    if (!window.wakePorts)
        window.wakePorts = &NamedPortRegistry::instance();
    d->m_ports = window.wakePorts;
    if (!window.shellChannels)
        window.shellChannels = d->m_shell.channels;
    d->m_boot = std::make_unique<MainWindowBoot>(std::move(window));
    // Registered once m_boot exists, since the store belongs to it. The QPointer lets the quit
    // coordinator call this even after the window has been destroyed; the task then does nothing.
    if (d->m_shell.quit)
        d->m_shell.quit->setCloseStore(
            [self = QPointer<WindowContext>(this)] { return Private::closeStoreAtQuit(self); });
    d->m_scopeHost = std::make_unique<SessionScopeHost>(d->m_scheduler, [this] { d->restartRootScope(); });
    // The container has to be installed before the page loads, because the page works with this
    // window's router, pages and toasts from its first binding. Throwing turns a page that did not
    // load into a failed boot, where returning would let the boot go on without a window.
    MainBootSteps steps = d->m_boot->steps(*d->m_scopeHost, [this](std::vector<Override> overrides) {
        d->installRootContainer(std::move(overrides));
        if (!loadRootPage())
            throw std::runtime_error("the root page could not be loaded");
    });
    d->wireBootSteps(steps);
    return bootMainWindowOrFallback(std::move(steps), std::move(arguments), d->m_engine.get());
}

// The boot's steps as this window fills them: the desktop start is recorded for the shell (the
// window it places does not exist yet), the hotkey presets are the desktop's own, and the restore
// step first reads what start-up must know from before the session.
void WindowContext::Private::wireBootSteps(MainBootSteps &steps)
{
    const QPointer<WindowContext> self(&q);
    WindowBootHooks hooks;
    hooks.window = &q;
    hooks.recordDesktopStart = [self](DesktopStart start) { self->d->m_desktopStart = std::move(start); };
    hooks.setThemeMode = [self](ThemeMode mode) { self->d->m_themeMode->set(mode); };
    hooks.adoptPanels = [self](std::shared_ptr<ShellPreferences> panels) {
        self->d->m_windowShell->panels()->adoptPreferences(std::move(panels));
    };
    hooks.deviceHasSignedIn = m_deviceHasSignedIn;
    // The result is kept for windowOverrides. The steps must therefore be wired before the
    // container is installed, or the override list would be made without it.
    m_lastActiveUserReader = wireWindowBootSteps(steps, std::move(hooks));
}

// What the main window adds to the boot's overrides: the window's own, then those of its shell, its
// preferences and its feature modules, then the desktop's.
std::vector<Override> WindowContext::Private::windowOverrides()
{
    const WindowOverrideInputs inputs{m_windowShell->detailPanel(),
                                      m_lastActiveUserReader,
                                      m_deviceHasSignedIn,
                                      m_errorReporter,
                                      m_shell,
                                      m_notifications,
                                      m_badge,
                                      m_widgets};
    std::vector<Override> overrides = mainWindowOverrides(inputs);
    // The feature modules get a function and not the services themselves: the overrides are
    // collected before their container exists, so a bundle made now would carry the pointer of the
    // container about to be replaced. Once the window is gone the function gives an empty bundle.
    const auto services = [self = QPointer<WindowContext>(&q)] {
        return self ? self->windowServices() : WindowServices();
    };
    const auto add = [&overrides](std::vector<Override> more) {
        std::move(more.begin(), more.end(), std::back_inserter(overrides));
    };
    add(WindowSyncViews::overrides());
    add(windowPreferenceOverrides());
    add(appFeatures().overrides(services));
    add(m_scratchPad->overrides());
    add(desktopOverrides(inputs));
    return overrides;
}

void WindowContext::Private::installRootContainer(std::vector<Override> overrides)
{
    // A restart: the old root view lets go of everything before its container goes.
    stopRootView(true);
    for (auto &override : windowOverrides())
        overrides.push_back(std::move(override));
    // The assignment destroys the previous container, so plain pointers to it are invalid from
    // here on. The functions made by liveProviders find the new one without being made again.
    m_providers = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    // Failing service reads are tried again on the service's own terms (Retry-After, back-off).
    m_providers->setRetryPolicy(&providerRetryPolicy);
    // Comes last because it starts reading providers, which by now must have their overrides and
    // their retry policy.
    watchRoot();
}

// A sign-out's restart: the old root view goes first, then every provider of the session; the
// fresh container gets its watches and a new root view.
void WindowContext::Private::stopRootView(bool withPages)
{
    // The palettes reach the container, the surfaces and the router through their host, so they
    // close before any of these is taken away.
    m_palettes->closePalettes();
    // False leaves the old pages on screen during a sign-out until rebuildPages swaps in the new
    // ones. True is for a container that is about to be destroyed, in a new installation or in the
    // destructor, where nothing may keep pointing into it.
    if (withPages) {
        m_windowShell->dropPages();
        m_toasts.reset();
        m_pageStack.reset();
    }
    m_rootApp.reset();
    m_notificationTaps.reset();
    m_rootWatches.reset();
    if (withPages)
        m_signIn.reset();
}

void WindowContext::Private::restartRootScope()
{
    // The update overlay stops following the old session's providers before they are reset; the
    // pages that stay up do not do this for it.
    m_windowShell->updateOverlay()->follow(nullptr);
    stopRootView(false);
    // The arrow matters: this resets the providers and keeps the container object, so plain
    // pointers to it stay valid. Written with a dot it would destroy the container, and watchRoot
    // would dereference null.
    m_providers->reset();
    watchRoot();
}

// Run for a new container as well as for one that was reset, so whatever a session needs watched
// belongs here and not in installRootContainer alone.
void WindowContext::Private::watchRoot()
{
    m_boot->adoptContainer(*m_providers);
    // Has to exist before rebuildPages, which stores its watch on the sign-in providers in it.
    m_rootWatches = std::make_unique<RootWatches>(*m_providers);
    rebuildPages();
    m_rootWatches->shellInputs =
        m_windowShell->follow(*m_providers, [this](ThemeMode mode) { m_themeMode->set(mode); });
    m_rootWatches->syncViews = m_syncViews->watch(*m_providers);
    m_rootWatches->conflicts = std::make_unique<WindowConflictListener>(*m_providers);
    // Starts only when the pages and watches are in place, because the root view's seams use the
    // router, the shell and the sign-in pages.
    startRootApp();
}

// The page stack, the toasts and the sign-in pages over the container's router and toast controller.
void WindowContext::Private::rebuildPages()
{
    // The new page stack, toasts and sign-in pages are built in local variables while the old ones
    // are still in use, and are swapped in further down. During a sign-out the window therefore
    // has pages the whole time.
    const std::shared_ptr<Router> appRouter = windowRouter(*m_providers);
    auto pageStack = std::make_unique<PageStack>(appRouter.get());
    // The theme is asked at each exit, so a changed motion setting takes effect without a rebuild.
    // A theme that no longer exists counts as reduced motion.
    pageStack->setExitMotion(
        &m_scheduler, [theme = QPointer<Theme>(m_theme.get())] { return !theme || theme->reducedMotion(); },
        Motion::overlayOutMs);
    // The connection belongs to this container's router and ends with it, so a rebuild need not
    // cut the old one. The lambda asks for the current router instead of keeping this one, which
    // would hold it alive through its own connection.
    QObject::connect(appRouter.get(), &Router::locationChanged, &q, [this] {
        if (Router *current = q.router())
            m_windowShell->followRouterMove(*current);
        Q_EMIT q.currentPageChanged();
    });
    auto toasts = std::make_unique<ToastPresenter>(*m_providers, m_scheduler, m_theme->reducedMotion());

    WindowSignIn::Window signInWindow{m_shell.channels, qobject_cast<Surfaces *>(m_surfaces.get()),
                                      [this] { return m_rootApp && m_rootApp->isMounted(); },
                                      [self = QPointer<WindowContext>(&q)] {
                                          if (self)
                                              emit self->signInMethodsChanged();
                                      }};
    auto signIn =
        std::make_unique<WindowSignIn>(*m_providers, appRouter, m_scheduler, std::move(signInWindow));
    // After the swaps the local variables hold the old parts. They are destroyed when the function
    // returns, which is after pagesChanged has been emitted, so whoever shows the pages can move
    // to the new ones while the old ones still exist.
    std::swap(m_pageStack, pageStack);
    std::swap(m_toasts, toasts);
    m_windowShell->adoptPages(*m_providers);
    updateBottomInset();
    std::swap(m_signIn, signIn);
    // Follows the sign-in pages through the member, so it has to come after the swap; before it,
    // the member would still hold the old ones or null.
    m_rootWatches->signInProviders.emplace(m_signIn->followAuth(*m_providers));
    // The shell is told the present location by hand, since locationChanged reports only the moves
    // that come later.
    m_windowShell->followLocation(appRouter->matchedLocation());
    Q_EMIT q.pagesChanged();
    Q_EMIT q.currentPageChanged();
}

// Whether the shell is around the current page is not stored: the page table works it out from the
// router's current entry on each call, so it cannot lag behind the route. Without a router the
// answer is false.
bool WindowContext::shellShown() const
{
    Router *current = router();
    if (!current)
        return false;
    const RouterEntry &entry = current->current();
    return pageForScreen(entry.page.screen.name, entry.state.matchedLocation, entry.shellIndex).inShell;
}

void WindowContext::Private::startRootApp()
{
    // Held weakly, so that the handling of notification taps does not keep a router alive after
    // its container has let it go.
    const std::weak_ptr<Router> tapRouter = windowRouter(*m_providers);
    // A function that makes the context, so that the router, the date and the account are looked
    // up when they are needed and not when the root view starts. The session checks are the ones
    // links use.
    const auto tapContext = [tapRouter, scheduler = &m_scheduler, service = m_notifications,
                             self = QPointer<WindowContext>(&q), session = appLinkWindow().session] {
        NotificationTapContext context;
        context.router = tapRouter;
        // A reminder's daily note waits, as links do, for a signed-in window past the start routes.
        context.openDailyNote = [self, session](QDate day) {
            return runWhenSessionReady(session, [self, day] { return openDailyNoteIn(self, day); });
        };
        context.today = [scheduler] {
            // The date is taken after the change to local time. At 23:30 UTC a device two hours
            // ahead is at 01:30 of the next day, and that next day is the result.
            return DateTime::now(scheduler->clock()).toLocal().toQDateTime().date();
        };
        context.storedAccountId = [service]() -> std::optional<QString> {
            // A service that is missing or not ready gives no account, the same answer as a ready
            // service that has none.
            const auto account = service && service->isReady() ? service->currentAccount() : std::nullopt;
            return account ? account->userId : std::nullopt;
        };
        return context;
    };
    m_notificationTaps = std::make_unique<RootNotifications>(*m_providers, m_notifications, m_shell.channels,
                                                             m_shell.libraryChannels, tapContext);
    RootAppServices services;
    services.scheduler = &m_scheduler;
    services.providers = m_providers.get();
    services.scope = m_scopeHost.get();
    services.quit = m_shell.quit;
    services.ports = m_ports;
    services.quickCapture = m_shell.quickCapture;
    services.tray = m_shell.tray;
    services.seams.setCloseHidesWindow = m_shell.setCloseHidesWindow;
    services.seams.showMainWindow = m_shell.showMainWindow;
    if (const auto badge = m_badge)
        services.seams.setBadge = [badge](int count) { badge->postBadge(count); };
    services.seams.currentLocation = [this] {
        Router *current = q.router();
        return current ? current->location() : QString();
    };
    services.deepLinks = m_deepLinks;
    services.seams.dispatchDeepLink = [this](const AppLink &link) { dispatchLink(link); };
    services.seams.showScratchPad = [this] { m_windowShell->setScratchPadRequested(true); };
    services.seams.toggleScratchPadWindow = [this] { return m_scratchPad->toggleWindow(); };
    services.seams.closeSecondaryWindows = [this] {
        if (std::optional<SecondaryWindows> windows = m_scratchPad->secondaryWindows())
            detach(windows->closeAll(), QStringLiteral("SecondaryWindows.closeAll"));
    };
    services.seams.openQuickAddComposer = [this](const QuickAddDefaults &defaults) {
        openQuickAddComposer(defaults);
    };
    services.seams.hideScratchPad = [this] { m_windowShell->setScratchPadRequested(false); };
    services.seams.stopReminders = [service = m_notifications] {
        detach(service->stopReminders(), QStringLiteral("NotificationService"));
    };
    addContainerSeams(services);
    services.seams.refreshDeviceTimezone = [live = liveProviders()] {
        detach(refreshDeviceTimezone(live), QStringLiteral("DeviceTimezone"));
    };
    services.seams.watchSystemTimezone = m_shell.watchSystemTimezone;
    // Serving other windows needs the bus, so the channel host and the session bridge are set
    // together or not at all.
    if (m_busEndpoint) {
        services.channelHost = std::make_shared<WindowBusChannelHost>(*m_busEndpoint);
        services.sessionBridgeHandler = sessionBridgeHandler(liveProviders());
    }
    m_rootApp = std::make_unique<RootApp>(std::move(services));
    // Started only after the member has been assigned: callbacks that run during the start, such
    // as the checks whether the root view is mounted or signed in, look it up there.
    m_rootApp->start();
    // A root view of a later session scope comes after the first frame: it runs its steps now.
    if (m_firstFrameShown)
        runFirstFrameSteps();
    followApplicationState();
}

void WindowContext::Private::updateBottomInset()
{
    m_windowShell->updateBottomInset(q.shellShown());
}

// Called from the first drawn frame for the first root view, and from startRootApp for the root
// views of later sessions. m_firstFrameShown separates the two cases, so a root view does not run
// its steps twice.
void WindowContext::Private::runFirstFrameSteps()
{
    if (m_rootApp)
        m_rootApp->runFirstFrameSteps();
    if (m_rootWatches && m_rootWatches->conflicts)
        m_rootWatches->conflicts->attach();
}

// The platform's application state and the window's visibility make the root view's lifecycle.
void WindowContext::Private::followApplicationState()
{
    // startRootApp comes here again after each session restart. The property on the window marks
    // the connection as made; without it every restart would add another, and one change of state
    // would be reported several times.
    static constexpr const char *connectedProperty = "quelloryLifecycleFollowed";
    if (q.property(connectedProperty).toBool())
        return;
    q.setProperty(connectedProperty, true);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QObject::connect(application, &QGuiApplication::applicationStateChanged, &q,
                         [this] { reportLifecycle(); });
}

void WindowContext::Private::reportLifecycle()
{
    // Either can be missing while the window starts or is taken down. The engine is tested because
    // window() reads from it without a test of its own.
    if (!m_rootApp || !m_engine)
        return;
    QQuickWindow *root = q.window();
    // Without a root window yet the window counts as shown, so an active application is not
    // reported as hidden during the start. A minimised window may still be marked visible, which
    // is why its state is tested as well.
    const bool shown = !root || (root->isVisible() && root->visibility() != QWindow::Minimized);
    m_rootApp->didChangeAppLifecycleState(lifecycleOf(QGuiApplication::applicationState(), shown));
}

// A random UUID, so that windows sharing one bus do not collide; without the braces it is 36
// characters long.
QString WindowContext::newWindowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool WindowContext::loadRootPage()
{
    QList<QQmlError> errors;
    // The lambda writes into a local list by reference, so the connection must be cut before this
    // function returns; a later warning would otherwise write into a list that is gone.
    const auto connection = connect(d->m_engine.get(), &QQmlApplicationEngine::warnings, this,
                                    [&errors](const QList<QQmlError> &warnings) { errors += warnings; });
    // Initial properties are given to the root object while it is created, so they have to be set
    // before the load.
    d->m_engine->setInitialProperties({{QStringLiteral("windowContext"), QVariant::fromValue(this)}});
    d->m_engine->load(rootPageUrl);
    // Held until the load was over, so that the compiled page was still there for it; from here on
    // the loaded root object is enough.
    d->m_rootPagePreload.reset();
    disconnect(connection);
    if (QQuickWindow *root = window()) {
        connect(root, &QWindow::visibilityChanged, this, [this] { d->reportLifecycle(); });
        const QPointer<WindowContext> self(this);
        AppShortcutActions keys;
        // The shortcuts count as active only on pages inside the shell, so they stay off on a page
        // that is shown without it.
        keys.active = [self] { return self && self->shellShown(); };
        keys.overlayOpen = [self] { return self && self->d->m_overlays && self->d->m_overlays->count() > 0; };
        keys.quickFind = [self] {
            if (self)
                self->d->m_palettes->showQuickFind();
        };
        keys.createTask = [self] {
            // The composer opens over a bundle that carries a plain pointer to the container, so a
            // missing or disposed container ends the action here.
            if (!self || !self->d->m_providers || self->d->m_providers->isDisposed())
                return;
            Router *current = self->router();
            self->d->openQuickAddComposer(
                quickAddDefaultsForRoute(current ? current->location() : QString()));
        };
        keys.createNote = [self] {
            if (self)
                openNewNoteHere(self->windowServices());
        };
        keys.goTo = navigator().goer();
        keys.toggleDarkMode = [self] {
            // Anything other than dark turns dark: from light or system the stored value is true,
            // from dark it is false. The toggle therefore does not lead back to system.
            if (self)
                self->d->m_themeMode->storeDark(self->d->m_themeMode->mode() != ThemeMode::dark,
                                                self->d->liveProviders()());
        };
        keys.toggleAiPanel = [self] {
            if (self)
                toggleAiPanelIfEnabled(self->d->m_providers.get(), self->d->m_windowShell->panels());
        };
        keys.showShortcutsSheet = [self] {
            if (self)
                self->d->m_palettes->showKeyboardShortcuts();
        };
        keys.goBack = [self] {
            Router *current = self ? self->router() : nullptr;
            // Pops only when there is a page to go back to, and returns whether it did, so the
            // caller can tell a key that had an effect from one that had none.
            return current && current->canPop() && current->pop();
        };
        if (QuitCoordinator *quit = d->m_shell.quit)
            keys.quit = [quit] { quit->requestQuitApp(); };
        d->m_shortcuts = installWindowShortcuts(root, std::move(keys), d->m_windowShell->panels());
        // The root view's first-frame steps run once the page has been drawn.
        auto firstFrame = std::make_shared<QMetaObject::Connection>();
        *firstFrame = connect(root, &QQuickWindow::frameSwapped, this, [this, firstFrame] {
            // The handler cuts its own connection, so later frames do not run it. The connection
            // is held in a shared pointer because it is known only after connect has returned, by
            // which time the lambda has been made.
            disconnect(*firstFrame);
            d->m_firstFrameShown = true;
            d->runFirstFrameSteps();
        });
    }
    // Warnings are logged even when the page did load: success is judged by the root window alone.
    for (const QQmlError &error : errors)
        qCWarning(lcWindowContext).noquote() << "root page:" << error.toString();
    return window() != nullptr;
}

// Makes a new bundle on each call. The container, theme and overlays in it are plain pointers as
// they stand now, so code that keeps a bundle across a wait has to ask liveProviders again. The
// functions in it hold the window by a QPointer and fall back to nothing or a default once it is
// gone.
WindowServices WindowContext::windowServices()
{
    WindowServices services;
    services.providers = d->m_providers.get();
    services.liveProviders = d->liveProviders();
    services.navigator = navigator();
    services.scheduler = &d->m_scheduler;
    services.surfaces = qobject_cast<Surfaces *>(d->m_surfaces.get());
    services.theme = d->m_theme.get();
    services.showFailure = d->failureToaster();
    services.routeHasScreen = [](const QString &location) { return routeHasScreen(location); };
    services.itemPagePath = [](const QString &kind, const QString &id) { return itemPagePath(kind, id); };
    services.openItem = [self = QPointer<WindowContext>(this)](const QString &kind, const QString &id) {
        if (self && self->d->m_providers && !self->d->m_providers->isDisposed())
            openItem(*self->d->m_providers, kind, id);
    };
    services.detailPanel = d->m_windowShell->detailPanel();
    services.overlays = d->m_overlays.get();
    services.frames = [self = QPointer<WindowContext>(this)]() -> FrameScheduler * {
        return self && self->d->m_providers ? self->d->m_providers->read(routerFrameSchedulerProvider).get()
                                            : nullptr;
    };
    services.addTaskHere = [self = QPointer<WindowContext>(this)] {
        if (!self)
            return;
        // Without a router the location is empty, and the defaults are those for an empty
        // location.
        Router *current = self->router();
        self->d->openQuickAddComposer(quickAddDefaultsForRoute(current ? current->location() : QString()));
    };
    d->addFileDialogServices(services);
    services.addTaskTo = [self = QPointer<WindowContext>(this)](const QString &projectId,
                                                                const std::optional<QString> &sectionId) {
        if (!self)
            return;
        QuickAddDefaults defaults;
        defaults.projectId = projectId;
        defaults.sectionId = sectionId;
        self->d->openQuickAddComposer(defaults);
    };
    services.signOut = [self = QPointer<WindowContext>(this)] {
        if (self)
            confirmSignOut(self->windowServices());
    };
    services.signInModel = [self = QPointer<WindowContext>(this)](const QString &view,
                                                                  QObject *owner) -> QObject * {
        return self && self->d->m_signIn ? self->d->m_signIn->createModel(view, owner) : nullptr;
    };
    // Derives the place from the route with the same function quick add uses, so a note or other
    // item made here lands where a new task would. The pair holds the area first, then the
    // project.
    services.placeHere = [self = QPointer<WindowContext>(this)] {
        Router *current = self ? self->router() : nullptr;
        const QuickAddDefaults defaults = quickAddDefaultsForRoute(current ? current->location() : QString());
        return std::pair(defaults.areaId, defaults.projectId);
    };
    d->m_scratchPad->lend(services);
    addNoteServices(services);
    services.pickFile = [self = QPointer<WindowContext>(this),
                         pick = d->m_shell.pickFile](QString extension) {
        // The system's picker offers no file types of its own.
        if (pick)
            return pick();
        // The engine and the window are looked up when the picker opens, not when the bundle is
        // made. window() dereferences the engine, so it is called only while there is one.
        const QPointer<QQmlEngine> engine(self ? self->d->m_engine.get() : nullptr);
        const QPointer<QQuickWindow> window(self && self->d->m_engine ? self->window() : nullptr);
        // An empty extension asks for a file of any type.
        return extension.isEmpty() ? pickFileWithDialog(engine, window)
                                   : pickFileOfTypeWithDialog(engine, window, std::move(extension));
    };
    services.pickFolder = d->m_shell.pickFolder;
    // The toolkit's dialog is only the fallback, for a shell that brings no folder picker.
    if (!services.pickFolder)
        services.pickFolder = [self = QPointer<WindowContext>(this)] {
            const QPointer<QQmlEngine> engine(self ? self->d->m_engine.get() : nullptr);
            return pickFolderWithDialog(
                engine, QPointer<QQuickWindow>(self && self->d->m_engine ? self->window() : nullptr));
        };
    // Clears the flag itself, the same one that the boot hooks and the overrides were given, so
    // they see the change. The window is not needed for it.
    services.forgetDeviceSignIns = [flag = d->m_deviceHasSignedIn] { *flag = false; };
    services.themeMode = [self = QPointer<WindowContext>(this)] {
        return self ? themeModePreference(self->d->m_themeMode->mode()) : QStringLiteral("system");
    };
    services.setThemeMode = [self = QPointer<WindowContext>(this)](const QString &mode) {
        if (self)
            self->d->m_themeMode->store(themeModeFromPreference(mode), self->d->liveProviders()());
    };
    // The connection has the receiver as its context and ends with it, so a page that follows the
    // theme mode need not disconnect when it closes.
    services.followThemeMode = [self = QPointer<WindowContext>(this)](QObject *receiver,
                                                                      std::function<void()> changed) {
        if (self)
            connect(self->d->m_themeMode.get(), &WindowThemeMode::changed, receiver, std::move(changed));
    };
    services.showKeyboardShortcuts = [self = QPointer<WindowContext>(this)] {
        if (self)
            self->d->m_palettes->showKeyboardShortcuts();
    };
    lendGlobalShortcuts(services, services.liveProviders, d->m_shell.quickCapture);
    services.appleLink = [self = QPointer<WindowContext>(this)]() -> QObject * {
        return self && self->d->m_signIn ? &self->d->m_signIn->appleLink() : nullptr;
    };
    services.followSignInMethods = [self = QPointer<WindowContext>(this)](QObject *receiver,
                                                                          std::function<void()> changed) {
        if (self)
            connect(self, &WindowContext::signInMethodsChanged, receiver, std::move(changed));
    };
    services.expectCalendarConnection = [self = QPointer<WindowContext>(this)](QString state) {
        if (self && self->d->m_links)
            self->d->m_links->expectCalendarConnection(std::move(state));
    };
    return services;
}

// The exports' save dialog: the shell's, else the toolkit's dialogs in
// this window.
void WindowContext::Private::addFileDialogServices(WindowServices &services)
{
    const QPointer<WindowContext> self(&q);
    services.saveFile = m_shell.saveFile;
    if (!services.saveFile)
        services.saveFile = [self](QString extension, QString fileName, QString title) {
            QPointer<QQmlEngine> engine(self ? self->d->m_engine.get() : nullptr);
            QPointer<QQuickWindow> window(self ? self->window() : nullptr);
            return saveFileWithDialog(engine, window, std::move(extension), std::move(fileName),
                                      std::move(title));
        };
}

void WindowContext::Private::openQuickAddComposer(const QuickAddDefaults &defaults)
{
    // Copied field by field because the two types differ in a name: the defaults' dueDate becomes
    // the opening's date.
    QuickAddOpening opening;
    opening.areaId = defaults.areaId;
    opening.projectId = defaults.projectId;
    opening.date = defaults.dueDate;
    opening.sectionId = defaults.sectionId;
    // The qualified name is needed: inside this member an unqualified call would find the member
    // of the same name, which hides the free function.
    quellory::openQuickAddComposer(q.windowServices(), std::move(opening));
}

// Others hold this function in place of a container pointer. It gives null when the window is
// gone, when there is no container and when the container is disposed. The pointer it returns is
// good for the work at hand only; after a wait it has to be asked for again.
std::function<ProviderContainer *()> WindowContext::Private::liveProviders()
{
    return [self = QPointer<WindowContext>(&q)]() -> ProviderContainer * {
        return self && self->d->m_providers && !self->d->m_providers->isDisposed()
                   ? self->d->m_providers.get()
                   : nullptr;
    };
}

// Wraps a lookup and not a router, so a navigator handed out once goes on working after a session
// restart and then finds the new router. While there are no pages it finds none.
Navigator WindowContext::navigator() const
{
    return Navigator(
        [self = QPointer<const WindowContext>(this)] { return self ? self->router() : nullptr; });
}

std::function<void(std::exception_ptr)> WindowContext::Private::failureToaster()
{
    return [self = QPointer<WindowContext>(&q)](std::exception_ptr failure) {
        if (self)
            showFailureToast(self->providers().notifier(toastControllerProvider), failure);
    };
}

// Null before the first rebuildPages and after the pages have been dropped. A session restart puts
// another object in its place and emits pagesChanged, so a kept pointer has to be fetched again
// then.
PageStack *WindowContext::pageStack() const
{
    return d->m_pageStack.get();
}

ToastPresenter *WindowContext::toasts() const
{
    return d->m_toasts.get();
}

Theme *WindowContext::theme() const
{
    return d->m_theme.get();
}

OverlayStack *WindowContext::overlays() const
{
    return d->m_overlays.get();
}

Surfaces *WindowContext::surfaces() const
{
    return qobject_cast<Surfaces *>(d->m_surfaces.get());
}

QObject *WindowContext::themeObject() const
{
    return d->m_theme.get();
}

// The root object is looked up on each call, because it exists only once the page has loaded. Null
// means that nothing has loaded or that the first root object is not a window. The engine must
// exist, so code that can run while the window is taken down tests it first.
QQuickWindow *WindowContext::window() const
{
    const auto roots = d->m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

// Empty until the boot's desktop step has recorded it through the recordDesktopStart hook.
const std::optional<DesktopStart> &WindowContext::desktopStart() const
{
    return d->m_desktopStart;
}

WindowThemeMode &WindowContext::themeMode()
{
    return *d->m_themeMode;
}

const QString &WindowContext::windowId() const
{
    return d->m_windowId;
}

const QUrl &WindowContext::serviceUrl() const
{
    return d->m_serviceUrl;
}

QString WindowContext::serviceUrlText() const
{
    return d->m_serviceUrl.toString();
}

Scheduler &WindowContext::scheduler()
{
    return d->m_scheduler;
}

// Requires a container and tests neither for a missing nor for a disposed one; code that may run
// late uses liveProviders. After installRootContainer the reference is to another object.
ProviderContainer &WindowContext::providers()
{
    return *d->m_providers;
}

WindowBusEndpoint *WindowContext::busEndpoint() const
{
    return d->m_busEndpoint.get();
}

// Requires the engine, which the constructor makes and the destructor releases before the
// container.
QQmlApplicationEngine &WindowContext::engine()
{
    return *d->m_engine;
}

// Null before the boot has started a root view, and for a moment during each session restart,
// between stopRootView and startRootApp.
RootApp *WindowContext::rootApp() const
{
    return d->m_rootApp.get();
}

WindowShell *WindowContext::shell() const
{
    return d->m_windowShell.get();
}

WindowPages *WindowContext::pages() const
{
    return d->m_pages.get();
}

WindowPalettes *WindowContext::palettes() const
{
    return d->m_palettes.get();
}

} // namespace quellory
