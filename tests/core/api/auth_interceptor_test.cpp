/*
 * Runs the bearer interceptor inside a real HttpClient over a fake transport and a fake session,
 * and checks which requests carry a token and how a 401 is handled. AuthChain wires these parts
 * together and starts out signed in with token A, while a successful exchange gives token B, so
 * the bearer on a recorded request tells whether it went out before or after the refresh. Time
 * comes from a virtual scheduler, so token expiry and slow exchanges move only when a test
 * advances it. The request tests look at the header of the first send; the error tests count
 * exchanges, sign-outs and sends.
 */
#include "core/api/auth_interceptor.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/core/api/fake_auth_session.h"
#include "tests/platform/http/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

const QString kAuthorization = QStringLiteral("Authorization");

// How the fake service answers: which bearer it accepts, and what else it says.
enum class Service { acceptsB, refusesWithReason, refusesEveryone, failsOnB };

// The bearer handler alone over a fake service, with a session that signs in with token A.
struct AuthChain {
    // The breadcrumb callback captures this, so an AuthChain has to stay where it was built; the
    // tests make a fresh one per case, which also starts the session counters and recorded
    // requests anew.
    AuthChain()
    {
        client.addInterceptor(std::make_shared<AuthInterceptor>(
            client, session, scheduler.clock(),
            [this](const Breadcrumb &crumb) { breadcrumbs.push_back(crumb); }));
        // Token A lasts an hour, well outside the refresh window, so a test that keeps it sees no
        // refresh before the request is sent and can put an exchange down to the 401 path.
        session->signIn(tokenA);
    }

    // Installs the answer rule for later requests. With holdRefusals the plain 401s stay pending
    // until releaseAll(), which lets a test change the session while requests are out; the other
    // answers are never held.
    void serve(Service mode, bool holdRefusals = false)
    {
        fake->setHandler([mode, holdRefusals](const RequestOptions &request) {
            // A request without the header yields an empty optional, which compares unequal to the
            // string, so it counts as not having B.
            const bool hasB = request.headers.value(kAuthorization) == QStringLiteral("Bearer B");
            // The order matters: this mode answers the same whatever the bearer. What the next two
            // checks don't catch falls through to the plain 401, so refusesEveryone needs no
            // branch of its own.
            if (mode == Service::refusesWithReason)
                return FakeTransport::Answer::json({{"reason", "account_locked"}}, 401);
            if (mode == Service::failsOnB && hasB)
                return FakeTransport::Answer::json({{"error", "boom"}}, 500);
            if (mode == Service::acceptsB && hasB)
                return FakeTransport::Answer::json({{"ok", true}});
            // This body has no "reason" field. That is what sets it apart from the account_locked
            // answer, which must not trigger a refresh.
            auto refusal = FakeTransport::Answer::json({{"error", "expired"}}, 401);
            return holdRefusals ? std::move(refusal).held() : refusal;
        });
    }

    // Reads the header of the request sent at that position, counting from 0, so index 1 is the
    // replay when a single request was made. An index past the recorded requests throws from at()
    // instead of reading out of bounds.
    std::optional<QString> sentAuthorization(std::size_t index) const
    {
        return fake->requests().at(index).headers.value(kAuthorization);
    }

    // Members are initialised in this order, and later ones use earlier ones: tokenA and session
    // need the scheduler, and client needs fake. Moving a declaration can hand an unbuilt object
    // to its user.
    VirtualScheduler scheduler;
    QString tokenA = jwtExpiringAt(scheduler.now() + 1h);
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    HttpClient client{fake, BaseOptions{.baseUrl = QStringLiteral("https://api.test")}};
    std::shared_ptr<FakeAuthSession> session = std::make_shared<FakeAuthSession>(scheduler);
    std::vector<Breadcrumb> breadcrumbs;
};

// Sends one request per row with an always-successful service, so the header on the first send
// depends only on the path, the origin and the session state.
TEST(AuthInterceptorRequest, bearerGoesOnlyWhereASessionTokenBelongs)
{
    struct Case {
        const char *name;
        const char *path;
        bool replayed;
        bool signedIn;
        bool unreadable;
        bool expectBearer;
    };
    // Open auth paths match whole and with or without the leading slash: "/auth/refresh/status"
    // still gets a bearer, and a query does not stop "/auth/login" from matching. For absolute
    // addresses the origin is compared by its parts, so "API.test:443" over https equals the base,
    // while "api.test.example.org" does not, though it begins with the same text.
    const std::vector<Case> cases = {
        {"plain request", "/tasks", false, true, false, true},
        {"refresh", "/auth/refresh", false, true, false, false},
        {"login", "/auth/login", false, true, false, false},
        {"register without slash", "auth/register", false, true, false, false},
        {"logout", "/auth/logout", false, true, false, false},
        {"forgot password", "/auth/forgot-password", false, true, false, false},
        {"path below an open one", "/auth/refresh/status", false, true, false, true},
        {"open path with a query", "/auth/login?next=1", false, true, false, false},
        {"replay keeps its own header", "/tasks", true, true, false, false},
        {"signed out", "/tasks", false, false, false, false},
        {"unreadable session", "/tasks", false, true, true, false},
        // The token belongs to the service's origin (scheme, host, port) alone.
        {"absolute on the service", "https://api.test/tasks", false, true, false, true},
        {"service with its own port written", "https://API.test:443/tasks", false, true, false, true},
        {"another host", "https://images.example.org/a.png", false, true, false, false},
        {"a host that only starts like it", "https://api.test.example.org/tasks", false, true, false, false},
        {"the service host over http", "http://api.test/tasks", false, true, false, false},
        {"the service host on another port", "https://api.test:8443/tasks", false, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AuthChain chain;
        chain.fake->setHandler([](const RequestOptions &) {
            return FakeTransport::Answer::json({{"ok", true}});
        });
        // The constructor has already signed in, so the signed-out case has to empty the snapshot
        // again.
        if (!c.signedIn)
            chain.session->snapshot = {};
        chain.session->failReads = c.unreadable;
        RequestOptions options;
        // The flag marks a request as a replay, which makes the interceptor leave its headers
        // alone. The test sets no Authorization itself, so none is expected on the wire.
        if (c.replayed)
            options.extras.set(QStringLiteral("authReplayed"), true);
        const auto outcome = await(chain.client.get(QString::fromLatin1(c.path), {}, options));
        ASSERT_TRUE(outcome.response);
        const auto sent = chain.sentAuthorization(0);
        EXPECT_EQ(sent.has_value(), c.expectBearer);
        if (c.expectBearer) {
            EXPECT_EQ(*sent, QStringLiteral("Bearer ") + chain.tokenA);
        }
        // No row may cost an exchange, not even the one whose session can't be read.
        EXPECT_EQ(chain.session->exchanges, 0);
    }
}

// Covers the refresh made before sending. The rows at 60 s and 121 s enclose the edge of the
// window, and the transient and rejected rows show that a failed refresh still lets the request go
// out with the old token and leaves one breadcrumb.
TEST(AuthInterceptorRequest, refreshesOnlyATokenKnownToExpireSoon)
{
    struct Case {
        const char *name;
        std::optional<Duration> expiresIn; // none: a token without a readable expiry
        RefreshOutcome verdict;
        bool hasRefreshToken;
        int exchanges;
        const char *bearer; // "A" for the old token
        const char *breadcrumb;
    };
    const std::vector<Case> cases = {
        {"expires in 60 s", 60s, RefreshOutcome::refreshed, true, 1, "B", nullptr},
        {"already expired", -5s, RefreshOutcome::refreshed, true, 1, "B", nullptr},
        {"expires in 10 min", 10min, RefreshOutcome::refreshed, true, 0, "A", nullptr},
        {"just outside the window", 121s, RefreshOutcome::refreshed, true, 0, "A", nullptr},
        // An unreadable expiry must not cost a refresh before every request; the 401 path covers it.
        {"no readable expiry", std::nullopt, RefreshOutcome::refreshed, true, 0, "A", nullptr},
        {"transient refresh", 60s, RefreshOutcome::transient, true, 1, "A",
         "proactive token refresh failed: transient"},
        {"rejected refresh", 60s, RefreshOutcome::rejected, true, 1, "A",
         "proactive token refresh failed: rejected"},
        {"no refresh token", 60s, RefreshOutcome::refreshed, false, 0, "A", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AuthChain chain;
        chain.fake->setHandler([](const RequestOptions &) {
            return FakeTransport::Answer::json({{"ok", true}});
        });
        // The expiry is relative to this chain's virtual clock, so the token has to be made after
        // the chain. It shadows no state: chain.tokenA stays in place, but the session is signed
        // in again with this one.
        const QString tokenA = c.expiresIn ? jwtExpiringAt(chain.scheduler.now() + *c.expiresIn)
                                           : jwtWithClaims({{"sub", "u1"}});
        chain.session->signIn(tokenA);
        if (!c.hasRefreshToken)
            chain.session->snapshot.refreshToken.reset();
        chain.session->verdict = c.verdict;

        ASSERT_TRUE(await(chain.client.get(QStringLiteral("/tasks"))).response);
        EXPECT_EQ(chain.session->exchanges, c.exchanges);
        // "A" in the table stands for the token built for this row, whose text isn't known when
        // the table is written.
        const QString expected =
            QString::fromLatin1(c.bearer) == QStringLiteral("A") ? tokenA : QStringLiteral("B");
        EXPECT_EQ(chain.sentAuthorization(0), QStringLiteral("Bearer ") + expected);
        // A fatal assertion, because the checks below index the first breadcrumb.
        ASSERT_EQ(chain.breadcrumbs.size(), c.breadcrumb ? 1u : 0u);
        if (c.breadcrumb) {
            EXPECT_EQ(chain.breadcrumbs[0].message, QString::fromLatin1(c.breadcrumb));
            EXPECT_EQ(chain.breadcrumbs[0].category, QStringLiteral("auth"));
            EXPECT_EQ(chain.breadcrumbs[0].level, QStringLiteral("warning"));
        }
    }
}

// Each row sends one request with token A and lets the service's 401 and the refresh verdict
// decide the rest. In the first row A is refused, one exchange yields B and the replay succeeds:
// status 200, one exchange, two sends.
TEST(AuthInterceptorError, answersA401ByItsRefreshVerdict)
{
    struct Case {
        const char *name;
        Service service;
        RefreshOutcome verdict;
        bool hasRefreshToken;
        int status;
        int exchanges;
        int signOuts;
        std::size_t sends;
        bool markedTransient;
    };
    // Without a refresh token the session is signed out with no exchange at all, while a rejected
    // exchange costs one and then signs out. A transient failure keeps the session and marks the
    // error instead. When the replay fails as well, its own status is what the caller sees, as in
    // the 500 row, and two sends remain the limit.
    const std::vector<Case> cases = {
        {"refreshed and replayed", Service::acceptsB, RefreshOutcome::refreshed, true, 200, 1, 0, 2, false},
        {"rejected signs out, caller keeps its 401", Service::acceptsB, RefreshOutcome::rejected, true, 401,
         1, 1, 1, false},
        {"transient keeps the session", Service::acceptsB, RefreshOutcome::transient, true, 401, 1, 0, 1,
         true},
        {"no refresh token signs out", Service::acceptsB, RefreshOutcome::refreshed, false, 401, 0, 1, 1,
         false},
        {"a 401 with a reason is not about the token", Service::refusesWithReason, RefreshOutcome::refreshed,
         true, 401, 0, 0, 1, false},
        {"a replay is not replayed again", Service::refusesEveryone, RefreshOutcome::refreshed, true, 401, 1,
         0, 2, false},
        {"the replay's own failure reaches the caller", Service::failsOnB, RefreshOutcome::refreshed, true,
         500, 1, 0, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AuthChain chain;
        chain.serve(c.service);
        chain.session->verdict = c.verdict;
        if (!c.hasRefreshToken)
            chain.session->snapshot.refreshToken.reset();

        const auto outcome = await(chain.client.get(QStringLiteral("/tasks")));
        const int status = outcome.response ? outcome.response->statusCode : outcome.error->statusCode();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(chain.session->exchanges, c.exchanges);
        EXPECT_EQ(chain.session->signOuts, c.signOuts);
        EXPECT_EQ(chain.fake->requests().size(), c.sends);
        if (outcome.error) {
            EXPECT_EQ(outcome.error->request().extras.flag(QStringLiteral("authRefreshTransient")),
                      c.markedTransient);
        }
        if (c.sends == 2) {
            // The replay must carry both flags: authReplayed stops a second 401 from starting
            // another round, and skipCoalesce is expected next to it.
            const auto &replay = chain.fake->requests()[1];
            EXPECT_TRUE(replay.extras.flag(QStringLiteral("authReplayed")));
            EXPECT_TRUE(replay.extras.flag(QStringLiteral("skipCoalesce")));
            EXPECT_EQ(chain.sentAuthorization(1), QStringLiteral("Bearer B"));
        }
    }
}

TEST(AuthInterceptorError, AnotherOriginsRefusalNeitherRefreshesNorGetsTheToken)
{
    AuthChain chain;
    chain.serve(Service::acceptsB);
    // The fake refuses this request with the same plain 401 that makes the service's own requests
    // refresh, so only the foreign origin can explain why nothing is exchanged.
    const auto outcome = await(chain.client.get(QStringLiteral("https://files.example.org/report.pdf")));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->statusCode(), 401);
    EXPECT_EQ(chain.session->exchanges, 0);
    EXPECT_EQ(chain.session->signOuts, 0);
    ASSERT_EQ(chain.fake->requests().size(), 1u);
    EXPECT_FALSE(chain.sentAuthorization(0));
}

TEST(AuthInterceptorError, a401ForAnOlderTokenIsReplayedWithTheCurrentOneWithoutRefreshing)
{
    AuthChain chain;
    chain.serve(Service::acceptsB, /*holdRefusals=*/true);
    auto pending = capture(chain.client.get(QStringLiteral("/tasks")));
    ASSERT_EQ(chain.fake->heldCount(), 1u);
    // Written straight into the snapshot, so the session holds B without an exchange being
    // counted. The 401 released next belongs to A, which no longer matches the current token, so a
    // replay with B is enough.
    chain.session->snapshot.accessToken = QStringLiteral("B"); // rotated while the request was out
    chain.fake->releaseAll();

    const auto outcome = QCoro::waitFor(pending);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(chain.session->exchanges, 0);
    EXPECT_EQ(chain.fake->requests().size(), 2u);
    EXPECT_EQ(chain.sentAuthorization(1), QStringLiteral("Bearer B"));
}

TEST(AuthInterceptorError, manyConcurrent401sShareOneRefreshAndEachReplaysOnce)
{
    constexpr int kRequests = 100;
    AuthChain chain;
    chain.serve(Service::acceptsB, /*holdRefusals=*/true);
    // The exchange stays open until the scheduler advances by a second, so the released 401s all
    // meet it while it is running.
    chain.session->exchangeTime = 1s;
    std::vector<QCoro::Task<Outcome>> pending;
    for (int i = 0; i < kRequests; ++i)
        pending.push_back(capture(chain.client.get(QStringLiteral("/tasks/%1").arg(i))));
    ASSERT_EQ(chain.fake->heldCount(), std::size_t(kRequests));

    chain.fake->releaseAll();
    // This counts the callers that asked for a refresh, whereas exchanges counts the ones really
    // carried out: 100 against 1.
    EXPECT_EQ(chain.session->refreshTokensSeen.size(), kRequests); // every 401 asked while the exchange ran
    chain.scheduler.advance(1s);

    for (auto &task : pending) {
        const auto outcome = QCoro::waitFor(task);
        ASSERT_TRUE(outcome.response);
    }
    EXPECT_EQ(chain.session->exchanges, 1);
    std::size_t replays = 0;
    for (const auto &request : chain.fake->requests())
        replays += request.headers.value(kAuthorization) == QStringLiteral("Bearer B") ? 1 : 0;
    EXPECT_EQ(replays, std::size_t(kRequests));
    // 100 first sends with A plus 100 replays with B make 200, so nothing was replayed twice.
    EXPECT_EQ(chain.fake->requests().size(), std::size_t(2 * kRequests));
}

TEST(AuthInterceptorError, aRejectionThatArrivesAfterANewSessionBeganDoesNotSignItOut)
{
    AuthChain chain;
    chain.serve(Service::acceptsB);
    chain.session->verdict = RefreshOutcome::rejected;
    chain.session->exchangeTime = 1s;
    auto pending = capture(chain.client.get(QStringLiteral("/tasks")));
    // The exchange takes a virtual second, which leaves room to change the epoch before its
    // verdict arrives. The same rejection signs out once in the verdict table; here it must not,
    // because the session it concerns is no longer the current one.
    chain.session->snapshot.epoch = 2; // signed out and in again meanwhile
    chain.scheduler.advance(1s);

    const auto outcome = QCoro::waitFor(pending);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->statusCode(), 401);
    EXPECT_EQ(chain.session->signOuts, 0);
}

} // namespace
} // namespace quellory::testing
