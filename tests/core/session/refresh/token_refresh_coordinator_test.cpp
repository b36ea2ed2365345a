/*
 * Drives the token refresh coordinator against a fake transport, store, shell mirror and virtual
 * clock. A refresh picks a token from the stored session, the shell's pair or the caller,
 * exchanges it at "/auth/refresh", then publishes, stores and mirrors the new pair. The tests
 * cover which token goes first, how overlapping calls share one exchange, when a gate holds
 * requests back, how failed writes are retried, and what ending a session cancels. Timers run only
 * when a test advances the scheduler, so limits are checked to the millisecond.
 */
#include "core/session/refresh/token_refresh_coordinator.h"

#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "refresh_fixture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kBaseUrl = QStringLiteral("https://api.test");

// A complete success answer: the coordinator accepts a pair only with both tokens and status 200,
// as the table of transient failures shows.
FakeTransport::Answer tokens(const char *access, const char *refresh)
{
    return FakeTransport::Answer::json({{"access_token", access}, {"refresh_token", refresh}});
}

// Throws when the body is not JSON or has no string refresh_token, so it may be applied only to
// refresh requests.
QString presentedToken(const RequestOptions &request)
{
    const auto &body = std::get<JsonBody>(request.body).value;
    return QString::fromStdString(body.at("refresh_token").get<std::string>());
}

class CoordinatorTest : public ::testing::Test {
protected:
    // The coordinator is built in the body, when all members exist, including those its callback
    // and the stream listener reach through this.
    CoordinatorTest()
    {
        coordinator = std::make_unique<TokenRefreshCoordinator>(TokenRefreshCoordinator::Dependencies{
            client, storage, &scheduler, shell, [this] { ++widgetReloads; }});
        subscription =
            coordinator->tokenStream().listen([this](const TokenPair &pair) { published.push_back(pair); });
    }

    // Sets the blob directly instead of saving it, so it works while failWrites is set and adds
    // nothing to writeAttempts.
    void storeSession(const QString &access, const QString &refresh,
                      const QString &userId = QStringLiteral("u1"))
    {
        storage->blob = AuthBlob{access, refresh, makeUser(userId)};
    }
    const std::optional<AuthBlob> &stored() const { return storage->blob; }
    // Without arguments the coordinator has only the stored session and the shell's pair to work
    // with; a caller's token or user adds a further candidate.
    RefreshResult refresh(std::optional<QString> token = std::nullopt,
                          std::optional<User> user = std::nullopt)
    {
        return runToEnd(coordinator->refresh(std::move(token), std::move(user)));
    }
    std::size_t exchanges() const
    {
        return transport->requestCount(HttpMethod::post, QStringLiteral("/auth/refresh"));
    }
    // Covers every request since the last clearRequests(), in sending order and whatever the
    // answer was. A token that was tried and refused is listed too.
    QStringList presentedTokens() const
    {
        QStringList presented;
        for (const auto &request : transport->requests())
            presented << presentedToken(request);
        return presented;
    }

    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport, BaseOptions{kBaseUrl});
    std::shared_ptr<FakeSecureStorage> storage = std::make_shared<FakeSecureStorage>(scheduler);
    std::shared_ptr<FakeShellMirror> shell = std::make_shared<FakeShellMirror>();
    int widgetReloads = 0;
    std::vector<TokenPair> published;
    std::unique_ptr<TokenRefreshCoordinator> coordinator;
    // Declared after the coordinator and therefore released before it, so the subscription never
    // outlives the stream it listens to.
    StreamSubscription subscription;
    LogCapture log;
};

TEST_F(CoordinatorTest, concurrentCallersShareOneExchange)
{
    storeSession(QStringLiteral("a0"), QStringLiteral("r0"));
    // The held answer keeps the exchange open, so all 100 calls below arrive while it is running
    // and have to join it.
    transport->once(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1").held());

    std::vector<QCoro::Task<RefreshResult>> calls;
    for (int i = 0; i < 100; ++i)
        calls.push_back(coordinator->refresh(QStringLiteral("r0")));
    EXPECT_TRUE(coordinator->isRefreshing());
    transport->releaseAll();

    const auto expected = RefreshResult::refreshed({QStringLiteral("a1"), QStringLiteral("r1")});
    // Every caller gets the same pair, although the token was sent, and the new pair published and
    // mirrored, just once.
    for (auto &call : calls)
        EXPECT_EQ(runToEnd(std::move(call)), expected);
    EXPECT_EQ(exchanges(), 1u);
    EXPECT_EQ(presentedTokens(), QStringList{QStringLiteral("r0")});
    EXPECT_EQ(published, (std::vector<TokenPair>{{QStringLiteral("a1"), QStringLiteral("r1")}}));
    EXPECT_EQ(stored()->refreshToken, QStringLiteral("r1"));
    EXPECT_EQ(stored()->user.id, QStringLiteral("u1"));
    EXPECT_EQ(shell->synced, (std::vector<ShellTokens>{{QStringLiteral("a1"), QStringLiteral("r1")}}));
    EXPECT_FALSE(coordinator->isRefreshing());

    // The slot is free again: the next call exchanges anew.
    transport->once(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a2", "r2"));
    EXPECT_EQ(refresh().refreshToken, QStringLiteral("r2"));
    EXPECT_EQ(exchanges(), 2u);
}

TEST_F(CoordinatorTest, rejectedTokenEndsTheSessionAndIsNotSentAgainForFiveMinutes)
{
    storeSession(QStringLiteral("a0"), QStringLiteral("r0"));
    transport->on(HttpMethod::post, QStringLiteral("/auth/refresh"), FakeTransport::Answer::empty(401));

    EXPECT_EQ(refresh().outcome, RefreshOutcome::rejected);
    EXPECT_EQ(exchanges(), 1u);
    EXPECT_EQ(published.size(), 0u);
    // A rejection is a verdict on the token, not on the service, so the gate stays open. The
    // refusal at 299 s below therefore comes from remembering the rejected token.
    EXPECT_FALSE(coordinator->gate().isClosed(scheduler.now()));

    scheduler.advance(299s);
    EXPECT_EQ(refresh().outcome, RefreshOutcome::rejected);
    EXPECT_EQ(exchanges(), 1u);

    // 299 s and 1 s make exactly five minutes. The limit itself already counts as expired, and the
    // stored r0 is sent a second time.
    scheduler.advance(1s);
    EXPECT_EQ(refresh().outcome, RefreshOutcome::rejected);
    EXPECT_EQ(exchanges(), 2u);
}

TEST_F(CoordinatorTest, nothingToPresentIsRejectedWithoutARequest)
{
    // No stored session, shell pair or caller's token exists here. The answer is rejected, not
    // transient, as waiting would not supply a token.
    EXPECT_EQ(refresh().outcome, RefreshOutcome::rejected);
    EXPECT_EQ(exchanges(), 0u);
}

TEST_F(CoordinatorTest, afterTheStoredTokenIsRejectedTheCallersTokenIsTried)
{
    storeSession(QStringLiteral("a0"), QStringLiteral("r-stored"));
    // Answers depend on the token, so the order of attempts shows: r-stored gets a 401 and
    // r-caller gets the new pair.
    transport->setHandler([](const RequestOptions &request) {
        return presentedToken(request) == QStringLiteral("r-caller") ? tokens("a1", "r1")
                                                                     : FakeTransport::Answer::empty(401);
    });

    // One call makes both attempts; the caller sees only the final outcome and never learns of the
    // 401 in between.
    EXPECT_EQ(refresh(QStringLiteral("r-caller")).outcome, RefreshOutcome::refreshed);
    EXPECT_EQ(presentedTokens(), (QStringList{QStringLiteral("r-stored"), QStringLiteral("r-caller")}));
    EXPECT_TRUE(log.contains(QStringLiteral("[TokenRefreshCoordinator] rejection: trying another token")));
    EXPECT_EQ(stored()->refreshToken, QStringLiteral("r1"));
}

TEST_F(CoordinatorTest, aNewerShellRotationIsPresentedFirst)
{
    const TimePoint now = scheduler.now();
    // Both access tokens name u1 and differ in time, 5 minutes against 1 hour ahead. The later one
    // marks the shell's pair as the newer rotation, so r-shell goes out and r-stored does not.
    storeSession(makeJwt(QStringLiteral("u1"), now + 5min), QStringLiteral("r-stored"));
    shell->pair = ShellTokens{makeJwt(QStringLiteral("u1"), now + 1h), QStringLiteral("r-shell")};
    transport->on(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1"));

    EXPECT_EQ(refresh().outcome, RefreshOutcome::refreshed);
    EXPECT_EQ(presentedTokens(), QStringList{QStringLiteral("r-shell")});
    EXPECT_TRUE(log.contains(QStringLiteral("[TokenRefreshCoordinator] presenting out-of-process rotation")));

    // An unreadable access token adopts nothing.
    transport->clearRequests();
    // The middle part cannot be decoded, so the pair cannot be shown to be newer. The coordinator
    // falls back to r1, which the first exchange stored.
    shell->pair = ShellTokens{QStringLiteral("h.%%%.s"), QStringLiteral("r-other")};
    EXPECT_EQ(refresh().outcome, RefreshOutcome::refreshed);
    EXPECT_EQ(presentedTokens(), QStringList{QStringLiteral("r1")});
}

// A local refusal of the rate-limit gate, as the client's handler answers it.
class LocalRefusal final : public Interceptor {
public:
    // Ends the request with a rejection instead of passing the options on. The extra flag is what
    // sets this 429 apart from one sent by the service, and it must not close the gate.
    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        Response response;
        response.statusCode = 429;
        response.request = options;
        response.extras.set(QStringLiteral("rateLimitGateAnswer"), true);
        co_return Reject(
            HttpError(HttpErrorKind::badResponse, QStringLiteral("rate limited"), options, response));
    }
};

TEST_F(CoordinatorTest, transientFailuresCloseTheGateOnlyForServiceTrouble)
{
    struct Case {
        const char *name;
        FakeTransport::Answer answer;
        std::optional<Duration> gateFor; // none: the gate stays open
        bool localRefusal = false;
    };
    auto withRetryAfter = FakeTransport::Answer::json({{"error", "busy"}}, 503);
    withRetryAfter.headers.set(QStringLiteral("retry-after"), QStringLiteral("20"));
    // A 503 closes the gate for the 20 s of its retry-after header, or for 1 s without one. A
    // success without a refresh token, or with status 201, is treated like a 503 without a hint. A
    // lost connection and a local refusal say nothing about the service, so they leave the gate
    // open.
    const std::vector<Case> cases = {
        {"503 with retry-after", withRetryAfter, 20s},
        {"503 without hint", FakeTransport::Answer::empty(503), 1s},
        {"200 without refresh token", FakeTransport::Answer::json({{"access_token", "a1"}}), 1s},
        {"201 with both tokens",
         FakeTransport::Answer::json({{"access_token", "a1"}, {"refresh_token", "r1"}}, 201), 1s},
        {"network failure", FakeTransport::Answer::fail(HttpErrorKind::connectionError), std::nullopt},
        {"local rate-limit refusal", FakeTransport::Answer::empty(200), std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // These locals shadow the fixture's members, so each row starts with an open gate, no
        // back-off and an empty request list.
        VirtualScheduler scheduler;
        auto transport = std::make_shared<FakeTransport>();
        auto client = std::make_shared<HttpClient>(transport, BaseOptions{kBaseUrl});
        if (c.localRefusal)
            client->addInterceptor(std::make_shared<LocalRefusal>());
        // No shell mirror and no reload callback: the coordinator has to work without either.
        TokenRefreshCoordinator coordinator({client, storage, &scheduler, nullptr, {}});
        transport->on(HttpMethod::post, QStringLiteral("/auth/refresh"), c.answer);

        const auto attempt = [&] { return runToEnd(coordinator.refresh(QStringLiteral("r0"))).outcome; };
        EXPECT_EQ(attempt(), RefreshOutcome::transient);
        const auto sent = transport->requests().size();
        if (!c.gateFor) {
            EXPECT_FALSE(coordinator.gate().isClosed(scheduler.now()));
            continue;
        }
        // A closed gate also answers transient, so only the request count tells a held-back
        // attempt from a failed one. With 20 s, nothing is sent at 19.999 s and one request goes
        // out at 20 s.
        scheduler.advance(*c.gateFor - 1ms);
        EXPECT_EQ(attempt(), RefreshOutcome::transient);
        EXPECT_EQ(transport->requests().size(), sent) << "sent while the gate was closed";
        scheduler.advance(1ms);
        EXPECT_EQ(attempt(), RefreshOutcome::transient);
        EXPECT_EQ(transport->requests().size(), sent + 1);
    }
}

TEST_F(CoordinatorTest, serviceErrorsWithoutHintsBackOffLonger)
{
    transport->on(HttpMethod::post, QStringLiteral("/auth/refresh"), FakeTransport::Answer::empty(503));
    refresh(QStringLiteral("r0"));
    EXPECT_EQ(coordinator->gate().backoff(), 1s);
    // Waiting exactly the back-off reopens the gate. Without this step the second call would be
    // held back, and the delay could not grow from 1 s to 2 s.
    scheduler.advance(1s);
    refresh(QStringLiteral("r0"));
    EXPECT_EQ(coordinator->gate().backoff(), 2s);

    // A successful exchange opens the gate and forgets the back-off.
    scheduler.advance(2s);
    // The one-time answer is used before the standing 503. Token r0 may be sent a third time
    // because a 503, unlike a 401, does not mark it as rejected.
    transport->once(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1"));
    storeSession(QStringLiteral("a0"), QStringLiteral("r0"));
    EXPECT_EQ(refresh().outcome, RefreshOutcome::refreshed);
    EXPECT_FALSE(coordinator->gate().backoff());
}

TEST_F(CoordinatorTest, endSessionDuringAnExchangeDropsItsResult)
{
    storeSession(QStringLiteral("a0"), QStringLiteral("r0"));
    transport->once(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1").held());

    auto call = coordinator->refresh();
    // Ends the session after the request has left and before its answer is released, the window in
    // which a late pair could revive a session that is over.
    coordinator->endSession();
    transport->releaseAll();

    // The call still completes, as transient, and the pair a1/r1 reaches neither the stream, the
    // store nor the shell.
    EXPECT_EQ(runToEnd(std::move(call)), RefreshResult::transient());
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(stored()->refreshToken, QStringLiteral("r0"));
    EXPECT_TRUE(shell->synced.empty());

    // Closed until the next session starts, which stores its pair whole.
    EXPECT_EQ(refresh().outcome, RefreshOutcome::transient);
    EXPECT_EQ(exchanges(), 1u);
    runToEnd(coordinator->startSession(QStringLiteral("a9"), QStringLiteral("r9"),
                                       makeUser(QStringLiteral("u9"))));
    EXPECT_FALSE(coordinator->isClosed());
    EXPECT_EQ(stored(),
              (AuthBlob{QStringLiteral("a9"), QStringLiteral("r9"), makeUser(QStringLiteral("u9"))}));
    // One reload in total, which belongs to the new session; the dropped exchange caused none.
    EXPECT_EQ(widgetReloads, 1);
}

TEST_F(CoordinatorTest, aFailingKeyStoreStillRefreshesAndRetriesInTheBackground)
{
    storeSession(QStringLiteral("a0"), QStringLiteral("r0"));
    storage->failWrites = true;
    transport->once(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1"));

    // A failed write does not fail the refresh: the service has already rotated the token, so the
    // new pair is returned and published and only storing it is put off.
    EXPECT_EQ(refresh(), RefreshResult::refreshed({QStringLiteral("a1"), QStringLiteral("r1")}));
    EXPECT_EQ(published.size(), 1u);
    EXPECT_TRUE(log.contains(QStringLiteral("[TokenRefreshCoordinator] token persist failed: ")));
    // Taken as a baseline after the first failed save, so the differences below count retries
    // alone.
    const int firstWrites = storage->writeAttempts;

    // 250 ms, 500 ms, 1 s, 2 s, 4 s, then 5 s: 57.75 s of waiting for 15 retries.
    const QString abandoned = QStringLiteral("[TokenRefreshCoordinator] token persist abandoned after 15 "
                                             "attempts; session is memory-only until restart");
    // The first five delays add up to 7.75 s and ten more of 5 s make 57.75 s. One millisecond
    // earlier, 14 retries have run and the last is still due.
    scheduler.advance(57749ms);
    EXPECT_EQ(storage->writeAttempts - firstWrites, 14);
    EXPECT_FALSE(log.contains(abandoned));
    scheduler.advance(1ms);
    EXPECT_EQ(storage->writeAttempts - firstWrites, 15);
    // The first failure is logged with other words, "token persist failed", so the filter counts
    // the 15 retries only.
    EXPECT_EQ(log.lines().filter(QStringLiteral("token persist retry failed: ")).size(), 15);
    EXPECT_TRUE(log.contains(abandoned));
    // Runs whatever is still scheduled; the unchanged count shows that no sixteenth retry was left
    // behind.
    scheduler.runUntilIdle();
    EXPECT_EQ(storage->writeAttempts - firstWrites, 15);
    EXPECT_EQ(stored()->refreshToken, QStringLiteral("r0"));
}

TEST_F(CoordinatorTest, aRetryThatSucceedsStoresThePairAndStops)
{
    storeSession(QStringLiteral("a0"), QStringLiteral("r0"));
    storage->failWrites = true;
    transport->once(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1"));
    refresh();
    // The first retry, at 250 ms, still fails. Writes then work again, and the second one, 500 ms
    // later, stores r1.
    scheduler.advance(250ms);
    storage->failWrites = false;
    scheduler.advance(500ms);
    EXPECT_EQ(stored()->refreshToken, QStringLiteral("r1"));
    // The shell gets the pair once, not again for each attempt to store it.
    EXPECT_EQ(shell->synced.size(), 1u);
    scheduler.runUntilIdle();
    EXPECT_EQ(log.lines().filter(QStringLiteral("token persist retry failed: ")).size(), 1);
}

TEST_F(CoordinatorTest, retriesStopWhenTheSessionEnds)
{
    storeSession(QStringLiteral("a0"), QStringLiteral("r0"));
    storage->failWrites = true;
    transport->once(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1"));
    refresh();
    scheduler.advance(250ms);
    const int writes = storage->writeAttempts;
    coordinator->endSession();
    // Would fire any retry that endSession() had left scheduled. No message about abandoning is
    // expected either, since the retries were cancelled and not used up.
    scheduler.runUntilIdle();
    EXPECT_EQ(storage->writeAttempts, writes);
    EXPECT_FALSE(log.contains(QStringLiteral("abandoned")));
}

TEST_F(CoordinatorTest, afterAFailedPersistTheCallersNewerTokenGoesFirst)
{
    storeSession(QStringLiteral("a0"), QStringLiteral("r0"));
    storage->failWrites = true;
    transport->once(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1"));
    ASSERT_EQ(refresh(QStringLiteral("r0")).refreshToken, QStringLiteral("r1"));

    // The store still holds r0, which the service has rotated away.
    transport->setHandler([](const RequestOptions &request) {
        return presentedToken(request) == QStringLiteral("r1") ? tokens("a2", "r2")
                                                               : FakeTransport::Answer::empty(401);
    });
    EXPECT_EQ(refresh(QStringLiteral("r1")).refreshToken, QStringLiteral("r2"));
    EXPECT_EQ(presentedTokens(), (QStringList{QStringLiteral("r0"), QStringLiteral("r1")}));

    // Once the store caught up, its token is presented first again.
    storage->failWrites = false;
    // The pending retry now stores the newest pair, r2, and not the r1 whose write failed first.
    scheduler.runUntilIdle();
    ASSERT_EQ(stored()->refreshToken, QStringLiteral("r2"));
    transport->clearRequests();
    transport->setHandler([](const RequestOptions &) { return tokens("a3", "r3"); });
    // The caller's token went first only while the store lagged behind. With r2 stored, r-caller
    // is not needed.
    refresh(QStringLiteral("r-caller"));
    EXPECT_EQ(presentedTokens(), QStringList{QStringLiteral("r2")});
}

TEST_F(CoordinatorTest, anotherUsersStoredSessionIsIgnored)
{
    // The stored session belongs to u2 while the caller names u1. Presenting r-other would refresh
    // the wrong person's session, so it must not be sent at all.
    storeSession(QStringLiteral("a0"), QStringLiteral("r-other"), QStringLiteral("u2"));
    transport->on(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1"));
    EXPECT_EQ(refresh(QStringLiteral("r-mine"), makeUser(QStringLiteral("u1"))).outcome,
              RefreshOutcome::refreshed);
    EXPECT_EQ(presentedTokens(), QStringList{QStringLiteral("r-mine")});
    // The other user's entry is replaced by the caller's user.
    EXPECT_EQ(stored()->user.id, QStringLiteral("u1"));
    EXPECT_EQ(widgetReloads, 1);
}

TEST_F(CoordinatorTest, aFailedWholeSessionSaveLetsTokenUpdatesCreateTheEntry)
{
    storage->failWrites = true;
    runToEnd(coordinator->startSession(QStringLiteral("a0"), QStringLiteral("r0"),
                                       makeUser(QStringLiteral("u1"))));
    // The session runs in memory with nothing stored, the one situation in which a token update
    // may create the entry itself.
    EXPECT_FALSE(stored());
    storage->failWrites = false;
    transport->on(HttpMethod::post, QStringLiteral("/auth/refresh"), tokens("a1", "r1"));
    // The exchange's update runs first and may write the missing entry; the whole-session retry
    // then sees a newer persist and stops.
    EXPECT_EQ(refresh(QStringLiteral("r0"), makeUser(QStringLiteral("u1"))).outcome,
              RefreshOutcome::refreshed);
    // Gives the leftover whole-session retry its chance to run. Had it written its older pair, the
    // entry would hold a0/r0 instead of a1/r1.
    scheduler.runUntilIdle();
    EXPECT_EQ(stored(),
              (AuthBlob{QStringLiteral("a1"), QStringLiteral("r1"), makeUser(QStringLiteral("u1"))}));
}

} // namespace
