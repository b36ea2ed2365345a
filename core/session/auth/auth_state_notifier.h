#pragma once

// The provider side of the auth state. Free of the record headers (User and the services are only
// declared): the provider container's headers cannot share a translation unit with them.
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/session_scope.h"
#include "platform/providers/providers.h"

#include <memory>

namespace quellory {

class AuthSession;
class LocalPreferences;

// The notifier behind authStateProvider. Each build makes a new AuthStateCore; the previous one is
// disposed, so its operations in flight stop at their next wait.
class AuthStateNotifier : public Notifier<AuthState> {
public:
    AuthStateNotifier() = default;
    ~AuthStateNotifier() override;

    AuthState build(Ref &ref) override;

    // Completes (never fails) when the start-up work of the current build is over.
    SharedFuture<> ready() const;
    // The operations; see AuthStateCore.
    AuthStateCore &core() const { return *m_core; }
    std::shared_ptr<AuthStateCore> coreHandle() const { return m_core; }
    QCoro::Task<> signOut(std::optional<QString> reason = std::nullopt);
    void endScope(std::optional<QString> notice);
    QCoro::Task<bool> refreshCurrentUser(int attempts = 1);
    QCoro::Task<> resumeCheck();

    // The hand-off of a session the service just issued: adopted (true) unless a session exists, a
    // sign-out runs or ran into the application's handler, or this notifier is no longer current;
    // otherwise the new refresh token is revoked at once (false). Waits for a running sign-out first.
    QCoro::Task<bool> establishSession(QString accessToken, QString refreshToken,
                                       std::shared_ptr<const User> user);
    // Every sign-out goes through here: one teardown at a time, later callers share its completion
    // (a reason given while it runs is kept when the first had none). Never throws.
    QCoro::Task<> requestSignOut(std::optional<QString> reason = std::nullopt);
    // Single flight; does nothing unless signed in.
    QCoro::Task<> checkRotationOnResume();

private:
    std::shared_ptr<AuthStateCore> m_core;
};

// Re-reads the signed-in user ("/users/me", 3 attempts, 1 s then 2 s apart) and stores it. Never throws.
QCoro::Task<bool> refreshAuthUser(AuthStateNotifier &notifier);

// The session scope of this container. Without the root view's override: initial, no notice, and
// a restart that does nothing.
extern const Provider<SessionScope> sessionScopeProvider;
// The scope of `host`'s current generation, for the root view's container.
Override overrideSessionScope(SessionScopeHost &host);

// Every state the notifier sets is published, even one equal to the last.
extern const NotifierProvider<AuthStateNotifier> authStateProvider;
// The auth state as the bearer handler sees it; the wiring overrides authSessionProvider with it.
extern const Provider<std::shared_ptr<AuthSession>> authStateSessionProvider;

// What the notifier is built from. Each defaults to "none" (a do-nothing seam) unless noted.
extern const Provider<std::shared_ptr<UserRepository>> userRepositoryProvider; // over apiClientProvider
extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider; // over apiClientProvider
extern const Provider<std::shared_ptr<LocalPreferences>> sessionPreferencesProvider;
extern const Provider<std::shared_ptr<SignInHistory>> signInHistoryProvider; // over the preferences
extern const Provider<std::shared_ptr<FreshInstallVerdict>> freshInstallVerdictProvider;
// False in a secondary window, whose storage is the bridged one. Default true.
extern const Provider<bool> isMainWindowStorageProvider;
extern const Provider<std::shared_ptr<EntityCacheScope>> entityCacheScopeProvider;
extern const Provider<std::shared_ptr<SessionNotifications>> sessionNotificationsProvider;
extern const Provider<std::shared_ptr<DesktopWidgets>> desktopWidgetsProvider;
// None: the step rule with the least local teardown (StepRuleTeardown).
extern const Provider<std::shared_ptr<SignOutTeardown>> signOutTeardownProvider;
// None: the notifier's own run over signOutTeardownProvider. The session wiring provides the full one.
extern const Provider<std::shared_ptr<SignOutRunner>> signOutRunnerProvider;

// The signed-in user's identifier; none unless the session is authenticated.
std::optional<QString> signedInUserId(const AuthState &state);

} // namespace quellory
