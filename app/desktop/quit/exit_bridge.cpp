/*
 * Carries a quit request from a secondary window to the main window and decides how the secondary
 * window answers the system. In the main window, install() connects the "quit" method to the
 * coordinator's requestQuitApp(), which returns without waiting for the quit. In a secondary
 * window, answerExitRequest() awaits the forwarded call and answers Cancel when it succeeds. If it
 * fails, or an earlier request was already forwarded, the window runs its own coordinator and
 * answers Exit.
 */
#include "app/desktop/quit/exit_bridge.h"

#include "platform/channels/channel_error.h"
#include "platform/log/log.h"

#include <stdexcept>
#include <utility>

namespace quellory {

namespace {

const QString kUnreachable = QStringLiteral("[ExitBridge] primary unreachable, exiting here: ");

QCoro::Task<QCborValue> answerCall(std::function<void()> quitApp, QString method)
{
    if (method != exit_bridge_methods::quit) {
        throw ChannelError(QString::fromLatin1(channel_error_codes::notImplemented),
                           QString::fromLatin1("exit bridge: ") + method);
    }
    quitApp();
    co_return QCborValue(QCborValue::Null);
}

QCoro::Task<> discardAnswer(QCoro::Task<QCborValue> call)
{
    co_await call;
}

// The unreachable co_return makes this a coroutine, so the exception is held in the task and
// surfaces where it is awaited, like a failed channel call.
QCoro::Task<> noMainWindow()
{
    throw std::runtime_error("no main window to ask");
    co_return;
}

} // namespace

WindowChannel ExitBridge::channel()
{
    return WindowChannel{window_channels::exitBridge, true};
}

WindowMethodHandler ExitBridge::handler(std::function<void()> quitApp)
{
    return [quitApp = std::move(quitApp)](QString method, QCborValue) {
        return answerCall(quitApp, std::move(method));
    };
}

BridgeHandle ExitBridge::install(std::shared_ptr<WindowChannelHost> host, QuitCoordinator &coordinator)
{
    // The handler can be called after the coordinator is destroyed; the token is tested before the
    // reference is used.
    auto quit = [&coordinator, alive = coordinator.aliveToken()] {
        if (alive)
            coordinator.requestQuitApp();
    };
    return WindowBridge::install(std::move(host), channel(), handler(std::move(quit)));
}

BridgeHandle ExitBridge::install(WindowBusEndpoint &endpoint, QuitCoordinator &coordinator)
{
    return install(std::make_shared<WindowBusChannelHost>(endpoint), coordinator);
}

QCoro::Task<> ExitBridge::requestQuit(QPointer<WindowBusEndpoint> endpoint, QString mainWindowId)
{
    return discardAnswer(callWindowMethod(std::move(endpoint), std::move(mainWindowId),
                                          window_channels::exitBridge, exit_bridge_methods::quit));
}

SecondaryWindowExit::SecondaryWindowExit(QuitCoordinator &coordinator, RequestQuit requestQuit)
    : m_coordinator(coordinator), m_requestQuit(std::move(requestQuit))
{
}

SecondaryWindowExit::SecondaryWindowExit(QuitCoordinator &coordinator, WindowBusEndpoint &endpoint,
                                         QString mainWindowId)
    : SecondaryWindowExit(coordinator, [endpoint = QPointer<WindowBusEndpoint>(&endpoint),
                                        mainWindowId = std::move(mainWindowId)] {
          return ExitBridge::requestQuit(endpoint, mainWindowId);
      })
{
}

QCoro::Task<AppExitResponse> SecondaryWindowExit::answerExitRequest()
{
    // Taken before the await, because this object may be destroyed while the main window is
    // answering.
    const AliveToken alive = m_alive.token();
    if (!m_forwarded) {
        // A local copy keeps the callable and its captures alive in this coroutine even if the
        // object goes away meanwhile.
        const RequestQuit request = m_requestQuit;
        std::exception_ptr error;
        try {
            QCoro::Task<> forwarding = request ? request() : noMainWindow();
            co_await std::move(forwarding);
        } catch (...) {
            error = std::current_exception();
        }
        // No member may be read past this point once the object is gone, so it answers Exit
        // without a quit run.
        if (!alive)
            co_return AppExitResponse::Exit;
        if (!error) {
            // Set only after the main window has answered, so a failed attempt leaves it false and
            // the next exit request tries to forward again.
            m_forwarded = true;
            co_return AppExitResponse::Cancel;
        }
        logLine(kUnreachable + exceptionMessage(error));
    }
    const SharedFuture<> running = m_coordinator.run();
    co_await running;
    co_return AppExitResponse::Exit;
}

} // namespace quellory
