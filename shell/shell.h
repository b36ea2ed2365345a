#pragma once

#include "app/window_context.h"
#include "platform/channels/method_channel.h"
#include "platform/channels/window_bus.h"
#include "shell/shell_options.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

class DeepLinkHub;
class DesktopServices;
class FreedesktopNotificationCenter;
class HotkeyService;
class LateMainWindowControl;
class PushChannelCoordinator;
class PushTokenTransport;
class QuickCaptureService;
class QuitCoordinator;
class QWindowMainWindowManager;
class ScreenDisplayInfo;
class TrayService;
class WebAuthSessionChannel;

// The native side of the application: what is process-wide (the method channels the library calls,
// the bus between windows, push, the tray, the global hotkeys, the quit coordinator) and the
// windows themselves, each with its own context.
class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(ShellOptions options, QObject *parent = nullptr);
    ~Shell() override;
    Shell(const Shell &) = delete;
    Shell &operator=(const Shell &) = delete;

    // Creates the main window's context, boots it and shows its root page, or the fallback page
    // when the boot fails. Returns null when neither could be shown.
    WindowContext *openMainWindow();
    // The main window's desktop start: bounds, close behaviour, hotkeys and tray. Starts hidden
    // for "--autostart" when a tray icon can be shown. Never fails.
    void startDesktop();

    // The channels the shell answers (badge, shared state, widgets, launch at login, update
    // settings, push), and those the library answers for the shell's own calls (push).
    MethodChannelRegistry &methodChannels() { return m_methodChannels; }
    MethodChannelRegistry &libraryChannels() { return m_libraryChannels; }
    WindowBus &windowBus() { return m_windowBus; }
    const ShellOptions &options() const { return m_options; }
    QuitCoordinator &quitCoordinator() { return *m_quit; }
    QuickCaptureService *quickCapture() const { return m_quickCapture.get(); }
    TrayService &tray() { return *m_tray; }
    PushChannelCoordinator &push() { return *m_push; }
    WebAuthSessionChannel &webAuth() { return *m_webAuth; }
    // The application links of the process: the start link, asked for once by the main window's
    // root view, and every link handed over while running.
    DeepLinkHub &deepLinks() { return *m_deepLinks; }

public Q_SLOTS:
    // Another start asked for the application: show and raise the main window, then pass its
    // link, if any, on.
    void activate(const QUrl &link);
    // Hands shared text to the main window's share capture; logged when nobody takes it.
    void share(const QString &text, bool toToday);

public:
    // Another start asked for a sync: the main window's headless sync runs it. Empty when it
    // synced, else why not.
    QCoro::Task<QString> syncNow();

Q_SIGNALS:
    // Every "quellory:" link received while running, for the root view's link stream.
    void linkReceived(const QUrl &link);

public:
    // Where a link goes: to the browser sign-in session first (a link it takes stops there), else
    // to the application's links, which hold it until the main window's root view listens.
    void routeLink(const QUrl &link);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpChannels();
    void setUpQuit();
    void showMainWindow();

    ShellOptions m_options;
    std::optional<QUrl> m_startLink;
    std::shared_ptr<DeepLinkHub> m_deepLinks;
    MethodChannelRegistry m_methodChannels;
    MethodChannelRegistry m_libraryChannels;
    WindowBus m_windowBus;
    std::unique_ptr<PushTokenTransport> m_pushTokens;
    std::unique_ptr<PushChannelCoordinator> m_push;
    std::unique_ptr<FreedesktopNotificationCenter> m_notifications;
    std::unique_ptr<QuitCoordinator> m_quit;
    std::shared_ptr<TrayService> m_tray;
    std::shared_ptr<HotkeyService> m_hotkeys;
    std::shared_ptr<WebAuthSessionChannel> m_webAuth;
    // Made before the main window exists: quick capture reaches the window through it once it does.
    std::shared_ptr<LateMainWindowControl> m_windowControl;
    std::vector<std::unique_ptr<WindowContext>> m_windows;
    // The main window's desktop pieces; they reach its window, so they go before the windows.
    std::unique_ptr<QWindowMainWindowManager> m_windowManager;
    std::unique_ptr<ScreenDisplayInfo> m_displays;
    std::unique_ptr<QuickCaptureService> m_quickCapture;
    std::unique_ptr<DesktopServices> m_desktop;
};

} // namespace quellory
