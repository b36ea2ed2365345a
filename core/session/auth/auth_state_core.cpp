#include "core/session/auth/auth_state_core.h"

#include "core/api/auth_session.h"
#include "core/session/auth/auth_seams.h"
#include "core/session/auth/bounded_wait.h"
#include "core/session/auth/sign_in_history.h"
#include "core/session/auth/sign_out_teardown.h"
#include "core/session/auth/user_repository.h"
#include "core/session/refresh/jwt_claims.h"
#include "core/session/refresh/session_revocations.h"
#include "core/session/refresh/token_refresh_coordinator.h"
#include "core/session/secure_storage.h"
#include "core/session/shell_session_mirror.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <stdexcept>

namespace quellory {

namespace {

const QString kTag = QStringLiteral("[AuthStateNotifier] ");

void logAuth(const QString &text)
{
    logLine(kTag + text);
}

qint64 millisSince(const Scheduler &scheduler, TimePoint started)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(scheduler.now() - started).count();
}

// Unlike the bearer handler's test, a token without a readable expiry counts as expiring here: the
// restored session is refreshed rather than trusted.
bool expiresWithin(const QString &accessToken, Duration margin, TimePoint now)
{
    const auto expiry = jwtExpiry(accessToken);
    return !expiry || *expiry < now + margin;
}

std::optional<TokenPair> asPair(const std::optional<ShellTokens> &shell)
{
    if (!shell)
        return std::nullopt;
    return TokenPair{shell->accessToken, shell->refreshToken};
}

TokenPair pairOf(const AuthBlob &session)
{
    return {session.accessToken, session.refreshToken};
}

QCoro::Task<> done()
{
    co_return;
}

QCoro::Task<> awaitCompletion(SharedFuture<> completion)
{
    co_await completion;
}

QCoro::Task<> recordSignInHistory(std::shared_ptr<SignInHistory> history)
{
    try {
        co_await history->markSignedIn();
    } catch (...) {
        logAuth(QStringLiteral("sign-in history not recorded: ") +
                exceptionMessage(std::current_exception()));
    }
}

// A session that could not be adopted must still end on the service.
QCoro::Task<> revokeUnadopted(std::shared_ptr<SessionRevocations> revocations, QString refreshToken)
{
    if (!revocations)
        co_return;
    co_await revocations->record(refreshToken);
    detach(revocations->drain(), QStringLiteral("SessionRevocations"));
}

// Starts the coordinator's session; the task begins at once (up to its first wait), so the new
// session is the coordinator's current one when this returns.
QCoro::Task<> beginCoordinatorSession(std::shared_ptr<TokenRefreshCoordinator> coordinator, TokenPair tokens,
                                      User user)
{
    if (coordinator)
        co_await coordinator->startSession(std::move(tokens.accessToken), std::move(tokens.refreshToken),
                                           std::move(user));
}

QCoro::Task<> endCoordinatorSession(std::shared_ptr<TokenRefreshCoordinator> coordinator)
{
    if (coordinator)
        coordinator->endSession();
    co_return;
}

} // namespace

struct AuthStateCore::SignOutRun {
    std::optional<QString> reason;
    SharedFuture<> completion;
};

// "Still current" across waits: the core may be destroyed or disposed while an operation waits.
struct AuthStateCore::Guard {
    std::weak_ptr<const AuthStateCore> weak;

    bool alive() const { return !weak.expired(); }
    bool current() const
    {
        const auto self = weak.lock();
        return self && self->isCurrent();
    }
};

std::shared_ptr<AuthStateCore> AuthStateCore::create(Dependencies dependencies)
{
    return std::shared_ptr<AuthStateCore>(new AuthStateCore(std::move(dependencies)));
}

AuthStateCore::AuthStateCore(Dependencies dependencies) : m_deps(std::move(dependencies))
{
    if (!m_deps.entityCache)
        m_deps.entityCache = std::make_shared<EntityCacheScope>();
    if (!m_deps.notifications)
        m_deps.notifications = std::make_shared<SessionNotifications>();
    if (!m_deps.widgets)
        m_deps.widgets = std::make_shared<DesktopWidgets>();
    if (!m_deps.teardown)
        m_deps.teardown = std::make_shared<StepRuleTeardown>(StepRuleTeardown::Dependencies{
            m_deps.scheduler, m_deps.storage, m_deps.isMainWindowStorage, m_deps.shellMirror});
}

AuthStateCore::~AuthStateCore()
{
    m_gone.cancel();
}

AuthStateCore::Guard AuthStateCore::guard() const
{
    return Guard{weak_from_this()};
}
std::shared_ptr<EntityCacheScope> AuthStateCore::entityCache() const
{
    return m_deps.entityCache;
}
std::shared_ptr<SessionNotifications> AuthStateCore::notifications() const
{
    return m_deps.notifications;
}
std::shared_ptr<DesktopWidgets> AuthStateCore::widgets() const
{
    return m_deps.widgets;
}
std::shared_ptr<SignOutTeardown> AuthStateCore::teardown()
{
    return m_deps.teardown;
}

void AuthStateCore::setState(AuthState state)
{
    m_state = std::move(state);
    // A disposed core's notifier may be gone.
    if (m_deps.publish && !m_disposed)
        m_deps.publish(m_state);
}

AuthState AuthStateCore::start()
{
    logAuth(QStringLiteral("build()"));
    if (m_deps.coordinator) {
        m_rotations =
            m_deps.coordinator->tokenStream().listen([weak = weak_from_this()](const TokenPair &pair) {
                if (const auto self = weak.lock())
                    self->adoptRotatedPair(pair);
            });
    }
    if (!m_deps.scope.isInitial) {
        // The session of the previous scope was just ended: nothing to restore, nothing to read.
        m_state = AuthState::signedOut();
        m_ready = SharedFuture<>::ready();
        return m_state;
    }
    m_state = AuthState::initial();
    m_ready = SharedFuture<>(hydrate());
    return m_state;
}

void AuthStateCore::dispose()
{
    m_disposed = true;
    m_rotations.cancel();
}

void AuthStateCore::adoptRotatedPair(const TokenPair &pair)
{
    if (isCurrent() && m_state.isSignedIn())
        setState(m_state.copyWith(nullptr, pair.accessToken, pair.refreshToken));
}

void AuthStateCore::authenticate(User user, TokenPair tokens, bool isNewSignIn)
{
    m_deps.notifications->adoptUser(user, isNewSignIn);
    startSession(std::move(user), std::move(tokens));
    recordSignIn();
}

void AuthStateCore::startSession(User user, TokenPair tokens)
{
    ++m_epochCounter;
    setState(AuthState::signedIn(std::make_shared<const User>(std::move(user)), tokens.accessToken,
                                 tokens.refreshToken, m_epochCounter));
}

void AuthStateCore::recordSignIn()
{
    if (m_deps.signInHistory)
        detach(recordSignInHistory(m_deps.signInHistory), QStringLiteral("AuthStateNotifier"));
}

void AuthStateCore::setSignedOut(bool clearNotifications)
{
    const auto cache = entityCache();
    const auto scopeUser = cache->scopeUser();
    if (scopeUser) {
        // Opened at start from the last active user before the session was proven.
        logAuth(QStringLiteral("dropping unproven cache scope"));
        cache->clearScope();
    }
    setState(AuthState::signedOut());
    if (clearNotifications)
        m_deps.notifications->clearForSignOut();
    if (scopeUser)
        endScope(std::nullopt);
}

QCoro::Task<bool> AuthStateCore::refreshCurrentUser(int attempts)
{
    const auto g = guard();
    const auto users = m_deps.users;
    Scheduler *scheduler = m_deps.scheduler;
    if (!users)
        co_return false;
    for (int attempt = 0;; ++attempt) {
        std::optional<User> user;
        std::exception_ptr failure;
        try {
            user = co_await users->fetchMe();
        } catch (...) {
            failure = std::current_exception();
        }
        if (user) {
            if (!g.current())
                co_return false;
            co_await saveUser(*user);
            co_return true;
        }
        logAuth(QStringLiteral("Current-user refresh failed: ") + exceptionMessage(failure));
        if (attempt + 1 >= attempts)
            co_return false;
        co_await scheduler->sleep(std::chrono::seconds(1LL << attempt));
        if (!g.current())
            co_return false;
    }
}

QCoro::Task<> AuthStateCore::saveUser(User user)
{
    if (!isCurrent() || !m_state.user)
        co_return;
    const bool changed = !(user == *m_state.user);
    if (!changed && !m_userSavePending)
        co_return;
    if (changed)
        setState(m_state.copyWith(std::make_shared<const User>(user)));
    const auto g = guard();
    const auto storage = m_deps.storage;
    std::exception_ptr failure;
    bool saved = false;
    try {
        saved = co_await storage->updateUser(user);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logAuth(QStringLiteral("user not saved: ") + exceptionMessage(failure));
    if (g.alive())
        m_userSavePending = failure || !saved;
}

bool AuthStateCore::isCurrentSession(const TokenPair &tokens) const
{
    return isCurrent() && m_state.isSignedIn() && m_state.accessToken == tokens.accessToken &&
           m_state.refreshToken == tokens.refreshToken;
}

QCoro::Task<bool> AuthStateCore::adoptSignIn(QString accessToken, QString refreshToken, User user)
{
    const auto g = guard();
    const auto revocations = m_deps.revocations;
    const auto coordinator = m_deps.coordinator;
    const bool hadRun = m_signOutRun != nullptr;
    if (hadRun) {
        const SharedFuture<> running = m_signOutRun->completion;
        co_await running;
    }
    if (!hadRun && g.current() && !m_retired && !m_state.isSignedIn()) {
        m_deps.entityCache->setScopeUser(user.id);
        // The coordinator's new session begins before anyone sees the signed-in state: a request
        // made at once may renew the pair, and a renewal begun in the old session would be dropped
        // after the service had already rotated the token.
        QCoro::Task<> stored = beginCoordinatorSession(coordinator, TokenPair{accessToken, refreshToken}, user);
        authenticate(user, TokenPair{accessToken, refreshToken}, true);
        co_await std::move(stored);
        co_return true;
    }
    co_await revokeUnadopted(revocations, refreshToken);
    co_return false;
}

QCoro::Task<bool> AuthStateCore::establishSession(QString accessToken, QString refreshToken,
                                                  std::shared_ptr<const User> user)
{
    if (!user)
        throw std::invalid_argument("establishSession without a user");
    return adoptSignIn(std::move(accessToken), std::move(refreshToken), *user);
}

QCoro::Task<bool> AuthStateCore::signIn(QString email, QString password)
{
    const auto g = guard();
    const auto api = m_deps.authApi;
    const auto revocations = m_deps.revocations;
    if (!api)
        throw std::logic_error("AuthStateNotifier has no auth repository");
    AuthBlob session = co_await api->login(std::move(email), std::move(password));
    const bool adopted = co_await adoptAnswered(g.weak, revocations, std::move(session));
    co_return adopted;
}

QCoro::Task<bool> AuthStateCore::registerAccount(QString email, QString password, QString displayName)
{
    const auto g = guard();
    const auto api = m_deps.authApi;
    const auto revocations = m_deps.revocations;
    if (!api)
        throw std::logic_error("AuthStateNotifier has no auth repository");
    AuthBlob session =
        co_await api->registerAccount(std::move(email), std::move(password), std::move(displayName));
    const bool adopted = co_await adoptAnswered(g.weak, revocations, std::move(session));
    co_return adopted;
}

QCoro::Task<bool> AuthStateCore::adoptAnswered(std::weak_ptr<const AuthStateCore> weak,
                                               std::shared_ptr<SessionRevocations> revocations, AuthBlob session)
{
    const auto self = weak.lock();
    if (!self) {
        co_await revokeUnadopted(revocations, session.refreshToken);
        co_return false;
    }
    const bool adopted = co_await std::const_pointer_cast<AuthStateCore>(self)->adoptSignIn(
        session.accessToken, session.refreshToken, session.user);
    co_return adopted;
}

QCoro::Task<bool> AuthStateCore::replaceTokens(QString accessToken, QString refreshToken, QString userId)
{
    if (!isCurrent() || m_signOutRun || m_retired || !m_state.isSignedIn() || m_state.user->id != userId)
        co_return false;
    const User user = *m_state.user;
    QCoro::Task<> stored = beginCoordinatorSession(m_deps.coordinator, TokenPair{accessToken, refreshToken}, user);
    startSession(user, TokenPair{accessToken, refreshToken});
    co_await std::move(stored);
    co_return true;
}

void AuthStateCore::endScope(std::optional<QString> notice)
{
    if (!isCurrent())
        return;
    if (m_deps.resetRequestGuards)
        m_deps.resetRequestGuards();
    const SessionScope scope = m_deps.scope;
    // A real restart replaces this notifier: it must adopt no session meanwhile.
    if (scope.canRestart())
        m_retired = true;
    scope.callRestart(std::move(notice));
}

QCoro::Task<> AuthStateCore::signOut(std::optional<QString> reason)
{
    // Not a coroutine itself: the run is recorded before the caller gets the task.
    if (m_signOutRun) {
        if (!m_signOutRun->reason)
            m_signOutRun->reason = std::move(reason);
        return awaitCompletion(m_signOutRun->completion);
    }
    auto run = std::make_shared<SignOutRun>();
    run->reason = std::move(reason);
    Completer<> finished;
    run->completion = finished.future();
    m_signOutRun = run;
    detach(signOutEntry(run, finished), QStringLiteral("AuthStateNotifier"));
    return awaitCompletion(run->completion);
}

QCoro::Task<> AuthStateCore::signOutEntry(std::shared_ptr<SignOutRun> run, Completer<> finished)
{
    const auto g = guard();
    const auto steps = teardown();
    std::exception_ptr failure;
    try {
        co_await runSignOut(run);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        steps->reportFailure(QStringLiteral("teardown"), failure);
    if (g.alive() && m_signOutRun == run)
        m_signOutRun.reset();
    finished.complete();
}

void AuthStateCore::becomeSignedOut()
{
    ++m_epochCounter;
    setState(AuthState::signedOut());
}

QCoro::Task<> AuthStateCore::runSignOut(std::shared_ptr<SignOutRun> run)
{
    const auto g = guard();
    if (!g.current() || m_state.status != AuthStatus::authenticated)
        co_return;
    if (const auto runner = m_deps.signOutRunner) {
        // Named locals: g++ 12 may destroy temporaries of an awaited call twice.
        SignOutRunner::ReasonReader reason = [run] { return run->reason; };
        auto self = shared_from_this();
        co_await runner->run(std::move(self), std::move(reason));
        co_return;
    }
    const auto steps = teardown();
    co_await steps->pushTeardown();
    if (!g.current())
        co_return;

    const auto refreshToken = m_state.refreshToken;
    std::optional<QString> userId;
    if (m_state.user)
        userId = m_state.user->id;
    const auto coordinator = m_deps.coordinator;
    const auto revocations = m_deps.revocations;
    becomeSignedOut();

    // Steps are built before each wait: g++ 12 may destroy a temporary in an awaited call twice.
    SignOutTeardown::Step endCoordinator = [coordinator] { return endCoordinatorSession(coordinator); };
    SignOutTeardown::Step recordRevocation = [revocations, token = refreshToken.value_or(QString())] {
        return revocations->record(token);
    };
    // The reason is read only when the step runs: a sign-out that joined meanwhile may have supplied it.
    SignOutTeardown::Step scopeEnd = [weak = g.weak, run] {
        if (const auto self = weak.lock())
            std::const_pointer_cast<AuthStateCore>(self)->endScope(run->reason);
        return done();
    };
    std::exception_ptr failure;
    try {
        co_await steps->runStep(QStringLiteral("coordinator"), std::move(endCoordinator));
        if (refreshToken && revocations)
            co_await steps->runStep(QStringLiteral("revocation"), std::move(recordRevocation));
        co_await steps->runLocal(userId);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await steps->runStep(QStringLiteral("scope end"), std::move(scopeEnd));
    if (revocations)
        detach(revocations->drain(), QStringLiteral("SessionRevocations"));
    if (failure)
        std::rethrow_exception(failure);
}

// ---- Restore at start

QCoro::Task<> AuthStateCore::hydrate()
{
    const auto g = guard();
    std::exception_ptr failure;
    try {
        co_await hydrateSteps();
    } catch (...) {
        failure = std::current_exception();
    }
    // A core that is gone stopped its load on purpose.
    if (!failure || !g.alive())
        co_return;
    logAuth(QStringLiteral("Hydration failed: ") + exceptionMessage(failure));
    if (g.current())
        setSignedOut(false);
}

QCoro::Task<> AuthStateCore::hydrateSteps()
{
    const auto g = guard();
    Scheduler *scheduler = m_deps.scheduler;
    const auto storage = m_deps.storage;
    const auto verdict = m_deps.freshInstall;
    const CancelToken gone = m_gone.token();
    const TimePoint started = scheduler->now();
    // Not inside build: the first state is returned before anything else is set.
    co_await scheduler->yield();
    if (!g.current())
        co_return;

    // The window's boot may have begun this read already; it is taken once.
    auto firstRead = awaitUnlessCancelled(storage->takeFirstRead(), gone);
    AuthBlobRead outcome = co_await std::move(firstRead);
    bool fresh = false;
    if (verdict)
        fresh = co_await verdict->decide(outcome);
    logAuth(QStringLiteral("storage load %1ms (%2)")
                .arg(millisSince(*scheduler, started))
                .arg(toString(outcome.status)));
    if (!g.current())
        co_return;

    if (outcome.status == AuthBlobRead::Status::unreadable) {
        co_await scheduler->sleep(kUnreadableRetryDelay, gone);
        if (!g.current())
            co_return;
        auto secondRead = awaitUnlessCancelled(storage->readAuthBlob(), gone);
        outcome = co_await std::move(secondRead);
        if (verdict)
            fresh = co_await verdict->decide(outcome);
        if (!g.current())
            co_return;
    }
    if (fresh && outcome.status == AuthBlobRead::Status::present) {
        co_await endLeftover(*outcome.blob);
        if (!g.current())
            co_return;
        outcome = AuthBlobRead::none();
    }
    if (outcome.status == AuthBlobRead::Status::present)
        co_await restore(*outcome.blob, started);
    else
        co_await noSessionPath(outcome);
}

QCoro::Task<> AuthStateCore::restore(AuthBlob session, TimePoint started)
{
    const auto g = guard();
    const auto cache = entityCache();
    cache->setScopeUser(session.user.id);
    // Not awaited: the screens read through the cache, which waits for the kinds its warm-up is
    // reading, so the shell draws at once and the rows come in as they are read.
    detach(cache->bootWarmUp(), QStringLiteral("AuthStateNotifier"));
    cache->startDeferredWarmUp();
    if (!g.current())
        co_return;
    authenticate(session.user, pairOf(session), false);
    logAuth(QStringLiteral("authenticated %1ms (local only, no network)")
                .arg(millisSince(*m_deps.scheduler, started)));
    detach(afterRestoreChecks(std::move(session)), QStringLiteral("AuthStateNotifier"));
}

QCoro::Task<> AuthStateCore::noSessionPath(AuthBlobRead outcome)
{
    const auto g = guard();
    logAuth(QStringLiteral("no session: ") + toString(outcome.status));
    const bool readable = outcome.status != AuthBlobRead::Status::unreadable;
    if (readable && m_deps.isMainWindowStorage) {
        co_await endOrphanedMirror();
        if (!g.current())
            co_return;
    }
    // An unreadable storage leaves the notifications alone: the session may still be there.
    setSignedOut(readable);
}

QCoro::Task<> AuthStateCore::endOrphanedMirror()
{
    const auto mirror = m_deps.shellMirror;
    const auto revocations = m_deps.revocations;
    const auto reload = widgets();
    Scheduler *scheduler = m_deps.scheduler;
    if (!mirror)
        co_return;
    const bool hasRecord = co_await mirror->hasOwnerRecord();
    if (!hasRecord)
        co_return;
    const auto answer = co_await awaitWithin(*scheduler, kShellReadLimit, mirror->readShellTokens());
    if (!answer || !*answer)
        co_return;
    const ShellTokens shell = **answer;
    const bool owned = co_await mirror->isOwner(shell.accessToken);
    if (!owned)
        co_return;
    if (revocations) {
        co_await revocations->record(shell.refreshToken);
        detach(revocations->drain(), QStringLiteral("SessionRevocations"));
    }
    try {
        co_await mirror->clearTokens();
    } catch (...) {
        logAuth(QStringLiteral("shell tokens not cleared: ") + exceptionMessage(std::current_exception()));
    }
    reload->reloadAllNow();
}

QCoro::Task<> AuthStateCore::endLeftover(AuthBlob session)
{
    const auto storage = m_deps.storage;
    const auto revocations = m_deps.revocations;
    const auto verdict = m_deps.freshInstall;
    logAuth(QStringLiteral("fresh install: ending leftover session"));
    if (revocations) {
        co_await revocations->record(session.refreshToken);
        detach(revocations->drain(), QStringLiteral("SessionRevocations"));
    }
    co_await storage->clearAuthData();
    if (verdict)
        co_await verdict->clearPendingRecord();
}

QCoro::Task<> AuthStateCore::afterRestoreChecks(AuthBlob session)
{
    const auto g = guard();
    const std::int64_t epoch = m_epochCounter;
    Scheduler *scheduler = m_deps.scheduler;
    try {
        const bool rotated = co_await rotationCheck(session, epoch);
        if (!g.alive())
            co_return;
        if (!rotated && !expiresWithin(session.accessToken, kBootExpiryMargin, scheduler->now()))
            co_return;
        co_await bootRefresh(session.refreshToken, epoch);
    } catch (...) {
        logAuth(QStringLiteral("after-restore checks failed: ") + exceptionMessage(std::current_exception()));
    }
}

QCoro::Task<bool> AuthStateCore::rotationCheck(AuthBlob session, std::int64_t epoch)
{
    const auto g = guard();
    const auto mirror = m_deps.shellMirror;
    const TokenPair tokens = pairOf(session);
    std::optional<ShellTokens> shell;
    if (mirror)
        shell = co_await mirror->readShellTokens();
    if (!g.alive())
        co_return false;
    const auto shellPair = asPair(shell);
    if (outOfProcessRotation(tokens, session.user.id, shellPair)) {
        logAuth(QStringLiteral("out-of-process rotation detected"));
        co_return true;
    }
    if (g.current() && m_epochCounter == epoch)
        co_await mirrorUpdate(tokens, shellPair);
    co_return false;
}

QCoro::Task<> AuthStateCore::mirrorUpdate(TokenPair tokens, std::optional<TokenPair> shell)
{
    const auto mirror = m_deps.shellMirror;
    const auto reload = widgets();
    if (!mirror || !isCurrentSession(tokens))
        co_return;
    if (shell && *shell == tokens) {
        co_await mirror->recordOwner(tokens.accessToken);
        co_return;
    }
    co_await mirror->syncTokens(tokens.accessToken, tokens.refreshToken);
    reload->reloadAllNow();
}

QCoro::Task<> AuthStateCore::bootRefresh(QString refreshToken, std::int64_t epoch)
{
    const auto g = guard();
    const auto coordinator = m_deps.coordinator;
    if (!g.current() || m_epochCounter != epoch || !coordinator)
        co_return;
    std::optional<User> user;
    if (m_state.user)
        user = *m_state.user;
    const RefreshResult result = co_await coordinator->refresh(refreshToken, user);
    logAuth(QStringLiteral("boot refresh: ") + refreshOutcomeName(result.outcome));
    if (!g.current() || m_epochCounter != epoch || result.outcome != RefreshOutcome::rejected)
        co_return;
    const auto self = std::const_pointer_cast<AuthStateCore>(g.weak.lock());
    co_await self->signOut();
}

QCoro::Task<> AuthStateCore::resumeCheck()
{
    if (m_resumeCheck.isValid() && !m_resumeCheck.isReady())
        return awaitCompletion(m_resumeCheck);
    if (!m_state.isSignedIn() || !m_state.refreshToken)
        return done();
    m_resumeCheck = SharedFuture<>(
        checkRotationOnResume(AuthBlob{*m_state.accessToken, *m_state.refreshToken, *m_state.user}));
    return awaitCompletion(m_resumeCheck);
}

QCoro::Task<> AuthStateCore::checkRotationOnResume(AuthBlob session)
{
    const auto g = guard();
    const std::int64_t epoch = m_epochCounter;
    Scheduler *scheduler = m_deps.scheduler;
    const auto mirror = m_deps.shellMirror;
    const TimePoint now = scheduler->now();
    if (m_lastResumeCheck && now - *m_lastResumeCheck < kResumeCheckInterval)
        co_return;
    m_lastResumeCheck = now;
    std::optional<ShellTokens> shell;
    try {
        if (mirror)
            shell = co_await mirror->readShellTokens();
    } catch (...) {
        logAuth(QStringLiteral("resume check failed: ") + exceptionMessage(std::current_exception()));
        co_return;
    }
    if (!g.current())
        co_return;
    if (!outOfProcessRotation(pairOf(session), session.user.id, asPair(shell)))
        co_return;
    logAuth(QStringLiteral("out-of-process rotation detected on resume"));
    co_await bootRefresh(session.refreshToken, epoch);
}

} // namespace quellory
