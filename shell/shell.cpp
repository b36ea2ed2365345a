#include "shell/shell.h"

#include "app/boot/file_preferences.h"
#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/hotkey_grabber.h"
#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/main_window_control.h"
#include "app/desktop/hotkeys/quick_capture_service.h"
#include "app/desktop/quit/quit_coordinator.h"
#include "app/desktop/tray/qt_tray_host.h"
#include "app/desktop/tray/tray_service.h"
#include "app/desktop/window/desktop_services.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "shell/channels/shell_channels.h"
#include "shell/push/push_channel_coordinator.h"
#include "shell/push/push_notifications.h"
#include "shell/shared_native_state_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QQuickWindow>
#include <QStandardPaths>

namespace quellory {

namespace {

// Quick capture's view of the tray service.
class TrayForQuickCapture final : public QuickCaptureTray {
public:
    explicit TrayForQuickCapture(std::shared_ptr<TrayService> tray) : m_tray(std::move(tray)) {}

    void initialize(QuickCaptureTrayHandlers handlers) override
    {
        m_tray->initialize(TrayHandlers{handlers.quickAddTask, handlers.scratchPad, handlers.showApp, handlers.quit});
    }
    void dispose() override { m_tray->dispose(); }

private:
    std::shared_ptr<TrayService> m_tray;
};

// The window bounds live in a file of their own: the boot keeps the main preferences file open
// and rewrites it whole, which would undo writes made through a second handle.
QString windowStatePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("window-state.json"));
}

QCoro::Task<std::shared_ptr<LocalPreferences>> openPreferences(QString path)
{
    try {
        co_return co_await FilePreferences::open(std::move(path));
    } catch (...) {
        logTaskFailure(QStringLiteral("Shell"), std::current_exception());
        co_return std::make_shared<InMemoryLocalPreferences>();
    }
}

QCoro::Task<bool> readTrayEnabled(std::shared_ptr<LocalPreferences> preferences)
{
    try {
        const auto value = co_await preferences->get(QString::fromLatin1(systemTrayLocalKey));
        co_return value ? value->toBool() : systemTrayDefault;
    } catch (...) {
        co_return systemTrayDefault;
    }
}

QCoro::Task<> answerSystemQuit(QuitCoordinator *quit)
{
    if (co_await quit->answerExitRequest() == AppExitResponse::Exit)
        QCoreApplication::exit(0);
}

QCoro::Task<> awaitQuitRun(QuitCoordinator *quit)
{
    co_await quit->run();
}

} // namespace

Shell::Shell(ShellOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_startLink(m_options.link)
{
    setUpChannels();
    setUpQuit();
    m_tray = std::make_shared<TrayService>(std::make_shared<QtTrayHost>());
    m_hotkeys = std::make_shared<HotkeyService>(std::shared_ptr<GlobalHotkeyGrabber>(createPlatformHotkeyGrabber()));
}

Shell::~Shell()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // The desktop pieces reach the main window, and the windows' engines may still reach the bus
    // and the channels: they go first, in that order.
    m_desktop.reset();
    m_quickCapture.reset();
    m_windowManager.reset();
    m_windows.clear();
}

void Shell::setUpChannels()
{
    registerShellChannels(m_methodChannels, linuxShellChannelBackends(std::make_shared<SharedNativeStateStore>()));

    m_pushTokens = std::make_unique<NoPushTokenTransport>();
    m_push = std::make_unique<PushChannelCoordinator>(SystemScheduler::instance());
    m_pushTokens->setTokenHandler([push = m_push.get()](QByteArray token) { push->deliverToken(token); });
    m_push->attach(m_methodChannels, m_libraryChannels, [tokens = m_pushTokens.get()] { tokens->requestRegistration(); });
    m_notifications = std::make_unique<FreedesktopNotificationCenter>();
    connectNotificationCenter(*m_notifications, *m_push);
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
    QQuickWindow *window = m_windows.front()->window();
    m_windowManager = std::make_unique<QWindowMainWindowManager>(window);
    m_displays = std::make_unique<ScreenDisplayInfo>();
    m_quickCapture = std::make_unique<QuickCaptureService>(m_hotkeys, std::make_shared<TrayForQuickCapture>(m_tray),
                                                           std::make_shared<QWindowMainWindowControl>(window));

    DesktopServicesDeps deps;
    deps.window = m_windowManager.get();
    deps.displays = m_displays.get();
    deps.scheduler = &SystemScheduler::instance();
    deps.preferences = QCoro::waitFor(openPreferences(windowStatePath()));
    deps.hasTrayHost = [tray = m_tray] { return tray->hasTray(); };
    deps.quitApp = [quit = m_quit.get()] { quit->requestQuitApp(); };
    deps.startQuickCapture = quickCaptureStarter(*m_quickCapture);
    m_desktop = std::make_unique<DesktopServices>(std::move(deps));

    // Read only: the boot owns the main preferences file.
    const auto preferences = QCoro::waitFor(openPreferences(FilePreferences::defaultPath()));
    const bool trayEnabled = QCoro::waitFor(readTrayEnabled(preferences));
    const StoredHotkeyPresetIndexes indexes = QCoro::waitFor(readStoredHotkeyPresetIndexes(preferences));
    const bool startHidden = m_options.autostart && trayEnabled && QtTrayHost().isAvailable();
    QCoro::waitFor(m_desktop->start(hotkeyPresetForIndex(HotkeyTarget::createTask, indexes.createTask),
                                    hotkeyPresetForIndex(HotkeyTarget::scratchPad, indexes.scratchPad),
                                    startHidden, trayEnabled));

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

void Shell::activate(const QUrl &link)
{
    showMainWindow();
    if (link.isEmpty())
        return;
    logLine(QStringLiteral("[Shell] link received: ") + link.toString());
    Q_EMIT linkReceived(link);
}

} // namespace quellory
