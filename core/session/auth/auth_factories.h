#pragma once

// Builders behind the providers, declared without the record headers.
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class AuthRepository;
class AuthSession;
class AuthStateCore;
class FreshInstallVerdict;
class HttpClient;
class LocalPreferences;
class SignInHistory;
class TokenRefreshCoordinator;
class UserRepository;

namespace detail {
std::shared_ptr<UserRepository> buildUserRepository(std::shared_ptr<HttpClient> client);
std::shared_ptr<AuthRepository> buildAuthRepository(std::shared_ptr<HttpClient> client);
std::shared_ptr<SignInHistory> buildSignInHistory(std::shared_ptr<LocalPreferences> preferences);
std::shared_ptr<FreshInstallVerdict> buildFreshInstallVerdict(std::optional<QString> leftoverKey,
                                                              std::shared_ptr<LocalPreferences> preferences);
} // namespace detail

// The bearer handler's view of the auth state: the tokens of whichever notifier is current, the
// coordinator's shared refresh, and a sign-out started without waiting.
std::shared_ptr<AuthSession> makeAuthStateSession(std::function<std::shared_ptr<AuthStateCore>()> currentCore,
                                                  std::shared_ptr<TokenRefreshCoordinator> coordinator);

} // namespace quellory
