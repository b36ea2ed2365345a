/*
 * Builds the provider overrides that connect a window's session parts, and the sign-out runner
 * that uses them. sessionOverrides redirects the session's inputs to the window's own providers
 * and to what the wiring brings; when the runner's provider is built, buildSignOutRunner collects
 * the services that exist then. The image caches are the exception: they are looked up at each
 * sign-out. Revocations can be started apart from the container, by startWindowRevocations, and
 * handed in through the wiring so that they outlast a scope.
 */
#include "core/session/wiring/session_overrides.h"
#include "platform/providers/seams.h"

#include "core/session/teardown/private_image_caches.h"
#include "core/session/teardown/user_preference_cleanup.h"

#include "core/api/api_client.h"
#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/refresh/refresh_providers.h"
#include "core/session/refresh/session_revocations.h"
#include "core/session/refresh/token_refresh_coordinator.h"
#include "core/session/session_providers.h"
#include "core/session/shell_session_mirror.h"
#include "core/session/wiring/sequence_sign_out_runner.h"
#include "core/sync/connectivity/connectivity_providers.h"

namespace quellory {

namespace {

// The auth state's neighbours, as the sign-out's local steps call them.
class DesktopWidgetsReload final : public SignOutWidgets {
public:
    explicit DesktopWidgetsReload(std::shared_ptr<DesktopWidgets> widgets) : m_widgets(std::move(widgets)) {}
    QCoro::Task<> reloadAllWidgetsNow() override
    {
        // The reload is a plain call, finished before the coroutine returns; the task only
        // satisfies the interface. `widgets` must not be null, which buildSignOutRunner checks
        // before wrapping it.
        m_widgets->reloadAllNow();
        co_return;
    }

private:
    std::shared_ptr<DesktopWidgets> m_widgets;
};

class NotificationsClear final : public SignOutNotifications {
public:
    explicit NotificationsClear(std::shared_ptr<SessionNotifications> notifications)
        : m_notifications(std::move(notifications))
    {
    }
    QCoro::Task<> clearForSignOut() override
    {
        // Done synchronously as well, so the notifications are cleared by the time the caller gets
        // the task.
        m_notifications->clearForSignOut();
        co_return;
    }

private:
    std::shared_ptr<SessionNotifications> m_notifications;
};

// The sign-out's "entity cache" and "cache scope" steps on the window's store.
class EntityStoreClear final : public SignOutEntityStore {
public:
    explicit EntityStoreClear(std::shared_ptr<EntityCacheScope> scope) : m_scope(std::move(scope)) {}
    // Hands on the scope's own task, so the sequence waits for the clearing itself and sees its
    // failure.
    QCoro::Task<> signOutClear() override { return m_scope->signOutClear(); }
    void clearScope() override { m_scope->clearScope(); }

private:
    std::shared_ptr<EntityCacheScope> m_scope;
};

// The reader shares ownership of the config and asks it at each call, so a base URL changed later
// is seen without rebuilding whoever holds the reader. A null config reads as an empty string.
std::function<QString()> baseUrlReader(const std::shared_ptr<ApiConfig> &config)
{
    return [config] { return config ? config->baseUrl() : QString(); };
}

// Gathers what a sign-out needs while `ref` is at hand. The runner gets copies and shared handles,
// so its later runs do not go back to `ref`, apart from the scheduler's address, which must stay
// valid as long as the runner is used.
std::shared_ptr<SignOutRunner> buildSignOutRunner(Ref &ref, SessionTeardown::ErrorReporter reporter)
{
    TeardownServices services;
    services.window =
        ref.read(isMainWindowStorageProvider) ? TeardownWindow::main : TeardownWindow::secondary;
    services.storage = ref.read(sessionSecureStorageProvider);
    services.baseUrl = baseUrlReader(ref.read(apiConfigProvider));
    // This and the optional services below are wrapped only when present. An adapter around null
    // would look like a usable service and then crash in its call; an unset field shows that there
    // is none.
    if (auto mirror = ref.read(sessionShellMirrorProvider))
        services.shellCopy = std::make_shared<MirroredShellCopy>(std::move(mirror));
    if (auto widgets = ref.read(desktopWidgetsProvider))
        services.widgets = std::make_shared<DesktopWidgetsReload>(std::move(widgets));
    if (auto notifications = ref.read(sessionNotificationsProvider))
        services.notifications = std::make_shared<NotificationsClear>(std::move(notifications));
    if (auto scope = ref.read(entityCacheScopeProvider))
        services.entityStore = std::make_shared<EntityStoreClear>(std::move(scope));
    if (auto badge = ref.read(signOutBadgeProvider))
        services.badge = std::move(badge);
    if (auto popOuts = ref.read(signOutPopOutsProvider))
        services.popOuts = std::move(popOuts);
    if (auto preferences = ref.read(sessionPreferencesProvider)) {
        // Both adapters share one preferences object: the first takes a copy of the handle, and
        // only the last use may move it.
        services.recentSearches = std::make_shared<PreferenceRecentSearches>(preferences);
        services.overdueAlerts = std::make_shared<PreferenceOverdueAlerts>(std::move(preferences));
    }

    // Read at each sign-out: the set then open is the one holding the user's sessions.
    const auto imageCaches = ref.read(windowImageCachesProvider);
    // This is the function that lists the windows, not the list itself; it is called at sign-out,
    // so windows opened in the meantime are included.
    const WindowImageCachesList openedWindows = ref.read(openedWindowsImageCachesProvider);

    SignOutSessionCalls calls;
    calls.push = ref.read(pushTeardownHookProvider);
    // The lambda owns the coordinator, so the call works even if the container has dropped it by
    // then. Without a coordinator the call stays empty.
    if (auto coordinator = ref.read(tokenRefreshCoordinatorProvider))
        calls.endRefreshSession = [coordinator] { coordinator->endSession(); };
    // Recording and draining are set together or not at all, both on the same object, so a token
    // recorded by one is there for the other to send.
    if (auto revocations = ref.read(sessionRevocationsProvider)) {
        calls.recordRevocation = [revocations](QString token) {
            return revocations->record(std::move(token));
        };
        calls.drainRevocations = [revocations] { return revocations->drain(); };
    }
    return std::make_shared<SequenceSignOutRunner>(SequenceSignOutRunner::Dependencies{
        &ref.scheduler(), std::move(reporter),
        [services, imageCaches, openedWindows] {
            // The caches are added to a fresh copy, never to the captured services. With two other
            // windows open, each sign-out gets two entries; adding to the shared set would give
            // four the second time and keep old caches alive.
            auto current = services;
            if (imageCaches)
                current.imageCaches = imageCaches->current();
            if (openedWindows)
                for (const auto &window : openedWindows())
                    if (window)
                        current.otherWindowsImageCaches.push_back(window->current());
            return current;
        },
        std::move(calls)});
}

} // namespace

// The default is a null handle, which buildSignOutRunner reads as no badge.
const Provider<std::shared_ptr<SignOutBadge>> signOutBadgeProvider(
    QStringLiteral("signOutBadgeProvider"), [](Ref &) { return std::shared_ptr<SignOutBadge>(); }, KeepAlive::yes);

const Provider<std::shared_ptr<SignOutPopOuts>> signOutPopOutsProvider(
    QStringLiteral("signOutPopOutsProvider"), [](Ref &) { return std::shared_ptr<SignOutPopOuts>(); },
    KeepAlive::yes);

const Provider<WindowImageCachesList> openedWindowsImageCachesProvider(
    QStringLiteral("openedWindowsImageCachesProvider"), [](Ref &) { return WindowImageCachesList(); },
    KeepAlive::yes);

// Unlike its neighbours, the default is a real, empty slot. The push registration and the runner
// get the same object, so a hook filled in after the runner was built is still found at sign-out.
const Provider<std::shared_ptr<PushTeardownHook>> pushTeardownHookProvider(
    QStringLiteral("pushTeardownHookProvider"), [](Ref &) { return std::make_shared<PushTeardownHook>(); },
    KeepAlive::yes);

const Provider<std::shared_ptr<ShellSessionMirror>> windowShellMirrorProvider(
    QStringLiteral("windowShellMirrorProvider"), [](Ref &) { return std::shared_ptr<ShellSessionMirror>(); },
    KeepAlive::yes);

std::shared_ptr<SessionRevocations> startWindowRevocations(std::shared_ptr<ApiConfig> config,
                                                           std::shared_ptr<KeyStore> keyStore,
                                                           Scheduler &scheduler,
                                                           Stream<ConnectivityStatus> connectivity)
{
    // `config` must not be null, since it is dereferenced here. It is passed as a copy and not
    // moved, because the other arguments and the base URL reader below use it too.
    auto client = buildAuthRefreshClient(makeConfiguredTransport(config, scheduler), baseUrlOf(*config),
                                         userAgentOf(*config), makeRateLimitGate(scheduler));
    auto revocations = std::make_shared<SessionRevocations>(SessionRevocations::Dependencies{
        std::move(keyStore), std::move(client), baseUrlReader(config), &scheduler});
    // Started before it is returned, so the caller must not start it again.
    revocations->start(std::move(connectivity));
    return revocations;
}

std::vector<Override> sessionOverrides(SessionWiring wiring)
{
    std::vector<Override> overrides;
    // The session seams below forward to other providers at read time, so an override of the
    // target, such as the one for windowShellMirrorProvider, reaches the seam as well.
    overrides.push_back(authSessionProvider.overrideWith(
        [](Ref &ref) -> std::shared_ptr<AuthSession> { return ref.read(authStateSessionProvider); }));
    overrides.push_back(sessionRefreshClientProvider.overrideWith(
        [](Ref &ref) { return ref.read(authRefreshClientProvider); }));
    overrides.push_back(sessionSecureStorageProvider.overrideWith(
        [](Ref &ref) { return ref.read(secureStorageServiceProvider); }));
    overrides.push_back(
        sessionKeyStoreProvider.overrideWith([](Ref &ref) { return ref.read(secureStorageProvider); }));
    overrides.push_back(sessionShellMirrorProvider.overrideWith(
        [](Ref &ref) { return ref.read(windowShellMirrorProvider); }));
    // The mirror needs both the channels and the preferences. With either missing, the provider
    // keeps its null default and the sign-out gets no shell copy.
    if (wiring.channels && wiring.preferences) {
        overrides.push_back(windowShellMirrorProvider.overrideWith(
            [channels = wiring.channels, preferences = wiring.preferences](Ref &ref) {
                return std::make_shared<ShellSessionMirror>(channels, preferences,
                                                            baseUrlReader(ref.read(apiConfigProvider)));
            }));
    }
    // Captured by the lambda, so a rebuilt scope is given the same preferences object.
    if (wiring.preferences) {
        overrides.push_back(sessionPreferencesProvider.overrideWith(
            [preferences = wiring.preferences](Ref &) { return preferences; }));
    }
    // The coordinator's reload after a persisted rotation reaches the same widgets as the auth state's.
    overrides.push_back(reloadAllWidgetsNowProvider.overrideWith([](Ref &ref) {
        // Gives a callable in both cases: without widgets it does nothing, so the caller need not
        // test for an empty function.
        const auto widgets = ref.read(desktopWidgetsProvider);
        return widgets ? std::function<void()>([widgets] { widgets->reloadAllNow(); })
                       : std::function<void()>([] {});
    }));
    overrides.push_back(signOutRunnerProvider.overrideWith(
        [reporter = wiring.reportTeardownFailure](Ref &ref) { return buildSignOutRunner(ref, reporter); }));
    // The shared handle lives in the override, so each rebuild of the scope finds the same
    // revocations and a drain under way is not cut off with the old scope.
    if (wiring.revocations) {
        overrides.push_back(sessionRevocationsProvider.overrideWith(
            [revocations = wiring.revocations](Ref &) { return revocations; }));
    }
    for (auto &override : connectivityOverrides())
        overrides.push_back(std::move(override));
    return overrides;
}

// Seams the running window is to bind; until then their defaults do nothing.
const SeamRegistration windowShellMirrorSeam(windowShellMirrorProvider, "s2");
// Objects at namespace scope in one source file are initialized in the order of their definition,
// so the registrations stay below the providers they take.
const SeamRegistration signOutBadgeSeam(signOutBadgeProvider, "s21");
const SeamRegistration signOutPopOutsSeam(signOutPopOutsProvider, "s21");
const SeamRegistration openedWindowsImageCachesSeam(openedWindowsImageCachesProvider, "s21");

} // namespace quellory
