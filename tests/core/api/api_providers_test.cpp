// Only provider-safe headers here: the provider container's names clash with some handler headers.
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/api/handlers/rate_limit_gate.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/platform/http/test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Reports online whatever happens and ignores both marks, so connectivity can never change the
// outcome of a test.
class OnlineConnectivity final : public ConnectivityView {
public:
    ConnectivityStatus effectiveStatus() const override { return ConnectivityStatus::online; }
    void markReachable() override {}
    void markUnreachable() override {}
};

// A window's container over a fake service. Requests go to "/auth/login", which needs no session.
struct Window {
    // The overrides replace the real transport, connectivity, outbox, sync request and session,
    // while the clients and the gate are still built by their own providers.
    Window()
        : container(scheduler,
                    {httpTransportProvider.overrideWithValue(fake),
                     connectivityViewProvider.overrideWithValue(std::make_shared<OnlineConnectivity>()),
                     outboxWriterProvider.overrideWithValue(nullptr),
                     requestSyncProvider.overrideWithValue([] {}),
                     authSessionProvider.overrideWithValue(nullptr)})
    {
        // This answer stays for the whole test; an answer added with once() is served first and
        // then used up.
        fake->on(HttpMethod::post, "/auth/login", FakeTransport::Answer::json({{"ok", true}}));
    }

    // The order of these members matters. The container is built from the scheduler and the fake,
    // so both must be initialised before it, and being declared first they are also destroyed
    // after it.
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    ProviderContainer container;
};

TEST(ApiProviders, clientsShareTheWindowsGateAndUseTheBuiltInService)
{
    Window window;
    const auto api = window.container.read(apiClientProvider);
    const auto refresh = window.container.read(authRefreshClientProvider);
    const auto gate = window.container.read(rateLimitGateProvider);
    ASSERT_EQ(api->interceptors().size(), 9u);
    // The cast only matches the element type of the list; the comparison is by address, so both
    // clients must hold the very same gate and not equal copies.
    EXPECT_EQ(api->interceptors()[1], std::static_pointer_cast<Interceptor>(gate));
    ASSERT_EQ(refresh->interceptors().size(), 1u);
    EXPECT_EQ(refresh->interceptors()[0], std::static_pointer_cast<Interceptor>(gate));
    EXPECT_EQ(api->options().baseUrl, refresh->options().baseUrl);
    EXPECT_FALSE(api->options().baseUrl.isEmpty());

    ASSERT_TRUE(await(api->post(QStringLiteral("/auth/login"))).response);
    // The call passed no headers, so the device id can only have been added by the client's own
    // handlers.
    EXPECT_TRUE(window.fake->lastRequest().headers.contains(QStringLiteral("X-Device-Id")));
}

TEST(ApiProviders, rebuildingAClientClosesTheOldOneAsItsProviderSays)
{
    struct Case {
        const char *name;
        const Provider<std::shared_ptr<HttpClient>> *provider;
        // Whether a request already under way still gets its response after its client has been
        // replaced. The refresh client is the one that drops it.
        bool inFlightFinishes;
    };
    const std::vector<Case> cases = {{"service client", &apiClientProvider, true},
                                     {"refresh client", &authRefreshClientProvider, false},
                                     {"import client", &todoistClientProvider, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        // A held answer waits for releaseAll(), which keeps the request in flight while the
        // provider is invalidated.
        window.fake->once(HttpMethod::post, "/auth/login",
                          FakeTransport::Answer::json({{"ok", true}}).held());
        const auto gate = window.container.read(rateLimitGateProvider);
        // Held weakly so that the test does not keep the old client alive itself; otherwise the
        // expiry check at the end could not pass.
        std::weak_ptr<HttpClient> old = window.container.read(*c.provider);
        auto inFlight = capture(old.lock()->post(QStringLiteral("/auth/login")));

        window.container.invalidate(*c.provider);
        const auto rebuilt = window.container.read(*c.provider);
        EXPECT_NE(rebuilt, old.lock());
        // The old client may already be gone at this point or still be kept by its running
        // request. Both are accepted, but one that still exists must be closed.
        if (auto closed = old.lock()) {
            EXPECT_TRUE(closed->isClosed());
        }
        // Rebuilding a client must not rebuild the gate, or the limits it has noted would be lost
        // to the other client.
        EXPECT_EQ(window.container.read(rateLimitGateProvider), gate);

        window.fake->releaseAll();
        const auto outcome = QCoro::waitFor(inFlight);
        EXPECT_EQ(outcome.response.has_value(), c.inFlightFinishes);
        // The clock is virtual, so work still scheduled for the old client runs only when time is
        // advanced. After that second nothing may own it any more.
        window.scheduler.advance(1s);
        EXPECT_TRUE(old.expired());
        // The held answer was used up by the old request, so the new client gets the standing one.
        EXPECT_TRUE(await(rebuilt->post(QStringLiteral("/auth/login"))).response);
    }
}

TEST(ApiProviders, theImportClientTakesEveryStatusAsAnAnswerWithNoHandlers)
{
    Window window;
    const auto import = window.container.read(todoistClientProvider);
    EXPECT_TRUE(import->interceptors().empty());
    EXPECT_EQ(import->options().baseUrl, importSourceBaseUrl());
    EXPECT_NE(import->options().baseUrl, window.container.read(apiClientProvider)->options().baseUrl);
    EXPECT_EQ(import->options().connectTimeout, 20s);
    EXPECT_EQ(import->options().receiveTimeout, 40s);

    // Both statuses must arrive as a response and not as an error, so code using this client has
    // to look at the status itself.
    for (const int status : {404, 500}) {
        SCOPED_TRACE(status);
        window.fake->once(HttpMethod::get, "/projects", FakeTransport::Answer::json({{"error", "x"}}, status));
        const auto outcome = await(import->get(QStringLiteral("/projects")));
        ASSERT_TRUE(outcome.response);
        EXPECT_EQ(outcome.response->statusCode, status);
    }
}

} // namespace
} // namespace quellory::testing
