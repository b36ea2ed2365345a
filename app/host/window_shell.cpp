/*
 * Builds the models of the shell around the pages and connects them to the window's inputs. The
 * constructor makes them once and wireModels joins their signals to the router, the palettes and
 * the container; follow and adoptPages then attach them to each root container in turn. Router
 * moves come in through followRouterMove, which hands the location to the sidebar, the bottom bar,
 * the frame and the dock, and publishes the count of covering pages in a microtask. Handlers ask
 * m_inputs.liveProviders() for the container when they run instead of keeping a pointer to it.
 */
#include "app/host/window_shell.h"

#include "app/navigation/panel_layout_detail_host.h"
#include "app/pages/page_table.h"
#include "app/palette/nav_destinations.h"
#include "app/router/covering_pages.h"
#include "app/shell/bottom_bar_model.h"
#include "app/shell/detail_panel_dock.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_collection_sections.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_inputs.h"
#include "app/shell/shell_preferences.h"
#include "app/sidebar/window_sidebar_seams.h"
#include "app/window_shortcuts.h"
#include "core/api/api_config.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "features/notes/notes_module.h"
#include "features/preferences/public/bottom_bar_config.h"
#include "features/preferences/service_notice.h"
#include "features/updates/update_banner.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/router/router.h"
#include "ui/pages/page_shell.h"
#include "ui/surfaces/surfaces.h"
#include "ui/sync/sync_button_view_model.h"
#include "ui/sync/sync_status_banner_view_model.h"
#include "ui/sync/sync_status_state.h"
#include "ui/theme/theme.h"
#include "ui/toast/bottom_overlay_inset.h"
#include "ui/widgets/notice_banner.h"

namespace quellory {

namespace {

BottomBarOrder bottomBarOrderOf(const QStringList &names)
{
    // Names that match no destination are left out and the rest keep their order: of three names
    // with the second unknown, the first and third come back. Repeats are kept, and an empty list
    // gives an empty order.
    BottomBarOrder order;
    for (const QString &name : names) {
        if (const auto destination = enumFromName<NavDestinationId>(name))
            order.push_back(*destination);
    }
    return order;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here. m_inputs
// must come first, since the others read from it after the argument was moved away, and m_panels
// next, since the detail host, the dock and the frame take its raw pointer. Destruction runs in
// reverse, so the dock and the frame go before the panels they point to.
WindowShell::WindowShell(WindowShellInputs inputs, QObject *parent)
    : QObject(parent), m_inputs(std::move(inputs)),
      m_panels(std::make_unique<PanelLayoutState>(std::make_shared<InMemoryShellPreferences>(),
                                                  *m_inputs.scheduler, 0.0, false)),
      m_detailPanel(std::make_shared<PanelLayoutDetailHost>(m_panels.get())),
      m_detailDock(std::make_unique<DetailPanelDock>(
          m_panels.get(), *m_inputs.scheduler,
          DetailPanelDockSeams{
              m_inputs.navigator.pusher(),
              [panel = std::weak_ptr<DetailPanelHost>(m_detailPanel)]() -> std::optional<QString> {
                  // Held weakly, so the dock does not keep the panel host alive; once the host is
                  // gone there is no note to name.
                  const std::shared_ptr<DetailPanelHost> shown = panel.lock();
                  return shown ? shownDailyNoteId(*shown) : std::nullopt;
              }})),
      m_shellFrame(std::make_unique<ShellFrameModel>(m_panels.get())),
      m_pageShell(std::make_unique<PageShell>(
          PageShell::Actions{m_inputs.showQuickFind, [this] { m_shellFrame->openDrawer(); }})),
      m_sidebar(std::make_unique<SidebarModel>()), m_bottomBar(std::make_unique<BottomBarModel>()),
      m_noticeBanner(std::make_unique<NoticeBannerModel>()),
      m_updateOverlay(std::make_unique<UpdateOverlayModel>()),
      m_syncStatus(std::make_unique<SyncStatusState>())
{
    connect(m_panels.get(), &PanelLayoutState::layoutChanged, m_pageShell.get(),
            [this] { m_pageShell->setSidebarCollapsed(m_panels->sidebarCollapsed()); });
    // The signal tells only of later changes, so the state at the start is passed on by hand.
    m_pageShell->setSidebarCollapsed(m_panels->sidebarCollapsed());
    m_sidebar->setScreenFilter([](NavDestinationId id) {
        // A destination passes only when it has a route and that route has a screen; the route is
        // tested first because the second test dereferences it.
        const auto route = destinationRoute(id);
        return route && routeHasScreen(*route);
    });
    // Has to run inside the constructor: it makes m_syncBanner and m_syncButton, which are null
    // until then and are exposed as CONSTANT properties, so QML is never told of a later value.
    wireModels();
}

// Defined here, where the model classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete them.
WindowShell::~WindowShell() = default;

// What the frame, the sidebar, the bottom bar and the banners ask of the window.
void WindowShell::wireModels()
{
    m_syncStatus->setServer(m_inputs.serviceUrl, ApiConfig::builtInBaseUrl());
    m_syncBanner = std::make_unique<SyncStatusBannerViewModel>(*m_syncStatus, *m_inputs.scheduler);
    m_syncButton = std::make_unique<SyncButtonViewModel>(*m_syncStatus);
    // The theme must not be null, as it is read at once. The warning colour is set now and again
    // on each palette change.
    Theme *theme = m_inputs.theme;
    m_syncBanner->setWarningForeground(theme->warning());
    connect(theme, &Theme::paletteChanged, m_syncBanner.get(),
            [this, theme] { m_syncBanner->setWarningForeground(theme->warning()); });

    // The lambdas below keep copies of this and ask it for the router on each tap. With no router,
    // the location is empty and the pop does nothing.
    const Navigator navigator = m_inputs.navigator;
    // The sidebar's and the bottom bar's taps go through the router.
    const NavTapSeams taps{[navigator] {
                               Router *current = navigator.router();
                               return current ? current->location() : QString();
                           },
                           navigator.goer(),
                           [navigator] {
                               if (Router *current = navigator.router())
                                   current->pop();
                           },
                           [this] { toggleScratchPad(); },
                           [this] { toggleAiPanelIfEnabled(m_inputs.liveProviders(), m_panels.get()); }};
    m_sidebar->setTapSeams(taps);
    connect(m_bottomBar.get(), &BottomBarModel::destinationTapped, this,
            [taps](NavDestinationId destination) { openNavDestination(taps, destination); });
    connect(m_sidebar.get(), &SidebarModel::searchRequested, this, [this] { m_inputs.showQuickFind(); });
    connect(m_shellFrame.get(), &ShellFrameModel::openLocationRequested, this, navigator.goer());
    connect(m_bottomBar.get(), &BottomBarModel::orderChangeRequested, this,
            [this](const QStringList &order) { saveBottomBarOrder(order); });
    const auto liveProviders = m_inputs.liveProviders;
    connect(m_noticeBanner.get(), &NoticeBannerModel::dismissed, this, [liveProviders] {
        // Looked up at the moment of dismissal, since another container may have followed the one
        // that was there when the signal was connected.
        if (ProviderContainer *providers = liveProviders())
            detach(providers->notifier(serviceNoticeControllerProvider).dismiss(),
                   QStringLiteral("ServiceNotice.dismiss"));
    });

    SidebarWindow sidebarWindow;
    sidebarWindow.surfaces = m_inputs.surfaces;
    sidebarWindow.live = liveProviders;
    sidebarWindow.navigator = navigator;
    sidebarWindow.openPalette = m_inputs.showGoToViewPalette;
    sidebarWindow.confirmSignOut = m_inputs.signOut;
    // This call and the next both read sidebarWindow, so its fields have to be filled in above
    // them.
    m_sidebar->setSidebarSeams(windowSidebarSeams(sidebarWindow));
    m_sidebar->collections()->setSeams(windowSidebarCollectionSeams(sidebarWindow));

    m_syncStatus->setSyncRequest([liveProviders](bool invalidateCalendarEvents) {
        if (ProviderContainer *providers = liveProviders()) {
            // A live container may still have no sync service; the request is then dropped here,
            // not queued.
            if (const auto sync = providers->read(syncServiceProvider))
                sync->requestSync(invalidateCalendarEvents);
        }
    });
}

std::shared_ptr<void> WindowShell::follow(ProviderContainer &providers,
                                          std::function<void(ThemeMode)> setThemeMode)
{
    // The update overlay follows the container through its own call; the handle returned comes
    // from watchShellInputs, which gets the models listed below. The struct only lends raw
    // pointers, and this shell goes on owning the models.
    m_updateOverlay->follow(&providers);
    ShellModels models;
    models.sidebar = m_sidebar.get();
    models.bottomBar = m_bottomBar.get();
    models.notice = m_noticeBanner.get();
    models.panels = m_panels.get();
    models.syncStatus = m_syncStatus.get();
    models.scheduler = m_inputs.scheduler;
    models.setThemeMode = std::move(setThemeMode);
    return watchShellInputs(providers, models);
}

void WindowShell::adoptPages(ProviderContainer &providers)
{
    // The new reporter is built before the assignment destroys the old one, so the two overlap for
    // a moment unless dropPages ran first.
    m_bottomInset = std::make_unique<BottomInsetReporter>(providers);
    m_coveringPages = std::make_unique<CoveringPageCounter>();
}

void WindowShell::dropPages()
{
    // Only the reporter is tied to the container. The counter stays until the next adoptPages, so
    // router moves in between are still counted.
    m_bottomInset.reset();
}

void WindowShell::followLocation(const QString &matchedLocation)
{
    m_sidebar->setLocation(matchedLocation);
    m_bottomBar->setLocation(matchedLocation);
    m_shellFrame->setLocation(matchedLocation);
    m_detailDock->followLocation(matchedLocation);
}

void WindowShell::followRouterMove(Router &router)
{
    followLocation(router.matchedLocation());
    // Nothing is counted before the first adoptPages, while the counter is null, and nothing is
    // published unless follow answers true.
    if (m_coveringPages && m_coveringPages->follow(router.current().page))
        publishCoveringPages();
}

void WindowShell::updateBottomInset(bool shellShown)
{
    if (!m_bottomInset)
        return;
    // A hidden shell or a wide frame counts as 0, and 0 withdraws the inset instead of reporting
    // it. With a bottom inset of 56, the compact shell reports 56 and the wide one withdraws.
    const double inset = shellShown && !m_shellFrame->wide() ? m_shellFrame->bottomInset() : 0;
    if (inset > 0)
        m_bottomInset->report(inset);
    else
        m_bottomInset->withdraw();
}

// After the frame of a change: the count of covering pages to the shell and the container.
void WindowShell::publishCoveringPages()
{
    // The microtask runs later, when the shell, its counter or the container may be gone, so each
    // is checked there. liveProviders is copied because it is called before self is tested. The
    // count is read inside the task: if two moves take it from 0 to 2 before either task runs,
    // both publish 2.
    const QPointer<WindowShell> self(this);
    const auto liveProviders = m_inputs.liveProviders;
    m_inputs.scheduler->microtask([self, liveProviders] {
        ProviderContainer *providers = liveProviders();
        if (!self || !self->m_coveringPages || !providers)
            return;
        const int count = self->m_coveringPages->count();
        providers->notifier(coveringPageCountProvider).set(count);
        self->m_shellFrame->setCoveringPages(count);
    });
}

void WindowShell::toggleScratchPad()
{
    // The frame holds the flag and nothing is cached here, so a toggle also takes account of
    // values set through setScratchPadRequested.
    setScratchPadRequested(!m_shellFrame->scratchPadRequested());
}

void WindowShell::setScratchPadRequested(bool requested)
{
    m_shellFrame->setScratchPadRequested(requested);
}

// Shown at once, then kept and synced for the signed-in user by the bottom-bar configuration.
void WindowShell::saveBottomBarOrder(const QStringList &order)
{
    // Without a live container the order is not saved. Unknown names are dropped on the way, so
    // the saved order can be shorter than the list the bar sent.
    if (ProviderContainer *providers = m_inputs.liveProviders())
        detach(providers->notifier(bottomBarConfigProvider).save(bottomBarOrderOf(order)),
               QStringLiteral("BottomBarConfig.save"));
}

} // namespace quellory
