/*
 * Tests how a secondary window gets its session, token refreshes and connectivity from the main
 * window. The first tests answer the bridge channels with scripted replies and check how each
 * shape is read; the fixture further down installs the real handler and lets both windows run
 * together. The secondary window leaves storing to the main window, asks it for refreshes, and
 * publishes the tokens it receives on a stream of its own. Broken or absent replies must stay
 * distinct from a real signed-out or rejected answer.
 */
#include "bridge_test_support.h"
#include "core/session/bridge/bridged_secure_storage.h"
#include "core/session/bridge/bridged_token_refresh_coordinator.h"
#include "core/session/bridge/sync_bridge_client.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "tests/core/session/refresh/refresh_fixture.h"
#include "tests/support/run_task.h"

#include <QCborMap>

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

const QString kRefreshPath = QStringLiteral("/auth/refresh");

AuthBlob signedInBlob()
{
    return AuthBlob{QStringLiteral("a0"), QStringLiteral("r0"), makeUser(QStringLiteral("u1"))};
}

// An undefined argument leaves its key out of the map, while a null one is written as null. The
// tests need both, because a reply may lack a token in either way.
QCborValue refreshReply(QCborValue outcome, QCborValue access, QCborValue refresh)
{
    QCborMap map;
    map.insert(QStringLiteral("outcome"), outcome);
    if (!access.isUndefined())
        map.insert(QStringLiteral("access_token"), access);
    if (!refresh.isUndefined())
        map.insert(QStringLiteral("refresh_token"), refresh);
    return map;
}

// It always throws; the return type exists so that a lambda returning this call fits the answer
// signature of ScriptedReply.
QCborValue failWith(const QString &message)
{
    throw ChannelError(QStringLiteral("error"), message);
}

// The main window answers with a fixed reply or a failure; the secondary window's side is tested.
struct ScriptedReply {
    const char *name;
    std::function<QCborValue()> answer; // empty: the main window does not answer the channel
};

// --- The secondary window's store ---

TEST(BridgedSecureStorage, readsEachReplyShapeOfTheMainWindow)
{
    // One reply of the main window, with the read status it must lead to and whether the failure
    // must be logged.
    struct Case {
        ScriptedReply reply;
        AuthBlobRead::Status status;
        bool logsFailure;
    };
    const QString blobText = signedInBlob().toJsonText();
    // Null is the one reply that means signed out. Text that is no valid blob, another type, a
    // failing handler and a missing one all give unreadable, so a broken bridge is not mistaken
    // for a sign-out. The text with a number as access token is valid JSON but still no blob.
    const std::vector<Case> cases{
        {{"signed out: null", [] { return QCborValue(nullptr); }}, AuthBlobRead::Status::none, false},
        {{"signed in: blob text", [blobText] { return QCborValue(blobText); }},
         AuthBlobRead::Status::present,
         false},
        {{"text that is no blob", [] { return QCborValue(QStringLiteral("{\"access_token\":1}")); }},
         AuthBlobRead::Status::unreadable,
         true},
        {{"text that is no JSON", [] { return QCborValue(QStringLiteral("not json")); }},
         AuthBlobRead::Status::unreadable,
         true},
        {{"a number", [] { return QCborValue(5); }}, AuthBlobRead::Status::unreadable, true},
        {{"handler fails", [] { return failWith(QStringLiteral("boom")); }},
         AuthBlobRead::Status::unreadable,
         true},
        {{"no handler", {}}, AuthBlobRead::Status::unreadable, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.name);
        // New windows for each case, so a handler from an earlier case cannot answer the "no
        // handler" one.
        TwoWindows windows;
        if (c.reply.answer)
            windows.answerWith(window_channels::authBridge, c.reply.answer);
        VirtualScheduler scheduler;
        BridgedSecureStorage storage(windows.linkToMain(), scheduler);
        LogCapture log;

        const AuthBlobRead read = runToEnd(storage.readAuthBlob());

        EXPECT_EQ(read.status, c.status);
        // The blob is present exactly when the status says so; the other statuses must leave it
        // empty.
        if (c.status == AuthBlobRead::Status::present)
            EXPECT_EQ(read.blob, signedInBlob());
        else
            EXPECT_FALSE(read.blob);
        EXPECT_EQ(log.contains(QStringLiteral("[AuthBridge] get_session failed: ")), c.logsFailure);
    }
}

TEST(BridgedSecureStorage, leavesEveryWriteToTheMainWindow)
{
    TwoWindows windows;
    int calls = 0;
    // The handler is there to count calls: a write that was forwarded to the main window would
    // raise the count above 0.
    windows.answerWith(window_channels::authBridge, [&calls] {
        ++calls;
        return QCborValue(nullptr);
    });
    VirtualScheduler scheduler;
    BridgedSecureStorage storage(windows.linkToMain(), scheduler);
    LogCapture log;
    const AuthBlob blob = signedInBlob();

    runToEnd(storage.saveAuthData(blob.accessToken, blob.refreshToken, blob.user));
    runToEnd(storage.clearAuthData());
    runToEnd(storage.writeBlob(blob));
    // The two update calls report through their results that nothing was stored, so a caller does
    // not take the tokens or the user as saved.
    EXPECT_FALSE(runToEnd(storage.updateUser(blob.user)));
    EXPECT_EQ(runToEnd(storage.updateTokens(QStringLiteral("a1"), true, blob.user, {}, QStringLiteral("r1"))),
              TokenPersistOutcome::declinedNoSession);

    // The whole log is compared, so writeBlob and the two update calls must stay silent.
    EXPECT_EQ(log.lines(),
              (QStringList{QStringLiteral("[AuthBridge] saveAuthData ignored in secondary window"),
                           QStringLiteral("[AuthBridge] clearAuthData ignored in secondary window")}));
    // The window's own key store must stay empty too, or a second copy of the tokens would exist
    // beside the main window's.
    EXPECT_TRUE(runToEnd(storage.keyStore()->readAll(QString())).empty());
    EXPECT_EQ(calls, 0);
}

// --- The secondary window's coordinator ---

TEST(BridgedTokenRefreshCoordinator, readsEachRefreshReplyShape)
{
    struct Case {
        ScriptedReply reply;
        RefreshResult expected;
        bool logsFailure;
    };
    // A default QCborValue is undefined, which makes refreshReply omit the key.
    const QCborValue none;
    const RefreshResult refreshed = RefreshResult::refreshed({QStringLiteral("a1"), QStringLiteral("r1")});
    // A refresh counts only if the outcome name matches exactly and both tokens are there;
    // "Refreshed" with a capital letter is already unknown. Anything unclear becomes transient,
    // and rejected comes only from an explicit "rejected", so a damaged reply does not look like a
    // refused session. A reply that merely lacks tokens is not logged, whereas a wrongly typed
    // token or a channel failure is.
    const std::vector<Case> cases{
        {{"refreshed with both tokens",
          [] {
              return refreshReply(QStringLiteral("refreshed"), QStringLiteral("a1"), QStringLiteral("r1"));
          }},
         refreshed,
         false},
        {{"refreshed without tokens",
          [none] { return refreshReply(QStringLiteral("refreshed"), none, none); }},
         RefreshResult::transient(),
         false},
        {{"refreshed with null refresh token",
          [] {
              return refreshReply(QStringLiteral("refreshed"), QStringLiteral("a1"), QCborValue(nullptr));
          }},
         RefreshResult::transient(),
         false},
        {{"rejected with null tokens",
          [] { return refreshReply(QStringLiteral("rejected"), QCborValue(nullptr), QCborValue(nullptr)); }},
         RefreshResult::rejected(),
         false},
        {{"transient", [none] { return refreshReply(QStringLiteral("transient"), none, none); }},
         RefreshResult::transient(),
         false},
        {{"unknown outcome name",
          [] {
              return refreshReply(QStringLiteral("Refreshed"), QStringLiteral("a1"), QStringLiteral("r1"));
          }},
         RefreshResult::transient(),
         false},
        {{"no reply", [] { return QCborValue(nullptr); }}, RefreshResult::transient(), false},
        {{"token of the wrong type",
          [] { return refreshReply(QStringLiteral("refreshed"), QCborValue(7), QStringLiteral("r1")); }},
         RefreshResult::transient(),
         true},
        {{"handler fails", [] { return failWith(QStringLiteral("boom")); }},
         RefreshResult::transient(),
         true},
        {{"no handler", {}}, RefreshResult::transient(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.name);
        TwoWindows windows;
        if (c.reply.answer)
            windows.answerWith(window_channels::authBridge, c.reply.answer);
        BridgedTokenRefreshCoordinator coordinator(windows.linkToMain());
        std::vector<TokenPair> published;
        const auto subscription = coordinator.tokenStream().listen(
            [&published](const TokenPair &pair) { published.push_back(pair); });
        LogCapture log;

        // The argument does not matter here: the result follows from the main window's reply
        // alone.
        EXPECT_EQ(runToEnd(coordinator.refresh(QStringLiteral("ignored"))), c.expected);

        // Listeners may hear of a pair only after a successful refresh. The tokens are
        // dereferenced in that branch alone, as the other results carry none.
        const std::vector<TokenPair> expectedPublished =
            c.expected.outcome == RefreshOutcome::refreshed
                ? std::vector<TokenPair>{{*c.expected.accessToken, *c.expected.refreshToken}}
                : std::vector<TokenPair>{};
        EXPECT_EQ(published, expectedPublished);
        EXPECT_EQ(log.contains(QStringLiteral("[AuthBridge] refresh_session failed: ")), c.logsFailure);
    }
}

TEST(BridgedTokenRefreshCoordinator, storesNothingItselfAndStillEndsSessions)
{
    TwoWindows windows;
    BridgedTokenRefreshCoordinator coordinator(windows.linkToMain());
    const AuthBlob blob = signedInBlob();

    // The auth state calls these on sign-in; a coordinator without storage must not touch one.
    runToEnd(coordinator.startSession(blob.accessToken, blob.refreshToken, blob.user));
    // Even with the current epoch the answer is false, which tells the caller that nothing was
    // stored.
    EXPECT_FALSE(runToEnd(coordinator.persistTokens(coordinator.epoch(), PersistRequest{{}, blob.user, {}})));
    // Read after startSession, so the increase checked below comes from endSession alone.
    const auto before = coordinator.epoch();
    coordinator.endSession();
    EXPECT_TRUE(coordinator.isClosed());
    EXPECT_GT(coordinator.epoch(), before);
}

// --- Connectivity ---

TEST(SyncBridgeClient, countsOnlyAnExplicitFalseAsOffline)
{
    struct Case {
        ScriptedReply reply;
        bool online;
        bool logsFailure;
    };
    // A null answer, a failing handler and a missing one all count as online, so trouble on the
    // bridge does not make the window act as if it had no network. Only the two failures are
    // logged; null is accepted quietly.
    const std::vector<Case> cases{
        {{"true", [] { return QCborValue(true); }}, true, false},
        {{"false", [] { return QCborValue(false); }}, false, false},
        {{"no answer", [] { return QCborValue(nullptr); }}, true, false},
        {{"handler fails", [] { return failWith(QStringLiteral("boom")); }}, true, true},
        {{"no handler", {}}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.name);
        TwoWindows windows;
        if (c.reply.answer)
            windows.answerWith(window_channels::syncBridge, c.reply.answer);
        LogCapture log;
        EXPECT_EQ(runToEnd(SyncBridgeClient(windows.linkToMain()).isOnline()), c.online);
        EXPECT_EQ(log.contains(QStringLiteral("[SyncBridge] get_connectivity failed, assuming online: ")),
                  c.logsFailure);
    }
}

// --- Both windows with the main window's real handler ---

class AuthBridgeTest : public ::testing::Test {
protected:
    // The members declared below are already built when this body runs, so the handler can share
    // the session and the coordinator with the tests.
    AuthBridgeTest()
    {
        AuthBridgeHandler::install(windows.main,
                                   std::make_shared<AuthBridgeHandler>(session, mainCoordinator));
    }

    // The handler answers session requests from the view, while the coordinator refreshes from
    // storage, so both must hold the same tokens. It does not complete `loaded`; a test that reads
    // the session has to do that itself.
    void signIn(const AuthBlob &blob)
    {
        session->view = BridgeSessionView{true, blob.user, blob.accessToken, blob.refreshToken};
        storage->blob = blob;
    }

    // The order matters: the storage needs the scheduler, the coordinator needs transport and
    // storage, and the two pop-out objects need the windows they are linked through.
    TwoWindows windows;
    VirtualScheduler scheduler;
    std::shared_ptr<ScriptedAuthSession> session = std::make_shared<ScriptedAuthSession>();
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeSecureStorage> storage = std::make_shared<FakeSecureStorage>(scheduler);
    std::shared_ptr<TokenRefreshCoordinator> mainCoordinator =
        std::make_shared<TokenRefreshCoordinator>(TokenRefreshCoordinator::Dependencies{
            std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("https://api.test")}),
            storage,
            &scheduler,
            nullptr,
            {}});
    BridgedSecureStorage popOutStorage{windows.linkToMain(), scheduler};
    BridgedTokenRefreshCoordinator popOutCoordinator{windows.linkToMain()};
};

TEST_F(AuthBridgeTest, getSessionWaitsUntilTheMainWindowHasLoaded)
{
    // The shared future lets the test look at the read while it is pending and await its result
    // later.
    const SharedFuture<AuthBlobRead> read(popOutStorage.readAuthBlob());
    // Gives the request time to reach the main window, so that "not ready" shows the handler
    // waiting rather than a message still under way.
    settleEvents();
    EXPECT_FALSE(read.isReady());

    // The view is filled before loading completes, because the waiting handler goes on from that
    // point and reports what it finds.
    signIn(signedInBlob());
    session->loaded.complete();

    const AuthBlobRead result = runToEnd(read.task());
    EXPECT_EQ(result.status, AuthBlobRead::Status::present);
    EXPECT_EQ(result.blob, signedInBlob());
}

TEST_F(AuthBridgeTest, getSessionGivesNoneUnlessFullySignedIn)
{
    const AuthBlob blob = signedInBlob();
    // The three middle cases each lack one part, and the last has every part but is not
    // authenticated. All of them must read as none, since a partial session would be of no use to
    // the other window.
    const std::vector<std::pair<const char *, BridgeSessionView>> cases{
        {"signed out", BridgeSessionView{}},
        {"authenticated without user",
         BridgeSessionView{true, std::nullopt, blob.accessToken, blob.refreshToken}},
        {"without access token", BridgeSessionView{true, blob.user, std::nullopt, blob.refreshToken}},
        {"without refresh token", BridgeSessionView{true, blob.user, blob.accessToken, std::nullopt}},
        {"complete but not authenticated",
         BridgeSessionView{false, blob.user, blob.accessToken, blob.refreshToken}},
    };
    // Without this each read below would wait for the main window to load.
    session->loaded.complete();
    for (const auto &[name, view] : cases) {
        SCOPED_TRACE(name);
        session->view = view;
        EXPECT_EQ(runToEnd(popOutStorage.readAuthBlob()).status, AuthBlobRead::Status::none);
    }
}

TEST_F(AuthBridgeTest, refreshSessionJoinsTheMainWindowsExchangeAndPublishesOnceInEachWindow)
{
    signIn(signedInBlob());
    // The answer is held back until releaseAll(), which keeps the exchange open while the other
    // callers join it.
    transport->once(HttpMethod::post, kRefreshPath,
                    FakeTransport::Answer::json({{"access_token", "a1"}, {"refresh_token", "r1"}}).held());
    std::vector<TokenPair> mainPublished;
    std::vector<TokenPair> popOutPublished;
    const auto mainSubscription = mainCoordinator->tokenStream().listen(
        [&mainPublished](const TokenPair &pair) { mainPublished.push_back(pair); });
    const auto popOutSubscription = popOutCoordinator.tokenStream().listen(
        [&popOutPublished](const TokenPair &pair) { popOutPublished.push_back(pair); });

    // The main window starts the exchange, then the secondary one asks twice. All three must share
    // one request, as separate ones would present the same refresh token again.
    const SharedFuture<RefreshResult> own(mainCoordinator->refresh(QStringLiteral("r0")));
    const SharedFuture<RefreshResult> first(popOutCoordinator.refresh());
    const SharedFuture<RefreshResult> second(popOutCoordinator.refresh());
    // Both bridge calls must reach the main window before the answer is released; a late one could
    // find the exchange finished and start another.
    settleEvents();
    transport->releaseAll();

    const RefreshResult expected = RefreshResult::refreshed({QStringLiteral("a1"), QStringLiteral("r1")});
    EXPECT_EQ(runToEnd(own.task()), expected);
    EXPECT_EQ(runToEnd(first.task()), expected);
    EXPECT_EQ(runToEnd(second.task()), expected);
    EXPECT_EQ(transport->requestCount(HttpMethod::post, kRefreshPath), 1u);
    EXPECT_EQ(mainPublished, (std::vector<TokenPair>{{QStringLiteral("a1"), QStringLiteral("r1")}}));
    // Two refresh calls in the secondary window lead to one published pair, equal to the main
    // window's.
    EXPECT_EQ(popOutPublished, mainPublished);
    // The new refresh token is in the main window's storage, the one place where it is kept.
    EXPECT_EQ(storage->blob->refreshToken, QStringLiteral("r1"));
}

TEST_F(AuthBridgeTest, aReplyAfterTheSecondaryWindowsSessionEndedIsDropped)
{
    signIn(signedInBlob());
    transport->on(HttpMethod::post, kRefreshPath,
                  FakeTransport::Answer::json({{"access_token", "a1"}, {"refresh_token", "r1"}}).held());
    std::vector<TokenPair> popOutPublished;
    const auto subscription = popOutCoordinator.tokenStream().listen(
        [&popOutPublished](const TokenPair &pair) { popOutPublished.push_back(pair); });
    // A second coordinator on the same link, so that one can be signed out and the other destroyed
    // while their requests are pending.
    auto goneCoordinator = std::make_unique<BridgedTokenRefreshCoordinator>(windows.linkToMain());

    const SharedFuture<RefreshResult> signedOutMeanwhile(popOutCoordinator.refresh());
    const SharedFuture<RefreshResult> coordinatorGone(goneCoordinator->refresh());
    settleEvents();
    // Both endings must come after the requests are under way and before the answer is released;
    // otherwise the reply would not arrive late.
    popOutCoordinator.endSession();
    goneCoordinator.reset();
    transport->releaseAll();

    EXPECT_EQ(runToEnd(signedOutMeanwhile.task()), RefreshResult::transient());
    // The coordinator no longer exists when its reply arrives, so the pending call must finish
    // without touching it.
    EXPECT_EQ(runToEnd(coordinatorGone.task()), RefreshResult::transient());
    // The main window did get new tokens, but a window whose session has ended must not hand them
    // to its listeners.
    EXPECT_TRUE(popOutPublished.empty());
}

TEST_F(AuthBridgeTest, refreshSessionRepliesTheOutcomeWithoutTokensUnlessRefreshed)
{
    signIn(signedInBlob());
    transport->on(HttpMethod::post, kRefreshPath, FakeTransport::Answer::empty(401));

    // Sent as a raw request, past the coordinator, to see the reply exactly as it crosses the
    // channel.
    const QCborValue reply = runToEnd(windows.popOut.request(
        kMainWindow, window_channels::authBridge, bridgeCallPayload(auth_bridge_methods::refreshSession)));

    // The handler sends both token keys with null instead of leaving them out. The scripted case
    // "rejected with null tokens" above reads this same shape.
    EXPECT_EQ(reply, refreshReply(QStringLiteral("rejected"), QCborValue(nullptr), QCborValue(nullptr)));
    EXPECT_EQ(runToEnd(popOutCoordinator.refresh()), RefreshResult::rejected());
}

TEST_F(AuthBridgeTest, anUnknownMethodFailsWithItsName)
{
    // Caught by hand because both the code and the message are checked, which EXPECT_THROW alone
    // would not allow.
    try {
        runToEnd(windows.popOut.request(kMainWindow, window_channels::authBridge,
                                        bridgeCallPayload(QStringLiteral("frobnicate"))));
        // FAIL() records the failure and returns from the test without throwing, so the handler
        // below does not catch it.
        FAIL() << "expected a failure";
    } catch (const ChannelError &error) {
        EXPECT_EQ(error.code(), QString::fromLatin1(channel_error_codes::notImplemented));
        EXPECT_EQ(error.message(), QStringLiteral("auth bridge: frobnicate"));
    }
}

TEST_F(AuthBridgeTest, afterUninstallTheSecondaryWindowSeesNoSession)
{
    // Loading and sign-in are complete before the handler is removed, so its absence is the sole
    // reason why the read fails.
    session->loaded.complete();
    signIn(signedInBlob());
    AuthBridgeHandler::uninstall(windows.main);
    LogCapture log;

    // A missing handler must give unreadable and not none, since the main window is in fact still
    // signed in.
    EXPECT_EQ(runToEnd(popOutStorage.readAuthBlob()).status, AuthBlobRead::Status::unreadable);
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthBridge] get_session failed: noListener")));
}

} // namespace
