#pragma once

#include "app/boot/main_boot.h"
#include "app/boot/main_window_boot.h"
#include "app/host/window_shell_services.h"
#include "platform/providers/provider_container.h"
#include "platform/router/navigator.h"
#include "ui/pages/window_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;

namespace quellory {

class OverlayStack;
class Scheduler;
class PageStack;
class RootApp;
class Router;
class WindowPages;
class WindowShell;
class WindowThemeMode;
class Surfaces;
class Theme;
class ToastPresenter;
class WindowBus;
class WindowPalettes;
class WindowBusEndpoint;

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
    Q_PROPERTY(quellory::WindowShell *shell READ shell CONSTANT)
    // The window's overlays (quick find, the "Go to…" palette, dialogs) and what opens them.
    Q_PROPERTY(quellory::OverlayStack *overlays READ overlays CONSTANT)
    Q_PROPERTY(quellory::WindowPalettes *palettes READ palettes CONSTANT)
    Q_PROPERTY(quellory::Surfaces *surfaces READ surfaces CONSTANT)
    // What the root page draws the router's rows with.
    Q_PROPERTY(quellory::WindowPages *pages READ pages CONSTANT)
    // Every object is typed, so qmllint and the QML compiler check what binds to it; only the
    // generated code needs the full types.
    Q_MOC_INCLUDE("app/palette/window_palettes.h")
    Q_MOC_INCLUDE("app/host/window_pages.h")
    Q_MOC_INCLUDE("app/host/window_shell.h")
    Q_MOC_INCLUDE("platform/ui/overlay_stack.h")
    Q_MOC_INCLUDE("platform/ui/page_stack.h")
    Q_MOC_INCLUDE("ui/surfaces/surfaces.h")
    Q_MOC_INCLUDE("ui/theme/theme.h")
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
    // "Sync now" from another start: one headless sync (25 s, shared by requests meanwhile) over
    // the window's sync service, else the stand-alone set-up. Empty when synced, else why not.
    QCoro::Task<QString> syncNow();
    // What the boot asked of the desktop start; none until its step has run. The shell starts the
    // desktop services with it once the window exists.
    const std::optional<DesktopStart> &desktopStart() const;
    // Quick capture's start empties its slots: the root view fills them again.
    void refillQuickCaptureActions();

    // What this window lends the pages of its feature modules, over the current session scope.
    WindowServices windowServices();
    // The light or dark mode the window's theme follows.
    WindowThemeMode &themeMode();

    const QString &windowId() const;
    const QUrl &serviceUrl() const;
    QString serviceUrlText() const;

    Scheduler &scheduler();
    ProviderContainer &providers();
    WindowBusEndpoint *busEndpoint() const;
    QQmlApplicationEngine &engine();
    // The root view of the current session scope; none before the boot made one.
    RootApp *rootApp() const;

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
    PageStack *pageStack() const;
    WindowShell *shell() const;
    WindowPages *pages() const;
    ToastPresenter *toasts() const;
    Theme *theme() const;
    OverlayStack *overlays() const;
    Surfaces *surfaces() const;
    // Quick find, the "Go to…" palette and the keyboard shortcuts sheet.
    WindowPalettes *palettes() const;

signals:
    void pagesChanged();
    void currentPageChanged();
    // Apple was connected to or disconnected from the account: its sign-in methods are asked again.
    void signInMethodsChanged();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quellory
