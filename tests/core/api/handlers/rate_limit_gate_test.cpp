/*
 * Checks the gate that answers requests locally after the service has returned 429. Static rules
 * turn a request into scope names and those into hold keys; a 429 places a hold under one key, and
 * a later request is refused while one of its own keys is held. The chain tests put the gate
 * between two recorders and move a virtual clock to find where a hold ends. Cases that share a
 * gate call reset() first, which drops the holds and starts a new session epoch.
 */
#include "core/api/handlers/rate_limit_gate.h"

#include "chain_fixture.h"
#include "platform/log/log.h"

#include <QCryptographicHash>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

const QString kOrigin = QStringLiteral("https://api.test");

// A null body means that no body is set at all, which the hold keys treat differently from a JSON
// body that carries a subject.
RequestOptions requestFor(HttpMethod method, const char *path, Json body = nullptr)
{
    RequestOptions options;
    options.method = method;
    options.baseUrl = kOrigin;
    options.path = QString::fromLatin1(path);
    if (!body.is_null())
        options.body = JsonBody{std::move(body)};
    return options;
}

// A null argument leaves its header out, so a test can tell an absent header from one with an
// unusable value.
FakeTransport::Answer tooMany(const char *scope, const char *retryAfter = "60")
{
    auto answer = FakeTransport::Answer::json({{"error", "slow down"}}, 429);
    if (scope)
        answer.headers.set(QStringLiteral("x-ratelimit-scope"), QString::fromLatin1(scope));
    if (retryAfter)
        answer.headers.set(QStringLiteral("retry-after"), QString::fromLatin1(retryAfter));
    return answer;
}

// Works out the expected hash on its own, as lower-case hex. A key matches only if the gate hashed
// exactly the text given here, so callers pass the address in its normalised form.
QString digest(const char *text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Sha256).toHex());
}

TEST(RateLimitGateRules, scopesFollowMethodAndPath)
{
    struct Case {
        HttpMethod method;
        const char *path;
        QStringList scopes;
    };
    // The lists are compared in order. "import" stands without "api", which is why an api hold
    // lets imports through. Placeholders in a path cover one segment: "/chat/sessions/s1/messages"
    // gets the ai scopes for POST, but "/chat/sessions/s1/x/messages" gets "api" alone. The method
    // counts as well, since a GET of the same messages is plain "api".
    const std::vector<Case> cases = {
        {HttpMethod::get, "/tasks", {"api"}},
        {HttpMethod::get, "/tasks/", {"api"}},
        {HttpMethod::post, "/users/me/import", {"import"}},
        {HttpMethod::post, "/auth/refresh", {"api", "session"}},
        {HttpMethod::get, "/auth/apple/health", {"api"}},
        {HttpMethod::post, "/auth/login", {"api", "auth", "email"}},
        {HttpMethod::post, "/auth/register", {"api", "auth", "email_send"}},
        {HttpMethod::get, "/auth/verify-email-link", {"api", "session", "verify_link"}},
        {HttpMethod::get, "/oauth/authorize", {"api", "oauth", "oauth_page"}},
        {HttpMethod::post, "/chat/sessions/s1/messages", {"api", "ai", "ai_daily"}},
        {HttpMethod::get, "/chat/sessions/s1/messages", {"api"}},
        {HttpMethod::post, "/chat/sessions/s1/x/messages", {"api"}},
        {HttpMethod::post, "/graph/relationships/r9/feedback", {"api", "graph_feedback"}},
        {HttpMethod::post, "/users/me/email", {"api", "email_change", "email_send"}},
        {HttpMethod::get, "/imports/external-ids", {"api", "import_batch"}},
        {HttpMethod::post, "/auth/google/signup/confirm", {"api", "auth", "google_signin_confirm"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RateLimitGate::scopeNamesFor(requestFor(c.method, c.path)), c.scopes);
    }
}

TEST(RateLimitGateRules, holdKeysUseSubjectsWhereTheScopeHasOne)
{
    const auto login = requestFor(HttpMethod::post, "/auth/login", {{"email", "  Ann@Example.COM\t"}});
    const auto loginKey = kOrigin + "|request:POST:/auth/login";
    // The trailing slash is dropped, so both spellings share one key. The body is not part of it
    // either: this request has none, the login above has one.
    EXPECT_EQ(RateLimitGate::requestKey(requestFor(HttpMethod::post, "/auth/login/")), loginKey);
    EXPECT_EQ(RateLimitGate::holdKeyFor(login, "email"),
              kOrigin + "|scope:email:" + digest("ann@example.com"));
    EXPECT_EQ(RateLimitGate::holdKeyFor(login, "api"), kOrigin + "|scope:api");
    // A scope name the gate does not know falls back to the exact request, so an unexpected header
    // value cannot block more than the call that received it.
    EXPECT_EQ(RateLimitGate::holdKeyFor(login, "made_up"), loginKey);
    // No JSON body, or a subject that is not text: only the exact request.
    EXPECT_EQ(RateLimitGate::holdKeyFor(requestFor(HttpMethod::post, "/auth/login"), "email"), loginKey);
    EXPECT_EQ(RateLimitGate::holdKeyFor(requestFor(HttpMethod::post, "/auth/login", {{"email", 7}}), "email"),
              loginKey);
    // The key for this scope includes the endpoint, and here the address is only trimmed and
    // lower-cased: dot and tag stay although the domain is gmail.com. On /auth/register the same
    // scope folds such spellings together, as the mailbox test below shows.
    const auto change = requestFor(HttpMethod::post, "/users/me/email", {{"new_email", "A.B+x@gmail.com"}});
    EXPECT_EQ(RateLimitGate::holdKeyFor(change, "email_send"),
              kOrigin + "|scope:email_send@/users/me/email:" + digest("a.b+x@gmail.com"));
    // The exact request comes first, then the scopes in the order scopeNamesFor gives them. The
    // password or other body fields play no part, only the address does, and only as a hash.
    EXPECT_EQ(RateLimitGate::scopesForRequest(login),
              (QStringList{loginKey, kOrigin + "|scope:api", kOrigin + "|scope:auth",
                           kOrigin + "|scope:email:" + digest("ann@example.com")}));
    EXPECT_EQ(RateLimitGate::displayScope(QStringLiteral("email_send")), QStringLiteral("email_send"));
    EXPECT_EQ(RateLimitGate::displayScope(QStringLiteral("Bad Scope")), QStringLiteral("unrecognised"));
    EXPECT_EQ(RateLimitGate::displayScope(std::nullopt), QStringLiteral("unrecognised"));
}

TEST(RateLimitGateRules, emailsNormalise)
{
    // A tag after "+" goes for any domain, but dots go only for gmail.com and googlemail.com,
    // which also become one domain. Unicode spaces are trimmed, while lower-casing stops at ASCII,
    // so the capital É stays. Text without an "@" passes through trimmed.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("  A.B+tag@GMAIL.com "), QStringLiteral("ab@gmail.com")},
        {QStringLiteral("a.b@googlemail.com"), QStringLiteral("ab@gmail.com")},
        {QStringLiteral("a.b+x@example.com"), QStringLiteral("a.b@example.com")},
        {QStringLiteral("x@y@Example.org"), QStringLiteral("x@y@example.org")},
        {QStringLiteral("\u3000no-at\u00a0"), QStringLiteral("no-at")},
        {QStringLiteral("\u00c9mile@x.io"), QStringLiteral("\u00c9mile@x.io")},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(canonicalEmail(input), expected) << input.toStdString();
    // The milder form trims and lower-cases but keeps dots and tag.
    EXPECT_EQ(normalizeEmailText(QStringLiteral(" A.B+Tag@X.io\n")), QStringLiteral("a.b+tag@x.io"));
}

// The first recorder sees every request and the last one only those the gate lets through, which
// shows how far a refused request got. The members below are built before the constructor body
// runs, so use() receives finished objects.
class RateLimitGateTest : public ChainFixture {
protected:
    RateLimitGateTest()
    {
        use(first);
        use(gate);
        use(last);
        // Routes without a one-time answer succeed, so an error on a later probe comes from the
        // gate.
        fake->setHandler([](const RequestOptions &) { return FakeTransport::Answer::json({{"ok", true}}); });
    }

    Outcome post(const char *path, Json body)
    {
        return await(client.post(QString::fromLatin1(path), JsonBody{std::move(body)}));
    }

    std::shared_ptr<ScriptedInterceptor> first = recorder("first");
    std::shared_ptr<RateLimitGate> gate = std::make_shared<RateLimitGate>(scheduler);
    std::shared_ptr<ScriptedInterceptor> last = recorder("last");
};

TEST_F(RateLimitGateTest, scopedLockoutCoversEverySpellingOfOneMailbox)
{
    LogCapture log;
    fake->once(HttpMethod::post, "/auth/register", tooMany("email_send", "120"));
    const auto first429 = post("/auth/register", {{"email", "Jo.Ann+news@gmail.com"}});
    ASSERT_TRUE(first429.error);
    EXPECT_EQ(first429.error->statusCode(), 429);
    EXPECT_TRUE(log.contains("[RateLimitGate] 429 scope=email_send on /auth, holding for 120s"));

    fake->clearRequests();
    hookLog->clear();
    const auto blocked = post("/auth/register", {{"email", "joann@googlemail.com"}});
    ASSERT_TRUE(blocked.error);
    EXPECT_TRUE(fake->requests().empty());
    // The refusal reaches neither the last recorder nor the error hook of the first one, so the
    // request pass of the first is all that is logged.
    EXPECT_EQ(*hookLog, QStringList({"first:request"}));
    EXPECT_EQ(blocked.error->kind(), HttpErrorKind::badResponse);
    EXPECT_EQ(blocked.error->message(), QStringLiteral("Rate limited (client gate): retry in 120s"));
    // The local answer copies the shape of a server 429, with status, text and both headers, so
    // callers can handle the two alike. Only the "rateLimitGateAnswer" flag tells them apart.
    const Response &answer = *blocked.error->response();
    EXPECT_EQ(answer.statusCode, 429);
    EXPECT_EQ(answer.text(), QStringLiteral("Too many requests. Wait a moment and try again."));
    EXPECT_EQ(answer.headers.value("retry-after"), QStringLiteral("120"));
    EXPECT_EQ(answer.headers.value("x-ratelimit-scope"), QStringLiteral("email_send"));
    EXPECT_TRUE(answer.extras.flag("rateLimitGateAnswer"));
    EXPECT_TRUE(log.contains("[RateLimitGate] locally blocking /auth: scope=email_send"));

    // A different mailbox has a different hash, so the hold does not close the endpoint for
    // everyone.
    EXPECT_TRUE(post("/auth/register", {{"email", "someone.else@gmail.com"}}).response);
    EXPECT_EQ(fake->requests().size(), 1u);

    // The end belongs to the free side: at exactly 120 s the request goes out again.
    scheduler.advance(120s);
    EXPECT_TRUE(post("/auth/register", {{"email", "joann@gmail.com"}}).response);
}

TEST_F(RateLimitGateTest, holdWidthFollowsTheNamedScope)
{
    struct Case {
        const char *name;
        const char *scope;
        // Set for the row in which the login is sent without a body, so the "email" scope finds no
        // subject to hold.
        bool bodyless;
        // Whether each probe is then blocked: same request, other task path, import, same path no body.
        std::vector<bool> blocked;
    };
    const std::vector<Case> cases = {
        {"no scope: busy server", nullptr, false, {false, false, false}},
        {"api blocks the origin but import", "api", false, {true, true, false}},
        {"unknown scope: exact request", "weird_new", false, {true, false, false}},
        {"email without a body: exact request", "email", true, {true, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one gate, and the api hold of one row would otherwise block the login
        // that the next row starts with.
        gate->reset();
        auto tooManyAnswer = tooMany(c.scope);
        fake->once(HttpMethod::post, "/auth/login", tooManyAnswer);
        if (c.bodyless)
            await(client.post("/auth/login"));
        else
            post("/auth/login", {{"password", "x"}});
        const std::vector<Outcome> probes = {
            await(client.post("/auth/login")),
            await(client.get("/tasks/7")),
            await(client.post("/users/me/import", JsonBody{{{"rows", 1}}})),
        };
        for (std::size_t i = 0; i < probes.size(); ++i) {
            // An error alone is not enough, since a real 429 is one too; the flag proves that the
            // gate itself answered.
            const bool wasBlocked = probes[i].error && probes[i].error->response() &&
                                    probes[i].error->response()->extras.flag("rateLimitGateAnswer");
            EXPECT_EQ(wasBlocked, c.blocked[i]) << "probe " << i;
        }
    }
}

TEST_F(RateLimitGateTest, retryAfterReportsWholeSecondsOfTheLatestHold)
{
    // A 10 s hold probed after `elapsed`.
    struct Case {
        Duration elapsed;
        const char *expected;
    };
    // After 7.1 s there are 2.9 s left, reported as 2; after 9.6 s there are 0.4 s left, reported
    // as 1. Seconds are rounded down but never below one, so the header does not say 0 while the
    // hold still stands.
    const std::vector<Case> cases = {{7100ms, "2"}, {9600ms, "1"}};
    for (const auto &c : cases) {
        gate->reset();
        fake->once(HttpMethod::get, "/tasks", tooMany("api", "10"));
        await(client.get("/tasks"));
        scheduler.advance(c.elapsed);
        const auto probe = await(client.get("/notes"));
        ASSERT_TRUE(probe.error);
        EXPECT_EQ(probe.error->response()->headers.value("retry-after"), QString::fromLatin1(c.expected));
    }

    // Two holds on one request: the later one wins; a shorter 429 does not shorten, but renames.
    gate->reset();
    fake->once(HttpMethod::post, "/auth/login", tooMany("auth", "50"));
    post("/auth/login", {{"email", "a@b.c"}});
    // GET /tasks does not fall under "auth", so it still goes out and can bring back a second 429.
    // The login then carries both holds, 50 s and 20 s, and reports the longer.
    fake->once(HttpMethod::get, "/tasks", tooMany("api", "20"));
    await(client.get("/tasks"));
    auto probe = post("/auth/login", {{"email", "a@b.c"}});
    EXPECT_EQ(probe.error->response()->headers.value("retry-after"), QStringLiteral("50"));
    EXPECT_EQ(probe.error->response()->headers.value("x-ratelimit-scope"), QStringLiteral("auth"));
}

TEST_F(RateLimitGateTest, aShorterLaterHoldKeepsTheEndButTakesTheScope)
{
    // Two requests in flight when the server names two unknown limits for the same request.
    auto longHold = tooMany("first_limit", "50");
    // A held answer stays in the transport until releaseAll(). Both requests must be on their way
    // before the first 429 arrives, or the gate would refuse the second one locally.
    longHold.hold = true;
    auto shortHold = tooMany("second_limit", "5");
    shortHold.hold = true;
    fake->once(HttpMethod::get, "/tasks", longHold);
    fake->once(HttpMethod::get, "/tasks", shortHold);
    auto a = start(client.get("/tasks"));
    auto b = start(client.get("/tasks"));
    fake->releaseAll();
    finish(a);
    finish(b);
    const auto probe = await(client.get("/tasks"));
    ASSERT_TRUE(probe.error);
    // Both unknown names fall back to the same request key, so there is one hold: it keeps the
    // later end, 50 s, and takes the name that came last.
    EXPECT_EQ(probe.error->response()->headers.value("retry-after"), QStringLiteral("50"));
    EXPECT_EQ(probe.error->response()->headers.value("x-ratelimit-scope"), QStringLiteral("second_limit"));
}

TEST_F(RateLimitGateTest, holdsAreCappedAtOneHour)
{
    fake->once(HttpMethod::get, "/tasks", tooMany("api", "999999"));
    await(client.get("/tasks"));
    // One second short of the 3600 s limit the request is still refused. The next second frees it,
    // which also shows that a refused attempt does not extend the hold.
    scheduler.advance(3599s);
    EXPECT_TRUE(await(client.get("/tasks")).error);
    scheduler.advance(1s);
    EXPECT_TRUE(await(client.get("/tasks")).response);
}

TEST_F(RateLimitGateTest, missingOrBadRetryAfterHoldsThirtySeconds)
{
    // The cast gives the list a single element type, which a bare nullptr beside string literals
    // would not. Zero counts as unusable like the others and does not mean "retry at once".
    for (const char *retryAfter : {static_cast<const char *>(nullptr), "0", "-5", "soon"}) {
        SCOPED_TRACE(retryAfter ? retryAfter : "absent");
        gate->reset();
        fake->once(HttpMethod::get, "/tasks", tooMany("api", retryAfter));
        await(client.get("/tasks"));
        const auto probe = await(client.get("/tasks"));
        ASSERT_TRUE(probe.error);
        EXPECT_EQ(probe.error->response()->headers.value("retry-after"), QStringLiteral("30"));
        scheduler.advance(30s);
        EXPECT_TRUE(await(client.get("/tasks")).response);
    }
}

TEST_F(RateLimitGateTest, a429FromBeforeAResetTakesNoHold)
{
    auto answer = tooMany("api");
    answer.hold = true;
    fake->once(HttpMethod::get, "/tasks", answer);
    auto pending = start(client.get("/tasks"));
    // The gate stamps each request with the epoch in which it was sent.
    EXPECT_EQ(fake->lastRequest().extras.integer("rateLimitSessionEpoch"), 0);
    // The reset has to fall between sending and the answer. The 429 then belongs to epoch 0 while
    // the gate is at 1, so the caller still sees the error but no hold is placed.
    gate->reset();
    fake->releaseAll();
    EXPECT_EQ(finish(pending).error->statusCode(), 429);
    const auto next = await(client.get("/tasks"));
    EXPECT_TRUE(next.response);
    EXPECT_EQ(fake->lastRequest().extras.integer("rateLimitSessionEpoch"), 1);
}

} // namespace
