#pragma once

// The auth state's logic, free of the record headers and of the provider container so that both
// sides can use it (their headers cannot share a translation unit). AuthStateNotifier wraps it.
#include "core/session/auth/auth_state.h"
#include "core/session/auth/session_scope.h"
#include "platform/async/cancel_token.h"
#include "platform/async/clock.h"
#include "platform/async/shared_future.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct AuthBlob;
struct AuthBlobRead;
struct TokenPair;
struct User;
class DesktopWidgets;
class EntityCacheScope;
class FreshInstallVerdict;
class Scheduler;
class SecureStorage;
class SessionNotifications;
class SessionRevocations;
class ShellSessionMirror;
class SignInHistory;
class SignOutRunner;
class SignOutTeardown;
class TokenRefreshCoordinator;
class UserRepository;
class AuthRepository;

class AuthStateCore : public std::enable_shared_from_this<AuthStateCore> {
public:
    static constexpr Duration kUnreadableRetryDelay = std::chrono::milliseconds(250);
    static constexpr Duration kShellReadLimit = std::chrono::milliseconds(400);
    static constexpr Duration kBootExpiryMargin = std::chrono::seconds(300);
    static constexpr Duration kResumeCheckInterval = std::chrono::seconds(30);

    struct Dependencies {
        Scheduler *scheduler = nullptr;
        // The window's session storage: SecureStorage in the main window, the bridged one elsewhere.
        std::shared_ptr<SecureStorage> storage;
        bool isMainWindowStorage = true;
        std::shared_ptr<TokenRefreshCoordinator> coordinator;
        std::shared_ptr<SessionRevocations> revocations;
        // None in processes without a shell.
        std::shared_ptr<ShellSessionMirror> shellMirror;
        std::shared_ptr<UserRepository> users;
        std::shared_ptr<AuthRepository> authApi;
        std::shared_ptr<SignInHistory> signInHistory;
        // None: never a fresh install.
        std::shared_ptr<FreshInstallVerdict> freshInstall;
        // None: the do-nothing defaults.
        std::shared_ptr<EntityCacheScope> entityCache;
        std::shared_ptr<SessionNotifications> notifications;
        std::shared_ptr<DesktopWidgets> widgets;
        std::shared_ptr<SignOutTeardown> teardown;
        // None: the run above with `teardown`'s steps.
        std::shared_ptr<SignOutRunner> signOutRunner;
        SessionScope scope;
        // Resets the circuit breaker and the rate-limit gate and closes the service client.
        std::function<void()> resetRequestGuards;
        // Receives every state the core sets.
        std::function<void(const AuthState &)> publish;
    };

    static std::shared_ptr<AuthStateCore> create(Dependencies dependencies);
    ~AuthStateCore();
    AuthStateCore(const AuthStateCore &) = delete;
    AuthStateCore &operator=(const AuthStateCore &) = delete;

    // The first state: signed out at once in a scope that does not restore, otherwise `unknown`
    // with the hydration started. Subscribes to the coordinator's rotated pairs.
    AuthState start();
    // No longer the live one of its provider: every operation in flight stops at its next wait.
    void dispose();
    bool isCurrent() const { return !m_disposed; }

    const AuthState &state() const { return m_state; }
    // Completes (never fails) when the start-up work is over.
    SharedFuture<> ready() const { return m_ready; }
    std::int64_t epochCounter() const { return m_epochCounter; }
    bool isRetired() const { return m_retired; }
    bool userSavePending() const { return m_userSavePending; }
    bool isSigningOut() const { return m_signOutRun != nullptr; }

    void authenticate(User user, TokenPair tokens, bool isNewSignIn);
    void startSession(User user, TokenPair tokens);
    void setSignedOut(bool clearNotifications);
    // The sign-out's state change: a new epoch and the signed-out state, nothing else.
    void becomeSignedOut();
    // True when a user was fetched (and saved) while still current. Never throws.
    QCoro::Task<bool> refreshCurrentUser(int attempts = 1);
    // Never throws.
    QCoro::Task<> saveUser(User user);
    bool isCurrentSession(const TokenPair &tokens) const;

    // The sign-in hand-off: false (and the new refresh token revoked) when the session cannot be adopted.
    QCoro::Task<bool> adoptSignIn(QString accessToken, QString refreshToken, User user);
    // The same for callers that cannot see the record headers.
    QCoro::Task<bool> establishSession(QString accessToken, QString refreshToken, std::shared_ptr<const User> user);
    // "/auth/login" then the hand-off. Failures of the request pass through as ApiError.
    QCoro::Task<bool> signIn(QString email, QString password);
    // "/auth/register" then the hand-off.
    QCoro::Task<bool> registerAccount(QString email, QString password, QString displayName);
    // The tokens a password change issued: a new session for the same user.
    QCoro::Task<bool> replaceTokens(QString accessToken, QString refreshToken, QString userId);

    // The scope end: resets the request guards and restarts the session scope. Only while current.
    void endScope(std::optional<QString> notice);
    // Admits one sign-out run at a time; a second call joins the running one. Never throws.
    QCoro::Task<> signOut(std::optional<QString> reason = std::nullopt);

    // The rotation check when the application returns to the foreground; one at a time.
    QCoro::Task<> resumeCheck();
    QCoro::Task<> checkRotationOnResume(AuthBlob session);
    QCoro::Task<> bootRefresh(QString refreshToken, std::int64_t epoch);

private:
    struct SignOutRun;
    struct Guard;

    explicit AuthStateCore(Dependencies dependencies);
    // Adopts a session the service just answered with, or revokes it when the core is gone.
    static QCoro::Task<bool> adoptAnswered(std::weak_ptr<const AuthStateCore> weak,
                                           std::shared_ptr<SessionRevocations> revocations, AuthBlob session);
    void setState(AuthState state);
    Guard guard() const;
    std::shared_ptr<EntityCacheScope> entityCache() const;
    std::shared_ptr<SessionNotifications> notifications() const;
    std::shared_ptr<DesktopWidgets> widgets() const;
    std::shared_ptr<SignOutTeardown> teardown();
    void adoptRotatedPair(const TokenPair &pair);
    void recordSignIn();

    QCoro::Task<> hydrate();
    QCoro::Task<> hydrateSteps();
    QCoro::Task<> restore(AuthBlob session, TimePoint started);
    QCoro::Task<> noSessionPath(AuthBlobRead outcome);
    QCoro::Task<> endOrphanedMirror();
    QCoro::Task<> endLeftover(AuthBlob session);
    QCoro::Task<> afterRestoreChecks(AuthBlob session);
    QCoro::Task<bool> rotationCheck(AuthBlob session, std::int64_t epoch);
    QCoro::Task<> mirrorUpdate(TokenPair tokens, std::optional<TokenPair> shell);
    QCoro::Task<> signOutEntry(std::shared_ptr<SignOutRun> run, Completer<> finished);
    QCoro::Task<> runSignOut(std::shared_ptr<SignOutRun> run);

    Dependencies m_deps;
    AuthState m_state;
    SharedFuture<> m_ready;
    std::int64_t m_epochCounter = 0;
    bool m_retired = false;
    bool m_disposed = false;
    bool m_userSavePending = false;
    std::shared_ptr<SignOutRun> m_signOutRun;
    std::optional<TimePoint> m_lastResumeCheck;
    SharedFuture<> m_resumeCheck;
    StreamSubscription m_rotations;
    // Cancelled when the core is destroyed: the start-up load stops waiting on the storage.
    CancelSource m_gone;
};

} // namespace quellory
