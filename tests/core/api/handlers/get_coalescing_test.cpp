/*
 * Sends GETs that overlap in time through a client with a coalescing handler and counts how many
 * reach the transport. Stubbed answers are held back, so several callers can wait on one fetch
 * until releaseAll() lets it finish; finish() then yields one caller's outcome. The hooks of the
 * recorder placed behind the coalescer show how often the shared fetch ran, and a caller number in
 * the extras shows whose request an answer carries.
 */
#include "core/api/handlers/get_coalescing_interceptor.h"

#include "chain_fixture.h"

#include <QBuffer>

using namespace quellory;
using namespace quellory::testing;
using Json = nlohmann::ordered_json;

namespace {

class GetCoalescingTest : public ChainFixture {
protected:
    GetCoalescingTest()
    {
        use(first);
        use(coalescer);
        use(last);
    }

    // The number differs from caller to caller yet does not keep their GETs apart, so it can show
    // that each one gets back its own request.
    RequestOptions tagged(int caller)
    {
        RequestOptions options;
        options.extras.set(QStringLiteral("caller"), caller);
        return options;
    }

    std::shared_ptr<ScriptedInterceptor> first = recorder("first");
    std::shared_ptr<GetCoalescingInterceptor> coalescer = std::make_shared<GetCoalescingInterceptor>(client);
    std::shared_ptr<ScriptedInterceptor> last = recorder("last");
};

TEST_F(GetCoalescingTest, fiftyIdenticalGetsShareOneFetch)
{
    // Held, because an immediate answer would end the first fetch before the second caller arrived
    // and nothing could be shared.
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json({{"items", {1, 2}}}).held());
    std::vector<QCoro::Task<Outcome>> pending;
    for (int caller = 0; caller < 50; ++caller)
        pending.push_back(start(client.get("/tasks", {}, tagged(caller))));
    EXPECT_EQ(fake->requests().size(), 1u);
    // The fetch sent for all callers goes through the chain too; this flag keeps it from being
    // coalesced once more.
    EXPECT_TRUE(fake->lastRequest().extras.flag("skipCoalesce"));
    EXPECT_EQ(coalescer->fetchesInFlight(), 1u);
    fake->releaseAll();
    for (int caller = 0; caller < 50; ++caller) {
        const auto outcome = finish(pending[caller]);
        ASSERT_TRUE(outcome.response);
        EXPECT_EQ(outcome.response->json(), Json({{"items", {1, 2}}}));
        EXPECT_EQ(outcome.response->request.extras.integer("caller"), caller);
    }
    EXPECT_EQ(coalescer->fetchesInFlight(), 0u);
    // The shared fetch ran the chain once; the waiting callers' later hooks did not run.
    EXPECT_EQ(hookLog->count("last:request"), 1);
    EXPECT_EQ(hookLog->count("last:response"), 1);

    // Once the fetch is done, the same GET starts a new one.
    fake->releaseAll();
    auto again = start(client.get("/tasks"));
    fake->releaseAll();
    EXPECT_TRUE(finish(again).response);
    // One shared fetch and the new one; the request list was not cleared in between.
    EXPECT_EQ(fake->requests().size(), 2u);
}

// A page of a collection can hold megabytes: the caller that resumes last takes the fetched body
// itself, so a lone GET never copies it; the callers before it get copies.
TEST_F(GetCoalescingTest, theLastCallerTakesTheFetchedBodyAndTheOthersACopy)
{
    const Json body = {{"items", {1, 2, 3}}};
    const void *fetched = nullptr;
    // Moving a JSON value hands over its object storage while copying allocates new storage, so
    // the address noted here tells later which caller got the original. The second fetch
    // overwrites it.
    last->responseScript = [&fetched](Response response) -> Interceptor::ResponseResult {
        fetched = response.json().get_ptr<const Json::object_t *>();
        return Interceptor::Next<Response>{std::move(response)};
    };
    const auto bodyOf = [](const Outcome &outcome) -> const void * {
        return outcome.response ? outcome.response->json().get_ptr<const Json::object_t *>() : nullptr;
    };

    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json(body).held());
    auto lone = start(client.get("/tasks"));
    fake->releaseAll();
    const Outcome alone = finish(lone);
    ASSERT_TRUE(alone.response);
    EXPECT_EQ(alone.response->json(), body);
    EXPECT_EQ(bodyOf(alone), fetched) << "a lone caller got a copy of the body";

    std::vector<QCoro::Task<Outcome>> pending;
    for (int caller = 1; caller <= 3; ++caller)
        pending.push_back(start(client.get("/tasks", {}, tagged(caller))));
    // One request from the lone caller and one for the three together.
    EXPECT_EQ(fake->requests().size(), 2u);
    fake->releaseAll();
    // Callers are checked in the order they started: 1 and 2 hold copies, 3 the original.
    for (int caller = 1; caller <= 3; ++caller) {
        const Outcome outcome = finish(pending[caller - 1]);
        ASSERT_TRUE(outcome.response);
        EXPECT_EQ(outcome.response->json(), body);
        EXPECT_EQ(outcome.response->request.extras.integer("caller"), caller);
        // The fetched body is still alive for the last caller, so a copy cannot have the same
        // address by chance.
        if (caller < 3)
            EXPECT_NE(bodyOf(outcome), fetched)
                << "caller " << caller << " took the body from the later ones";
        else
            EXPECT_EQ(bodyOf(outcome), fetched) << "the last caller got a copy";
    }
    EXPECT_EQ(coalescer->fetchesInFlight(), 0u);
}

TEST_F(GetCoalescingTest, onlyRequestsWithTheSameKeyShare)
{
    struct Case {
        const char *name;
        std::function<QCoro::Task<Response>(HttpClient &)> second;
        bool shared;
    };
    // The request that the second one is compared with in every case; each entry below differs
    // from it in one respect.
    const auto plain = [](HttpClient &c) {
        RequestOptions options;
        options.headers.add("X-A", "1");
        options.headers.add("X-B", "2");
        return c.get("/tasks", {}, options);
    };
    const std::vector<Case> cases = {
        {"header order differs",
         [](HttpClient &c) {
             RequestOptions options;
             options.headers.add("X-B", "2");
             options.headers.add("X-A", "1");
             return c.get("/tasks", {}, options);
         },
         true},
        {"skipRetry differs",
         [](HttpClient &c) {
             RequestOptions options;
             options.headers = HttpHeaders{{"X-A", "1"}, {"X-B", "2"}};
             // Unlike the caller number, this flag in the extras does keep two GETs apart.
             options.extras.set(QStringLiteral("skipRetry"), true);
             return c.get("/tasks", {}, options);
         },
         false},
        {"header value differs",
         [](HttpClient &c) {
             return c.get("/tasks", {}, RequestOptions{.headers = {{"X-A", "1"}, {"X-B", "3"}}});
         },
         false},
        {"query differs",
         [](HttpClient &c) {
             return c.get("/tasks", QueryParameters{{"page", "2"}},
                          RequestOptions{.headers = {{"X-A", "1"}, {"X-B", "2"}}});
         },
         false},
        {"has a body",
         [](HttpClient &c) {
             return c.request(RequestOptions{.method = HttpMethod::get,
                                             .path = "/tasks",
                                             .headers = {{"X-A", "1"}, {"X-B", "2"}},
                                             .body = JsonBody{{{"q", 1}}}});
         },
         false},
        {"skipCoalesce",
         [](HttpClient &c) {
             RequestOptions options{.headers = {{"X-A", "1"}, {"X-B", "2"}}};
             options.extras.set(QStringLiteral("skipCoalesce"), true);
             return c.get("/tasks", {}, options);
         },
         false},
    };
    fake->on(HttpMethod::get, "/tasks", FakeTransport::Answer::json({{"ok", true}}).held());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake->clearRequests();
        auto a = start(plain(client));
        auto b = start(c.second(client));
        EXPECT_EQ(fake->requests().size(), c.shared ? 1u : 2u);
        // Both requests must end before the next case, whose plain GET would otherwise join a
        // fetch still in flight.
        fake->releaseAll();
        EXPECT_TRUE(finish(a).response);
        EXPECT_TRUE(finish(b).response);
    }
}

TEST_F(GetCoalescingTest, cancellableAndStreamedGetsAreNeverShared)
{
    CancelSource cancel;
    // A missing key means the request is sent on its own; each of these has one property that
    // rules sharing out.
    const std::vector<RequestOptions> loners = {
        RequestOptions{.responseType = ResponseType::stream},
        RequestOptions{.cancelToken = cancel.token()},
        RequestOptions{.method = HttpMethod::post},
    };
    for (const auto &options : loners)
        EXPECT_FALSE(coalesceKey(RequestOptions(options)).has_value());
    RequestOptions a{.baseUrl = "https://api.test", .path = "/x", .headers = {{"B", "1"}, {"A", "2"}}};
    RequestOptions b{.baseUrl = "https://api.test", .path = "/x", .headers = {{"A", "2"}, {"B", "1"}}};
    EXPECT_EQ(coalesceKey(a), coalesceKey(b));
    // The time-out belongs to the key: a caller that gives up after 20 ms must not share a fetch
    // with one that waits longer.
    b.receiveTimeout = std::chrono::milliseconds(20);
    EXPECT_NE(coalesceKey(a), coalesceKey(b));
}

TEST_F(GetCoalescingTest, aSharedFailureReachesEveryCallerAsItsOwn)
{
    fake->on(HttpMethod::get, "/tasks/9", FakeTransport::Answer::json({{"error", "gone"}}, 404).held());
    auto a = start(client.get("/tasks/9", {}, tagged(1)));
    auto b = start(client.get("/tasks/9", {}, tagged(2)));
    fake->releaseAll();
    const std::vector<std::pair<Outcome, int>> outcomes = {{finish(a), 1}, {finish(b), 2}};
    for (const auto &[outcome, caller] : outcomes) {
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->statusCode(), 404);
        EXPECT_EQ(outcome.error->request().extras.integer("caller"), caller);
        // The request appears twice in a failure, in the error and in its response, and both must
        // be the caller's own.
        EXPECT_EQ(outcome.error->response()->request.extras.integer("caller"), caller);
    }
    EXPECT_EQ(fake->requests().size(), 1u);
    // The hooks behind the coalescer saw the failure of the shared fetch once, not once per
    // caller.
    EXPECT_EQ(hookLog->count("last:error"), 1);
}

} // namespace
