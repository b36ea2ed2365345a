#pragma once

// Builders behind the providers. Declarations only: the provider container's headers cannot share a
// file with the record headers that the built types pull in.
#include <functional>
#include <memory>

namespace quellory {

class HttpClient;
class KeyStore;
class Scheduler;
class SecureStorage;
class SessionRevocations;
class ShellSessionMirror;
class TokenRefreshCoordinator;

namespace detail {
std::shared_ptr<TokenRefreshCoordinator>
buildTokenRefreshCoordinator(std::shared_ptr<HttpClient> client, std::shared_ptr<SecureStorage> storage,
                             Scheduler &scheduler, std::shared_ptr<ShellSessionMirror> shellMirror,
                             std::function<void()> reloadAllWidgetsNow);
void closeTokenStream(TokenRefreshCoordinator &coordinator);
std::shared_ptr<SessionRevocations> buildSessionRevocations(std::shared_ptr<HttpClient> client,
                                                            std::shared_ptr<KeyStore> keyStore,
                                                            Scheduler &scheduler);
} // namespace detail

} // namespace quellory
