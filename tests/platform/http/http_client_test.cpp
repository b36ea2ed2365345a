/*
 * Drives an HTTP client over a fake transport and checks what its chain of interceptors does to
 * requests, responses and failures. Most tests share a fixture whose three scripted hooks write to
 * one log, so the order of passes can be compared as a single string. A request passes the request
 * hooks, then the transport, then either the response hooks or the error hooks, and a hook may cut
 * a pass short. Later tests cover re-sending, closing, cancelling, base options and streamed
 * answers. Held answers keep a request in flight until the test releases it or ends the client.
 */
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"

#include "test_support.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using Json = nlohmann::ordered_json;

namespace {

const QString kPath = QStringLiteral("/items");

// A client over a fake transport with three logging interceptors i1, i2, i3.
class ChainTest : public ::testing::Test {
protected:
    // The default member initialisers run before this body, so the log and the client already
    // exist here. The hooks are added in the order i1, i2, i3, which is the order the expected
    // logs rely on.
    ChainTest()
    {
        for (const char *name : {"i1", "i2", "i3"}) {
            auto interceptor = std::make_shared<ScriptedInterceptor>(QString::fromLatin1(name), log);
            hooks.push_back(interceptor);
            client.addInterceptor(interceptor);
        }
    }

    // Numbers start at 1 to match the names in the log: hook(2) is i2 at index 1. A number outside
    // 1 to 3 makes at() throw instead of reading past the vector.
    ScriptedInterceptor &hook(int number) { return *hooks.at(number - 1); }

    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    // Must stay declared before the client, whose initialiser takes this pointer; members are
    // initialised in order of declaration.
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    HttpClient client{fake, BaseOptions{.baseUrl = QStringLiteral("https://api.test/v1")}};
    // The same objects the client holds, kept here so that a test can replace a script after the
    // client has been built.
    std::vector<std::shared_ptr<ScriptedInterceptor>> hooks;
};

QStringList split(const char *text)
{
    // Skipping empty parts lets a log be written as two joined literals with a space between them,
    // and turns an empty text into an empty list.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

Response answerWith(int status, Json body = {})
{
    // The request is left at its default, since a hook that answers by itself has only a status
    // and a body to give.
    Response response;
    response.statusCode = status;
    response.data = std::move(body);
    return response;
}

TEST_F(ChainTest, hooksRunInOrderOnEachPass)
{
    struct Case {
        const char *name;
        FakeTransport::Answer answer;
        const char *expectedLog;
        std::optional<HttpErrorKind> expectedError;
    };
    // A 404 arrives as a normal transport answer, yet it must take the error pass just like a real
    // transport failure. The kind tells the two apart: badResponse against connectionError or
    // receiveTimeout.
    const std::vector<Case> cases = {
        {"success", FakeTransport::Answer::json({{"ok", true}}),
         "i1:request i2:request i3:request i1:response i2:response i3:response", std::nullopt},
        {"status 404", FakeTransport::Answer::json({{"error", "missing"}}, 404),
         "i1:request i2:request i3:request i1:error i2:error i3:error", HttpErrorKind::badResponse},
        {"transport failure", FakeTransport::Answer::fail(HttpErrorKind::connectionError),
         "i1:request i2:request i3:request i1:error i2:error i3:error", HttpErrorKind::connectionError},
        {"receive time-out", FakeTransport::Answer::fail(HttpErrorKind::receiveTimeout),
         "i1:request i2:request i3:request i1:error i2:error i3:error", HttpErrorKind::receiveTimeout},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all four cases, so the log is emptied before each one or the
        // entries would pile up.
        log->clear();
        fake->once(HttpMethod::get, kPath, c.answer);
        const auto outcome = await(client.get(kPath));
        EXPECT_EQ(*log, split(c.expectedLog));
        // An assertion rather than an expectation, because the next lines dereference the error
        // when one is expected.
        ASSERT_EQ(outcome.error.has_value(), c.expectedError.has_value());
        if (c.expectedError) {
            EXPECT_EQ(outcome.error->kind(), *c.expectedError);
        }
    }
}

TEST_F(ChainTest, badStatusFailureCarriesTheDecodedResponse)
{
    fake->on(HttpMethod::get, kPath, FakeTransport::Answer::json({{"error", "missing"}}, 404));
    const auto outcome = await(client.get(kPath));
    ASSERT_TRUE(outcome.error);
    // Checked before the lines below look inside the response: a failure without an answer from
    // the server, such as a refused connection, would have none to show.
    ASSERT_TRUE(outcome.error->response());
    EXPECT_EQ(outcome.error->statusCode(), 404);
    EXPECT_EQ(outcome.error->response()->json(), Json({{"error", "missing"}}));
    EXPECT_EQ(outcome.error->request().path, kPath);
}

TEST_F(ChainTest, eachHookSeesWhatThePreviousOnePassedOn)
{
    // Hook 1 writes "1" and hook 2 appends "2", so "12" at the transport proves both the order and
    // the passing on. Hook 2 reads the name in lower case to show that header lookup ignores case;
    // if the header were missing, value() on the empty optional would throw.
    hook(1).requestScript = [](RequestOptions options) -> Interceptor::RequestResult {
        options.headers.set(QStringLiteral("X-Step"), QStringLiteral("1"));
        return Interceptor::Next<RequestOptions>{options};
    };
    hook(2).requestScript = [](RequestOptions options) -> Interceptor::RequestResult {
        options.headers.set(QStringLiteral("X-Step"),
                            options.headers.value(QStringLiteral("x-step")).value() + "2");
        return Interceptor::Next<RequestOptions>{options};
    };
    hook(1).responseScript = [](Response response) -> Interceptor::ResponseResult {
        response.extras.set(QStringLiteral("seenBy"), QStringLiteral("i1"));
        return Interceptor::Next<Response>{response};
    };
    // Hook 2 has no response script and must hand the response on with its extras intact,
    // otherwise "i1" would be gone before "+i3" is appended.
    hook(3).responseScript = [](Response response) -> Interceptor::ResponseResult {
        response.extras.set(QStringLiteral("seenBy"),
                            response.extras.text(QStringLiteral("seenBy")).value() + "+i3");
        return Interceptor::Next<Response>{response};
    };
    fake->on(HttpMethod::get, kPath, FakeTransport::Answer::json({}));

    const auto outcome = await(client.get(kPath));

    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(fake->lastRequest().headers.value(QStringLiteral("X-Step")), QStringLiteral("12"));
    EXPECT_EQ(outcome.response->extras.text(QStringLiteral("seenBy")), QStringLiteral("i1+i3"));
    // The response carries the request as the hooks left it, not as the caller passed it in.
    EXPECT_EQ(outcome.response->request.headers.value(QStringLiteral("X-Step")), QStringLiteral("12"));
}

// A large answer's rows are handed from the transport through every hook to the caller, never copied
// on the way: a copy of a list of thousands of rows costs the window's thread milliseconds. The list's
// own storage shows it: a copy would be somewhere else.
TEST_F(ChainTest, TheAnswerReachesEveryHookAndTheCallerWithoutACopy)
{
    // Only addresses are kept, to be compared later. A JSON value owns its array through a
    // pointer, so moving the value keeps the array's address while copying allocates a new array.
    std::vector<const Json::array_t *> seen;
    for (int number = 1; number <= 3; ++number)
        hook(number).responseScript = [&seen](Response response) -> Interceptor::ResponseResult {
            // The address has to be taken before the move in the next line. Passing the response
            // on without std::move would copy the array and fail the comparison.
            seen.push_back(&response.json().get_ref<const Json::array_t &>());
            return Interceptor::Next<Response>{std::move(response)};
        };
    fake->on(HttpMethod::get, kPath,
             FakeTransport::Answer::json(Json::array({{{"id", "a"}}, {{"id", "b"}}})));

    const auto outcome = await(client.get(kPath));

    ASSERT_TRUE(outcome.response);
    ASSERT_EQ(seen.size(), 3u);
    const Json::array_t *delivered = &outcome.response->json().get_ref<const Json::array_t &>();
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    EXPECT_EQ(delivered, seen[0]);
    EXPECT_EQ(outcome.response->json().size(), 2u);
}

TEST_F(ChainTest, resolvingRequestHookSkipsTransportAndAllResponseHooks)
{
    // The unusual status 299 and the "cache" body cannot come from the transport, which has no
    // answer set up in this test. Hook 3 is skipped in the request pass, and no response hook runs
    // either.
    hook(2).requestScript = [](RequestOptions) -> Interceptor::RequestResult {
        return Interceptor::Resolve{answerWith(299, {{"from", "cache"}})};
    };
    const auto outcome = await(client.get(kPath));

    EXPECT_EQ(*log, split("i1:request i2:request"));
    EXPECT_TRUE(fake->requests().empty());
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->json(), Json({{"from", "cache"}}));
}

TEST_F(ChainTest, rejectingRequestHookRunsErrorHooksOnlyWhenAsked)
{
    struct Case {
        bool runErrorHooks;
        const char *expectedLog;
    };
    // With the flag set, the error pass begins at i1 and includes i3, although i3 never saw the
    // request. Without it, the failure goes straight to the caller.
    for (const auto &c : {Case{false, "i1:request i2:request"},
                          Case{true, "i1:request i2:request i1:error i2:error i3:error"}}) {
        SCOPED_TRACE(c.runErrorHooks);
        log->clear();
        // Captures the loop's case by reference, which works because the script runs inside the
        // await of the same round and is replaced before the next request is sent.
        hook(2).requestScript = [&](RequestOptions options) -> Interceptor::RequestResult {
            return Interceptor::Reject(HttpError(HttpErrorKind::connectionError, "offline", options),
                                       c.runErrorHooks);
        };
        const auto outcome = await(client.get(kPath));
        EXPECT_EQ(*log, split(c.expectedLog));
        EXPECT_TRUE(fake->requests().empty());
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->message(), QStringLiteral("offline"));
    }
}

TEST_F(ChainTest, responseHookOutcomes)
{
    struct Case {
        const char *name;
        std::function<Interceptor::ResponseResult(Response)> script;
        const char *expectedLog;
        bool fails;
    };
    // Hook 2 is the one that acts in all cases, so i3:response never appears. A rejection starts
    // the error pass at i1 rather than continuing from hook 2, and a resolve hands the response
    // straight to the caller without an error pass.
    const std::vector<Case> cases = {
        {"reject runs the error hooks from the first",
         [](Response response) -> Interceptor::ResponseResult {
             // No second argument is given here, and the expected log shows that the error hooks
             // run by default.
             return Interceptor::Reject(
                 HttpError(HttpErrorKind::badResponse, "rejected", response.request, response));
         },
         "i1:request i2:request i3:request i1:response i2:response i1:error i2:error i3:error", true},
        {"resolve ends the response pass",
         [](Response response) -> Interceptor::ResponseResult { return Interceptor::Resolve{response}; },
         "i1:request i2:request i3:request i1:response i2:response", false},
        {"a thrown exception counts as a rejection",
         [](Response) -> Interceptor::ResponseResult { throw std::runtime_error("boom"); },
         "i1:request i2:request i3:request i1:response i2:response i1:error i2:error i3:error", true},
    };
    fake->on(HttpMethod::get, kPath, FakeTransport::Answer::json({}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        hook(2).responseScript = c.script;
        const auto outcome = await(client.get(kPath));
        EXPECT_EQ(*log, split(c.expectedLog));
        EXPECT_EQ(outcome.error.has_value(), c.fails);
    }
}

TEST_F(ChainTest, errorHookResolveOrRejectEndsTheErrorPass)
{
    // Set with on rather than once, because the same failure has to answer all three requests of
    // this test.
    fake->on(HttpMethod::get, kPath, FakeTransport::Answer::fail(HttpErrorKind::connectionError));

    // Resolving turns the failure into a success for the caller. Hook 3 is skipped, and the new
    // response does not go through the response hooks.
    hook(2).errorScript = [](HttpError) -> Interceptor::ErrorResult {
        return Interceptor::Resolve{answerWith(200, {{"offline", true}})};
    };
    auto outcome = await(client.get(kPath));
    EXPECT_EQ(*log, split("i1:request i2:request i3:request i1:error i2:error"));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->json(), Json({{"offline", true}}));

    log->clear();
    // Rejecting ends the pass as well: i3:error is missing from the log, and the caller gets the
    // replacement error, not the original one.
    hook(2).errorScript = [](HttpError error) -> Interceptor::ErrorResult {
        return Interceptor::Reject(HttpError(HttpErrorKind::unknown, "replaced", error.request()));
    };
    outcome = await(client.get(kPath));
    EXPECT_EQ(*log, split("i1:request i2:request i3:request i1:error i2:error"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->message(), QStringLiteral("replaced"));

    log->clear();
    // Passing the error on with Next keeps the pass going, so the changed message has to survive
    // hooks 2 and 3 to reach the caller.
    hook(1).errorScript = [](HttpError error) -> Interceptor::ErrorResult {
        error.setMessage(QStringLiteral("annotated"));
        return Interceptor::Next<HttpError>{error};
    };
    // With its script cleared, hook 2 still logs its call but passes the error on; the script from
    // the previous step would end the pass here.
    hook(2).errorScript = nullptr;
    outcome = await(client.get(kPath));
    EXPECT_EQ(*log, split("i1:request i2:request i3:request i1:error i2:error i3:error"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->message(), QStringLiteral("annotated"));
}

// Sends a failed request once more through the whole chain, as a retry interceptor does.
class ResendOnce : public Interceptor {
public:
    explicit ResendOnce(HttpClient &client) : m_client(client) {}

    QCoro::Task<ErrorResult> onError(HttpError error) override
    {
        // The mark travels in the request's extras. It stops the recursion: if the second attempt
        // fails too, its own error pass comes through here again and hands the error on.
        if (error.request().extras.flag(QStringLiteral("resent")))
            co_return Next<HttpError>{std::move(error)};
        HttpClient &client = m_client;
        // Works on a copy, so the mark is set on the new attempt and not on the request held by
        // the original error.
        RequestOptions again = error.request().copyForResend();
        again.extras.set(QStringLiteral("resent"), true);
        try {
            // Kept as its own statement: g++ 12 mishandles co_await inside a braced initialiser.
            Response response = co_await client.request(std::move(again));
            co_return Resolve{std::move(response)};
        } catch (const HttpError &failure) {
            // The second attempt's failure replaces the first one, so the caller learns about the
            // latest error.
            co_return Reject(failure);
        }
    }

private:
    // Does not own the client, which must outlive any call to onError. The client itself holds
    // this interceptor.
    HttpClient &m_client;
};

TEST_F(ChainTest, resentRequestPassesEveryHookAgainWithItsExtras)
{
    // Added after i1 to i3, so it comes last in the error pass. That is why i3:error stands in the
    // log before the second round of request hooks.
    client.addInterceptor(std::make_shared<ResendOnce>(client));
    // The two answers are used in the order they are queued: 503 starts the error pass and the
    // re-send, then 201 completes it.
    fake->once(HttpMethod::post, kPath, FakeTransport::Answer::json({}, 503));
    fake->once(HttpMethod::post, kPath, FakeTransport::Answer::json({{"id", 7}}, 201));

    MultipartForm form;
    form.addField(QStringLiteral("title"), QStringLiteral("Notes"));
    form.addFile(QStringLiteral("file"), QStringLiteral("a.txt"), "hello", QStringLiteral("text/plain"));
    RequestOptions options;
    options.extras.set(QStringLiteral("traceId"), std::int64_t(42));
    options.headers.set(QStringLiteral("X-Request"), QStringLiteral("one"));
    const auto outcome = await(client.post(kPath, form, options));

    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->statusCode, 201);
    // The second attempt runs inside the first one's error pass. Its response hooks run once;
    // resolving the outer error with that response does not run them again.
    EXPECT_EQ(*log, split("i1:request i2:request i3:request i1:error i2:error i3:error "
                          "i1:request i2:request i3:request i1:response i2:response i3:response"));
    ASSERT_EQ(fake->requests().size(), 2u);
    const auto &resent = fake->requests().at(1);
    EXPECT_EQ(resent.extras.integer(QStringLiteral("traceId")), 42);
    EXPECT_TRUE(resent.extras.flag(QStringLiteral("resent")));
    EXPECT_EQ(resent.headers, fake->requests().at(0).headers);
    // std::get throws if the body is no longer a multipart form, for example if it had been
    // replaced by encoded bytes on the first attempt.
    EXPECT_EQ(std::get<MultipartForm>(resent.body), form);
}

TEST_F(ChainTest, streamBodyIsNeverSentTwice)
{
    auto device = std::make_shared<QBuffer>();
    device->setData("payload");
    // Opened for reading before it is handed over. Reading moves the device's position, so a
    // second send could not deliver the same bytes.
    device->open(QIODevice::ReadOnly);
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = kPath;
    options.body = StreamBody(device, QStringLiteral("text/plain"));

    try {
        (void)options.copyForResend();
        // Reached only if copyForResend did not throw. FAIL returns from the test, so the sends
        // below are not tried.
        FAIL() << "a stream body was copied for resending";
    } catch (const HttpError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("This request body cannot be sent again."));
    }

    fake->on(HttpMethod::post, kPath, FakeTransport::Answer::json({}));
    // The first send is allowed and uses up the body. The second starts from the same options
    // object, so it passes only if the use is remembered beyond that single call.
    EXPECT_TRUE(await(client.request(options)).response);
    log->clear();
    const auto again = await(client.request(options));
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->message(), QStringLiteral("This request body cannot be sent again."));
    // The refusal comes before the first request hook, so no interceptor sees a request that
    // cannot be sent; the transport's count stays at 1.
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(fake->requests().size(), 1u);
}

TEST_F(ChainTest, closeRefusesNewRequestsAndForceAbortsRunningOnes)
{
    fake->on(HttpMethod::get, kPath, FakeTransport::Answer::json({{"ok", true}}).held());

    // Not forced: the request in flight still completes.
    auto running = capture(client.get(kPath));
    // The captured call has already reached the transport before anything waits for it. Closing
    // earlier than this would test a refused request instead of a running one.
    ASSERT_EQ(fake->heldCount(), 1u);
    client.close();
    EXPECT_TRUE(client.isClosed());
    const auto refused = await(client.get(kPath));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->message(), QStringLiteral("The client is closed."));
    // The held answer is let go only after close, which proves that closing did not abort the
    // request.
    fake->releaseAll();
    EXPECT_TRUE(QCoro::waitFor(running).response);

    // Forced: the request in flight fails as cancelled, through the error hooks.
    HttpClient second(fake);
    // Reuses hook i1 alone, which writes to the fixture's log, so the expected log has just i1
    // entries.
    second.addInterceptor(hooks.front());
    log->clear();
    auto aborted = capture(second.get(kPath));
    EXPECT_EQ(second.requestsInFlight(), 1u);
    second.close(true);
    const auto outcome = QCoro::waitFor(aborted);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);
    EXPECT_EQ(*log, split("i1:request i1:error"));
    EXPECT_EQ(second.requestsInFlight(), 0u);
    // The abort also has to remove the held answer from the transport, since this time the test
    // never calls releaseAll.
    EXPECT_EQ(fake->heldCount(), 0u);
}

// Interceptors that wait learn of the client's end through its closed token, which outlives the
// client; owners that retire a client learn through whenSettled when its last request is over.
TEST(HttpClientEnd, closedTokenAndSettledCallbacksFollowTheRequestsInFlight)
{
    // A plain close lets the running request finish, so its settled callback waits. A forced close
    // and destroying the client both cancel the request and settle during the call itself.
    enum class End { close, closeByForce, destroy };
    struct Case {
        End end;
        bool settledAtOnce;
    };
    for (const auto &c :
         std::vector<Case>{{End::close, false}, {End::closeByForce, true}, {End::destroy, true}}) {
        SCOPED_TRACE(int(c.end));
        auto fake = std::make_shared<FakeTransport>();
        fake->on(HttpMethod::get, kPath, FakeTransport::Answer::json({{"ok", true}}).held());
        auto client = std::make_unique<HttpClient>(fake);
        int settled = 0;
        // With no request in flight the callback runs inside whenSettled, so the counter is 1 by
        // the next line. The one registered after the request starts has to wait.
        client->whenSettled([&settled] { ++settled; });
        EXPECT_EQ(settled, 1); // nothing in flight

        auto running = capture(client->get(kPath));
        client->whenSettled([&settled] { ++settled; });
        // Held as a separate copy because the client is gone in the destroy case when the token is
        // read again.
        const CancelToken closed = client->closedToken();
        EXPECT_FALSE(closed.isCancelled());
        EXPECT_EQ(settled, 1);

        switch (c.end) {
        case End::close:
            client->close();
            break;
        case End::closeByForce:
            client->close(true);
            break;
        case End::destroy:
            client.reset();
            break;
        }
        EXPECT_TRUE(closed.isCancelled());
        // One call came from the idle client. A forced close or a destroy adds the second here,
        // giving 2; a plain close is still at 1 until the answer is released.
        EXPECT_EQ(settled, c.settledAtOnce ? 2 : 1);
        fake->releaseAll();
        EXPECT_EQ(QCoro::waitFor(running).response.has_value(), !c.settledAtOnce);
        // Releasing brings the plain close to 2 and must leave the other two cases at 2, so a
        // callback never runs twice.
        EXPECT_EQ(settled, 2);
    }
}

TEST_F(ChainTest, callerCancellationReachesTheTransport)
{
    fake->on(HttpMethod::get, kPath, FakeTransport::Answer::json({}).held());
    CancelSource cancel;
    RequestOptions options;
    options.cancelToken = cancel.token();
    // Captured rather than awaited, since the held answer would keep an await from returning
    // before the cancel below.
    auto pending = capture(client.get(kPath, {}, options));
    cancel.cancel();
    const auto outcome = QCoro::waitFor(pending);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);
    // The caller's token, not the client's internal one, stays on the request for re-sends.
    EXPECT_TRUE(outcome.error->request().cancelToken.isCancelled());
}

// Holds requests to "/slow" in its request hook until the test opens the gate.
class Gate : public Interceptor {
public:
    // Shared between the test, which resolves it, and the waiting hook. It must be resolved before
    // a "/slow" request can finish.
    detail::Completion<bool> open;

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        // The hook waits on a copy, and resolving the member still wakes it, so copies have to
        // share one state. Other paths fall through without suspending.
        if (options.path == QLatin1String("/slow"))
            co_await detail::Completion<bool>(open);
        co_return Next<RequestOptions>{std::move(options)};
    }
};

TEST(HttpClientTest, waitingHookDoesNotHoldUpOtherRequests)
{
    auto fake = std::make_shared<FakeTransport>();
    fake->setHandler([](const RequestOptions &options) {
        return FakeTransport::Answer::json({{"path", options.path.toStdString()}});
    });
    HttpClient client(fake);
    auto gate = std::make_shared<Gate>();
    client.addInterceptor(gate);

    // Started first, so if a suspended hook blocked the client, the fast request below would never
    // complete.
    auto slow = capture(client.get(QStringLiteral("/slow")));
    const auto fast = await(client.get(QStringLiteral("/fast")));
    ASSERT_TRUE(fast.response);
    // Just the fast request has reached the transport; the slow one is still waiting in its
    // request hook.
    ASSERT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(fake->requests().front().path, QStringLiteral("/fast"));

    gate->open.resolve(true);
    const auto outcome = QCoro::waitFor(slow);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->json()["path"], "/slow");
}

TEST(HttpClientTest, baseOptionsFillOnlyWhatTheRequestLeavesUnset)
{
    auto fake = std::make_shared<FakeTransport>();
    fake->setHandler([](const RequestOptions &) { return FakeTransport::Answer::json({}); });
    BaseOptions base;
    base.baseUrl = QStringLiteral("https://api.test/v1");
    base.headers = {{QStringLiteral("Accept"), QStringLiteral("application/json")},
                    {QStringLiteral("User-Agent"), QStringLiteral("quellory")}};
    base.receiveTimeout = std::chrono::seconds(30);
    base.responseType = ResponseType::plain;
    HttpClient client(fake, base);

    RequestOptions options;
    options.headers.set(QStringLiteral("user-agent"), QStringLiteral("custom"));
    // Zero counts as a value that was set, so the base's 30 seconds must not replace it.
    options.receiveTimeout = std::chrono::milliseconds(0);
    ASSERT_TRUE(
        await(client.get(QStringLiteral("tasks"), {{QStringLiteral("q"), QStringLiteral("a+b")}}, options))
            .response);

    const auto &sent = fake->lastRequest();
    // The relative path is joined to the base with one slash. The plus sign is sent as %2B because
    // servers commonly read a bare plus in a query as a space.
    EXPECT_EQ(sent.url().toString(), QStringLiteral("https://api.test/v1/tasks?q=a%2Bb"));
    EXPECT_EQ(sent.headers.value(QStringLiteral("Accept")), QStringLiteral("application/json"));
    // Asks for all values under the name: the request's "user-agent" has to replace the base's
    // "User-Agent" despite the different case, not stand beside it.
    EXPECT_EQ(sent.headers.values(QStringLiteral("User-Agent")), QStringList{QStringLiteral("custom")});
    EXPECT_EQ(sent.receiveTimeout, std::chrono::milliseconds(0));
    EXPECT_EQ(sent.responseType, ResponseType::plain);

    // A re-sent copy goes out as it is: a default header removed by an interceptor stays removed.
    RequestOptions again = sent.copyForResend();
    again.headers.remove(QStringLiteral("Accept"));
    ASSERT_TRUE(await(client.request(again)).response);
    EXPECT_FALSE(fake->lastRequest().headers.contains(QStringLiteral("Accept")));
}

TEST(FakeTransportTest, streamedAnswerIsFedByTheTest)
{
    auto fake = std::make_shared<FakeTransport>();
    fake->on(HttpMethod::get, QStringLiteral("/events"), FakeTransport::Answer::stream());
    HttpClient client(fake);
    RequestOptions options;
    // Asks for the body as a stream, so the request completes while the body is still open and no
    // chunk has been sent.
    options.responseType = ResponseType::stream;
    const auto outcome = await(client.get(QStringLiteral("/events"), {}, options));
    ASSERT_TRUE(outcome.response);
    ASSERT_TRUE(outcome.response->stream);
    ASSERT_EQ(fake->streams().size(), 1u);
    auto stream = fake->streams().front();
    // The test and the caller hold the same stream object, so what is appended on one side can be
    // read on the other.
    EXPECT_EQ(stream, outcome.response->stream);

    stream->append("data: 1\n\n");
    EXPECT_EQ(*QCoro::waitFor(stream->next()), QByteArray("data: 1\n\n"));
    stream->append("data: 2\n\n");
    // Finishing does not drop what was already appended: the second chunk is still delivered, and
    // only the read after it gives an empty optional to mark the end.
    stream->finish();
    EXPECT_EQ(*QCoro::waitFor(stream->next()), QByteArray("data: 2\n\n"));
    EXPECT_FALSE(QCoro::waitFor(stream->next()).has_value());
    EXPECT_TRUE(stream->atEnd());
}

} // namespace
