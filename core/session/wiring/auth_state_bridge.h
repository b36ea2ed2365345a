#pragma once

// The main window's auth state as the auth bridge reads it. Free of the record headers, so that
// the provider side can build the bridge's answers without including them.
#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class AuthBridgeHandler;
class AuthBridgeSession;
class AuthStateCore;
class TokenRefreshCoordinator;

// The auth state of whichever notifier is current; none once the window is gone.
using CurrentAuthCore = std::function<std::shared_ptr<AuthStateCore>()>;

// Loaded once the current core finished its start-up work. A core replaced while it was waited
// for (the scope was rebuilt) is followed by the new one, so the answer never comes from a
// retired state.
std::shared_ptr<AuthBridgeSession> makeAuthStateBridgeSession(CurrentAuthCore currentCore);

std::shared_ptr<const AuthBridgeHandler>
makeAuthBridgeHandler(std::shared_ptr<AuthBridgeSession> session,
                      std::shared_ptr<TokenRefreshCoordinator> coordinator);

// The handler's answer to `method`; without a handler (the window is closing) a ChannelError
// "windowClosed".
QCoro::Task<QCborValue> answerAuthBridge(std::shared_ptr<const AuthBridgeHandler> handler, QString method);

} // namespace quellory
