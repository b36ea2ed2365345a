/*
 * Gives the auth bridge's handler a view of the auth state without tying it to one core. The
 * session asks its reader for the core at each call, waits until that core is ready, and copies
 * its state into a view. answerAuthBridge passes a method on to the handler, or fails when there
 * is none.
 */
#include "core/session/wiring/auth_state_bridge.h"

#include "core/session/auth/auth_state_core.h"
#include "core/session/bridge/auth_bridge_handler.h"

namespace quellory {

namespace {

QCoro::Task<> waitForLoadedCore(CurrentAuthCore currentCore)
{
    auto core = currentCore();
    // The core can be swapped during the await, so it is asked for again afterwards. If A gave way
    // to B, the loop waits for B as well; it ends once the same core stands before and after, or
    // none is left.
    while (core) {
        co_await core->ready();
        auto now = currentCore();
        if (now == core)
            co_return;
        core = std::move(now);
    }
}

class AuthStateBridgeSession final : public AuthBridgeSession {
public:
    explicit AuthStateBridgeSession(CurrentAuthCore currentCore) : m_currentCore(std::move(currentCore)) {}

    QCoro::Task<> waitUntilLoaded() override { return waitForLoadedCore(m_currentCore); }

    BridgeSessionView current() const override
    {
        BridgeSessionView view;
        // The local handle keeps the core alive while `state` refers into it.
        const auto core = m_currentCore();
        if (!core)
            return view;
        const AuthState &state = core->state();
        view.authenticated = state.isSignedIn();
        if (state.user)
            view.user = *state.user;
        view.accessToken = state.accessToken;
        view.refreshToken = state.refreshToken;
        return view;
    }

private:
    CurrentAuthCore m_currentCore;
};

QCoro::Task<QCborValue> windowClosing()
{
    throw ChannelError(QString::fromLatin1(channel_error_codes::windowClosed),
                       QStringLiteral("auth bridge: the main window is closing"));
    // Not reached, but the co_return makes this a coroutine, so the error arrives through the
    // awaited task.
    co_return QCborValue();
}

} // namespace

std::shared_ptr<AuthBridgeSession> makeAuthStateBridgeSession(CurrentAuthCore currentCore)
{
    return std::make_shared<AuthStateBridgeSession>(std::move(currentCore));
}

std::shared_ptr<const AuthBridgeHandler>
makeAuthBridgeHandler(std::shared_ptr<AuthBridgeSession> session,
                      std::shared_ptr<TokenRefreshCoordinator> coordinator)
{
    return std::make_shared<const AuthBridgeHandler>(std::move(session), std::move(coordinator));
}

QCoro::Task<QCborValue> answerAuthBridge(std::shared_ptr<const AuthBridgeHandler> handler, QString method)
{
    if (!handler)
        co_return co_await windowClosing();
    co_return co_await handler->handle(std::move(method));
}

} // namespace quellory
