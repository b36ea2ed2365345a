/*
 * Binds the auth state's logic to the provider container: the notifier gathers an AuthStateCore's
 * dependencies from providers, and the core does the work. State flows back through the publish
 * callback, which calls setState, while operations such as sign-out and session hand-off are
 * forwarded to the current core. Each build replaces that core, so code that outlives a build has
 * to ask for the handle again instead of keeping one. The rest defines the providers the core is
 * built from, many of them null until overridden, and the session view that the bearer handler
 * uses.
 */
#include "core/session/auth/auth_state_notifier.h"
#include "platform/providers/seams.h"

#include "core/api/api_providers.h"
#include "core/api/handlers/circuit_breaker.h"
#include "core/api/handlers/rate_limit_gate.h"
#include "core/session/auth/auth_factories.h"
#include "core/session/refresh/refresh_providers.h"

namespace quellory {

namespace {

// Makes a kept-alive provider whose value is a null pointer, so whoever reads it has to handle
// null. The name is decoded as Latin-1.
template <class T> Provider<std::shared_ptr<T>> noneProvider(const char *name)
{
    return Provider<std::shared_ptr<T>>(
        QString::fromLatin1(name), [](Ref &) { return std::shared_ptr<T>(); }, KeepAlive::yes);
}

// The scope end's reset of what the ended session may have left in the shared request guards: the
// breaker's failures, the rate-limit holds and the open service client.
void resetRequestGuards(ProviderContainer &container)
{
    // Read even when nothing mounted them yet: start-up may inject instances that outlive the scope.
    container.read(defaultCircuitBreakerProvider)->resetForNewSession();
    container.read(rateLimitGateProvider)->reset();
    container.invalidate(apiClientProvider);
}

} // namespace

// The core is shared through coreHandle() and may outlive this notifier, yet its publish callback
// holds a raw `this`. Disposing it here marks it as no longer current before the notifier goes
// away.
AuthStateNotifier::~AuthStateNotifier()
{
    if (m_core)
        m_core->dispose();
}

AuthState AuthStateNotifier::build(Ref &ref)
{
    // On a rebuild the old core is retired before its successor exists, so two cores of this
    // notifier are never current together.
    if (m_core)
        m_core->dispose();
    AuthStateCore::Dependencies deps;
    deps.scheduler = &ref.scheduler();
    deps.storage = ref.read(sessionSecureStorageProvider);
    deps.isMainWindowStorage = ref.read(isMainWindowStorageProvider);
    deps.coordinator = ref.read(tokenRefreshCoordinatorProvider);
    deps.revocations = ref.read(sessionRevocationsProvider);
    deps.shellMirror = ref.read(sessionShellMirrorProvider);
    deps.users = ref.read(userRepositoryProvider);
    deps.authApi = ref.read(authRepositoryProvider);
    deps.signInHistory = ref.read(signInHistoryProvider);
    deps.freshInstall = ref.read(freshInstallVerdictProvider);
    deps.entityCache = ref.read(entityCacheScopeProvider);
    deps.notifications = ref.read(sessionNotificationsProvider);
    deps.widgets = ref.read(desktopWidgetsProvider);
    deps.teardown = ref.read(signOutTeardownProvider);
    deps.signOutRunner = ref.read(signOutRunnerProvider);
    deps.scope = ref.read(sessionScopeProvider);
    // Captures the container, not the guards: the breaker and the gate are looked up when the
    // scope ends, so the reset reaches the instances in place then, not those of build time.
    deps.resetRequestGuards = [container = &ref.container()] { resetRequestGuards(*container); };
    deps.publish = [this](const AuthState &state) { setState(state); };
    // The member is set before start() runs, so coreHandle() already returns the new core during
    // start-up. What start() returns becomes this build's first state.
    m_core = AuthStateCore::create(std::move(deps));
    return m_core->start();
}

QCoro::Task<> AuthStateNotifier::signOut(std::optional<QString> reason)
{
    // Needs a completed build: m_core is null before the first one, and this forward, like the
    // others below, dereferences it unchecked. Only ready() and the disposal paths accept a null
    // core.
    return m_core->signOut(std::move(reason));
}
void AuthStateNotifier::endScope(std::optional<QString> notice)
{
    m_core->endScope(std::move(notice));
}
QCoro::Task<bool> AuthStateNotifier::refreshCurrentUser(int attempts)
{
    return m_core->refreshCurrentUser(attempts);
}
QCoro::Task<> AuthStateNotifier::resumeCheck()
{
    return m_core->resumeCheck();
}

QCoro::Task<bool> AuthStateNotifier::establishSession(QString accessToken, QString refreshToken,
                                                      std::shared_ptr<const User> user)
{
    return m_core->establishSession(std::move(accessToken), std::move(refreshToken), std::move(user));
}

// Reaches the same core call as signOut(), so a request under either name joins the run already in
// progress.
QCoro::Task<> AuthStateNotifier::requestSignOut(std::optional<QString> reason)
{
    return m_core->signOut(std::move(reason));
}

// Shares the core's single flight with resumeCheck(), so calling both does not start two checks.
QCoro::Task<> AuthStateNotifier::checkRotationOnResume()
{
    return m_core->resumeCheck();
}

QCoro::Task<bool> refreshAuthUser(AuthStateNotifier &notifier)
{
    return notifier.refreshCurrentUser(3);
}

SharedFuture<> AuthStateNotifier::ready() const
{
    // Before the first build there is no start-up work to wait for, so the caller gets a future
    // that has already completed.
    return m_core ? m_core->ready() : SharedFuture<>::ready();
}

const Provider<SessionScope> sessionScopeProvider(
    QStringLiteral("sessionScopeProvider"), [](Ref &) { return SessionScope{}; }, KeepAlive::yes);

Override overrideSessionScope(SessionScopeHost &host)
{
    // The host is captured by reference and must outlive the container using this override. Its
    // scope is read when the provider is built, not when the override is created.
    return sessionScopeProvider.overrideWith([&host](Ref &) { return host.currentScope(); });
}

const NotifierProvider<AuthStateNotifier> authStateProvider(QStringLiteral("authStateProvider"),
                                                            KeepAlive::yes, Notify::always);

const Provider<std::shared_ptr<AuthSession>> authStateSessionProvider(
    QStringLiteral("authStateSessionProvider"),
    [](Ref &ref) {
        // Resolves the core on every call, because a handle stored once would point to a disposed
        // core after the next build. The disposed check comes first, so a container that has ended
        // yields null and is not asked for its notifier.
        auto currentCore = [container = &ref.container()]() -> std::shared_ptr<AuthStateCore> {
            if (container->isDisposed())
                return nullptr;
            return container->notifier(authStateProvider).coreHandle();
        };
        return makeAuthStateSession(std::move(currentCore), ref.read(tokenRefreshCoordinatorProvider));
    },
    KeepAlive::yes);

// Goes through a factory because the repository's record headers cannot share a translation unit
// with the provider container's.
const Provider<std::shared_ptr<UserRepository>> userRepositoryProvider(
    QStringLiteral("userRepositoryProvider"),
    [](Ref &ref) { return detail::buildUserRepository(ref.read(apiClientProvider)); }, KeepAlive::yes);

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    QStringLiteral("authRepositoryProvider"),
    [](Ref &ref) { return detail::buildAuthRepository(ref.read(apiClientProvider)); }, KeepAlive::yes);

// Unless overridden, the sign-in history and fresh-install factories below both receive a null
// pointer from here.
const Provider<std::shared_ptr<LocalPreferences>> sessionPreferencesProvider =
    noneProvider<LocalPreferences>("sessionPreferencesProvider");

const Provider<std::shared_ptr<SignInHistory>> signInHistoryProvider(
    QStringLiteral("signInHistoryProvider"),
    [](Ref &ref) { return detail::buildSignInHistory(ref.read(sessionPreferencesProvider)); },
    KeepAlive::yes);

const Provider<std::shared_ptr<FreshInstallVerdict>> freshInstallVerdictProvider(
    QStringLiteral("freshInstallVerdictProvider"),
    [](Ref &ref) {
        return detail::buildFreshInstallVerdict(std::nullopt, ref.read(sessionPreferencesProvider));
    },
    KeepAlive::yes);

const Provider<bool> isMainWindowStorageProvider(
    QStringLiteral("isMainWindowStorageProvider"), [](Ref &) { return true; }, KeepAlive::yes);

const Provider<std::shared_ptr<EntityCacheScope>> entityCacheScopeProvider =
    noneProvider<EntityCacheScope>("entityCacheScopeProvider");
const Provider<std::shared_ptr<SessionNotifications>> sessionNotificationsProvider =
    noneProvider<SessionNotifications>("sessionNotificationsProvider");
const Provider<std::shared_ptr<DesktopWidgets>> desktopWidgetsProvider =
    noneProvider<DesktopWidgets>("desktopWidgetsProvider");
const Provider<std::shared_ptr<SignOutTeardown>> signOutTeardownProvider =
    noneProvider<SignOutTeardown>("signOutTeardownProvider");
const Provider<std::shared_ptr<SignOutRunner>> signOutRunnerProvider =
    noneProvider<SignOutRunner>("signOutRunnerProvider");

// Seams the running window is to bind; until then their defaults do nothing.
const SeamRegistration sessionNotificationsSeam(sessionNotificationsProvider, "s20");
// The registrations stand after the providers they refer to: objects at namespace scope in one
// file are initialised in order of definition.
const SeamRegistration desktopWidgetsSeam(desktopWidgetsProvider, "s21");
const SeamRegistration entityCacheScopeSeam(entityCacheScopeProvider, "s3");

std::optional<QString> signedInUserId(const AuthState &state)
{
    // Both conditions matter: an authenticated state may lack a user, and a user may be present
    // under another status. Authenticated with user id "42" gives "42"; the same user under
    // `unknown` gives none.
    if (state.status != AuthStatus::authenticated || !state.user)
        return std::nullopt;
    return state.user->id;
}

} // namespace quellory
