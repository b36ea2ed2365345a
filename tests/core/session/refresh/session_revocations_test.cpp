/*
 * Exercises the queue of sign-outs that still have to reach a server: recording writes an entry to
 * the key store, draining posts the entries and deletes those that are settled, and failures arm a
 * retry timer. LogoutServer scripts the answers and logs what arrives, while ScriptedKeyStore can
 * be told to fail. Time is virtual, so a retry fires only when a test advances the scheduler.
 * Recording alone sends nothing, which is why tests can set the script between record() and
 * drain().
 */
#include "core/session/refresh/session_revocations.h"

#include "core/time/date_time.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "refresh_fixture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <deque>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

// Answers "/auth/logout" from a script of statuses (0: no answer), then with 204.
class LogoutServer {
public:
    // The handler captures this, so the object must stay at the same address for as long as the
    // transport may call it.
    explicit LogoutServer(FakeTransport &transport)
    {
        transport.setHandler([this](const RequestOptions &request) {
            const auto &body = std::get<JsonBody>(request.body).value;
            // Logged before a status is picked, so attempts that are refused or get no answer
            // count in sent too. A request without a string refresh_token throws here.
            sent.push_back(request.url().toString() + QStringLiteral(" ") +
                           QString::fromStdString(body.at("refresh_token").get<std::string>()));
            const int status = script.empty() ? 204 : script.front();
            if (!script.empty())
                script.pop_front();
            return status == 0 ? FakeTransport::Answer::fail(HttpErrorKind::connectionError)
                               : FakeTransport::Answer::empty(status);
        });
    }

    std::deque<int> script;
    QStringList sent;
};

class RevocationsTest : public ::testing::Test {
protected:
    QStringList storedTokens() const
    {
        QStringList tokens;
        // Every entry is dereferenced unchecked, so this helper suits only stores in which all
        // entries decode; the test with broken entries looks at entries() directly.
        for (const auto &[key, text] : keyStore->entries())
            tokens << PendingRevocation::fromJsonText(text)->refreshToken;
        return tokens;
    }
    // Writes past record(), which leaves the test free to choose a sign-out time in the past.
    void storeAged(const QString &token, Duration age)
    {
        const PendingRevocation revocation{QStringLiteral("https://api.test"), token, scheduler.now() - age};
        runToEnd(keyStore->write(revocation.key(), revocation.toJsonText()));
    }
    QString sentTo(const QString &token, const QString &origin = QStringLiteral("https://api.test")) const
    {
        return origin + QStringLiteral("/auth/logout ") + token;
    }

    // Declaration order matters from here on: the server takes the transport by reference, and the
    // revocations use the scheduler, key store and base URL, so they are built last and destroyed
    // before them.
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    LogoutServer server{*transport};
    std::shared_ptr<ScriptedKeyStore> keyStore = std::make_shared<ScriptedKeyStore>();
    QString baseUrl = QStringLiteral("https://API.test/");
    // The client's own base URL points to another host. A request that ignored the recorded server
    // would go there and fail the comparisons with sentTo().
    SessionRevocations revocations{
        {keyStore, std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("https://other.test")}),
         [this] { return baseUrl; }, &scheduler}};
    LogCapture log;
};

TEST(PendingRevocation, storedFormAndKey)
{
    const PendingRevocation revocation{QStringLiteral("https://api.test"), QStringLiteral("r1"),
                                       DateTime::utc(2024, 5, 1, 9, 30).toTimePoint()};
    // Key and JSON are compared with literal text, so a change to the prefix, the field order or
    // the millisecond time format fails here even if the code could still read its own output
    // back.
    EXPECT_EQ(revocation.key(),
              QStringLiteral("pending_session_revocation_v1:"
                             "82f3e9c695dc6b8d1b11818d5701919e286de8d47f7c3eb3100c485f79e57828"));
    EXPECT_EQ(
        revocation.toJsonText(),
        QStringLiteral(
            R"({"server":"https://api.test","refresh_token":"r1","signed_out_at":"2024-05-01T09:30:00.000Z"})"));
    EXPECT_EQ(PendingRevocation::fromJsonText(revocation.toJsonText()), revocation);
    // Each text breaks one demand: an object, its fields, the time, a string token, a parsable
    // time, and JSON at all. The result is an empty optional, not an exception.
    for (const char *bad : {"[]", "{}", R"({"server":"s","refresh_token":"r"})",
                            R"({"server":"s","refresh_token":7,"signed_out_at":"2024-05-01T09:30:00Z"})",
                            R"({"server":"s","refresh_token":"r","signed_out_at":"yesterday"})", "not json"})
        EXPECT_FALSE(PendingRevocation::fromJsonText(QString::fromLatin1(bad))) << bad;
}

TEST_F(RevocationsTest, offlineSignOutIsSentToItsServerWhenBackOnline)
{
    Stream<ConnectivityStatus> connectivity;
    // The 0 is used up by the pass that start() triggers, so the entry is still stored when
    // connectivity changes.
    server.script = {0};
    runToEnd(revocations.record(QStringLiteral("r1")));
    revocations.start(connectivity);
    EXPECT_EQ(storedTokens(), QStringList{QStringLiteral("r1")});
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionRevocations] revocation failed: connectionError")));

    // Changed after recording, to show that the entry goes to the server it was recorded for and
    // not to the current one.
    baseUrl = QStringLiteral("https://elsewhere.test");
    connectivity.add(ConnectivityStatus::offline);
    EXPECT_EQ(server.sent.size(), 1);
    connectivity.add(ConnectivityStatus::online);
    EXPECT_EQ(server.sent, (QStringList{sentTo("r1"), sentTo("r1")}));
    EXPECT_TRUE(storedTokens().isEmpty());
    EXPECT_TRUE(revocations.isClean());
    EXPECT_FALSE(revocations.isRetryScheduled());

    // A clean store sends nothing until something is recorded.
    runToEnd(revocations.drain());
    EXPECT_EQ(server.sent.size(), 2);
}

TEST_F(RevocationsTest, refusedEntriesAreDroppedFailedOnesRetriedWithGrowingDelay)
{
    runToEnd(revocations.record(QStringLiteral("r-refused")));
    // A 422 is final: the entry is deleted although the server did not accept it, while the 500s
    // further down keep theirs.
    server.script = {422};
    runToEnd(revocations.drain());
    EXPECT_TRUE(storedTokens().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionRevocations] revocation refused: 422")));

    runToEnd(revocations.record(QStringLiteral("r-kept")));
    server.script = {500, 500, 500};
    runToEnd(revocations.drain());
    EXPECT_EQ(storedTokens(), QStringList{QStringLiteral("r-kept")});
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionRevocations] revocation failed: 500")));

    // 30 s after the first failed drain, 60 s after the second.
    for (const Duration delay : {30s, 60s}) {
        const auto sent = server.sent.size();
        scheduler.advance(delay - 1ms);
        EXPECT_EQ(server.sent.size(), sent);
        scheduler.advance(1ms);
        EXPECT_EQ(server.sent.size(), sent + 1);
    }
    EXPECT_EQ(storedTokens(), QStringList{QStringLiteral("r-kept")});
    // The three 500s are used up by the first drain and the retries after 30 s and 60 s. The
    // attempt after another 120 s gets the default 204, which removes the entry and resets the
    // failure count.
    scheduler.advance(120s);
    EXPECT_TRUE(storedTokens().isEmpty());
    EXPECT_EQ(revocations.failedDrains(), 0);
}

TEST_F(RevocationsTest, retryDelaysDoubleUpToThirtyMinutes)
{
    runToEnd(revocations.record(QStringLiteral("r1")));
    // Nine failures cover the first drain and the eight retries below. Doubling 960 s would give
    // 1920 s, so the delay stops at 1800 s and stays there.
    server.script = std::deque<int>(9, 503);
    runToEnd(revocations.drain());
    for (const Duration delay : {30s, 60s, 120s, 240s, 480s, 960s, 1800s, 1800s}) {
        const auto sent = server.sent.size();
        scheduler.advance(delay - 1ms);
        EXPECT_EQ(server.sent.size(), sent) << delay.count();
        scheduler.advance(1ms);
        EXPECT_EQ(server.sent.size(), sent + 1) << delay.count();
    }
}

TEST_F(RevocationsTest, oldUndecodableAndSurplusEntriesAreDeletedUnsent)
{
    // Ages run from 0 to 10 hours, eleven entries in all. The ten newest, r0 to r9, are sent
    // newest first, and r10 is deleted as surplus.
    for (int i = 0; i < 11; ++i)
        storeAged(QStringLiteral("r%1").arg(i), std::chrono::hours(i));
    storeAged(QStringLiteral("r-ancient"), std::chrono::hours(24 * 181));
    runToEnd(keyStore->write(QStringLiteral("pending_session_revocation_v1:bad"), QStringLiteral("{")));
    // The same undecodable text under a key without the prefix has to survive, so the clean-up may
    // touch only its own entries.
    runToEnd(keyStore->write(QStringLiteral("unrelated"), QStringLiteral("{")));

    runToEnd(revocations.drain());
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << sentTo(QStringLiteral("r%1").arg(i));
    EXPECT_EQ(server.sent, expected);
    EXPECT_EQ(keyStore->entries().size(), 1u);
    EXPECT_TRUE(keyStore->entries().contains(QStringLiteral("unrelated")));
}

TEST_F(RevocationsTest, theSameTokenIsRecordedOnce)
{
    runToEnd(revocations.record(QStringLiteral("r1")));
    // The second sign-out has a later time, yet must not create a second entry.
    scheduler.advance(1min);
    runToEnd(revocations.record(QStringLiteral("r1")));
    EXPECT_EQ(keyStore->entries().size(), 1u);
    runToEnd(revocations.drain());
    EXPECT_EQ(server.sent, QStringList{sentTo("r1")});
}

TEST_F(RevocationsTest, aRefusedWriteIsStillSentThisRun)
{
    keyStore->failWrites = true;
    runToEnd(revocations.record(QStringLiteral("r1")));
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionRevocations] could not record a revocation: ")));
    // The token the store refused is held in memory instead, and it stays there after the 503
    // below until an attempt succeeds.
    EXPECT_EQ(revocations.unrecorded().size(), 1u);

    server.script = {503};
    runToEnd(revocations.drain());
    EXPECT_EQ(revocations.unrecorded().size(), 1u);
    scheduler.advance(30s);
    EXPECT_EQ(server.sent, (QStringList{sentTo("r1"), sentTo("r1")}));
    EXPECT_TRUE(revocations.unrecorded().empty());
    EXPECT_TRUE(revocations.isClean());
}

TEST_F(RevocationsTest, aKeyStoreFailureEndsThePassAndIsRetried)
{
    runToEnd(revocations.record(QStringLiteral("r1")));
    keyStore->failReadAll = true;
    runToEnd(revocations.drain());
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionRevocations] drain failed: ")));
    EXPECT_FALSE(revocations.isClean());
    // Restored before the 30 s timer fires. The failed pass sent nothing, so the retry's request
    // is the only one expected.
    keyStore->failReadAll = false;
    scheduler.advance(30s);
    EXPECT_EQ(server.sent, QStringList{sentTo("r1")});
}

TEST_F(RevocationsTest, aRevocationRecordedDuringADrainIsSentByTheSameDrain)
{
    // Replaces LogoutServer's handler, which cannot hold an answer back. The first logout now
    // hangs until releaseAll(), and later ones are answered at once.
    transport->setHandler({});
    transport->once(HttpMethod::post, QStringLiteral("https://api.test/auth/logout"),
                    FakeTransport::Answer::empty(204).held());
    transport->on(HttpMethod::post, QStringLiteral("https://api.test/auth/logout"),
                  FakeTransport::Answer::empty(204));
    runToEnd(revocations.record(QStringLiteral("r1")));
    auto first = revocations.drain();
    runToEnd(revocations.record(QStringLiteral("r2")));
    // Called while the first drain still waits for its answer. Two requests in total mean that r1
    // is not sent twice and r2 is not left behind.
    auto second = revocations.drain();
    transport->releaseAll();
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    EXPECT_EQ(transport->requests().size(), 2u);
    EXPECT_TRUE(keyStore->entries().empty());
    EXPECT_TRUE(revocations.isClean());
}

} // namespace
