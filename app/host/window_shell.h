#pragma once

#include "features/preferences/theme_mode_preference.h"
#include "platform/router/navigator.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class BottomBarModel;
class BottomInsetReporter;
class CoveringPageCounter;
class DetailPanelDock;
class DetailPanelHost;
class NoticeBannerModel;
class PageShell;
class PanelLayoutState;
class ProviderContainer;
class Router;
class Scheduler;
class ShellFrameModel;
class SidebarModel;
class Surfaces;
class SyncButtonViewModel;
class SyncStatusBannerViewModel;
class SyncStatusState;
class Theme;
class UpdateOverlayModel;

// What the shell's models ask of the window around them.
struct WindowShellInputs {
    Scheduler *scheduler = nullptr;
    Theme *theme = nullptr;
    QString serviceUrl;
    Navigator navigator;
    // The window's container while it lives and is not disposed; null otherwise.
    std::function<ProviderContainer *()> liveProviders;
    QPointer<Surfaces> surfaces;
    std::function<void()> showQuickFind;
    std::function<void()> showGoToViewPalette;
    // The sidebar's sign-out, which asks only when changes wait.
    std::function<void()> signOut;
};

// The signed-in shell around the pages: the panels and their frame, the sidebar and the compact
// bottom bar, the notice and update banners, the sync banner and button, and what the pages may ask
// of it. One for the window's whole run; its models follow each root container in turn.
class WindowShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(quellory::PanelLayoutState *panels READ panels CONSTANT)
    Q_PROPERTY(quellory::ShellFrameModel *shellFrame READ shellFrame CONSTANT)
    Q_PROPERTY(quellory::SidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(quellory::BottomBarModel *bottomBar READ bottomBar CONSTANT)
    // The service's notice above the shell's content (no message: nothing shown).
    Q_PROPERTY(quellory::NoticeBannerModel *noticeBanner READ noticeBanner CONSTANT)
    // The update banner and the "Update required" screen over every page.
    Q_PROPERTY(quellory::UpdateOverlayModel *updateOverlay READ updateOverlay CONSTANT)
    // The sync status banner above the shell's pages.
    Q_PROPERTY(quellory::SyncStatusBannerViewModel *syncBanner READ syncBanner CONSTANT)
    // The sidebar footer's sync button: the queued count, a turning icon while a cycle runs.
    Q_PROPERTY(quellory::SyncButtonViewModel *syncButton READ syncButton CONSTANT)
    // The side detail panel's header and actions, following the router.
    Q_PROPERTY(quellory::DetailPanelDock *detailDock READ detailDock CONSTANT)
    Q_MOC_INCLUDE("app/shell/bottom_bar_model.h")
    Q_MOC_INCLUDE("app/shell/detail_panel_dock.h")
    Q_MOC_INCLUDE("app/shell/panel_layout_state.h")
    Q_MOC_INCLUDE("app/shell/qml/sidebar_model.h")
    Q_MOC_INCLUDE("app/shell/shell_frame_model.h")
    Q_MOC_INCLUDE("ui/sync/sync_button_view_model.h")
    Q_MOC_INCLUDE("ui/sync/sync_status_banner_view_model.h")
    Q_MOC_INCLUDE("ui/widgets/notice_banner.h")
    Q_MOC_INCLUDE("features/updates/update_banner.h")

public:
    explicit WindowShell(WindowShellInputs inputs, QObject *parent = nullptr);
    ~WindowShell() override;

    PanelLayoutState *panels() const { return m_panels.get(); }
    ShellFrameModel *shellFrame() const { return m_shellFrame.get(); }
    SidebarModel *sidebar() const { return m_sidebar.get(); }
    BottomBarModel *bottomBar() const { return m_bottomBar.get(); }
    NoticeBannerModel *noticeBanner() const { return m_noticeBanner.get(); }
    UpdateOverlayModel *updateOverlay() const { return m_updateOverlay.get(); }
    SyncStatusBannerViewModel *syncBanner() const { return m_syncBanner.get(); }
    SyncButtonViewModel *syncButton() const { return m_syncButton.get(); }
    DetailPanelDock *detailDock() const { return m_detailDock.get(); }
    SyncStatusState &syncStatus() const { return *m_syncStatus; }
    // The side panels as opening items and the feature modules' panels reach them.
    const std::shared_ptr<DetailPanelHost> &detailPanel() const { return m_detailPanel; }
    // What the feature pages may ask of the shell around them.
    PageShell *pageShell() const { return m_pageShell.get(); }

    // A new root container: the shell's models follow its providers while the answer lives (it goes
    // before the container).
    std::shared_ptr<void> follow(ProviderContainer &providers, std::function<void(ThemeMode)> setThemeMode);
    // A new root container's pages: the bottom inset is reported to it, and the covering pages are
    // counted anew; until its pages go.
    void adoptPages(ProviderContainer &providers);
    void dropPages();
    // The sidebar, the bottom bar and the frame follow the router's location.
    void followLocation(const QString &matchedLocation);
    // The router moved: as followLocation, and the covering pages are counted again.
    void followRouterMove(Router &router);
    // Registers the bottom bar's height while the compact shell shows it; withdraws it otherwise.
    void updateBottomInset(bool shellShown);
    void toggleScratchPad();
    void setScratchPadRequested(bool requested);

private:
    void wireModels();
    void publishCoveringPages();
    void saveBottomBarOrder(const QStringList &order);

    WindowShellInputs m_inputs;
    std::unique_ptr<PanelLayoutState> m_panels;
    std::shared_ptr<DetailPanelHost> m_detailPanel;
    std::unique_ptr<DetailPanelDock> m_detailDock;
    std::unique_ptr<ShellFrameModel> m_shellFrame;
    std::unique_ptr<PageShell> m_pageShell;
    std::unique_ptr<SidebarModel> m_sidebar;
    std::unique_ptr<BottomBarModel> m_bottomBar;
    std::unique_ptr<NoticeBannerModel> m_noticeBanner;
    std::unique_ptr<UpdateOverlayModel> m_updateOverlay;
    std::unique_ptr<SyncStatusState> m_syncStatus;
    std::unique_ptr<SyncStatusBannerViewModel> m_syncBanner;
    std::unique_ptr<SyncButtonViewModel> m_syncButton;
    // Over the current root container: the compact layout's bottom bar, so that toasts float above
    // it, and the settings pages that cover the shell.
    std::unique_ptr<BottomInsetReporter> m_bottomInset;
    std::unique_ptr<CoveringPageCounter> m_coveringPages;
};

} // namespace quellory
