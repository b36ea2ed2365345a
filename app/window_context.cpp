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
#include "app/host/window_sign_in.h"
#include "app/host/window_theme_mode.h"
#include "app/navigation/item_opener.h"
#include "app/navigation/item_routes.h"
#include "app/navigation/notification_taps.h"
#include "app/navigation/panel_layout_detail_host.h"
#include "app/navigation/route_helpers.h"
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
#include "app/search/recent_searches.h"
#include "app/shell/bottom_bar_model.h"
#include "app/shell/detail_panel_dock.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_inputs.h"
#include "app/shell/shell_preferences.h"
#include "app/shell/window_sync_views.h"
#include "app/window_preferences.h"
#include "app/window_shortcuts.h"
#include "app/window_surfaces.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/session_scope.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/wiring/sync_overrides.h"
#include "core/types/named_port.h"
#include "features/account/account_module.h"
#include "features/account/auth/auth_providers.h"
#include "features/account/web/deep_link_service.h"
#include "features/account/web/provider_sign_in_controllers.h"
#include "features/connections/link_repository.h"
#include "features/notes/data/note_bulk_actions.h"
#include "features/notes/notes_module.h"
#include "features/notes/page/open_note_editors.h"
#include "features/preferences/onboarding_controller.h"
#include "features/preferences/starter_checklist.h"
#include "features/reminders/notification_service.h"
#include "features/reminders/push_session.h"
#include "features/reminders/reminders_wiring.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "features/tasks/daysections/calendar_day_providers.h"
#include "features/tasks/daysections/today_memory.h"
#include "features/tasks/detail/detail_seams.h"
#include "features/tasks/integration/task_conflict_copies.h"
#include "features/tasks/lists/weather/weather_providers.h"
#include "features/tasks/lists/weather/weather_view_models.h"
#include "features/tasks/quick_add/file_pick_dialog.h"
#include "features/tasks/repository/task_repository.h"
#include "features/tasks/tasks_module.h"
#include "features/tasks/today/today_screen_model.h"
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

const QUrl rootPageUrl(QStringLiteral("qrc:/qt/qml/Quellory/App/Main.qml"));

// Reminder failures go to error reporting tagged with their operation; with reporting off they are
// only logged.
ReminderFailureReporter::Sender reminderFailureSender(std::shared_ptr<ErrorReporter> reporter)
{
    if (!reporter)
        return {};
    return [reporter](const ReminderFailureReport &report) {
        ReportScope scope{.tags = {{QLatin1String(reminderOperationTag), report.operation}},
                          .contexts = {{reminderFailureContextName, reminderFailureContext(report)}}};
        reporter->captureFailure(report.error, scope);
    };
}

// Qt Quick Controls pick their style once, before the first control loads; our theme restyles Basic.
void useBasicStyle()
{
    static const bool once = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace

WindowContext::WindowContext(QUrl serviceUrl, QString windowId, WindowBus *bus, QObject *parent)
    : QObject(parent), m_windowId(std::move(windowId)), m_serviceUrl(std::move(serviceUrl)), m_bus(bus)
{
    if (bus)
        m_busEndpoint = std::make_unique<WindowBusEndpoint>(*bus, m_windowId);
    m_providers = std::make_unique<ProviderContainer>(m_scheduler);
    if (const QString endpoint = builtInErrorReportingEndpoint(); !endpoint.isEmpty())
        m_errorReporter = startErrorReporting(endpoint, std::make_shared<NetworkTransport>(m_scheduler));
    applyUiFontToApplication();
    installIconCatalogue();
    m_theme = std::make_unique<Theme>();
    m_pageShell = std::make_unique<PageShell>(PageShell::Actions{[this] { m_palettes->showQuickFind(); },
                                                                 [this] {
                                                                     if (m_shellFrame)
                                                                         m_shellFrame->openDrawer();
                                                                 }});
    m_themeMode = std::make_unique<WindowThemeMode>(*m_theme);
    m_notifications = makeDesktopNotificationService(m_scheduler, reminderFailureSender(m_errorReporter));
    m_overlays = std::make_unique<OverlayStack>(m_scheduler);
    m_surfaces = createWindowSurfaces(m_overlays.get(), m_theme.get());
    m_panels = std::make_unique<PanelLayoutState>(std::make_shared<InMemoryShellPreferences>(), m_scheduler,
                                                  0.0, false);
    m_detailPanel = std::make_shared<PanelLayoutDetailHost>(m_panels.get());
    m_shellFrame = std::make_unique<ShellFrameModel>(m_panels.get());
    m_scratchPad = std::make_unique<WindowScratchPadHost>(
        ScratchPadHostInputs{m_bus, m_busEndpoint.get(), m_serviceUrl, m_windowId, m_shellFrame.get(),
                             liveProviders(), [self = QPointer<WindowContext>(this)] {
                                 return self ? self->themeMode().mode() : ThemeMode::system;
                             }});
    WindowPaletteHost paletteHost;
    paletteHost.overlays = m_overlays.get();
    paletteHost.surfaces = m_surfaces.get();
    paletteHost.theme = m_theme.get();
    paletteHost.panels = m_panels.get();
    paletteHost.providers = [this]() -> ProviderContainer * {
        return m_providers && !m_providers->isDisposed() ? m_providers.get() : nullptr;
    };
    paletteHost.router = [this] { return router(); };
    paletteHost.signedIn = [this] { return m_rootApp && m_rootApp->isSignedIn(); };
    paletteHost.globalShortcuts = [this] { return m_shell.quickCapture != nullptr; };
    paletteHost.openQuickAddComposer = [this](const QuickAddDefaults &defaults) {
        openQuickAddComposer(defaults);
    };
    paletteHost.openNewNote = [this](std::optional<QString> areaId, std::optional<QString> projectId) {
        windowServices().openNewNote(std::move(areaId), std::move(projectId));
    };
    paletteHost.darkMode = [this] { return m_themeMode->mode() == ThemeMode::dark; };
    paletteHost.setDarkMode = [this](bool dark) { m_themeMode->storeDark(dark, liveProviders()()); };
    paletteHost.toggleAiPanel = [this] { toggleAiPanelIfEnabled(m_providers.get(), m_panels.get()); };
    m_palettes = std::make_unique<WindowPalettes>(std::move(paletteHost));
    connect(m_panels.get(), &PanelLayoutState::layoutChanged, m_pageShell.get(),
            [this] { m_pageShell->setSidebarCollapsed(m_panels->sidebarCollapsed()); });
    m_pageShell->setSidebarCollapsed(m_panels->sidebarCollapsed());
    m_sidebar = std::make_unique<SidebarModel>();
    m_sidebar->setScreenFilter([](NavDestinationId id) {
        const auto route = destinationRoute(id);
        return route && routeHasScreen(*route);
    });
    m_bottomBar = std::make_unique<BottomBarModel>();
    m_noticeBanner = std::make_unique<NoticeBannerModel>();
    m_updateOverlay = std::make_unique<UpdateOverlayModel>();
    // The sidebar's taps go through the router; the assistant is not here yet.
    m_sidebar->setTapSeams(
        NavTapSeams{[this] {
                        Router *current = router();
                        return current ? current->location() : QString();
                    },
                    navigator().goer(),
                    [this] {
                        if (Router *current = router())
                            current->pop();
                    },
                    [this] { m_scratchPad->toggle(); },
                    [] { logLine(QStringLiteral("[Shell] no assistant panel in this window yet")); }});
    connect(m_sidebar.get(), &SidebarModel::searchRequested, this, [this] { m_palettes->showQuickFind(); });
    connect(m_shellFrame.get(), &ShellFrameModel::frameChanged, this, &WindowContext::updateBottomInset);
    connect(this, &WindowContext::currentPageChanged, this, &WindowContext::updateBottomInset);
    wireShellModels();
    m_syncViews = std::make_unique<WindowSyncViews>(WindowSyncViewInputs{
        m_syncStatus.get(), navigator(), [this] { return shellShown(); },
        [this](QObject *receiver, std::function<void()> changed) {
            connect(this, &WindowContext::currentPageChanged, receiver, std::move(changed));
        }});
    m_deepLinks = std::make_shared<DeepLinkHub>();
    m_links = std::make_unique<AppLinkRouter>(appLinkWindow());
    useBasicStyle();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

WindowContext::~WindowContext()
{
    // The page first, then the root view and what it watched, then the container, while the
    // services still live. The page's window stops reporting to a context being torn down.
    if (QQuickWindow *root = window())
        disconnect(root, nullptr, this, nullptr);
    m_shortcuts.reset();
    m_engine.reset();
    stopRootView(true);
    // The surfaces' contents (editors) hold subscriptions into the container.
    m_surfaces.reset();
    m_providers.reset();
    // The store's queued work finishes before the store goes; unfinished jobs would be left suspended.
    if (m_boot)
        QCoro::waitFor(m_boot->cache().close());
    // Work still running may hold a service client past the container; its requests end now, while
    // the window's scheduler still lives.
    NetworkTransport::closeAllOn(m_scheduler);
}

QCoro::Task<> WindowContext::closeStoreAtQuit(QPointer<WindowContext> self)
{
    if (!self || !self->m_boot)
        co_return;
    if (self->m_providers && !self->m_providers->isDisposed() &&
        self->m_providers->exists(offlineQueueServiceProvider)) {
        if (const auto queue = self->m_providers->read(offlineQueueServiceProvider)) {
            // A write queued after every earlier one: once it has run, they have all landed.
            co_await queue->runWrite([](Connection &) {});
            if (!self || !self->m_boot)
                co_return;
        }
    }
    co_await self->m_boot->cache().close();
}

void WindowContext::refillQuickCaptureActions()
{
    if (m_rootApp)
        m_rootApp->fillQuickCaptureCallbacks();
}

void WindowContext::setShellServices(WindowShellServices services)
{
    m_shell = std::move(services);
    if (m_shell.deepLinks)
        m_deepLinks = m_shell.deepLinks;
    m_badge = m_shell.channels ? std::make_shared<BadgeService>(*m_shell.channels) : nullptr;
    m_widgets = m_shell.channels ? std::make_shared<HomeWidgets>(*m_shell.channels, m_scheduler) : nullptr;
}

Router *WindowContext::router() const
{
    if (!m_pageStack || !m_providers || m_providers->isDisposed())
        return nullptr;
    return windowRouter(*m_providers).get();
}

void WindowContext::openLink(const QUrl &link)
{
    m_deepLinks->receive(link);
}

void WindowContext::dispatchLink(const AppLink &link)
{
    if (m_signIn && m_signIn->openLink(link))
        return;
    m_links->open(link);
}

namespace {

QCoro::Task<> storedSessionLoaded(std::shared_ptr<AuthStateCore> core)
{
    if (core)
        co_await core->ready();
}

QCoro::Task<> routerPastSplash(std::shared_ptr<Router> router, Scheduler *scheduler)
{
    if (router)
        co_await waitUntilPastSplash(*router, *scheduler);
}

QCoro::Task<> openDailyNoteIn(QPointer<WindowContext> window, std::optional<QDate> day)
{
    if (window)
        co_await openDailyNote(window->windowServices(), day);
}

QCoro::Task<> openNewNoteIn(QPointer<WindowContext> window)
{
    if (window)
        openNewNoteHere(window->windowServices());
    co_return;
}

} // namespace

// What a link reaches in this window; every check reads the window as it is when the link runs.
AppLinkWindow WindowContext::appLinkWindow()
{
    const QPointer<WindowContext> self(this);
    const auto liveProviders = this->liveProviders();
    AppLinkWindow window;
    window.push = navigator().pusher();
    window.session.waitForStoredSession = [liveProviders] {
        ProviderContainer *providers = liveProviders();
        return storedSessionLoaded(providers ? providers->notifier(authStateProvider).coreHandle() : nullptr);
    };
    window.session.waitForRouter = [self, liveProviders] {
        ProviderContainer *providers = self && self->m_pageStack ? liveProviders() : nullptr;
        return routerPastSplash(providers ? windowRouter(*providers) : nullptr,
                                self ? &self->m_scheduler : nullptr);
    };
    window.session.isRootMounted = [self] { return self && self->m_rootApp && self->m_rootApp->isMounted(); };
    window.session.isSignedIn = [self] { return self && self->m_rootApp && self->m_rootApp->isSignedIn(); };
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
    window.calendar = calendarConnectPorts(liveProviders, window.session.isSignedIn);
    window.todoistCallback = todoistCallbackPort(liveProviders);
    window.openTodaysDailyNote = [self] { return openDailyNoteIn(self, std::nullopt); };
    window.openNewNote = [self] { return openNewNoteIn(self); };
    return window;
}

QCoro::Task<bool> WindowContext::bootMainWindow(QStringList arguments, MainWindowBoot::Window window)
{
    // Compiling the page's files takes about as long as the store's warm-up, which the boot awaits
    // before it loads the page: both run at once, and the load finds the files compiled.
    m_rootPagePreload =
        std::make_unique<QQmlComponent>(m_engine.get(), rootPageUrl, QQmlComponent::Asynchronous);
    window.serviceUrl = m_serviceUrl;
    window.scheduler = &m_scheduler;
    window.endpoint = m_busEndpoint.get();
    if (m_bus)
        window.secondaryWindows = secondaryWindowsOf(*m_bus, m_windowId);
    if (!window.wakePorts)
        window.wakePorts = &NamedPortRegistry::instance();
    m_ports = window.wakePorts;
    if (!window.shellChannels)
        window.shellChannels = m_shell.channels;
    m_boot = std::make_unique<MainWindowBoot>(std::move(window));
    if (m_shell.quit)
        m_shell.quit->setCloseStore(
            [self = QPointer<WindowContext>(this)] { return closeStoreAtQuit(self); });
    m_scopeHost = std::make_unique<SessionScopeHost>(m_scheduler, [this] { restartRootScope(); });
    MainBootSteps steps = m_boot->steps(*m_scopeHost, [this](std::vector<Override> overrides) {
        installRootContainer(std::move(overrides));
        if (!loadRootPage())
            throw std::runtime_error("the root page could not be loaded");
    });
    wireBootSteps(steps);
    return bootMainWindowOrFallback(std::move(steps), std::move(arguments), m_engine.get());
}

// The boot's steps as this window fills them: the desktop start is recorded for the shell (the
// window it places does not exist yet), the hotkey presets are the desktop's own, and the restore
// step first reads what start-up must know from before the session.
void WindowContext::wireBootSteps(MainBootSteps &steps)
{
    const QPointer<WindowContext> self(this);
    WindowBootHooks hooks;
    hooks.window = this;
    hooks.recordDesktopStart = [self](DesktopStart start) { self->m_desktopStart = std::move(start); };
    hooks.setThemeMode = [self](ThemeMode mode) { self->m_themeMode->set(mode); };
    hooks.adoptPanels = [self](std::shared_ptr<ShellPreferences> panels) {
        self->m_panels->adoptPreferences(std::move(panels));
    };
    hooks.deviceHasSignedIn = m_deviceHasSignedIn;
    m_lastActiveUserReader = wireWindowBootSteps(steps, std::move(hooks));
}

// What the main window adds to the boot's overrides: the window's own, then those of its shell, its
// preferences and its feature modules, then the desktop's.
std::vector<Override> WindowContext::windowOverrides()
{
    const WindowOverrideInputs inputs{m_detailPanel,
                                      m_lastActiveUserReader,
                                      m_deviceHasSignedIn,
                                      m_errorReporter,
                                      m_shell,
                                      m_notifications,
                                      m_badge,
                                      m_widgets};
    std::vector<Override> overrides = mainWindowOverrides(inputs);
    const auto services = [self = QPointer<WindowContext>(this)] {
        return self ? self->windowServices() : WindowServices();
    };
    const auto add = [&overrides](std::vector<Override> more) {
        std::move(more.begin(), more.end(), std::back_inserter(overrides));
    };
    add(shellOverrides());
    add(WindowSyncViews::overrides());
    add(windowPreferenceOverrides());
    add(appFeatures().overrides(services));
    add(m_scratchPad->overrides());
    add(desktopOverrides(inputs));
    return overrides;
}

void WindowContext::installRootContainer(std::vector<Override> overrides)
{
    // A restart: the old root view lets go of everything before its container goes.
    stopRootView(true);
    for (auto &override : windowOverrides())
        overrides.push_back(std::move(override));
    m_providers = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    // Failing service reads are tried again on the service's own terms (Retry-After, back-off).
    m_providers->setRetryPolicy(&providerRetryPolicy);
    watchRoot();
}

// A sign-out's restart: the old root view goes first, then every provider of the session; the
// fresh container gets its watches and a new root view.
void WindowContext::stopRootView(bool withPages)
{
    m_palettes->closePalettes();
    if (withPages) {
        m_bottomInset.reset();
        m_toasts.reset();
        m_pageStack.reset();
    }
    m_rootApp.reset();
    m_notificationTaps.reset();
    m_rootWatches.reset();
    if (withPages)
        m_signIn.reset();
}

void WindowContext::restartRootScope()
{
    m_updateOverlay->follow(nullptr);
    stopRootView(false);
    m_providers->reset();
    watchRoot();
}

void WindowContext::watchRoot()
{
    m_boot->adoptContainer(*m_providers);
    m_rootWatches = std::make_unique<RootWatches>(*m_providers);
    m_updateOverlay->follow(m_providers.get());
    rebuildPages();
    ShellModels shellModels;
    shellModels.sidebar = m_sidebar.get();
    shellModels.bottomBar = m_bottomBar.get();
    shellModels.notice = m_noticeBanner.get();
    shellModels.panels = m_panels.get();
    shellModels.syncStatus = m_syncStatus.get();
    shellModels.scheduler = &m_scheduler;
    shellModels.setThemeMode = [this](ThemeMode mode) { m_themeMode->set(mode); };
    m_rootWatches->shellInputs = watchShellInputs(*m_providers, shellModels);
    m_rootWatches->syncViews = m_syncViews->watch(*m_providers);
    m_rootWatches->conflicts = std::make_unique<WindowConflictListener>(*m_providers);
    startRootApp();
}

// The page stack, the toasts and the sign-in pages over the container's router and toast controller.
void WindowContext::rebuildPages()
{
    const std::shared_ptr<Router> appRouter = windowRouter(*m_providers);
    auto pageStack = std::make_unique<PageStack>(appRouter.get());
    pageStack->setExitMotion(
        &m_scheduler, [theme = QPointer<Theme>(m_theme.get())] { return !theme || theme->reducedMotion(); },
        Motion::overlayOutMs);
    m_coveringPages = std::make_unique<CoveringPageCounter>();
    connect(appRouter.get(), &Router::locationChanged, this, [this] {
        if (Router *current = router()) {
            followLocation(current->matchedLocation());
            if (m_coveringPages && m_coveringPages->follow(current->current().page))
                publishCoveringPages();
        }
        Q_EMIT currentPageChanged();
    });
    auto toasts = std::make_unique<ToastPresenter>(*m_providers, m_scheduler, m_theme->reducedMotion());

    WindowSignIn::Window signInWindow{m_shell.channels, qobject_cast<Surfaces *>(m_surfaces.get()),
                                      [this] { return m_rootApp && m_rootApp->isMounted(); },
                                      [self = QPointer<WindowContext>(this)] {
                                          if (self)
                                              emit self->signInMethodsChanged();
                                      }};
    auto signIn =
        std::make_unique<WindowSignIn>(*m_providers, appRouter, m_scheduler, std::move(signInWindow));
    std::swap(m_pageStack, pageStack);
    std::swap(m_toasts, toasts);
    m_bottomInset = std::make_unique<BottomInsetReporter>(*m_providers);
    updateBottomInset();
    std::swap(m_signIn, signIn);
    m_rootWatches->signInProviders.emplace(m_signIn->followAuth(*m_providers));
    followLocation(appRouter->matchedLocation());
    Q_EMIT pagesChanged();
    Q_EMIT currentPageChanged();
}

bool WindowContext::shellShown() const
{
    Router *current = router();
    if (!current)
        return false;
    const RouterEntry &entry = current->current();
    return pageForScreen(entry.page.screen.name, entry.state.matchedLocation, entry.shellIndex).inShell;
}

void WindowContext::startRootApp()
{
    const std::weak_ptr<Router> tapRouter = windowRouter(*m_providers);
    const auto tapContext = [tapRouter, scheduler = &m_scheduler, service = m_notifications,
                             self = QPointer<WindowContext>(this), session = appLinkWindow().session] {
        NotificationTapContext context;
        context.router = tapRouter;
        // A reminder's daily note waits, as links do, for a signed-in window past the start routes.
        context.openDailyNote = [self, session](QDate day) {
            return runWhenSessionReady(session, [self, day] { return openDailyNoteIn(self, day); });
        };
        context.today = [scheduler] {
            return DateTime::now(scheduler->clock()).toLocal().toQDateTime().date();
        };
        context.storedAccountId = [service]() -> std::optional<QString> {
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
        Router *current = router();
        return current ? current->location() : QString();
    };
    services.deepLinks = m_deepLinks;
    services.seams.dispatchDeepLink = [this](const AppLink &link) { dispatchLink(link); };
    services.seams.showScratchPad = [this] { m_scratchPad->show(true); };
    services.seams.closeSecondaryWindows = [this] {
        if (std::optional<SecondaryWindows> windows = m_scratchPad->secondaryWindows())
            detach(windows->closeAll(), QStringLiteral("SecondaryWindows.closeAll"));
    };
    services.seams.openQuickAddComposer = [this](const QuickAddDefaults &defaults) {
        openQuickAddComposer(defaults);
    };
    services.seams.hideScratchPad = [this] { m_scratchPad->show(false); };
    services.seams.stopReminders = [service = m_notifications] {
        detach(service->stopReminders(), QStringLiteral("NotificationService"));
    };
    addContainerSeams(services);
    if (m_busEndpoint) {
        services.channelHost = std::make_shared<WindowBusChannelHost>(*m_busEndpoint);
        services.sessionBridgeHandler = sessionBridgeHandler(liveProviders());
    }
    m_rootApp = std::make_unique<RootApp>(std::move(services));
    m_rootApp->start();
    // A root view of a later session scope comes after the first frame: it runs its steps now.
    if (m_firstFrameShown)
        runFirstFrameSteps();
    followApplicationState();
}

void WindowContext::runFirstFrameSteps()
{
    if (m_rootApp)
        m_rootApp->runFirstFrameSteps();
    if (m_rootWatches && m_rootWatches->conflicts)
        m_rootWatches->conflicts->attach();
}

// The platform's application state and the window's visibility make the root view's lifecycle.
void WindowContext::followApplicationState()
{
    static constexpr const char *connectedProperty = "quelloryLifecycleFollowed";
    if (property(connectedProperty).toBool())
        return;
    setProperty(connectedProperty, true);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this, [this] { reportLifecycle(); });
}

void WindowContext::reportLifecycle()
{
    if (!m_rootApp || !m_engine)
        return;
    QQuickWindow *root = window();
    const bool shown = !root || (root->isVisible() && root->visibility() != QWindow::Minimized);
    m_rootApp->didChangeAppLifecycleState(lifecycleOf(QGuiApplication::applicationState(), shown));
}

QString WindowContext::newWindowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool WindowContext::loadRootPage()
{
    QList<QQmlError> errors;
    const auto connection = connect(m_engine.get(), &QQmlApplicationEngine::warnings, this,
                                    [&errors](const QList<QQmlError> &warnings) { errors += warnings; });
    m_engine->setInitialProperties({{QStringLiteral("windowContext"), QVariant::fromValue(this)}});
    m_engine->load(rootPageUrl);
    m_rootPagePreload.reset();
    disconnect(connection);
    if (QQuickWindow *root = window()) {
        connect(root, &QWindow::visibilityChanged, this, [this] { reportLifecycle(); });
        const QPointer<WindowContext> self(this);
        AppShortcutActions keys;
        keys.active = [self] { return self && self->shellShown(); };
        keys.overlayOpen = [self] { return self && self->m_overlays && self->m_overlays->count() > 0; };
        keys.quickFind = [self] {
            if (self)
                self->m_palettes->showQuickFind();
        };
        keys.createTask = [self] {
            if (!self || !self->m_providers || self->m_providers->isDisposed())
                return;
            Router *current = self->router();
            self->openQuickAddComposer(quickAddDefaultsForRoute(current ? current->location() : QString()));
        };
        keys.createNote = [self] {
            if (self)
                openNewNoteHere(self->windowServices());
        };
        keys.goTo = navigator().goer();
        keys.toggleDarkMode = [self] {
            if (self)
                self->m_themeMode->storeDark(self->m_themeMode->mode() != ThemeMode::dark,
                                             self->liveProviders()());
        };
        keys.toggleAiPanel = [self] {
            if (self)
                toggleAiPanelIfEnabled(self->m_providers.get(), self->m_panels.get());
        };
        keys.showShortcutsSheet = [self] {
            if (self)
                self->m_palettes->showKeyboardShortcuts();
        };
        m_shortcuts = installWindowShortcuts(root, std::move(keys), m_panels.get());
        // The root view's first-frame steps run once the page has been drawn.
        auto firstFrame = std::make_shared<QMetaObject::Connection>();
        *firstFrame = connect(root, &QQuickWindow::frameSwapped, this, [this, firstFrame] {
            disconnect(*firstFrame);
            m_firstFrameShown = true;
            runFirstFrameSteps();
        });
    }
    for (const QQmlError &error : errors)
        qCWarning(lcWindowContext).noquote() << "root page:" << error.toString();
    return window() != nullptr;
}

QVariantMap WindowContext::pageFor(const QString &screen, const QString &location, int shellIndex) const
{
    const PageSpec page = pageForScreen(screen, location, shellIndex);
    return {{QStringLiteral("view"), page.view},
            {QStringLiteral("inShell"), page.inShell},
            {QStringLiteral("title"), page.title}};
}

QUrl WindowContext::featurePageSource(const QString &view) const
{
    const FeaturePage *page = appFeatures().page(view);
    return page ? page->source : QUrl();
}

QString WindowContext::featurePageKey(const QString &view, const QString &location) const
{
    const FeaturePage *page = appFeatures().page(view);
    if (!page)
        return QString();
    return page->remadeForEachLocation ? view + QLatin1Char(' ') + location : view;
}

QObject *WindowContext::createPageHost(QObject *owner, const QString &view, const QString &location)
{
    const FeaturePage *page = appFeatures().page(view);
    if (!page)
        return nullptr;
    auto makeModel = [self = QPointer<WindowContext>(this), factory = page->makeModel,
                      location](QObject *pageItem) -> QObject * {
        if (!self || !self->m_providers || self->m_providers->isDisposed())
            return nullptr;
        return factory(PageRequest{self->windowServices(), pageItem, location});
    };
    auto makePanel = [self = QPointer<WindowContext>(this)](const QString &name, QObject *panelOwner,
                                                            const QString &kind,
                                                            const QString &id) -> QObject * {
        return self ? self->createFeaturePanel(name, panelOwner, kind, id) : nullptr;
    };
    return new PageHost(std::move(makeModel), std::move(makePanel), view, location, m_pageShell.get(), owner);
}

QObject *WindowContext::createFeaturePanel(const QString &name, QObject *owner, const QString &kind,
                                           const QString &id)
{
    const FeaturePanel *panel = appFeatures().panel(name);
    if (!panel || !m_providers || m_providers->isDisposed())
        return nullptr;
    return panel->makeModel(PanelRequest{windowServices(), owner, kind, id});
}

QVariantMap WindowContext::overlayComponentUrls() const
{
    // The window's palettes and the date, time and schedule pickers every feature shares.
    const auto file = [](const char *path) {
        return QStringLiteral("qrc:/qt/qml/Quellory/") + QLatin1String(path);
    };
    QVariantMap components{{QStringLiteral("QuickFind"), file("App/Palette/QuickFind.qml")},
                           {QStringLiteral("ShortcutsSheet"), file("App/Palette/ShortcutsSheet.qml")},
                           {QStringLiteral("GoToViewPalette"), file("App/Palette/GoToViewPalette.qml")},
                           {QStringLiteral("SchedulePicker"), file("Ui/Pickers/SchedulePickerSurface.qml")},
                           {QStringLiteral("DateDialog"), file("Ui/Pickers/DateDialog.qml")},
                           {QStringLiteral("TimeDialog"), file("Ui/Pickers/TimeDialog.qml")}};
    components.insert(appFeatures().overlayComponents());
    return components;
}

WindowServices WindowContext::windowServices()
{
    WindowServices services;
    services.providers = m_providers.get();
    services.liveProviders = liveProviders();
    services.navigator = navigator();
    services.scheduler = &m_scheduler;
    services.surfaces = qobject_cast<Surfaces *>(m_surfaces.get());
    services.theme = m_theme.get();
    services.showFailure = failureToaster();
    services.routeHasScreen = [](const QString &location) { return routeHasScreen(location); };
    services.itemPagePath = [](const QString &kind, const QString &id) { return itemPagePath(kind, id); };
    services.openItem = [self = QPointer<WindowContext>(this)](const QString &kind, const QString &id) {
        if (self && self->m_providers && !self->m_providers->isDisposed())
            openItem(*self->m_providers, kind, id);
    };
    services.detailPanel = m_detailPanel;
    services.overlays = m_overlays.get();
    services.frames = [self = QPointer<WindowContext>(this)]() -> FrameScheduler * {
        return self && self->m_providers ? self->m_providers->read(routerFrameSchedulerProvider).get()
                                         : nullptr;
    };
    services.addTaskHere = [self = QPointer<WindowContext>(this)] {
        if (!self)
            return;
        Router *current = self->router();
        self->openQuickAddComposer(quickAddDefaultsForRoute(current ? current->location() : QString()));
    };
    addFileDialogServices(services);
    services.addTaskTo = [self = QPointer<WindowContext>(this)](const QString &projectId,
                                                                const std::optional<QString> &sectionId) {
        if (!self)
            return;
        QuickAddDefaults defaults;
        defaults.projectId = projectId;
        defaults.sectionId = sectionId;
        self->openQuickAddComposer(defaults);
    };
    services.signOut = [self = QPointer<WindowContext>(this)] {
        if (self)
            confirmSignOut(self->windowServices());
    };
    services.signInModel = [self = QPointer<WindowContext>(this)](const QString &view,
                                                                  QObject *owner) -> QObject * {
        return self && self->m_signIn ? self->m_signIn->createModel(view, owner) : nullptr;
    };
    services.placeHere = [self = QPointer<WindowContext>(this)] {
        Router *current = self ? self->router() : nullptr;
        const QuickAddDefaults defaults = quickAddDefaultsForRoute(current ? current->location() : QString());
        return std::pair(defaults.areaId, defaults.projectId);
    };
    m_scratchPad->lend(services);
    addNoteServices(services);
    services.pickFile = [self = QPointer<WindowContext>(this), pick = m_shell.pickFile](QString extension) {
        // The system's picker offers no file types of its own.
        if (pick)
            return pick();
        const QPointer<QQmlEngine> engine(self ? self->m_engine.get() : nullptr);
        const QPointer<QQuickWindow> window(self && self->m_engine ? self->window() : nullptr);
        return extension.isEmpty() ? pickFileWithDialog(engine, window)
                                   : pickFileOfTypeWithDialog(engine, window, std::move(extension));
    };
    services.pickFolder = m_shell.pickFolder;
    if (!services.pickFolder)
        services.pickFolder = [self = QPointer<WindowContext>(this)] {
            const QPointer<QQmlEngine> engine(self ? self->m_engine.get() : nullptr);
            return pickFolderWithDialog(
                engine, QPointer<QQuickWindow>(self && self->m_engine ? self->window() : nullptr));
        };
    services.forgetDeviceSignIns = [flag = m_deviceHasSignedIn] { *flag = false; };
    services.themeMode = [self = QPointer<WindowContext>(this)] {
        return self ? themeModePreference(self->m_themeMode->mode()) : QStringLiteral("system");
    };
    services.setThemeMode = [self = QPointer<WindowContext>(this)](const QString &mode) {
        if (self)
            self->m_themeMode->store(themeModeFromPreference(mode), self->liveProviders()());
    };
    services.followThemeMode = [self = QPointer<WindowContext>(this)](QObject *receiver,
                                                                      std::function<void()> changed) {
        if (self)
            connect(self->m_themeMode.get(), &WindowThemeMode::changed, receiver, std::move(changed));
    };
    services.showKeyboardShortcuts = [self = QPointer<WindowContext>(this)] {
        if (self)
            self->m_palettes->showKeyboardShortcuts();
    };
    lendGlobalShortcuts(services, services.liveProviders, m_shell.quickCapture);
    services.appleLink = [self = QPointer<WindowContext>(this)]() -> QObject * {
        return self && self->m_signIn ? &self->m_signIn->appleLink() : nullptr;
    };
    services.followSignInMethods = [self = QPointer<WindowContext>(this)](QObject *receiver,
                                                                          std::function<void()> changed) {
        if (self)
            connect(self, &WindowContext::signInMethodsChanged, receiver, std::move(changed));
    };
    services.expectCalendarConnection = [self = QPointer<WindowContext>(this)](QString state) {
        if (self && self->m_links)
            self->m_links->expectCalendarConnection(std::move(state));
    };
    return services;
}

// The exports' save dialog: the shell's, else the toolkit's dialogs in
// this window.
void WindowContext::addFileDialogServices(WindowServices &services)
{
    const QPointer<WindowContext> self(this);
    services.saveFile = m_shell.saveFile;
    if (!services.saveFile)
        services.saveFile = [self](QString extension, QString fileName, QString title) {
            QPointer<QQmlEngine> engine(self ? self->m_engine.get() : nullptr);
            QPointer<QQuickWindow> window(self ? self->window() : nullptr);
            return saveFileWithDialog(engine, window, std::move(extension), std::move(fileName),
                                      std::move(title));
        };
}

void WindowContext::openQuickAddComposer(const QuickAddDefaults &defaults)
{
    QuickAddOpening opening;
    opening.areaId = defaults.areaId;
    opening.projectId = defaults.projectId;
    opening.date = defaults.dueDate;
    opening.sectionId = defaults.sectionId;
    quellory::openQuickAddComposer(windowServices(), std::move(opening));
}

std::function<ProviderContainer *()> WindowContext::liveProviders()
{
    return [self = QPointer<WindowContext>(this)]() -> ProviderContainer * {
        return self && self->m_providers && !self->m_providers->isDisposed() ? self->m_providers.get()
                                                                             : nullptr;
    };
}

Navigator WindowContext::navigator() const
{
    return Navigator(
        [self = QPointer<const WindowContext>(this)] { return self ? self->router() : nullptr; });
}

std::function<void(std::exception_ptr)> WindowContext::failureToaster()
{
    return [self = QPointer<WindowContext>(this)](std::exception_ptr failure) {
        if (self)
            showFailureToast(self->providers().notifier(toastControllerProvider), failure);
    };
}

QObject *WindowContext::createNotFoundState(QObject *page) const
{
    return quellory::createNotFoundState(m_scheduler.clock(), m_theme->reducedMotion(), page);
}

QString WindowContext::notFoundActionLabel() const
{
    return quellory::notFoundActionLabel();
}

void WindowContext::leaveNotFoundPage()
{
    navigator().go(QString::fromLatin1(kNotFoundActionLocation));
}

PageStack *WindowContext::pageStack() const
{
    return m_pageStack.get();
}

ToastPresenter *WindowContext::toasts() const
{
    return m_toasts.get();
}

Theme *WindowContext::theme() const
{
    return m_theme.get();
}

PanelLayoutState *WindowContext::panels() const
{
    return m_panels.get();
}

ShellFrameModel *WindowContext::shellFrame() const
{
    return m_shellFrame.get();
}

SidebarModel *WindowContext::sidebar() const
{
    return m_sidebar.get();
}

BottomBarModel *WindowContext::bottomBar() const
{
    return m_bottomBar.get();
}

SyncStatusBannerViewModel *WindowContext::syncBanner() const
{
    return m_syncBanner.get();
}

OverlayStack *WindowContext::overlays() const
{
    return m_overlays.get();
}

Surfaces *WindowContext::surfaces() const
{
    return qobject_cast<Surfaces *>(m_surfaces.get());
}

QObject *WindowContext::themeObject() const
{
    return m_theme.get();
}

QObject *WindowContext::panelsObject() const
{
    return m_panels.get();
}

QObject *WindowContext::shellFrameObject() const
{
    return m_shellFrame.get();
}

QObject *WindowContext::sidebarObject() const
{
    return m_sidebar.get();
}

NoticeBannerModel *WindowContext::noticeBanner() const
{
    return m_noticeBanner.get();
}

UpdateOverlayModel *WindowContext::updateOverlay() const
{
    return m_updateOverlay.get();
}

QObject *WindowContext::bottomBarObject() const
{
    return m_bottomBar.get();
}

QQuickWindow *WindowContext::window() const
{
    const auto roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

} // namespace quellory
