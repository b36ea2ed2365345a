#include "core/session/auth/auth_factories.h"

#include "core/api/auth_session.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/sign_in_history.h"
#include "core/session/auth/user_repository.h"
#include "core/session/refresh/token_refresh_coordinator.h"
#include "platform/async/detach.h"

namespace quellory {

namespace detail {

std::shared_ptr<UserRepository> buildUserRepository(std::shared_ptr<HttpClient> client)
{
    return std::make_shared<UserRepository>(std::move(client));
}

std::shared_ptr<AuthRepository> buildAuthRepository(std::shared_ptr<HttpClient> client)
{
    return std::make_shared<AuthRepository>(std::move(client));
}

std::shared_ptr<SignInHistory> buildSignInHistory(std::shared_ptr<LocalPreferences> preferences)
{
    if (!preferences)
        return nullptr;
    return std::make_shared<SignInHistory>(std::move(preferences));
}

std::shared_ptr<FreshInstallVerdict> buildFreshInstallVerdict(std::optional<QString> leftoverKey,
                                                              std::shared_ptr<LocalPreferences> preferences)
{
    return std::make_shared<FreshInstallVerdict>(std::move(leftoverKey), std::move(preferences));
}

} // namespace detail

namespace {

QCoro::Task<SessionRefresh> refreshThrough(std::shared_ptr<TokenRefreshCoordinator> coordinator,
                                           QString refreshToken, std::optional<User> user)
{
    if (!coordinator)
        co_return SessionRefresh{};
    const RefreshResult result = co_await coordinator->refresh(std::move(refreshToken), std::move(user));
    co_return SessionRefresh{result.outcome, result.accessToken};
}

class AuthStateSession final : public AuthSession {
public:
    AuthStateSession(std::function<std::shared_ptr<AuthStateCore>()> currentCore,
                     std::shared_ptr<TokenRefreshCoordinator> coordinator)
        : m_currentCore(std::move(currentCore)), m_coordinator(std::move(coordinator))
    {
    }

    AuthSnapshot current() const override
    {
        AuthSnapshot snapshot;
        const auto core = m_currentCore();
        if (!core)
            return snapshot;
        const AuthState &state = core->state();
        snapshot.accessToken = state.accessToken;
        snapshot.refreshToken = state.refreshToken;
        if (state.user)
            snapshot.user = *state.user;
        snapshot.epoch = state.epoch;
        snapshot.signedIn = state.isSignedIn();
        return snapshot;
    }

    QCoro::Task<SessionRefresh> refresh(QString refreshToken, std::optional<User> user) override
    {
        return refreshThrough(m_coordinator, std::move(refreshToken), std::move(user));
    }

    void signOutAfterRejection() override
    {
        if (const auto core = m_currentCore())
            detach(core->signOut(), QStringLiteral("AuthStateNotifier"));
    }

private:
    std::function<std::shared_ptr<AuthStateCore>()> m_currentCore;
    std::shared_ptr<TokenRefreshCoordinator> m_coordinator;
};

} // namespace

std::shared_ptr<AuthSession> makeAuthStateSession(std::function<std::shared_ptr<AuthStateCore>()> currentCore,
                                                  std::shared_ptr<TokenRefreshCoordinator> coordinator)
{
    return std::make_shared<AuthStateSession>(std::move(currentCore), std::move(coordinator));
}

} // namespace quellory
