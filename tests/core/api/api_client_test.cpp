#include "core/api/api_client.h"
#include "core/api/handlers/circuit_breaker.h"
#include "core/api/handlers/no_retry_zone_interceptor.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/api/handlers/rate_limit_gate.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/core/api/fake_auth_session.h"
#include "tests/platform/http/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Logs "<name>:<hook>" before handing each hook to the handler it wraps.
class RecordingHandler final : public Interceptor {
public:
    RecordingHandler(QString name, std::shared_ptr<Interceptor> inner, std::shared_ptr<QStringList> log)
        : m_name(std::move(name)), m_inner(std::move(inner)), m_log(std::move(log))
    {
    }
    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        m_log->append(m_name + QStringLiteral(":request"));
        return m_inner->onRequest(std::move(options));
    }
    QCoro::Task<ResponseResult> onResponse(Response response) override
    {
        m_log->append(m_name + QStringLiteral(":response"));
        return m_inner->onResponse(std::move(response));
    }
    QCoro::Task<ErrorResult> onError(HttpError error) override
    {
        m_log->append(m_name + QStringLiteral(":error"));
        return m_inner->onError(std::move(error));
    }

private:
    QString m_name;
    std::shared_ptr<Interceptor> m_inner;
    std::shared_ptr<QStringList> m_log;
};

class OnlineConnectivity final : public ConnectivityView {
public:
    ConnectivityStatus effectiveStatus() const override { return ConnectivityStatus::online; }
    void markReachable() override {}
    void markUnreachable() override {}
};

class RecordingOutbox final : public OutboxWriter {
public:
    QCoro::Task<QString> enqueueRequest(OutboxRequest request) override
    {
        entries.push_back(std::move(request));
        co_return QStringLiteral("k%1").arg(entries.size());
    }
    std::vector<OutboxRequest> entries;
};

// The assembled service client over a fake service, every handler wrapped to record its hooks.
class ApiClientTest : public ::testing::Test {
protected:
    ApiClientTest()
    {
        session->signIn(QStringLiteral("A"));
        ApiClientParts parts;
        parts.transport = fake;
        parts.scheduler = &scheduler;
        parts.baseUrl = QStringLiteral("https://api.test");
        parts.userAgent = QStringLiteral("Quellory/1.0 (test)");
        parts.deviceId = QStringLiteral("device-1");
        parts.noRetryZones = std::make_shared<NoRetryZones>();
        parts.rateLimitGate = gate;
        parts.defaultBreaker = std::make_shared<CircuitBreaker>(scheduler);
        parts.connectivity = std::make_shared<OnlineConnectivity>();
        parts.outbox = outbox;
        parts.requestSync = [this] { ++syncRequests; };
        parts.session = session;
        parts.random = [] { return 0.5; };
        parts.decorate = [log = hookLog](const QString &name, std::shared_ptr<Interceptor> handler) {
            return std::make_shared<RecordingHandler>(name, std::move(handler), log);
        };
        client = buildApiClient(std::move(parts));
    }

    // How often each handler's `hook` ran, in chain order.
    std::vector<int> hookCounts(const char *hook) const
    {
        std::vector<int> counts;
        for (const auto &name : apiClientHandlerNames())
            counts.push_back(int(hookLog->count(name + QLatin1Char(':') + QLatin1String(hook))));
        return counts;
    }

    QStringList hooksOf(const char *hook) const
    {
        QStringList names;
        for (const auto &entry : *hookLog) {
            if (entry.endsWith(QLatin1Char(':') + QLatin1String(hook)))
                names.append(entry.section(QLatin1Char(':'), 0, 0));
        }
        return names;
    }

    VirtualScheduler scheduler;
    std::shared_ptr<QStringList> hookLog = std::make_shared<QStringList>();
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    std::shared_ptr<RateLimitGate> gate = std::make_shared<RateLimitGate>(scheduler);
    std::shared_ptr<RecordingOutbox> outbox = std::make_shared<RecordingOutbox>();
    std::shared_ptr<FakeAuthSession> session = std::make_shared<FakeAuthSession>(scheduler);
    int syncRequests = 0;
    std::shared_ptr<HttpClient> client;
};

TEST_F(ApiClientTest, handlersRunInChainOrderWithTheClientDefaults)
{
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json({{"ok", true}}));
    ASSERT_TRUE(await(client->get(QStringLiteral("/tasks"))).response);

    // The coalescer answers the caller from a shared fetch that it sends through the whole client.
    const QStringList &names = apiClientHandlerNames();
    EXPECT_EQ(hooksOf("request"), names.mid(0, 3) + names);
    EXPECT_EQ(hooksOf("response"), names);
    EXPECT_EQ(hooksOf("error"), QStringList());

    const auto &sent = fake->lastRequest();
    EXPECT_EQ(sent.url().toString(), QStringLiteral("https://api.test/tasks"));
    const std::vector<std::pair<const char *, const char *>> headers = {{"Content-Type", "application/json"},
                                                                        {"Accept", "application/json"},
                                                                        {"User-Agent", "Quellory/1.0 (test)"},
                                                                        {"X-Device-Id", "device-1"},
                                                                        {"Authorization", "Bearer A"}};
    for (const auto &[name, value] : headers)
        EXPECT_EQ(sent.headers.value(QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
    EXPECT_EQ(sent.connectTimeout, 8s);
    EXPECT_EQ(sent.sendTimeout, 20s);
    EXPECT_EQ(sent.receiveTimeout, 20s);
    EXPECT_EQ(sent.effectiveResponseType(), ResponseType::json);
}

TEST_F(ApiClientTest, retriesAndAuthReplaysPassEveryHandlerAgain)
{
    struct Case {
        const char *name;
        FakeTransport::Answer first;
        const char *resendExtra;
    };
    const std::vector<Case> cases = {
        {"retry after a server error", FakeTransport::Answer::json({{"error", "down"}}, 503), "retryCount"},
        {"replay after a 401", FakeTransport::Answer::json({{"error", "expired"}}, 401), "authReplayed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hookLog->clear();
        fake->clearRequests();
        fake->once(HttpMethod::post, "/tasks", c.first);
        fake->on(HttpMethod::post, "/tasks", FakeTransport::Answer::json({{"ok", true}}));

        // A write: it is not coalesced and, with its automatic idempotency key, may be retried.
        auto pending = capture(client->post(QStringLiteral("/tasks"), JsonBody{{{"title", "a"}}}));
        scheduler.advance(1s); // the retry's pause
        const auto outcome = QCoro::waitFor(pending);
        ASSERT_TRUE(outcome.response);
        EXPECT_EQ(hookCounts("request"), std::vector<int>(9, 2));
        ASSERT_EQ(fake->requests().size(), 2u);
        const auto &resend = fake->requests()[1].extras;
        EXPECT_TRUE(resend.contains(QString::fromLatin1(c.resendExtra)));
        EXPECT_TRUE(resend.flag(QStringLiteral("skipCoalesce")));
    }
}

TEST_F(ApiClientTest, theGatesLocal429ReachesNeitherTheServiceNorTheErrorHooks)
{
    auto tooMany = FakeTransport::Answer::json({{"error", "slow down"}}, 429);
    tooMany.headers.set(QStringLiteral("x-ratelimit-scope"), QStringLiteral("api"));
    tooMany.headers.set(QStringLiteral("retry-after"), QStringLiteral("60"));
    fake->on(HttpMethod::get, "/tasks", tooMany);
    ASSERT_TRUE(await(client->get(QStringLiteral("/tasks"))).error);
    ASSERT_EQ(fake->requests().size(), 1u);

    hookLog->clear();
    const auto outcome = await(client->get(QStringLiteral("/tasks")));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->statusCode(), 429);
    EXPECT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(*hookLog, QStringList({QStringLiteral("NoRetryZoneInterceptor:request"),
                                     QStringLiteral("RateLimitGate:request")}));
}

TEST_F(ApiClientTest, identicalConcurrentGetsShareOneFetch)
{
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json({{"ok", true}}).held());
    std::vector<QCoro::Task<Outcome>> pending;
    for (int i = 0; i < 5; ++i)
        pending.push_back(capture(client->get(QStringLiteral("/tasks"))));
    fake->releaseAll();
    for (auto &task : pending)
        EXPECT_TRUE(QCoro::waitFor(task).response);
    EXPECT_EQ(fake->requests().size(), 1u);
}

TEST(AuthRefreshClient, carriesOnlyTheGateAndShortTimeouts)
{
    VirtualScheduler scheduler;
    auto fake = std::make_shared<FakeTransport>();
    auto gate = std::make_shared<RateLimitGate>(scheduler);
    auto client =
        buildAuthRefreshClient(fake, QStringLiteral("https://api.test"), QStringLiteral("UA"), gate);
    ASSERT_EQ(client->interceptors().size(), 1u);
    EXPECT_EQ(client->interceptors()[0], gate);

    fake->on(HttpMethod::post, "/auth/refresh", FakeTransport::Answer::json({{"ok", true}}));
    ASSERT_TRUE(await(client->post(QStringLiteral("/auth/refresh"))).response);
    const auto &sent = fake->lastRequest();
    EXPECT_EQ(sent.headers.value(QStringLiteral("User-Agent")), QStringLiteral("UA"));
    EXPECT_EQ(sent.headers.value(QStringLiteral("Accept")), QStringLiteral("application/json"));
    EXPECT_FALSE(sent.headers.contains(QStringLiteral("X-Device-Id")));
    EXPECT_FALSE(sent.headers.contains(QStringLiteral("Authorization")));
    EXPECT_EQ(sent.connectTimeout, 6s);
    EXPECT_EQ(sent.receiveTimeout, 6s);
    EXPECT_EQ(sent.sendTimeout.value_or(0ms), 0ms);
}

// The window's client is retired without force when the window closes: a request waiting to be
// sent again must end there and then, and the client must go without anything polling for it.
TEST_F(ApiClientTest, retiredClientEndsRequestsWaitingToBeSentAgainAndGoesAtOnce)
{
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::empty(503));
    auto pending = capture(client->get(QStringLiteral("/tasks")));
    scheduler.runMicrotasks();
    ASSERT_EQ(fake->requests().size(), 1u);
    ASSERT_FALSE(pending.isReady());

    std::weak_ptr<HttpClient> watch = client;
    retireClient(std::move(client), scheduler, false);
    ASSERT_TRUE(pending.isReady());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    const auto outcome = QCoro::waitFor(pending);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);
    scheduler.advance(1h);
    EXPECT_EQ(fake->requests().size(), 1u);
}

TEST(RetireClient, closesAndLetsOrAbortsTheRequestsInFlight)
{
    struct Case {
        bool force;
        bool answered;
    };
    for (const auto &c : std::vector<Case>{{false, true}, {true, false}}) {
        SCOPED_TRACE(c.force ? "with force" : "without force");
        VirtualScheduler scheduler;
        auto fake = std::make_shared<FakeTransport>();
        auto client =
            std::make_shared<HttpClient>(fake, BaseOptions{.baseUrl = QStringLiteral("https://api.test")});
        fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json({{"ok", true}}).held());
        auto inFlight = capture(client->get(QStringLiteral("/tasks")));
        std::weak_ptr<HttpClient> watch = client;

        retireClient(client, scheduler, c.force);
        EXPECT_TRUE(await(client->get(QStringLiteral("/later"))).error);
        client.reset();
        fake->releaseAll();
        const auto outcome = QCoro::waitFor(inFlight);
        EXPECT_EQ(outcome.response.has_value(), c.answered);
        if (!c.answered) {
            EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);
        }
        scheduler.advance(1s);
        EXPECT_TRUE(watch.expired());
    }
}

} // namespace
} // namespace quellory::testing
