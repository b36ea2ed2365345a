#include "shell/shell.h"

#include "features/account/public/deep_link_service.h"

#include "app/boot/file_preferences.h"
#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/hotkey_grabber.h"
#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/main_window_control.h"
#include "app/desktop/hotkeys/quick_capture_service.h"
#include "app/desktop/quit/quit_coordinator.h"
#include "app/desktop/tray/qt_tray_host.h"
#include "app/desktop/tray/quick_capture_tray.h"
#include "app/desktop/tray/tray_service.h"
#include "app/desktop/window/desktop_services.h"
#include "core/types/named_port.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "shell/channels/shell_channels.h"
#include "shell/channels/system_timezone_watch.h"
#include "shell/push/push_channel_coordinator.h"
#include "shell/push/push_notifications.h"

#include "shell/shared_native_state_store.h"
#include "shell/webauth/web_auth_session_channel.h"
#include <QQmlApplicationEngine>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QQuickWindow>
#include <QStandardPaths>

namespace quellory {

// The main window for quick capture, from before the window exists: until it does, it answers
// not visible and ignores requests.
class LateMainWindowControl final : public MainWindowControl {
public:
    void setWindow(QWindow *window) { m_window = std::make_unique<QWindowMainWindowControl>(window); }

    bool isVisible() const override { return m_window && m_window->isVisible(); }
    bool isFocused() const override { return m_window && m_window->isFocused(); }
    void showAndFocus() override
    {
        if (m_window)
            m_window->showAndFocus();
    }
    void minimize() override
    {
        if (m_window)
            m_window->minimize();
    }

private:
    std::unique_ptr<QWindowMainWindowControl> m_window;
};

namespace {

// The window bounds live in a file of their own: the boot keeps the main preferences file open
// and rewrites it whole, which would undo writes made through a second handle.
QString windowStatePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("window-state.json"));
}

QCoro::Task<> answerSystemQuit(QuitCoordinator *quit)
{
    if (co_await quit->answerExitRequest() == AppExitResponse::Exit)
        QCoreApplication::exit(0);
}

QCoro::Task<std::optional<QString>> answeredLink(std::optional<QUrl> link)
{
    if (!link)
        co_return std::nullopt;
    co_return link->toString(QUrl::FullyEncoded);
}

QCoro::Task<> awaitQuitRun(QuitCoordinator *quit)
{
    co_await quit->run();
}

} // namespace

Shell::Shell(ShellOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_startLink(m_options.link),
      m_deepLinks(std::make_shared<DeepLinkHub>(
          [this] { return answeredLink(std::exchange(m_startLink, std::nullopt)); }))
{
    setUpChannels();
    setUpQuit();
    m_tray = std::make_shared<TrayService>(std::make_shared<QtTrayHost>());
    m_hotkeys =
        std::make_shared<HotkeyService>(std::shared_ptr<GlobalHotkeyGrabber>(createPlatformHotkeyGrabber()));
    m_windowControl = std::make_shared<LateMainWindowControl>();
    m_quickCapture = std::make_unique<QuickCaptureService>(
        m_hotkeys, std::make_shared<TrayServiceForQuickCapture>(m_tray), m_windowControl);
    // Links received while running take the same way as the start link.
    connect(this, &Shell::linkReceived, this, [this](const QUrl &link) { routeLink(link); });
}

Shell::~Shell()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // The desktop pieces reach the main window, and the windows' engines may still reach the bus
    // and the channels: they go first, in that order.
    m_desktop.reset();
    m_windowManager.reset();
    m_windows.clear();
    // The windows' root views hold quick capture's callbacks until they go.
    m_quickCapture.reset();
}

void Shell::setUpChannels()
{
    registerShellChannels(m_methodChannels,
                          linuxShellChannelBackends(std::make_shared<SharedNativeStateStore>()));

    m_pushTokens = std::make_unique<NoPushTokenTransport>();
    m_push = std::make_unique<PushChannelCoordinator>(SystemScheduler::instance());
    m_pushTokens->setTokenHandler([push = m_push.get()](QByteArray token) { push->deliverToken(token); });
    m_push->attach(m_methodChannels, m_libraryChannels,
                   [tokens = m_pushTokens.get()] { tokens->requestRegistration(); });
    m_notifications = std::make_unique<FreedesktopNotificationCenter>();
    connectNotificationCenter(*m_notifications, *m_push);

    m_webAuth = std::make_shared<WebAuthSessionChannel>(std::make_shared<DesktopBrowser>());
    registerWebAuthSessionChannel(m_methodChannels, m_webAuth);
}

void Shell::routeLink(const QUrl &link)
{
    if (m_webAuth->deliverLink(link)) {
        logLine(QStringLiteral("[Shell] link ended the browser sign-in"));
        return;
    }
    m_deepLinks->receive(link);
}

void Shell::setUpQuit()
{
    ApplicationExit exit;
    exit.exit = [](AppExitType) { QCoreApplication::exit(0); };
    exit.closeMainWindow = [this] {
        if (m_windowManager)
            m_windowManager->setPreventClose(false);
        if (!m_windows.empty() && m_windows.front()->window())
            m_windows.front()->window()->close();
        // Not quit(): that is the system's quit request, which would start the quit run again.
        QCoreApplication::exit(0);
    };
    m_quit = std::make_unique<QuitCoordinator>(SystemScheduler::instance(), QuitCoordinator::CloseStore{},
                                               std::move(exit));
    // The system's own quit request goes through the quit run; a quit that bypassed it still runs
    // the steps before the application object goes.
    QCoreApplication::instance()->installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_quit->hasRun())
            QCoro::waitFor(awaitQuitRun(m_quit.get()));
    });
}

bool Shell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !m_quit->hasRun()) {
        detach(answerSystemQuit(m_quit.get()), QStringLiteral("Quit"));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

WindowContext *Shell::openMainWindow()
{
    auto context = std::make_unique<WindowContext>(m_options.serverUrl, QStringLiteral("main"), &m_windowBus);
    WindowShellServices services;
    services.channels = &m_methodChannels;
    services.libraryChannels = &m_libraryChannels;
    services.quit = m_quit.get();
    services.quickCapture = m_quickCapture.get();
    services.tray = m_tray.get();
    services.setCloseHidesWindow = [this](bool hides) {
        if (m_desktop)
            m_desktop->listener().setTrayEnabled(hides);
    };
    services.showMainWindow = [this] { showMainWindow(); };
    services.deepLinks = m_deepLinks;
    services.watchSystemTimezone = [](std::function<void()> changed) -> std::shared_ptr<void> {
        return std::make_shared<SystemTimezoneWatch>(std::move(changed));
    };
    context->setShellServices(std::move(services));
    // The boot's own steps decide on "--autostart", so it sees the command line as given.
    const bool booted = QCoro::waitFor(context->bootMainWindow(QCoreApplication::arguments()));
    const bool fallbackShown =
        context->engine().findChild<QObject *>(QStringLiteral("fallbackApp"), Qt::FindDirectChildrenOnly);
    if (!booted && !fallbackShown)
        return nullptr;
    m_windows.push_back(std::move(context));
    return m_windows.back().get();
}

void Shell::startDesktop()
{
    if (m_windows.empty() || !m_windows.front()->window() || m_desktop)
        return;
    WindowContext &context = *m_windows.front();
    QQuickWindow *window = context.window();
    m_windowManager = std::make_unique<QWindowMainWindowManager>(window);
    m_displays = std::make_unique<ScreenDisplayInfo>();
    m_windowControl->setWindow(window);

    DesktopServicesDeps deps;
    deps.window = m_windowManager.get();
    deps.displays = m_displays.get();
    deps.scheduler = &SystemScheduler::instance();
    deps.preferences =
        QCoro::waitFor(FilePreferences::openOrStartFresh(windowStatePath(), QStringLiteral("Shell")));
    deps.hasTrayHost = [tray = m_tray] { return tray->hasTray(); };
    deps.quitApp = [quit = m_quit.get()] { quit->requestQuitApp(); };
    deps.startQuickCapture = quickCaptureStarter(*m_quickCapture);
    m_desktop = std::make_unique<DesktopServices>(std::move(deps));

    // The boot decided the hotkeys, the tray and whether to start hidden; its step only recorded
    // them, since the window they place did not exist yet.
    DesktopStart start = context.desktopStart().value_or(DesktopStart{});
    if (!context.desktopStart()) {
        start.createTaskHotkey = hotkeyPresetTexts(HotkeyTarget::createTask).front();
        start.scratchPadHotkey = hotkeyPresetTexts(HotkeyTarget::scratchPad).front();
    }
    QCoro::waitFor(desktopServicesStep(*m_desktop)(start));
    context.refillQuickCaptureActions();

    // Until the root view fills them, the tray's show and quit items still work.
    QuickCaptureActions &actions = m_quickCapture->actions();
    if (!actions.onShowApp)
        actions.onShowApp = [this] { showMainWindow(); };
    if (!actions.onQuit)
        actions.onQuit = [quit = m_quit.get()] { quit->requestQuitApp(); };
}

void Shell::showMainWindow()
{
    if (m_windowManager) {
        m_windowManager->showAndFocus();
    } else if (!m_windows.empty() && m_windows.front()->window()) {
        QQuickWindow *window = m_windows.front()->window();
        window->show();
        window->raise();
        window->requestActivate();
    }
}

namespace {

QCoro::Task<> handShareToWindow(QString text, bool toToday)
{
    const bool taken =
        co_await NamedPortEndpoint::shareCapture().call({text, toToday}, NamedPortRegistry::instance());
    if (!taken)
        logLine(QStringLiteral("[Shell] nobody signed in took the shared text"));
}

QCoro::Task<QString> answerAtOnce(QString reason)
{
    co_return reason;
}

} // namespace

QCoro::Task<QString> Shell::syncNow()
{
    logLine(QStringLiteral("[Shell] sync now requested"));
    if (m_windows.empty())
        return answerAtOnce(QStringLiteral("the main window is not open"));
    return m_windows.front()->syncNow();
}

void Shell::share(const QString &text, bool toToday)
{
    logLine(QStringLiteral("[Shell] shared text received"));
    detach(handShareToWindow(text, toToday), QStringLiteral("Shell.share"));
}

void Shell::activate(const QUrl &link)
{
    showMainWindow();
    if (link.isEmpty())
        return;
    Q_EMIT linkReceived(link);
}

} // namespace quellory
