/*
 * Checks which failures are sent again, how long the pauses last and what a re-send looks like.
 * The first tests call the rules directly; RetryChainTest puts the retry handler in a chain with
 * gate, coalescer and breaker and steps a virtual clock through the pauses. A re-send enters the
 * client again at the first handler, so the others can still change or refuse it. The last test
 * uses a client with only the retry handler and stops it in the middle of a pause.
 */
#include "core/api/handlers/retry_interceptor.h"

#include "chain_fixture.h"

#include "core/api/handlers/circuit_breaker.h"
#include "core/api/handlers/get_coalescing_interceptor.h"
#include "core/api/handlers/rate_limit_gate.h"
#include "core/api/handlers/replay.h"
#include <QBuffer>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

TEST(RetryRules, onlySafeAndTransientFailuresAreRetried)
{
    // A status of 0 means that the error is built without a response, as for failures that never
    // got one.
    struct Case {
        HttpMethod method;
        bool idempotencyKey;
        HttpErrorKind kind;
        int status;
        bool retried;
    };
    // A write is retried only with an idempotency key, because the service may already have
    // carried out the lost attempt. That holds even for a DELETE that timed out while connecting.
    // Among answers, 500, 502 and 503 are retried where the method allows it; 429 and 422 are not,
    // even for a GET.
    const std::vector<Case> cases = {
        {HttpMethod::get, false, HttpErrorKind::receiveTimeout, 0, true},
        {HttpMethod::get, false, HttpErrorKind::connectionError, 0, true},
        {HttpMethod::get, false, HttpErrorKind::badResponse, 503, true},
        {HttpMethod::get, false, HttpErrorKind::badResponse, 500, true},
        {HttpMethod::get, false, HttpErrorKind::badResponse, 429, false},
        {HttpMethod::get, false, HttpErrorKind::badResponse, 422, false},
        {HttpMethod::get, false, HttpErrorKind::cancelled, 0, false},
        {HttpMethod::get, false, HttpErrorKind::badCertificate, 0, false},
        {HttpMethod::post, false, HttpErrorKind::receiveTimeout, 0, false},
        {HttpMethod::post, false, HttpErrorKind::badResponse, 503, false},
        {HttpMethod::post, true, HttpErrorKind::receiveTimeout, 0, true},
        {HttpMethod::del, false, HttpErrorKind::connectTimeout, 0, false},
        {HttpMethod::patch, true, HttpErrorKind::badResponse, 502, true},
    };
    for (const auto &c : cases) {
        RequestOptions request{.method = c.method};
        if (c.idempotencyKey)
            request.headers.set("idempotency-key", "k1");
        std::optional<Response> response;
        if (c.status)
            response = Response{.statusCode = c.status};
        EXPECT_EQ(shouldRetry(HttpError(c.kind, "x", request, response)), c.retried)
            << methodName(c.method).toStdString() << " key=" << c.idempotencyKey << " "
            << kindName(c.kind).toStdString() << " " << c.status;
    }
}

TEST(RetryRules, delaysGrowAndStayWithinTheJitter)
{
    // The pause is 500 ms doubled for each earlier retry, times a factor from 0.75 to 1.25 picked
    // by the draw. Draw 0.0 gives 375 ms and 0.5 gives 500 ms; for the third pause, 2000 ms times
    // 0.75 gives 1500 ms.
    EXPECT_EQ(retryDelay(0, 0.0), 375ms);
    EXPECT_EQ(retryDelay(0, 0.5), 500ms);
    EXPECT_EQ(retryDelay(2, 0.0), 1500ms);
    // Uncapped this would be 32000 ms times 0.75, or 24000 ms. Getting 8000 and not 6000 shows
    // that the cap applies after the jitter.
    EXPECT_EQ(retryDelay(6, 0.0), 8000ms); // capped
    auto random = seededUniformSource(42);
    const std::vector<std::pair<std::chrono::milliseconds, std::chrono::milliseconds>> bounds = {
        {375ms, 625ms}, {750ms, 1250ms}, {1500ms, 2500ms}};
    for (int n = 0; n < 3; ++n) {
        // Both start outside the possible range, so the first draw replaces them.
        std::chrono::milliseconds low = 1h, high = 0ms;
        for (int i = 0; i < 2000; ++i) {
            const auto delay = retryDelay(n, random());
            low = std::min(low, delay);
            high = std::max(high, delay);
        }
        EXPECT_GE(low, bounds[n].first);
        // The upper bound is strict while the lower one is not, since a draw can be 0 but stays
        // below 1.
        EXPECT_LT(high, bounds[n].second);
        // The draws spread over the range rather than sitting on one value.
        EXPECT_LT(low, bounds[n].first + (bounds[n].second - bounds[n].first) / 10);
        // For the first pause the span is 250 ms, so the smallest delay has to be under 400 ms and
        // the largest over 600 ms.
        EXPECT_GT(high, bounds[n].second - (bounds[n].second - bounds[n].first) / 10);
    }
    // One seed, one sequence.
    auto a = seededUniformSource(7);
    auto b = seededUniformSource(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a(), b());
}

class RetryChainTest : public ChainFixture {
protected:
    // Requests meet the handlers in the order added here. The breaker has to come before the retry
    // handler so that it has counted a failure before the pause begins; theBreakerCanRefuseARetry
    // depends on this.
    RetryChainTest()
    {
        use(first);
        use(gate);
        use(coalescer);
        use(breakers);
        use(retry);
        use(last);
    }

    std::shared_ptr<ScriptedInterceptor> first = recorder("first");
    std::shared_ptr<RateLimitGate> gate = std::make_shared<RateLimitGate>(scheduler);
    std::shared_ptr<GetCoalescingInterceptor> coalescer = std::make_shared<GetCoalescingInterceptor>(client);
    std::shared_ptr<CircuitBreakerInterceptor> breakers =
        std::make_shared<CircuitBreakerInterceptor>(scheduler, std::make_shared<CircuitBreaker>(scheduler));
    // Always draws the middle of the jitter range: pauses of 500, 1000 and 2000 ms.
    std::shared_ptr<RetryInterceptor> retry =
        std::make_shared<RetryInterceptor>(client, scheduler, [] { return 0.5; });
    std::shared_ptr<ScriptedInterceptor> last = recorder("last");
};

TEST_F(RetryChainTest, retriesAfterGrowingPausesAndGivesUpAfterThree)
{
    fake->on(HttpMethod::post, "/tasks", FakeTransport::Answer::fail(HttpErrorKind::receiveTimeout));
    // Without the key this POST would go out once, as the next test shows.
    RequestOptions keyed{.headers = {{"Idempotency-Key", "abc"}}};
    auto pending = start(client.post("/tasks", JsonBody{{{"title", "a"}}}, keyed));
    // Each pair is a step of the clock and the number of requests sent by then. The checks sit 1
    // ms before and right at each pause's end: attempts fall at 0, 500, 1500 and 3500 ms. The last
    // hour shows that no fifth one follows.
    const std::vector<std::pair<Duration, std::size_t>> steps = {{499ms, 1},  {1ms, 2}, {999ms, 2}, {1ms, 3},
                                                                 {1999ms, 3}, {1ms, 4}, {1h, 4}};
    for (const auto &[step, attempts] : steps) {
        scheduler.advance(step);
        EXPECT_EQ(fake->requests().size(), attempts);
    }
    const auto outcome = finish(pending);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::receiveTimeout);
    for (std::size_t i = 0; i < fake->requests().size(); ++i) {
        const auto &sent = fake->requests()[i];
        // The first attempt has no "retryCount" at all; the re-sends carry 1, 2 and 3.
        EXPECT_EQ(sent.extras.integer("retryCount"), i == 0 ? std::nullopt : std::optional<std::int64_t>(i));
        EXPECT_EQ(sent.extras.flag("skipCoalesce"), i > 0);
        // The key stays the same for every attempt, which lets the service recognise a repeat of a
        // write it has already done.
        EXPECT_EQ(sent.headers.value("Idempotency-Key"), QStringLiteral("abc"));
    }
}

TEST_F(RetryChainTest, unsafeOrMarkedRequestsGoOutOnce)
{
    struct Case {
        const char *name;
        // A function and not a ready task, so that a request starts only when its own case runs
        // and the earlier requests have been cleared.
        std::function<QCoro::Task<Response>(HttpClient &)> send;
    };
    const std::vector<Case> cases = {
        {"keyless POST time-out",
         [](HttpClient &c) {
             return c.post("/tasks", JsonBody{{{"a", 1}}});
         }},
        {"429", [](HttpClient &c) { return c.get("/busy"); }},
        {"422", [](HttpClient &c) { return c.get("/invalid"); }},
        {"skipRetry",
         [](HttpClient &c) {
             RequestOptions options;
             options.extras.set(QStringLiteral("skipRetry"), true);
             return c.get("/tasks", {}, options);
         }},
    };
    fake->on(HttpMethod::post, "/tasks", FakeTransport::Answer::fail(HttpErrorKind::receiveTimeout));
    // A GET answered with 503 is normally retried, so the single send in the "skipRetry" case can
    // only come from the mark.
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json({}, 503));
    fake->on(HttpMethod::get, "/busy", FakeTransport::Answer::json({}, 429));
    fake->on(HttpMethod::get, "/invalid", FakeTransport::Answer::json({}, 422));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake->clearRequests();
        auto pending = start(c.send(client));
        // The three pauses add up to 3.5 s, so a minute is ample for any unwanted retry to show.
        scheduler.advance(1min);
        EXPECT_TRUE(finish(pending).error);
        EXPECT_EQ(fake->requests().size(), 1u);
    }
}

TEST_F(RetryChainTest, aRetryPassesEveryHandlerAgain)
{
    fake->once(HttpMethod::get, "/tasks", FakeTransport::Answer::json({}, 503));
    fake->once(HttpMethod::get, "/tasks", FakeTransport::Answer::json({{"ok", true}}));
    auto pending = start(client.get("/tasks"));
    // Cleared once the first attempt has failed and the pause has begun, so that what follows
    // belongs to the re-send.
    hookLog->clear();
    scheduler.advance(500ms);
    const auto outcome = finish(pending);
    ASSERT_TRUE(outcome.response);
    // The caller of the original request receives the answer to the re-send.
    EXPECT_EQ(outcome.response->json(), Json({{"ok", true}}));
    // The re-send starts again at the first handler and runs the whole chain.
    EXPECT_EQ(*hookLog, QStringList({"first:request", "last:request", "first:response", "last:response"}));
    // The re-send has been through the gate as well, which stamped it; the value is 0 because
    // there was no reset.
    EXPECT_EQ(fake->lastRequest().extras.integer("rateLimitSessionEpoch"), 0);
    EXPECT_EQ(fake->requests().size(), 2u);
}

TEST_F(RetryChainTest, theBreakerCanRefuseARetry)
{
    // Four earlier time-outs; the fifth opens the circuit, so its retry is refused locally.
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::fail(HttpErrorKind::connectTimeout));
    for (int i = 0; i < 4; ++i) {
        RequestOptions noRetry;
        // Keeps every call to a single failure. With retries each could add up to four, and the
        // circuit would open before the request that this test is about.
        noRetry.extras.set(QStringLiteral("skipRetry"), true);
        await(client.get("/tasks", {}, noRetry));
    }
    fake->clearRequests();
    auto pending = start(client.get("/tasks"));
    // Long enough for the 500 ms pause, after which the re-send meets the open circuit.
    scheduler.advance(1s);
    const auto outcome = finish(pending);
    ASSERT_TRUE(outcome.error);
    // The caller gets the breaker's refusal and not the time-out that led to the retry. The count
    // below stays at 1 because the refused attempt never reached the transport.
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);
    EXPECT_EQ(fake->requests().size(), 1u);
}

TEST_F(RetryChainTest, replayCopiesTheRequestAndRefusesStreams)
{
    fake->on(HttpMethod::put, "/notes/1", FakeTransport::Answer::json({{"ok", true}}));
    RequestOptions original{.method = HttpMethod::put,
                            .path = "/notes/1",
                            .headers = {{"Authorization", "Bearer old"}, {"X-Trace", "t"}},
                            .body = JsonBody{{{"a", 1}}}};
    // Extras of the original have to survive the copy next to the added ones, so both kinds are
    // checked on the sent request.
    original.extras.set(QStringLiteral("queuedRow"), Json{{"id", 1}});
    RequestExtras added;
    added.set(QStringLiteral("authReplayed"), true);
    // A given token replaces the old Authorization header, while the other headers and the body
    // are carried over unchanged.
    EXPECT_TRUE(runToEnd(replayWithToken(&client, original, added, QStringLiteral("new"))).isSuccess());
    const auto &sent = fake->lastRequest();
    EXPECT_EQ(sent.headers.value("Authorization"), QStringLiteral("Bearer new"));
    EXPECT_EQ(sent.headers.value("X-Trace"), QStringLiteral("t"));
    EXPECT_EQ(std::get<JsonBody>(sent.body).value, Json({{"a", 1}}));
    EXPECT_TRUE(sent.extras.flag("skipCoalesce"));
    EXPECT_TRUE(sent.extras.flag("authReplayed"));
    EXPECT_EQ(sent.extras.json("queuedRow"), Json({{"id", 1}}));

    fake->clearRequests();
    // A stream can be used up by its first send, so a replay has to refuse it before anything
    // reaches the transport.
    original.body = StreamBody(std::make_shared<QBuffer>());
    // Written out because the message is checked too; EXPECT_THROW would look at the type alone.
    try {
        runToEnd(replayWithToken(&client, original, {}));
        ADD_FAILURE() << "a streamed body was sent again";
    } catch (const HttpError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("This request body cannot be sent again."));
    }
    EXPECT_TRUE(fake->requests().empty());
}

// A pause before a re-send must not outlive the reason for it: when the caller cancels or the client
// is closed or destroyed, the request fails at once, no timer is left behind and nothing is re-sent
// through a client that may be gone.
TEST(RetryPause, endsAtOnceWhenTheCallerOrTheClientStops)
{
    enum class Stop { callerCancels, clientClosed, clientClosedByForce, clientDestroyed };
    struct Case {
        Stop stop;
        const char *message;
    };
    const std::vector<Case> cases = {
        {Stop::callerCancels, "The request was cancelled."},
        {Stop::clientClosed, "The client is closed."},
        {Stop::clientClosedByForce, "The client is closed."},
        {Stop::clientDestroyed, "The client is closed."},
    };
    for (const auto &c : cases) {
        // Three cases share one message, so the number of the stop is added to tell them apart in
        // a failure report.
        SCOPED_TRACE(c.message + std::to_string(int(c.stop)));
        // Each case builds its own set, since three of the four leave the client closed or gone.
        // The scheduler is declared before the client and so outlives it and its retry handler.
        VirtualScheduler scheduler;
        auto fake = std::make_shared<FakeTransport>();
        fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::fail(HttpErrorKind::receiveTimeout));
        auto client =
            std::make_unique<HttpClient>(fake, BaseOptions{.baseUrl = QStringLiteral("https://api.test")});
        client->addInterceptor(std::make_shared<RetryInterceptor>(*client, scheduler, [] { return 0.5; }));

        CancelSource caller;
        RequestOptions options;
        options.cancelToken = caller.token();
        auto pending = capture(client->get(QStringLiteral("/tasks"), {}, options));
        // Lets the request fail and reach its pause without moving the clock.
        scheduler.runMicrotasks();
        ASSERT_EQ(fake->requests().size(), 1u);
        ASSERT_EQ(scheduler.pendingTimers(), 1u); // the pause before the first re-send

        switch (c.stop) {
        case Stop::callerCancels:
            caller.cancel();
            break;
        case Stop::clientClosed:
            client->close();
            break;
        case Stop::clientClosedByForce:
            client->close(true);
            break;
        case Stop::clientDestroyed:
            // The handler was given a reference to this client, so the waiting request has to end
            // here and must not use it later.
            client.reset();
            break;
        }

        // The clock has not moved since the stop, so being ready now proves that the stop itself
        // ended the pause and not the timer.
        ASSERT_TRUE(pending.isReady());
        EXPECT_EQ(scheduler.pendingTimers(), 0u);
        const Outcome outcome = QCoro::waitFor(pending);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);
        EXPECT_EQ(outcome.error->message(), QString::fromLatin1(c.message));
        // Far longer than any pause, so a re-send left behind would show up in the count.
        scheduler.advance(std::chrono::hours(1));
        EXPECT_EQ(fake->requests().size(), 1u);
    }
}

} // namespace
