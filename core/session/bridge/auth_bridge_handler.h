#pragma once

#include "core/model/statistics_account.h"
#include "core/session/bridge/bridge_protocol.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

class TokenRefreshCoordinator;

// The main window's signed-in session as the auth bridge sees it.
struct BridgeSessionView {
    bool authenticated = false;
    std::optional<User> user;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
};

// What the bridge needs of the main window's authentication state; the auth state implements it.
class AuthBridgeSession {
public:
    virtual ~AuthBridgeSession() = default;
    // Completes (never fails) once the state has finished loading the stored session.
    virtual QCoro::Task<> waitUntilLoaded() = 0;
    virtual BridgeSessionView current() const = 0;
};

// The main window's answers on "quellory.auth_bridge". Runs on the main window's event loop, so a
// "refresh_session" joins a refresh already in flight.
class AuthBridgeHandler {
public:
    AuthBridgeHandler(std::shared_ptr<AuthBridgeSession> session,
                      std::shared_ptr<TokenRefreshCoordinator> coordinator);

    // "get_session": the blob's JSON text, or null. "refresh_session": {"outcome", "access_token",
    // "refresh_token"}. Any other method fails with ChannelError "notImplemented",
    // "auth bridge: " and the method.
    QCoro::Task<QCborValue> handle(QString method) const;

    // Registers this handler (shared, so calls in flight keep it) on `endpoint`; uninstall removes it.
    static void install(WindowBusEndpoint &endpoint, std::shared_ptr<const AuthBridgeHandler> handler);
    static void uninstall(WindowBusEndpoint &endpoint);

private:
    static QCoro::Task<QCborValue> getSession(std::shared_ptr<AuthBridgeSession> session);
    static QCoro::Task<QCborValue> refreshSession(std::shared_ptr<AuthBridgeSession> session,
                                                  std::shared_ptr<TokenRefreshCoordinator> coordinator);

    std::shared_ptr<AuthBridgeSession> m_session;
    std::shared_ptr<TokenRefreshCoordinator> m_coordinator;
};

} // namespace quellory
