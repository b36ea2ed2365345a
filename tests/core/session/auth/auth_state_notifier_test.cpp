/*
 * Runs the auth state provider inside a provider container built over fakes and a virtual clock,
 * and follows it from restore to sign-out. The fixture gives the same gate and client to the
 * container and to the test, so a request sent by the test meets whatever state the container's
 * restart leaves behind. A test advances the scheduler, then reads the provider to see what was
 * published. The last test drives the scope host without a container, to pin down when a requested
 * restart really runs.
 */
#include "core/session/auth/auth_state_notifier.h"

#include "core/api/api_providers.h"
#include "core/api/handlers/rate_limit_gate.h"
#include "core/session/key_store.h"
#include "core/session/refresh/refresh_providers.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "provider_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kBaseUrl = QStringLiteral("https://api.test");
const QString kTasksPath = QStringLiteral("/tasks");

// A window's container over fakes: the stored session of "u1", a service client behind the shared
// rate-limit gate, and (optionally) the root view's session scope.
class AuthProvidersTest : public ::testing::Test {
protected:
    // Call this once per test, because each call adds the gate to the shared client's interceptors
    // again. The client override is a factory so that builds can be counted; it still hands back
    // the same client object.
    std::vector<Override> overrides()
    {
        gatedClient->addInterceptor(gate);
        return {
            sessionSecureStorageProvider.overrideWithValue(storage),
            sessionRefreshClientProvider.overrideWithValue(
                std::make_shared<HttpClient>(transport, BaseOptions{kBaseUrl})),
            sessionKeyStoreProvider.overrideWithValue(std::make_shared<InMemoryKeyStore>()),
            rateLimitGateProvider.overrideWithValue(gate),
            apiClientProvider.overrideWith([this](Ref &) {
                ++apiClientBuilds;
                return gatedClient;
            }),
        };
    }

    std::size_t taskRequests() const { return transport->requestCount(HttpMethod::get, kTasksPath); }
    // Errors are swallowed because a limited or held request may throw. Tests judge the result by
    // taskRequests(), which counts what reached the transport.
    void sendTaskRequest()
    {
        try {
            runToEnd(gatedClient->get(kTasksPath));
        } catch (const std::exception &) {
        }
    }

    // Declared first because the storage and the gate are built from it in their initializers, and
    // members are initialized in declaration order.
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<SecureStorage> storage = makeStorageWithSession(scheduler);
    std::shared_ptr<RateLimitGate> gate = std::make_shared<RateLimitGate>(scheduler);
    std::shared_ptr<HttpClient> gatedClient = std::make_shared<HttpClient>(transport, BaseOptions{kBaseUrl});
    int apiClientBuilds = 0;
    LogCapture log;
};

TEST_F(AuthProvidersTest, restoreThenSignOutGivesAFreshSignedOutScope)
{
    // The host needs its rebuild callback before the container exists, while the container needs
    // the host's scope override. The pointer breaks that circle and must be set before a restart
    // can run.
    ProviderContainer *current = nullptr;
    SessionScopeHost host(scheduler, [&current] { current->reset(); });
    auto all = overrides();
    all.push_back(overrideSessionScope(host));
    ProviderContainer container(scheduler, std::move(all));
    current = &container;

    auto watched = container.watch(authStateProvider);
    // The restore has not finished before the clock moves, so the status starts as unknown.
    EXPECT_EQ(container.read(authStateProvider).status, AuthStatus::unknown);
    scheduler.advance(1s);
    const AuthState restored = container.read(authStateProvider);
    EXPECT_TRUE(restored.isSignedIn());
    EXPECT_EQ(restored.epoch, 1);
    EXPECT_TRUE(transport->requests().empty()) << "restore at start makes no network call";
    EXPECT_TRUE(
        log.contains(QStringLiteral("[AuthStateNotifier] authenticated 0ms (local only, no network)")));

    // A 429 holds the path: the next request is refused without reaching the service.
    auto limited = FakeTransport::Answer::empty(429);
    limited.headers.set(QStringLiteral("x-ratelimit-scope"), QStringLiteral("api"));
    limited.headers.set(QStringLiteral("retry-after"), QStringLiteral("600"));
    transport->once(HttpMethod::get, kTasksPath, limited);
    // The first call uses up the scripted 429 and makes the gate hold the path. The second is
    // refused by the gate, so the transport count stays at 1.
    sendTaskRequest();
    sendTaskRequest();
    ASSERT_EQ(taskRequests(), 1u);
    // Both baselines are taken after the restore, so later differences come from the sign-out and
    // the restart.
    const int buildsBefore = apiClientBuilds;
    const int readsBefore = storageReads(*storage);

    runToEnd(container.notifier(authStateProvider).signOut(QStringLiteral("Signed out on another device")));
    scheduler.advance(1s);

    EXPECT_EQ(host.generation(), 1);
    EXPECT_EQ(host.takeNotice(), QStringLiteral("Signed out on another device"));
    EXPECT_EQ(host.takeNotice(), std::nullopt) << "the notice is shown once";
    EXPECT_EQ(storageClears(*storage), 1);
    // The epoch falls from 1 to 0 because this state belongs to a newly built scope, not to the
    // one that signed out.
    const AuthState after = container.read(authStateProvider);
    EXPECT_EQ(after.status, AuthStatus::unauthenticated);
    EXPECT_EQ(after.epoch, 0);
    scheduler.advance(1s);
    EXPECT_EQ(storageReads(*storage), readsBefore) << "the new scope does not read the stored session";
    EXPECT_FALSE(container.notifier(authStateProvider).core().isRetired());
    EXPECT_GT(apiClientBuilds, buildsBefore);

    // The clock was advanced by two seconds since the 429 asked for 600, and the gate is the same
    // object, so the hold did not run out or vanish with a replaced gate.
    sendTaskRequest();
    EXPECT_EQ(taskRequests(), 2u) << "the old hold is gone";
}

TEST_F(AuthProvidersTest, defaultScopeRestartDoesNothing)
{
    const SessionScope scope;
    EXPECT_TRUE(scope.isInitial);
    EXPECT_FALSE(scope.canRestart());
    // Without a restart to call, this must return quietly.
    scope.callRestart(QStringLiteral("ignored"));

    ProviderContainer container(scheduler, overrides());
    auto watched = container.watch(authStateProvider);
    scheduler.advance(1s);
    ASSERT_TRUE(container.read(authStateProvider).isSignedIn());
    auto &notifier = container.notifier(authStateProvider);
    // The address identifies the instance: a rebuilt notifier would bring another core, so an
    // equal address after sign-out shows that the old one stayed in use.
    const AuthStateCore *before = &notifier.core();

    runToEnd(notifier.signOut());
    scheduler.advance(1s);
    EXPECT_EQ(container.read(authStateProvider).status, AuthStatus::unauthenticated);
    EXPECT_EQ(&container.notifier(authStateProvider).core(), before) << "nothing was rebuilt";
    EXPECT_FALSE(before->isRetired());
}

TEST_F(AuthProvidersTest, everyStateIsPublishedEvenWhenEqual)
{
    ProviderContainer container(scheduler, overrides());
    int changes = 0;
    auto listened = container.listen(
        authStateProvider, [&changes](const std::optional<AuthState> &, const AuthState &) { ++changes; });
    scheduler.advance(1s);
    ASSERT_EQ(changes, 1);
    auto &core = container.notifier(authStateProvider).core();
    // The first call moves from signed in to signed out, the second publishes an equal state. Both
    // must reach the listener: 1 from the restore plus 2 gives 3.
    core.setSignedOut(false);
    core.setSignedOut(false);
    EXPECT_EQ(changes, 3);
}

} // namespace

namespace {

TEST(SessionScopeHost, restartsRebuildOnceAfterTheCallerAndNeverOnceHidden)
{
    VirtualScheduler scheduler;
    int rebuilds = 0;
    SessionScopeHost host(scheduler, [&rebuilds] { ++rebuilds; });
    EXPECT_TRUE(host.currentScope().isInitial);
    // A copy is kept so that later calls come from the old scope, even after the host has moved on
    // to a new one.
    const SessionScope first = host.currentScope();

    first.callRestart(QStringLiteral("one"));
    // Two requests before the microtasks run are merged into one rebuild, and the later notice
    // wins.
    first.callRestart(QStringLiteral("two"));
    EXPECT_EQ(rebuilds, 0) << "the sign-out that asked finishes first";
    scheduler.runMicrotasks();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(host.currentScope().isInitial);
    EXPECT_EQ(host.currentScope().notice, QStringLiteral("two"));

    host.hide();
    // A hidden host drops the request entirely: the count stays at 1 and the empty notice does not
    // replace "two".
    first.callRestart(std::nullopt);
    scheduler.runMicrotasks();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(host.currentScope().notice, QStringLiteral("two"));
}

} // namespace
