#pragma once

// The exit bridge: secondary windows never quit on their own; they ask the main window to quit the
// whole application over "quellory.exit_bridge", and quit by themselves only when it cannot be
// reached.
#include "app/desktop/bridge/window_bridge.h"
#include "app/desktop/quit/quit_coordinator.h"
#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

namespace exit_bridge_methods {
inline const QString quit = QStringLiteral("quit");
} // namespace exit_bridge_methods

class ExitBridge {
public:
    // "quellory.exit_bridge", one-way: one handler, in the main window.
    static WindowChannel channel();

    // The main window's handler: "quit" starts `quitApp` and answers null at once, without waiting
    // for the quit; any other method fails with ChannelError "notImplemented",
    // "exit bridge: <method>".
    static WindowMethodHandler handler(std::function<void()> quitApp);

    // Installs the handler through WindowBridge, quitting with `coordinator.quitApp()` while the
    // coordinator lives. Called first thing in the main window's boot.
    static BridgeHandle install(std::shared_ptr<WindowChannelHost> host, QuitCoordinator &coordinator);
    static BridgeHandle install(WindowBusEndpoint &endpoint, QuitCoordinator &coordinator);

    // A secondary window's request: calls "quit" in the main window. Fails when nobody answers.
    static QCoro::Task<> requestQuit(QPointer<WindowBusEndpoint> endpoint, QString mainWindowId);
};

// A secondary window's answer to the system's exit request. The first request is forwarded to the
// main window and cancelled here (the main window's quit ends the application); a later one, or
// one the main window cannot take, runs this engine's own quit and allows the exit. Lives as long
// as the window's engine.
class SecondaryWindowExit {
public:
    using RequestQuit = std::function<QCoro::Task<>()>;

    SecondaryWindowExit(QuitCoordinator &coordinator, RequestQuit requestQuit);
    // Over the window's bus endpoint and the main window's id.
    SecondaryWindowExit(QuitCoordinator &coordinator, WindowBusEndpoint &endpoint, QString mainWindowId);
    SecondaryWindowExit(const SecondaryWindowExit &) = delete;
    SecondaryWindowExit &operator=(const SecondaryWindowExit &) = delete;

    QCoro::Task<AppExitResponse> answerExitRequest();
    bool forwarded() const { return m_forwarded; }

private:
    QuitCoordinator &m_coordinator;
    RequestQuit m_requestQuit;
    bool m_forwarded = false;
    AliveFlag m_alive;
};

} // namespace quellory
