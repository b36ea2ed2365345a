#include "core/session/bridge/auth_bridge_handler.h"

#include "core/session/refresh/token_refresh_coordinator.h"
#include "core/session/secure_storage.h"
#include "core/types/enum_table.h"

#include <QCborMap>

#include <stdexcept>

namespace quellory {

namespace {

QCborValue textOrNull(const std::optional<QString> &text)
{
    return text ? QCborValue(*text) : QCborValue(nullptr);
}

QCborValue refreshReply(const RefreshResult &result)
{
    QCborMap reply;
    reply.insert(QStringLiteral("outcome"), enumName(result.outcome));
    const bool refreshed = result.outcome == RefreshOutcome::refreshed;
    reply.insert(QStringLiteral("access_token"), textOrNull(refreshed ? result.accessToken : std::nullopt));
    reply.insert(QStringLiteral("refresh_token"), textOrNull(refreshed ? result.refreshToken : std::nullopt));
    return reply;
}

QCoro::Task<QCborValue> missingMethod(QString method)
{
    throw ChannelError(QString::fromLatin1(channel_error_codes::notImplemented),
                       QString::fromLatin1("auth bridge: ") + method);
    co_return QCborValue();
}

// Handler adapter for the bus: a free coroutine, so nothing it needs lives in a lambda's captures.
QCoro::Task<QCborValue> answer(std::shared_ptr<const AuthBridgeHandler> handler, WindowMessage message)
{
    QCborValue reply = co_await handler->handle(bridgeCallMethod(message.payload));
    co_return reply;
}

} // namespace

AuthBridgeHandler::AuthBridgeHandler(std::shared_ptr<AuthBridgeSession> session,
                                     std::shared_ptr<TokenRefreshCoordinator> coordinator)
    : m_session(std::move(session)), m_coordinator(std::move(coordinator))
{
    if (!m_session || !m_coordinator)
        throw std::invalid_argument("AuthBridgeHandler needs a session and a coordinator");
}

QCoro::Task<QCborValue> AuthBridgeHandler::handle(QString method) const
{
    if (method == auth_bridge_methods::getSession)
        return getSession(m_session);
    if (method == auth_bridge_methods::refreshSession)
        return refreshSession(m_session, m_coordinator);
    return missingMethod(std::move(method));
}

void AuthBridgeHandler::install(WindowBusEndpoint &endpoint, std::shared_ptr<const AuthBridgeHandler> handler)
{
    endpoint.setHandler(window_channels::authBridge,
                        [handler](WindowMessage message) { return answer(handler, std::move(message)); });
}

void AuthBridgeHandler::uninstall(WindowBusEndpoint &endpoint)
{
    endpoint.removeHandler(window_channels::authBridge);
}

QCoro::Task<QCborValue> AuthBridgeHandler::getSession(std::shared_ptr<AuthBridgeSession> session)
{
    co_await session->waitUntilLoaded();
    const BridgeSessionView view = session->current();
    if (!view.authenticated || !view.user || !view.accessToken || !view.refreshToken)
        co_return QCborValue(nullptr);
    const AuthBlob blob{*view.accessToken, *view.refreshToken, *view.user};
    co_return QCborValue(blob.toJsonText());
}

QCoro::Task<QCborValue>
AuthBridgeHandler::refreshSession(std::shared_ptr<AuthBridgeSession> session,
                                  std::shared_ptr<TokenRefreshCoordinator> coordinator)
{
    const BridgeSessionView view = session->current();
    const RefreshResult result = co_await coordinator->refresh(view.refreshToken, view.user);
    co_return refreshReply(result);
}

} // namespace quellory
