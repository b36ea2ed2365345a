/*
 * Drives a circuit breaker on virtual time, first by itself and then inside a client's handler
 * chain. The unit tests feed it failures and successes by hand and advance the scheduler past its
 * 30 s waits. The chain tests let a stubbed GET /tasks time out until that path group opens, then
 * look at what reached the transport, which hooks ran and what the outbox took. Requests are
 * awaited one after another, so the failures stay consecutive.
 */
#include "core/api/handlers/circuit_breaker.h"

#include "chain_fixture.h"

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

TEST(CircuitBreakerUnit, countsOnlyConsecutiveFailures)
{
    // 'f' failure, 's' success; the state after the whole sequence.
    struct Case {
        const char *events;
        CircuitState expected;
    };
    // Five failures in a row open the circuit, and a success in between starts the count again:
    // ffffsffff has eight failures but no run longer than four, while ffffsfffff ends in a run of
    // five.
    const std::vector<Case> cases = {
        {"ffff", CircuitState::closed},      {"fffff", CircuitState::open},
        {"ffffsffff", CircuitState::closed}, {"ffffsfffff", CircuitState::open},
        {"fffffssss", CircuitState::open}, // answers of requests in flight are ignored while open
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.events);
        VirtualScheduler scheduler;
        CircuitBreaker breaker(scheduler);
        for (const char *e = c.events; *e; ++e)
            *e == 'f' ? breaker.recordFailure() : breaker.recordSuccess();
        EXPECT_EQ(breaker.state(), c.expected);
        // Virtual time stands still here, so half-open cannot occur and a request is allowed
        // exactly when the circuit is closed.
        EXPECT_EQ(breaker.allowRequest(), c.expected != CircuitState::open);
    }
}

TEST(CircuitBreakerUnit, opensForThirtySecondsThenProbes)
{
    VirtualScheduler scheduler;
    CircuitBreaker breaker(scheduler);
    for (int i = 0; i < 5; ++i)
        breaker.recordFailure();
    scheduler.advance(29s);
    EXPECT_FALSE(breaker.allowRequest());
    // 29 s plus this one make the full 30 s. The state moves to half-open by time alone, before
    // any request asks.
    scheduler.advance(1s);
    EXPECT_EQ(breaker.state(), CircuitState::halfOpen);
    EXPECT_TRUE(breaker.allowRequest());

    // One failure while half-open opens it for another 30 s.
    breaker.recordFailure();
    EXPECT_EQ(breaker.state(), CircuitState::open);
    scheduler.advance(30s);
    breaker.recordSuccess();
    breaker.recordSuccess();
    // Two successes are not enough to leave half-open; the third closes the circuit.
    EXPECT_EQ(breaker.state(), CircuitState::halfOpen);
    breaker.recordSuccess();
    EXPECT_EQ(breaker.state(), CircuitState::closed);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);

    // A new session starts closed, with no failure remembered and no timer left.
    for (int i = 0; i < 5; ++i)
        breaker.recordFailure();
    breaker.resetForNewSession();
    EXPECT_EQ(breaker.state(), CircuitState::closed);
    // The reset comes while the circuit is open, so both the failure time and the running 30 s
    // timer have to be dropped.
    EXPECT_FALSE(breaker.lastFailureTime());
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST(CircuitBreakerUnit, refusalTextAndCountedFailures)
{
    EXPECT_EQ(CircuitOpenException().toString(),
              QStringLiteral("CircuitOpenException(retryAfter: 0:00:30.000000)"));
    // 3,723,000,004 microseconds are 3600 + 120 + 3 seconds and 4 microseconds, hence
    // 1:02:03.000004. Minutes and seconds are padded to two digits and the fraction to six, the
    // hours not at all.
    EXPECT_EQ(durationText(Duration(3'723'000'004)), QStringLiteral("1:02:03.000004"));
    // The minus sign stands once, before the hours, and the parts are those of the absolute value.
    EXPECT_EQ(durationText(-1500ms), QStringLiteral("-0:00:01.500000"));

    struct Case {
        HttpErrorKind kind;
        int status;
        bool counted;
    };
    // Time-outs, connection errors and the 5xx answers count, the 4xx ones do not. Cancelled must
    // stay uncounted because a refusal by an open circuit is itself reported with that kind.
    const std::vector<Case> cases = {
        {HttpErrorKind::connectTimeout, 0, true},  {HttpErrorKind::sendTimeout, 0, true},
        {HttpErrorKind::receiveTimeout, 0, true},  {HttpErrorKind::connectionError, 0, true},
        {HttpErrorKind::badResponse, 500, true},   {HttpErrorKind::badResponse, 503, true},
        {HttpErrorKind::badResponse, 404, false},  {HttpErrorKind::badResponse, 422, false},
        {HttpErrorKind::badResponse, 429, false},  {HttpErrorKind::cancelled, 0, false},
        {HttpErrorKind::badCertificate, 0, false}, {HttpErrorKind::unknown, 0, false},
    };
    for (const auto &c : cases) {
        std::optional<Response> response;
        // Status 0 marks a failure without any answer, so the optional stays empty.
        if (c.status)
            response = Response{.statusCode = c.status};
        EXPECT_EQ(isCircuitFailure(HttpError(c.kind, "x", {}, response)), c.counted)
            << kindName(c.kind).toStdString() << " " << c.status;
    }
}

// An outbox that takes every write and answers with the failure the caller sees.
class RecordingOutbox : public OfflineHandOff {
public:
    bool isQueueable(const RequestOptions &request) const override
    {
        return request.method != HttpMethod::get;
    }
    QCoro::Task<HttpError> enqueue(RequestOptions request) override
    {
        queued.push_back(request);
        co_return HttpError(HttpErrorKind::unknown, QStringLiteral("OFFLINE_QUEUED"), request);
    }
    std::vector<RequestOptions> queued;
};

class CircuitBreakerChainTest : public ChainFixture {
protected:
    CircuitBreakerChainTest()
    {
        // The order matters for the hook log: a request refused by the breakers has passed first
        // but not yet last.
        use(first);
        use(breakers);
        use(last);
        // GET /tasks is the one stub that fails; other requests, such as /notes or /, fall to the
        // handler and succeed.
        fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::fail(HttpErrorKind::receiveTimeout));
        fake->setHandler([](const RequestOptions &) { return FakeTransport::Answer::json({{"ok", true}}); });
    }

    void failTasksFiveTimes()
    {
        // The fifth request still fails with the transport's time-out, not with a refusal, since
        // the circuit opens after that failure is recorded.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(await(client.get("/tasks")).error->kind(), HttpErrorKind::receiveTimeout);
    }

    std::shared_ptr<ScriptedInterceptor> first = recorder("first");
    // Members are built in the order they are declared, so the breaker and the outbox must stand
    // above the interceptor that takes them.
    std::shared_ptr<CircuitBreaker> defaultBreaker = std::make_shared<CircuitBreaker>(scheduler);
    std::shared_ptr<RecordingOutbox> outbox = std::make_shared<RecordingOutbox>();
    std::shared_ptr<CircuitBreakerInterceptor> breakers =
        std::make_shared<CircuitBreakerInterceptor>(scheduler, defaultBreaker, outbox);
    std::shared_ptr<ScriptedInterceptor> last = recorder("last");
};

TEST_F(CircuitBreakerChainTest, anOpenGroupIsRefusedLocallyWhileOthersGoOut)
{
    failTasksFiveTimes();
    fake->clearRequests();
    hookLog->clear();

    // The failures were on /tasks, yet /tasks/123 is refused too, as both paths share one breaker.
    const auto refused = await(client.get("/tasks/123"));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind(), HttpErrorKind::cancelled);
    EXPECT_EQ(refused.error->message(), QStringLiteral("CircuitOpenException(retryAfter: 0:00:30.000000)"));
    EXPECT_THROW(std::rethrow_exception(refused.error->inner()), CircuitOpenException);
    EXPECT_TRUE(fake->requests().empty());
    // Refusals still pass every error hook, and are not counted themselves.
    EXPECT_EQ(*hookLog, QStringList({"first:request", "first:error", "last:error"}));

    EXPECT_TRUE(await(client.get("/notes")).response);
    EXPECT_TRUE(await(client.get("/")).response);
    // Still closed, so the five /tasks failures did not open the default breaker.
    EXPECT_EQ(defaultBreaker->state(), CircuitState::closed);

    // A write of the open group waits in the outbox instead.
    const auto patched = await(client.patch("/tasks/123", JsonBody{{{"title", "x"}}}));
    ASSERT_TRUE(patched.error);
    EXPECT_EQ(patched.error->message(), QStringLiteral("OFFLINE_QUEUED"));
    ASSERT_EQ(outbox->queued.size(), 1u);
    EXPECT_EQ(outbox->queued.front().path, QStringLiteral("/tasks/123"));
    // ... unless it is itself an outbox replay.
    RequestOptions replay;
    replay.extras.set(QStringLiteral("isQueueReplay"), true);
    EXPECT_EQ(await(client.patch("/tasks/123", JsonBody{}, replay)).error->kind(), HttpErrorKind::cancelled);
    EXPECT_EQ(outbox->queued.size(), 1u);
}

TEST_F(CircuitBreakerChainTest, halfOpenAfterThirtyVirtualSecondsAndClosedAfterThreeAnswers)
{
    failTasksFiveTimes();
    scheduler.advance(30s);
    fake->clearRequests();
    // Half-open: the next request goes out; its time-out opens the circuit again.
    EXPECT_EQ(await(client.get("/tasks")).error->kind(), HttpErrorKind::receiveTimeout);
    EXPECT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(await(client.get("/tasks")).error->kind(), HttpErrorKind::cancelled);

    scheduler.advance(30s);
    // The stub now answers, so the three requests below count as the successes that close a
    // half-open circuit.
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json({{"ok", true}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(await(client.get("/tasks")).response);
    EXPECT_EQ(breakers->breakerFor(RequestOptions{.path = "/tasks"}).state(), CircuitState::closed);
}

TEST_F(CircuitBreakerChainTest, clientErrorsAreNotCounted)
{
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json({}, 422));
    fake->on(HttpMethod::get, "/tasks/1", FakeTransport::Answer::json({}, 404));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(await(client.get("/tasks")).error->statusCode(), 422);
        EXPECT_EQ(await(client.get("/tasks/1")).error->statusCode(), 404);
    }
    // Twelve client errors in a row, well over the limit of five, leave the count at 0.
    EXPECT_EQ(breakers->breakerFor(RequestOptions{.path = "/tasks"}).consecutiveFailures(), 0);
}

} // namespace
