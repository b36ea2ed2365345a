#pragma once

#include "app/boot/main_boot.h"
#include "app/boot/main_window_boot.h"
#include "app/host/window_shell_services.h"
#include "features/preferences/theme_mode_preference.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"
#include "platform/router/navigator.h"
#include "ui/pages/window_services.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QQmlComponent;
class QQuickWindow;

namespace quellory {

class AppLinkRouter;
class AppShortcutLayer;
enum class DayScreenKind;
struct AppLinkWindow;
class DeepLinkHub;
struct AppLink;
class ErrorReporter;
class NotificationService;
struct RootNotifications;
struct RootWatches;
class BottomInsetReporter;
class CoveringPageCounter;
class DetailPanelDock;
class DetailPanelHost;
class BadgeService;
class HomeWidgets;
class BottomBarModel;
class NoticeBannerModel;
class UpdateOverlayModel;
class MethodChannelRegistry;
class NamedPortRegistry;
class OverlayStack;
class PageStack;
class PanelLayoutState;
class QuickCaptureService;
class QuitCoordinator;
class RootApp;
class Router;
class SessionScopeHost;
class ShellFrameModel;
class SidebarModel;
struct SidebarSeams;
class WindowSignIn;
class WindowThemeMode;
class Surfaces;
class SyncButtonViewModel;
class SyncStatusBannerViewModel;
class SyncStatusState;
class Theme;
class ToastPresenter;
class PageShell;
class TrayService;
class UrlLauncher;
class WindowBus;
class WindowPalettes;
class WindowSyncViews;
class WindowBusEndpoint;
class WindowScratchPadHost;
struct QuickAddDefaults;

// Everything one window owns: its QML engine, its provider container, its scheduler, the service it talks to,
// its end of the window bus. Windows share nothing mutable, so each window has its own context.
class WindowContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("each window's context is created by the shell")
    Q_PROPERTY(QString windowId READ windowId CONSTANT)
    Q_PROPERTY(QString serviceUrl READ serviceUrlText CONSTANT)
    // The router's history as rows (null until the boot has made the root container).
    Q_PROPERTY(quellory::PageStack *pageStack READ pageStack NOTIFY pagesChanged)
    Q_PROPERTY(quellory::ToastPresenter *toasts READ toasts NOTIFY pagesChanged)
    // Whether the current page sits inside the signed-in shell's frame.
    Q_PROPERTY(bool shellShown READ shellShown NOTIFY currentPageChanged)
    Q_PROPERTY(quellory::Theme *theme READ theme CONSTANT)
    // The signed-in shell's frame and its models.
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
    // The window's overlays (quick find, the "Go to…" palette, dialogs) and what opens them.
    Q_PROPERTY(quellory::OverlayStack *overlays READ overlays CONSTANT)
    Q_PROPERTY(quellory::WindowPalettes *palettes READ palettes CONSTANT)
    Q_PROPERTY(quellory::Surfaces *surfaces READ surfaces CONSTANT)
    // Every object is typed, so qmllint and the QML compiler check what binds to it; only the
    // generated code needs the full types.
    Q_MOC_INCLUDE("app/shell/bottom_bar_model.h")
    Q_MOC_INCLUDE("app/shell/detail_panel_dock.h")
    Q_MOC_INCLUDE("app/shell/panel_layout_state.h")
    Q_MOC_INCLUDE("app/shell/qml/sidebar_model.h")
    Q_MOC_INCLUDE("app/shell/shell_frame_model.h")
    Q_MOC_INCLUDE("app/palette/window_palettes.h")
    Q_MOC_INCLUDE("ui/sync/sync_button_view_model.h")
    Q_MOC_INCLUDE("ui/sync/sync_status_banner_view_model.h")
    Q_MOC_INCLUDE("platform/ui/overlay_stack.h")
    Q_MOC_INCLUDE("platform/ui/page_stack.h")
    Q_MOC_INCLUDE("ui/surfaces/surfaces.h")
    Q_MOC_INCLUDE("ui/theme/theme.h")
    Q_MOC_INCLUDE("ui/widgets/notice_banner.h")
    Q_MOC_INCLUDE("features/updates/update_banner.h")
    Q_MOC_INCLUDE("ui/toast/toast_presenter.h")

public:
    // `bus` may be null (a window that talks to no other window, as in tests); otherwise the window
    // gets an endpoint on it under its id. Throws std::invalid_argument when that id is taken.
    WindowContext(QUrl serviceUrl, QString windowId, WindowBus *bus = nullptr, QObject *parent = nullptr);
    ~WindowContext() override;

    static QString newWindowId();

    // Before the boot; services given later reach the next root view (a new session scope).
    void setShellServices(WindowShellServices services);
    // A "quellory:" link handed over while running: the root view's link service handles it;
    // before that service has started, the latest such link waits for it.
    void openLink(const QUrl &link);
    // The router of the root container; null before the boot made it.
    Router *router() const;
    // Moves on this window's router while the window lives.
    Navigator navigator() const;
    // What the boot asked of the desktop start; none until its step has run. The shell starts the
    // desktop services with it once the window exists.
    const std::optional<DesktopStart> &desktopStart() const { return m_desktopStart; }
    // Quick capture's start empties its slots: the root view fills them again.
    void refillQuickCaptureActions();

    // The page a router row shows: {"view", "inShell", "title"} (see pageForScreen).
    Q_INVOKABLE QVariantMap pageFor(const QString &screen, const QString &location, int shellIndex) const;
    // The pages the feature modules draw: the QML file of `view` (empty for a view the window draws
    // itself), the key its page is made anew for (empty likewise), and the host the page reaches
    // its model through, owned by `owner`.
    Q_INVOKABLE QUrl featurePageSource(const QString &view) const;
    Q_INVOKABLE QString featurePageKey(const QString &view, const QString &location) const;
    Q_INVOKABLE QObject *createPageHost(QObject *owner, const QString &view, const QString &location);
    // The overlay components by name (palettes, pickers, dialogs): the window's own and those of its
    // feature modules. The overlay host makes each when it is first opened.
    Q_INVOKABLE QVariantMap overlayComponentUrls() const;
    // What this window lends the pages of its feature modules, over the current session scope.
    WindowServices windowServices();
    // The panel `name` a feature module offers ("connections", "attachments") about the item of
    // `kind` and `id`, owned by `owner`; null when none offers it.
    Q_INVOKABLE QObject *createFeaturePanel(const QString &name, QObject *owner, const QString &kind,
                                            const QString &id);
    // The not-found page's empty state, owned by `page`, and its one action ("Go to Today").
    Q_INVOKABLE QObject *createNotFoundState(QObject *page) const;
    Q_INVOKABLE void leaveNotFoundPage();
    Q_INVOKABLE QString notFoundActionLabel() const;
    // A router row's page is being taken down: the models made for it stop signalling at once
    // (see quietenTakenDownPage).
    Q_INVOKABLE void pageTakenDown(QObject *page);

    // The light or dark mode the window's theme follows.
    WindowThemeMode &themeMode() { return *m_themeMode; }

    const QString &windowId() const { return m_windowId; }
    const QUrl &serviceUrl() const { return m_serviceUrl; }
    QString serviceUrlText() const { return m_serviceUrl.toString(); }

    Scheduler &scheduler() { return m_scheduler; }
    ProviderContainer &providers() { return *m_providers; }
    WindowBusEndpoint *busEndpoint() const { return m_busEndpoint.get(); }
    QQmlApplicationEngine &engine() { return *m_engine; }
    // The root view of the current session scope; none before the boot made one.
    RootApp *rootApp() const { return m_rootApp.get(); }

    // Loads the root page (Quellory.App/Main.qml) with this context. Returns false, after logging
    // the QML errors, when no window came out of it.
    bool loadRootPage();
    QQuickWindow *window() const;

    // The main window's start: brings its services up, gives the container the session, sync and
    // tasks overrides, then loads the root page. When the boot fails the fallback page is shown
    // instead and the answer is false. `window` fills in what the context does not decide itself
    // (preference file, store root, key store, network; the defaults are the user's own).
    QCoro::Task<bool> bootMainWindow(QStringList arguments, MainWindowBoot::Window window = {});

    bool shellShown() const;
    QObject *themeObject() const;
    QObject *panelsObject() const;
    QObject *shellFrameObject() const;
    QObject *sidebarObject() const;
    QObject *bottomBarObject() const;
    PageStack *pageStack() const;
    ToastPresenter *toasts() const;
    Theme *theme() const;
    PanelLayoutState *panels() const;
    ShellFrameModel *shellFrame() const;
    SidebarModel *sidebar() const;
    BottomBarModel *bottomBar() const;
    NoticeBannerModel *noticeBanner() const;
    UpdateOverlayModel *updateOverlay() const;
    SyncStatusBannerViewModel *syncBanner() const;
    SyncButtonViewModel *syncButton() const;
    // Made when the root page first binds it (window_context_task_page.cpp).
    DetailPanelDock *detailDock();
    OverlayStack *overlays() const;
    Surfaces *surfaces() const;
    // Quick find, the "Go to…" palette and the keyboard shortcuts sheet.
    WindowPalettes *palettes() const { return m_palettes.get(); }

signals:
    void pagesChanged();
    void currentPageChanged();
    // Apple was connected to or disconnected from the account: its sign-in methods are asked again.
    void signInMethodsChanged();

private:
    // The failure toast as a seam that does nothing once the window is gone.
    std::function<void(std::exception_ptr failure)> failureToaster();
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
    // The shell's models over the current container (window_context_shell.cpp).
    void wireShellModels();
    void followLocation(const QString &matchedLocation);
    // The quit run's last step: the outbox's queued writes land, then the store closes.
    static QCoro::Task<> closeStoreAtQuit(QPointer<WindowContext> self);
    // Registers the bottom bar's height while the compact shell shows it; withdraws it otherwise.
    void updateBottomInset();
    // After the frame of a change: the count of covering pages to the shell and the container.
    void publishCoveringPages();
    void openQuickAddComposer(const QuickAddDefaults &defaults);
    // The file picker and the save dialog this window lends its feature modules.
    void addFileDialogServices(WindowServices &services);
    void saveBottomBarOrder(const QStringList &order);
    std::vector<Override> shellOverrides();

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
    std::unique_ptr<PanelLayoutState> m_panels;
    // The side panels as opening items and the feature modules' panels reach them.
    std::shared_ptr<DetailPanelHost> m_detailPanel;
    std::unique_ptr<DetailPanelDock> m_detailDock;
    std::unique_ptr<ShellFrameModel> m_shellFrame;
    std::unique_ptr<SidebarModel> m_sidebar;
    std::unique_ptr<BottomBarModel> m_bottomBar;
    std::unique_ptr<NoticeBannerModel> m_noticeBanner;
    std::unique_ptr<UpdateOverlayModel> m_updateOverlay;
    std::unique_ptr<SyncStatusState> m_syncStatus;
    std::unique_ptr<SyncStatusBannerViewModel> m_syncBanner;
    std::unique_ptr<SyncButtonViewModel> m_syncButton;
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
    // The feature modules: their pages by view name and their overrides.
    // What the feature pages may ask of the shell around them.
    std::unique_ptr<PageShell> m_pageShell;
    std::unique_ptr<ToastPresenter> m_toasts;
    // The compact layout's bottom bar, so that toasts float above it.
    std::unique_ptr<BottomInsetReporter> m_bottomInset;
    // The settings pages that cover the shell, counted over the current router.
    std::unique_ptr<CoveringPageCounter> m_coveringPages;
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
