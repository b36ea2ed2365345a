/*
 * Drives AuthStateCore through start-up, token rotation, user saves, sign-in and sign-out on
 * virtual time, with scripted storage, transport, key store and shell. A test first sets what the
 * fakes will answer, then builds a core through the fixture and advances the scheduler, because
 * starting the core only returns a first state and the load finishes later. Outcomes are read from
 * the core's state, the states it published, the restarts it asked for, the recorded hook calls
 * and the captured log. Table tests build one core per case on the same fixture, so they reset the
 * counters and logs they check.
 */
#include "core/session/auth/auth_state_core.h"

#include "auth_test_fakes.h"
#include "core/model/record_json.h"
#include "core/session/auth/sign_in_history.h"
#include "core/session/auth/user_repository.h"
#include "core/session/local_preferences.h"
#include "core/session/refresh/session_revocations.h"
#include "core/session/refresh/token_refresh_coordinator.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kRefreshPath = QStringLiteral("/auth/refresh");
const QString kLogoutPath = QStringLiteral("/auth/logout");
const QString kMePath = QStringLiteral("/users/me");

class AuthStateCoreTest : public ::testing::Test {
protected:
    AuthStateCoreTest()
    {
        // A default answer for logging out, so tests that end a session need not script one. It
        // belongs to this transport; a test that swaps the transport starts without it.
        transport->on(HttpMethod::post, kLogoutPath, FakeTransport::Answer::json(Json::object()));
    }

    // Builds a core from whatever the fixture's fakes are at this moment and starts it, so a fake
    // has to be replaced or scripted before the call. The core of an earlier call is released by
    // the fixture. On return only `first` is known; the stored session is loaded as the scheduler
    // is advanced.
    std::shared_ptr<AuthStateCore> makeCore(bool initialScope = true, bool realRestart = true)
    {
        AuthStateCore::Dependencies deps;
        deps.scheduler = &scheduler;
        deps.storage = windowStorage ? windowStorage : storage;
        deps.coordinator = coordinator;
        deps.revocations = revocations;
        deps.shellMirror = shell;
        deps.users = std::make_shared<UserRepository>(client);
        deps.signInHistory = std::make_shared<SignInHistory>(preferences);
        deps.authApi = std::make_shared<AuthRepository>(client);
        deps.freshInstall = freshInstall;
        deps.entityCache = hooks;
        deps.notifications = hooks;
        deps.widgets = hooks;
        deps.scope.isInitial = initialScope;
        // Without a restart callback the scope end cannot replace the core, which then stays
        // usable instead of retiring.
        if (realRestart)
            deps.scope.restart = [this](std::optional<QString> notice) { restarts.push_back(notice); };
        deps.resetRequestGuards = [this] { ++guardResets; };
        deps.publish = [this](const AuthState &state) { published.push_back(state); };
        core = AuthStateCore::create(std::move(deps));
        first = core->start();
        return core;
    }

    // Replaces the whole script with one successful read for user u1. Call it before makeCore,
    // since the load takes its answer from here.
    void storeSession(QString access, QString refresh = QStringLiteral("r0"))
    {
        storage->reads = {
            AuthBlobRead::present(AuthBlob{std::move(access), std::move(refresh), testUser("u1")})};
    }
    // The expiry is counted from the virtual clock, so advancing the scheduler ages the token. The
    // default hour is far above the 300 s below which the start-up check refreshes.
    QString validToken(Duration left = 1h) const { return makeToken("u1", scheduler.now() + left); }
    void restoreSignedIn(Duration left = 1h)
    {
        storeSession(validToken(left));
        makeCore();
        scheduler.advance(1s);
        ASSERT_TRUE(core->state().isSignedIn());
    }
    // Recorded for revocation, or already sent.
    bool wasRevoked(const QString &refreshToken) const
    {
        // A revocation still waiting sits in the key store under the token's key; one already sent
        // is found by looking for the token's text in the JSON request bodies. The search ignores
        // the path and matches parts of a string, so ask only about a token that no other request
        // carries.
        if (keyStore->entries().contains(PendingRevocation::keyFor(refreshToken)))
            return true;
        return std::any_of(
            transport->requests().begin(), transport->requests().end(), [&](const RequestOptions &r) {
                const auto *body = std::get_if<JsonBody>(&r.body);
                return body && body->value.dump().find(refreshToken.toStdString()) != std::string::npos;
            });
    }
    std::size_t requests(HttpMethod method, const QString &path) const
    {
        return transport->requestCount(method, path);
    }

    // The order of these members matters: the initialisers below use members declared above them.
    // The core is declared after the fakes, so its reference is dropped before theirs, and before
    // the scheduler it points to is destroyed.
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport, BaseOptions{kBaseUrl});
    std::shared_ptr<ScriptedStorage> storage = std::make_shared<ScriptedStorage>(scheduler);
    // The core's storage instead of `storage`, where a test reads through a real key store.
    std::shared_ptr<SecureStorage> windowStorage;
    std::shared_ptr<InMemoryKeyStore> keyStore = std::make_shared<InMemoryKeyStore>();
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>(scheduler);
    // Bound to this client, storage and shell for good. Assigning a new `transport` or `client`
    // later does not reach it, so a test that swaps them has to build a new coordinator as well.
    std::shared_ptr<TokenRefreshCoordinator> coordinator = std::make_shared<TokenRefreshCoordinator>(
        TokenRefreshCoordinator::Dependencies{client, storage, &scheduler, shell, {}});
    std::shared_ptr<SessionRevocations> revocations = std::make_shared<SessionRevocations>(
        SessionRevocations::Dependencies{keyStore, client, [] { return kBaseUrl; }, &scheduler});
    std::shared_ptr<RecordingHooks> hooks = std::make_shared<RecordingHooks>();
    std::shared_ptr<InMemoryLocalPreferences> preferences = std::make_shared<InMemoryLocalPreferences>();
    std::shared_ptr<FreshInstallVerdict> freshInstall;
    // One entry per restart asked for, holding the notice passed along, so the size counts scope
    // ends and an empty entry is a restart without a notice.
    std::vector<std::optional<QString>> restarts;
    int guardResets = 0;
    std::vector<AuthState> published;
    std::shared_ptr<AuthStateCore> core;
    // What start() returned, kept apart from core->state(), which moves on once the load runs.
    AuthState first;
    LogCapture log;
};

// A key store that can fail the first read and then holds every read until the test answers it, as
// a locked keyring does while it waits for the user.
class HeldKeyStore final : public KeyStore {
public:
    // Works once: the first read consumes it, and later reads are held as usual.
    bool failFirstRead = false;
    // Reads still waiting for an answer, so its size tells how many reads are out. A read that
    // failed or was answered straight away never gets here.
    std::vector<Completer<std::optional<QString>>> heldReads;

    // Answers the held reads, and every later one, with `value` ("no entry" by default).
    void answerAll(std::optional<QString> value = std::nullopt)
    {
        // The answer is in place before any read is completed, because completing one can resume
        // its reader, and a reader that reads again at once must get the value and not be held.
        // For the same reason the loop walks a local list, not the member.
        m_holding = false;
        m_answer = value;
        auto reads = std::move(heldReads);
        heldReads.clear();
        for (auto &read : reads)
            read.complete(value);
    }

    QCoro::Task<std::optional<QString>> read(QString /*key*/) override
    {
        // Resets the flag as it tests it, so the next read gets through. The function is a
        // coroutine, so the error reaches the caller when it awaits the task, not at the call.
        if (std::exchange(failFirstRead, false))
            throw KeyStoreError(QStringLiteral("key store locked"));
        if (!m_holding) {
            auto value = m_answer;
            co_return value;
        }
        // The list gets a copy, and completing that copy is what wakes the await below, so both
        // refer to the same pending answer.
        Completer<std::optional<QString>> answer;
        heldReads.push_back(answer);
        const auto future = answer.future();
        auto value = co_await future;
        co_return value;
    }
    // Writes and removals are dropped, and reads ignore the key: only answerAll decides what a
    // read returns.
    QCoro::Task<> write(QString /*key*/, QString /*value*/) override { co_return; }
    QCoro::Task<> remove(QString /*key*/) override { co_return; }
    QCoro::Task<std::map<QString, QString>> readAll(QString /*prefix*/) override
    {
        co_return std::map<QString, QString>{};
    }

private:
    bool m_holding = true;
    std::optional<QString> m_answer;
};

TEST_F(AuthStateCoreTest, restoreSignsInFromLocalDataAloneThenPublishesToTheShell)
{
    storeSession(validToken());
    makeCore();
    EXPECT_EQ(first.status, AuthStatus::unknown);
    EXPECT_TRUE(published.empty()) << "nothing is set inside build";

    // The load runs only while the scheduler is driven; until then the state stays unknown and
    // nothing is published.
    scheduler.advance(1s);
    core->ready().check();
    const AuthState &state = core->state();
    EXPECT_TRUE(state.isSignedIn());
    EXPECT_EQ(state.epoch, 1);
    EXPECT_EQ(state.user->id, QStringLiteral("u1"));
    // A token with an hour left needs no refresh, so the sign-in is complete without a single
    // request.
    EXPECT_EQ(transport->requests().size(), 0u);
    EXPECT_TRUE(
        log.contains(QStringLiteral("[AuthStateNotifier] authenticated 0ms (local only, no network)")));
    EXPECT_TRUE(hooks->saw(QStringLiteral("cache scope u1")));
    // The last field is 0 for a restored session; a sign-in over the service records 1 there.
    EXPECT_TRUE(hooks->saw(QStringLiteral("notifications adopt u1 0")));
    EXPECT_EQ(preferences->values().at(QStringLiteral("device_has_signed_in")).toBool(), true);
    // The tokens went to the shell, which held nothing, and the widgets reloaded.
    ASSERT_EQ(shell->synced.size(), 1u);
    EXPECT_EQ(shell->synced[0].accessToken, *state.accessToken);
    EXPECT_TRUE(hooks->saw(QStringLiteral("widgets reloaded")));
}

// The boot begins the session read before the window's providers exist, and the start-up goes on
// while the key store answers (a locked keyring may wait for the user). The core takes that read
// instead of reading again, nothing of a session is published before the answer, and the answer
// alone decides: a session signs in without waiting for the cache's warm-up, none signs out.
TEST_F(AuthStateCoreTest, aLateKeyStoreAnswerToTheBootsReadDecidesTheStart)
{
    struct Case {
        const char *name;
        bool sessionStored;
        AuthStatus status;
    };
    for (const auto &c : std::vector<Case>{{"a session stored", true, AuthStatus::authenticated},
                                           {"no session stored", false, AuthStatus::unauthenticated}}) {
        SCOPED_TRACE(c.name);
        auto keys = std::make_shared<HeldKeyStore>();
        // A real SecureStorage over the held key store, so that the sharing of the begun read is
        // exercised and not scripted.
        windowStorage = std::make_shared<SecureStorage>(
            keys, [] { return kBaseUrl; }, scheduler);
        // New hooks per case: the second case expects no cache scope and no warm-up, and must not
        // find those of the first.
        hooks = std::make_shared<RecordingHooks>();
        // The warm-up is kept unfinished until after the checks. If the core waited for it,
        // ready() would still be open when it is tested below.
        hooks->holdWarmUp = true;
        published.clear();

        windowStorage->beginFirstRead();
        ASSERT_EQ(keys->heldReads.size(), 1u);
        makeCore();
        // Far longer than the 250 ms pause before a second read, so a core that gave up on the
        // pending read or repeated it would show here.
        scheduler.advance(5s);
        EXPECT_EQ(keys->heldReads.size(), 1u) << "the core read again instead of taking the begun read";
        EXPECT_EQ(core->state().status, AuthStatus::unknown);
        EXPECT_TRUE(std::none_of(published.begin(), published.end(),
                                 [](const AuthState &state) { return state.isSignedIn(); }));

        // The key store holds the session as JSON text. The token is made only now, so its hour
        // starts at the answer and the 5 s of waiting do not shorten it.
        keys->answerAll(c.sessionStored
                            ? std::optional<QString>(
                                  AuthBlob{validToken(), QStringLiteral("r0"), testUser("u1")}.toJsonText())
                            : std::nullopt);
        scheduler.advance(1s);
        EXPECT_EQ(core->state().status, c.status);
        EXPECT_TRUE(core->ready().isReady());
        EXPECT_EQ(hooks->saw(QStringLiteral("cache scope u1")), c.sessionStored);
        EXPECT_EQ(hooks->saw(QStringLiteral("boot warm-up")), c.sessionStored);
        // Lets the held warm-up finish while this case's core still exists, so nothing of it runs
        // on into the next case.
        hooks->endWarmUp();
        scheduler.advance(1s);
        core.reset();
    }
}

TEST_F(AuthStateCoreTest, bootChecksRefreshOnlyATokenAboutToExpireOrRotatedByTheShell)
{
    struct Case {
        const char *name;
        std::optional<Duration> left; // none: no "exp" claim
        bool shellHoldsOurPair;
        bool refreshes;
        bool publishes;
    };
    // The refresh limit is 300 s, so 299 s is just inside it, and a token whose expiry cannot be
    // read is refreshed too. The shell gets the pair unless it already holds exactly that access
    // and refresh token; a failed refresh does not prevent this.
    const Case cases[] = {
        {"valid for an hour", 1h, false, false, true},
        {"shell already holds exactly it", 1h, true, false, false},
        {"expires within 300 s", 299s, false, true, true},
        {"no exp claim", std::nullopt, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new transport starts the request counts at zero. The client and the coordinator keep
        // what they were built with, so both are built again around it.
        transport = std::make_shared<FakeTransport>();
        client = std::make_shared<HttpClient>(transport, BaseOptions{kBaseUrl});
        coordinator = std::make_shared<TokenRefreshCoordinator>(
            TokenRefreshCoordinator::Dependencies{client, storage, &scheduler, shell, {}});
        // A 503 counts as transient: the session stays signed in, and the log line checked below
        // appears only in the cases that tried a refresh.
        transport->on(HttpMethod::post, kRefreshPath, FakeTransport::Answer::empty(503));
        shell->synced.clear();
        const QString access = c.left ? validToken(*c.left) : makeToken("u1");
        shell->pair =
            c.shellHoldsOurPair ? std::optional(ShellTokens{access, QStringLiteral("r0")}) : std::nullopt;
        storeSession(access);
        makeCore();
        scheduler.advance(1s);
        EXPECT_TRUE(core->state().isSignedIn());
        EXPECT_EQ(requests(HttpMethod::post, kRefreshPath) > 0, c.refreshes);
        EXPECT_EQ(!shell->synced.empty(), c.publishes);
        EXPECT_EQ(log.contains(QStringLiteral("boot refresh: transient")), c.refreshes);
        // One log capture serves all the cases, so a line from this one would satisfy the next.
        log.clear();
    }
}

TEST_F(AuthStateCoreTest, storageOutcomesDecideTheSignedOutPath)
{
    struct Case {
        const char *name;
        std::vector<AuthBlobRead> reads;
        AuthStatus status;
        int storageReads;
        bool notificationsCleared;
        bool orphanCheck;
    };
    const AuthBlob session{validToken(), QStringLiteral("r0"), testUser("u1")};
    // "None" and "corrupt" settle the matter, so notifications are cleared and the shell is
    // checked for an orphaned session. Two unreadable answers also end signed out but prove
    // nothing about the stored session, so both are left alone.
    const Case cases[] = {
        {"none", {AuthBlobRead::none()}, AuthStatus::unauthenticated, 1, true, true},
        {"corrupt", {AuthBlobRead::corruptCleared()}, AuthStatus::unauthenticated, 1, true, true},
        {"unreadable twice", {AuthBlobRead::unreadable()}, AuthStatus::unauthenticated, 2, false, false},
        {"unreadable then present",
         {AuthBlobRead::unreadable(), AuthBlobRead::present(session)},
         AuthStatus::authenticated,
         2,
         false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storage->reads = {c.reads.begin(), c.reads.end()};
        storage->readCount = 0;
        hooks->events.clear();
        // Set in every case, so that whether the shell is read depends on the storage outcome
        // alone.
        shell->ownerRecord = true;
        shell->reads = 0;
        makeCore();
        scheduler.advance(249ms);
        // At 249 ms a case with one read is already decided, while a case with two is still in the
        // pause before its second read, 1 ms short of it.
        EXPECT_EQ(core->state().status == AuthStatus::unknown, c.storageReads == 2)
            << "the retry waits 250 ms";
        scheduler.advance(1s);
        EXPECT_EQ(core->state().status, c.status);
        EXPECT_EQ(storage->readCount, c.storageReads);
        EXPECT_EQ(hooks->saw(QStringLiteral("notifications cleared")), c.notificationsCleared);
        // A signed-in start reads the shell as well, so the last case expects shell reads although
        // it makes no orphan check.
        EXPECT_EQ(shell->reads > 0, c.orphanCheck || c.status == AuthStatus::authenticated);
    }
}

TEST_F(AuthStateCoreTest, orphanedShellSessionEndsOnlyWhenItIsOursAndAnswersInTime)
{
    struct Case {
        const char *name;
        std::optional<QString> sid;
        Duration delay;
        bool ended;
    };
    // The shell's session counts as ours only if its token carries the recorded owner's sid, here
    // s1. The last case has the right sid but answers at 401 ms, 1 ms past the limit, and is left
    // alone.
    const Case cases[] = {
        {"our session", QStringLiteral("s1"), 0ms, true},
        {"another session", QStringLiteral("s2"), 0ms, false},
        {"token without sid", std::nullopt, 0ms, false},
        {"answer after 400 ms", QStringLiteral("s1"), 401ms, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storage->reads = {AuthBlobRead::none()};
        shell->ownerRecord = true;
        shell->ownerSid = QStringLiteral("s1");
        shell->readDelay = c.delay;
        shell->clears = 0;
        hooks->events.clear();
        // A different token per case: the key store and the transport keep what earlier cases
        // left, and a shared token would look revoked in every case after the first.
        const QString shellRefresh = QStringLiteral("shell-r-") + c.name;
        shell->pair = ShellTokens{makeToken("u1", std::nullopt, c.sid), shellRefresh};
        makeCore();
        scheduler.advance(1s);
        EXPECT_EQ(core->state().status, AuthStatus::unauthenticated);
        EXPECT_EQ(shell->clears, c.ended ? 1 : 0);
        EXPECT_EQ(hooks->saw(QStringLiteral("widgets reloaded")), c.ended);
        const bool revoked = wasRevoked(shellRefresh);
        EXPECT_EQ(revoked, c.ended);
    }
}

TEST_F(AuthStateCoreTest, scopeThatDoesNotRestoreStartsSignedOutWithoutReadingStorage)
{
    // A valid session is stored on purpose: the signed-out result then shows that it was not
    // looked at, not that it was missing.
    storeSession(validToken());
    makeCore(/*initialScope=*/false);
    // Decided within start() itself, with ready() already complete; epoch 0 stands for no session.
    EXPECT_EQ(first.status, AuthStatus::unauthenticated);
    EXPECT_EQ(first.epoch, 0);
    EXPECT_TRUE(core->ready().isReady());
    scheduler.advance(1s);
    EXPECT_EQ(storage->readCount, 0);
    EXPECT_EQ(shell->reads, 0);
}

TEST_F(AuthStateCoreTest, rotatedPairsAreAdoptedOnlyWhileSignedInAndKeepTheEpoch)
{
    makeCore();
    scheduler.advance(1s);
    ASSERT_EQ(core->state().status, AuthStatus::unauthenticated);

    // The coordinator publishes what a refresh brought; signed out, it is ignored.
    transport->on(HttpMethod::post, kRefreshPath,
                  FakeTransport::Answer::json({{"access_token", "a9"}, {"refresh_token", "r9"}}));
    // Starts a session on the coordinator directly, without the core knowing, so the refresh below
    // publishes a pair while the core is signed out.
    runToEnd(coordinator->startSession(validToken(), QStringLiteral("r0"), testUser("u1")));
    runToEnd(coordinator->refresh(QStringLiteral("r0")));
    EXPECT_FALSE(core->state().isSignedIn());

    core->authenticate(testUser("u1"), TokenPair{validToken(), QStringLiteral("r1")}, true);
    EXPECT_EQ(core->state().epoch, 1);
    transport->on(HttpMethod::post, kRefreshPath,
                  FakeTransport::Answer::json({{"access_token", "a2"}, {"refresh_token", "r2"}}));
    runToEnd(coordinator->refresh(QStringLiteral("r1")));
    EXPECT_EQ(core->state().accessToken, QStringLiteral("a2"));
    EXPECT_EQ(core->state().refreshToken, QStringLiteral("r2"));
    // A rotated pair continues the same session, so the epoch stays. Replacing the tokens after a
    // password change raises it instead.
    EXPECT_EQ(core->state().epoch, 1);
    // Both tokens have to match: the current access token with the refresh token from before the
    // rotation is not the current session.
    EXPECT_TRUE(core->isCurrentSession(TokenPair{QStringLiteral("a2"), QStringLiteral("r2")}));
    EXPECT_FALSE(core->isCurrentSession(TokenPair{QStringLiteral("a2"), QStringLiteral("r1")}));
}

TEST_F(AuthStateCoreTest, currentUserRefreshBacksOffAndStopsWhenNoLongerCurrent)
{
    restoreSignedIn();
    transport->on(HttpMethod::get, kMePath, FakeTransport::Answer::empty(500));
    std::optional<bool> answer;
    // The lambda captures nothing and takes all it needs as parameters, which are copied into the
    // coroutine and stay valid while it is suspended.
    auto run = [](std::shared_ptr<AuthStateCore> c, int attempts, std::optional<bool> *out) -> QCoro::Task<> {
        *out = co_await c->refreshCurrentUser(attempts);
    };
    auto task = run(core, 3, &answer);
    EXPECT_EQ(requests(HttpMethod::get, kMePath), 1u);
    // The pauses double: attempts go out at 0 s, at 1 s and at 3 s (1 + 2). After the third
    // failure there is no pause, and the answer is there at once.
    scheduler.advance(999ms);
    EXPECT_EQ(requests(HttpMethod::get, kMePath), 1u);
    scheduler.advance(1ms);
    EXPECT_EQ(requests(HttpMethod::get, kMePath), 2u);
    scheduler.advance(2s);
    EXPECT_EQ(requests(HttpMethod::get, kMePath), 3u);
    ASSERT_EQ(answer, false);
    EXPECT_EQ(log.lines().filter(QStringLiteral("[AuthStateNotifier] Current-user refresh failed: ")).size(),
              3);

    // Disposed during the wait after a failure: no further attempt.
    auto second = run(core, 3, &answer);
    // The first run left false here; clearing it makes the check below depend on the second run.
    // That run has sent its first request and is in its pause by now.
    answer.reset();
    core->dispose();
    scheduler.advance(10s);
    EXPECT_EQ(answer, false);
    // Three requests from the first run and one from the second. The 10 s would have covered both
    // of its remaining pauses.
    EXPECT_EQ(requests(HttpMethod::get, kMePath), 4u);
}

TEST_F(AuthStateCoreTest, saveUserWritesChangesAndRetriesARefusedWrite)
{
    restoreSignedIn();
    const User same = *core->state().user;
    const auto epoch = core->state().epoch;

    runToEnd(core->saveUser(same));
    EXPECT_TRUE(storage->userWrites.empty()) << "an unchanged user is not written";

    // A refused write leaves the new user in the state and only marks the save as pending. Memory
    // and storage differ until a later save succeeds.
    storage->refuseUserWrites = true;
    runToEnd(core->saveUser(testUser("u1", QStringLiteral("Grace"))));
    EXPECT_EQ(core->state().user->displayName, QStringLiteral("Grace"));
    EXPECT_EQ(core->state().epoch, epoch);
    EXPECT_TRUE(core->userSavePending());

    storage->refuseUserWrites = false;
    runToEnd(core->saveUser(testUser("u1", QStringLiteral("Grace"))));
    // Two writes, the refused one and this one. The pending mark outweighs the check that skips an
    // unchanged user.
    EXPECT_EQ(storage->userWrites.size(), 2u) << "a refused user is written again even unchanged";
    EXPECT_FALSE(core->userSavePending());

    // Here the write throws instead of being refused. The save still ends normally, with the error
    // in the log and the mark set again.
    storage->failUserWrites = true;
    runToEnd(core->saveUser(testUser("u1", QStringLiteral("Ada"))));
    EXPECT_TRUE(core->userSavePending());
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthStateNotifier] user not saved: keychain locked")));

    // The repository's fetch goes through saveUser.
    storage->failUserWrites = false;
    transport->on(HttpMethod::get, kMePath,
                  FakeTransport::Answer::json(toJson(testUser("u1", QStringLiteral("Lin")))));
    EXPECT_TRUE(runToEnd(core->refreshCurrentUser()));
    EXPECT_EQ(core->state().user->displayName, QStringLiteral("Lin"));
}

TEST_F(AuthStateCoreTest, signOutRunsOnceEndsTheScopeAndJoinsASecondRequest)
{
    restoreSignedIn();
    published.clear();
    const auto counter = core->epochCounter();
    // Without this delay the first run could be over before the second request, which would then
    // have nothing to join.
    shell->clearDelay = 1s; // the run waits in its "mirror" step

    auto firstRun = core->signOut();
    auto secondRun = core->signOut(QStringLiteral("Account deleted"));
    // Both calls have only started, yet the session is already over: the state changes before the
    // first wait. The state's epoch falls back to 0 while the counter goes up, so work begun in
    // the old session can tell that it is out of date.
    EXPECT_EQ(core->state().status, AuthStatus::unauthenticated);
    EXPECT_EQ(core->state().epoch, 0);
    EXPECT_EQ(core->epochCounter(), counter + 1);
    EXPECT_TRUE(core->isSigningOut());
    scheduler.advance(1s);
    runToEnd(std::move(firstRun));
    runToEnd(std::move(secondRun));

    EXPECT_EQ(published.size(), 1u) << "the teardown ran once";
    EXPECT_TRUE(coordinator->isClosed());
    EXPECT_EQ(storage->clearCount, 1);
    EXPECT_EQ(shell->clears, 1);
    EXPECT_EQ(guardResets, 1);
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0], QStringLiteral("Account deleted")) << "the joining request supplied the reason";
    EXPECT_TRUE(core->isRetired());
    EXPECT_FALSE(core->isSigningOut());
    EXPECT_TRUE(wasRevoked(QStringLiteral("r0")));

    // Retired: a sign-in hand-off is refused and its refresh token revoked.
    EXPECT_FALSE(runToEnd(core->adoptSignIn(validToken(), QStringLiteral("r-new"), testUser("u1"))));
    EXPECT_FALSE(core->state().isSignedIn());
    // The service had already issued this token, so refusing the hand-off without revoking it
    // would leave a live session nobody holds.
    EXPECT_TRUE(wasRevoked(QStringLiteral("r-new")));
}

TEST_F(AuthStateCoreTest, signOutOutsideASessionDoesNothing)
{
    // An unreadable first answer stretches the load by its 250 ms pause, so the first sign-out
    // request falls inside it.
    storage->reads = {AuthBlobRead::unreadable()};
    makeCore();
    runToEnd(core->signOut()); // still hydrating
    scheduler.advance(1s);
    runToEnd(core->signOut()); // signed out
    EXPECT_EQ(guardResets, 0);
    EXPECT_TRUE(restarts.empty());
    EXPECT_EQ(storage->clearCount, 0);
}

TEST_F(AuthStateCoreTest, rejectedBootRefreshSignsOutUnlessTheSessionChangedMeanwhile)
{
    // The 401 is held back until releaseAll, which leaves room to end one session and begin
    // another before it arrives.
    transport->on(HttpMethod::post, kRefreshPath, FakeTransport::Answer::empty(401).held());
    // 10 s is below the 300 s limit, so the start sends a refresh.
    storeSession(validToken(10s));
    makeCore();
    scheduler.advance(1s);
    ASSERT_TRUE(core->state().isSignedIn());
    ASSERT_EQ(requests(HttpMethod::post, kRefreshPath), 1u);
    // Signed out and in again while the refresh was out.
    runToEnd(core->signOut());
    core->authenticate(testUser("u1"), TokenPair{validToken(), QStringLiteral("r5")}, true);
    transport->releaseAll();
    scheduler.advance(1s);
    EXPECT_TRUE(core->state().isSignedIn());
    // This restart comes from the explicit sign-out. The late 401 belongs to an earlier epoch and
    // adds none.
    EXPECT_EQ(restarts.size(), 1u);

    // Same epoch: the rejection ends the session.
    restarts.clear();
    // The second half needs a coordinator without the first half's sessions; the restart list is
    // emptied so that the single entry below can only come from the rejection.
    coordinator = std::make_shared<TokenRefreshCoordinator>(
        TokenRefreshCoordinator::Dependencies{client, storage, &scheduler, shell, {}});
    transport->on(HttpMethod::post, kRefreshPath, FakeTransport::Answer::empty(401));
    storeSession(validToken(10s), QStringLiteral("r7"));
    makeCore();
    scheduler.advance(1s);
    EXPECT_EQ(core->state().status, AuthStatus::unauthenticated);
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthStateNotifier] boot refresh: rejected")));
    EXPECT_EQ(restarts.size(), 1u);
}

TEST_F(AuthStateCoreTest, resumeCheckRunsAtMostOncePer30Seconds)
{
    restoreSignedIn();
    // The start reads the shell too, so its reads are taken out of the count.
    shell->reads = 0;
    runToEnd(core->resumeCheck());
    // The window runs from the check that was carried out: at 29999 ms the call does nothing, and
    // 1 ms later, at 30000 ms, the shell is read again. The skipped call does not extend the
    // window.
    scheduler.advance(29999ms);
    runToEnd(core->resumeCheck());
    EXPECT_EQ(shell->reads, 1);
    scheduler.advance(1ms);
    runToEnd(core->resumeCheck());
    EXPECT_EQ(shell->reads, 2);
}

TEST_F(AuthStateCoreTest, signedOutWithAnUnprovenCacheScopeReplacesTheSessionScope)
{
    for (const bool cacheOpen : {true, false}) {
        SCOPED_TRACE(cacheOpen);
        restarts.clear();
        // No session is stored, so an open cache for u1 belongs to nobody the core can confirm. It
        // is closed and the scope restarted once; with no cache open there is nothing to replace
        // and no restart.
        hooks->cacheUser = cacheOpen ? std::optional(QStringLiteral("u1")) : std::nullopt;
        makeCore();
        scheduler.advance(1s);
        EXPECT_EQ(core->state().status, AuthStatus::unauthenticated);
        EXPECT_EQ(hooks->cacheUser.has_value(), false);
        EXPECT_EQ(restarts.size(), cacheOpen ? 1u : 0u);
        EXPECT_EQ(log.contains(QStringLiteral("dropping unproven cache scope")), cacheOpen);
        log.clear();
    }
}

TEST_F(AuthStateCoreTest, endScopeWithoutARealRestartKeepsTheNotifierUsable)
{
    makeCore(/*initialScope=*/true, /*realRestart=*/false);
    scheduler.advance(1s);
    core->endScope(QStringLiteral("bye"));
    // The request guards are reset even when no restart follows.
    EXPECT_EQ(guardResets, 1);
    EXPECT_FALSE(core->isRetired());
    EXPECT_TRUE(runToEnd(core->adoptSignIn(validToken(), QStringLiteral("r1"), testUser("u1"))));
    EXPECT_TRUE(core->state().isSignedIn());
    // Disposed: the scope end does nothing.
    core->dispose();
    core->endScope(std::nullopt);
    // Still 1, from the scope end before the disposal.
    EXPECT_EQ(guardResets, 1);
}

TEST_F(AuthStateCoreTest, leftoverSessionOfAnEarlierInstallationIsEndedNotRestored)
{
    // The token's sid, s-old, matches the verdict "sid:s-old" below, and that match marks the
    // stored session as the leftover one.
    const QString access = makeToken("u1", scheduler.now() + 1h, QStringLiteral("s-old"));
    storeSession(access, QStringLiteral("r-old"));
    runToEnd(
        preferences->set(QString::fromLatin1(FreshInstallVerdict::pendingKey), QStringLiteral("record")));
    freshInstall = std::make_shared<FreshInstallVerdict>(QStringLiteral("sid:s-old"), preferences);
    makeCore();
    scheduler.advance(1s);
    EXPECT_EQ(core->state().status, AuthStatus::unauthenticated);
    EXPECT_EQ(storage->clearCount, 1);
    EXPECT_TRUE(wasRevoked(QStringLiteral("r-old")));
    // The pending record is removed once the leftover session has been ended.
    EXPECT_FALSE(preferences->values().contains(QString::fromLatin1(FreshInstallVerdict::pendingKey)));
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthStateNotifier] fresh install: ending leftover session")));
}

TEST_F(AuthStateCoreTest, signInOverTheServiceStartsANewSession)
{
    makeCore();
    scheduler.advance(1s);
    const AuthBlob issued{validToken(), QStringLiteral("r-login"), testUser("u3")};
    transport->once(HttpMethod::post, QStringLiteral("/auth/login"),
                    FakeTransport::Answer::json(issued.toJson()));
    EXPECT_TRUE(runToEnd(core->signIn(QStringLiteral("u3@example.com"), QStringLiteral("secret"))));
    EXPECT_TRUE(core->state().isSignedIn());
    EXPECT_EQ(core->state().user->id, QStringLiteral("u3"));
    EXPECT_EQ(core->state().epoch, 1);
    // The last field is 1 for a sign-in over the service, unlike the 0 of a restored session.
    EXPECT_TRUE(hooks->saw(QStringLiteral("notifications adopt u3 1")));
    EXPECT_EQ(coordinator->isClosed(), false);

    // Already signed in: a second hand-off is refused and its token revoked.
    EXPECT_FALSE(runToEnd(core->adoptSignIn(validToken(), QStringLiteral("r-second"), testUser("u4"))));
    EXPECT_EQ(core->state().user->id, QStringLiteral("u3"));
    EXPECT_TRUE(wasRevoked(QStringLiteral("r-second")));

    // A password change issues tokens for the same user: a new session number.
    EXPECT_FALSE(
        runToEnd(core->replaceTokens(QStringLiteral("a9"), QStringLiteral("r9"), QStringLiteral("u4"))));
    EXPECT_TRUE(
        runToEnd(core->replaceTokens(QStringLiteral("a9"), QStringLiteral("r9"), QStringLiteral("u3"))));
    // The call naming u4 changed nothing, because the tokens must be for the signed-in user. The
    // one naming u3 moved the epoch from 1 to 2.
    EXPECT_EQ(core->state().epoch, 2);
    EXPECT_EQ(core->state().refreshToken, QStringLiteral("r9"));
}

TEST_F(AuthStateCoreTest, hangingSignOutStepIsAbandonedAfterFiveSeconds)
{
    restoreSignedIn();
    shell->clearDelay = 60s;
    auto run = core->signOut();
    scheduler.advance(4999ms);
    // Storage is cleared after the mirror step, so it stays untouched while that step hangs.
    EXPECT_EQ(storage->clearCount, 0);
    scheduler.advance(1ms);
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionTeardown] mirror failed: timed out after 5 s")));
    EXPECT_EQ(storage->clearCount, 1) << "the next step ran";
    runToEnd(std::move(run));
    EXPECT_EQ(restarts.size(), 1u);
    // The clear began 5 s earlier and takes 60 s, so it ends within this advance, after the
    // teardown has moved on.
    scheduler.advance(60s); // the abandoned step finishes late without harm
}

// A window that closes while its session is still being loaded destroys the core: the load must end
// with it, holding neither the window's storage nor a timer, and a late answer of the key store
// must find nothing of the core to resume.
TEST_F(AuthStateCoreTest, loadInProgressEndsWhenTheCoreIsDestroyed)
{
    struct Case {
        const char *name;
        bool firstReadFails; // then the core is destroyed in the pause before reading again
    };
    for (const auto &c :
         std::vector<Case>{{"waiting on the key store", false}, {"pausing to read again", true}}) {
        SCOPED_TRACE(c.name);
        auto keys = std::make_shared<HeldKeyStore>();
        keys->failFirstRead = c.firstReadFails;
        // A local that hides the fixture's member of the same name, so that the reference count
        // checked below covers just this test and the core.
        auto windowStorage = std::make_shared<SecureStorage>(
            keys, [] { return kBaseUrl; }, scheduler);
        // Built by hand and not through makeCore, which would keep a second reference in the
        // fixture and so prevent the destruction under test.
        AuthStateCore::Dependencies deps;
        deps.scheduler = &scheduler;
        deps.storage = windowStorage;
        deps.entityCache = hooks;
        deps.notifications = hooks;
        deps.widgets = hooks;
        deps.publish = [this](const AuthState &state) { published.push_back(state); };
        auto loading = AuthStateCore::create(std::move(deps));
        loading->start();
        // Runs what is ready without moving the clock. The failed read thus gets as far as setting
        // its 250 ms timer but not to the second read, which explains the counts: one held read
        // and no timer, or no held read and one timer.
        scheduler.runMicrotasks();
        ASSERT_EQ(keys->heldReads.size(), c.firstReadFails ? 0u : 1u);
        ASSERT_EQ(scheduler.pendingTimers(), c.firstReadFails ? 1u : 0u);
        // Taken before the core goes, since it is asked afterwards. Destroying the core has to
        // complete it, or whoever waits for the load would wait for good.
        const SharedFuture<> ready = loading->ready();
        ASSERT_FALSE(ready.isReady());

        published.clear();
        loading.reset();
        EXPECT_TRUE(ready.isReady());
        EXPECT_EQ(scheduler.pendingTimers(), 0u);
        // A load still suspended would keep its own reference to the storage and raise this count.
        EXPECT_EQ(windowStorage.use_count(), 1); // the test's own

        // Answers the read whose reader is gone, and the advance passes the 250 ms at which a
        // leftover timer would read again. Neither may publish a state.
        keys->answerAll();
        scheduler.advance(1s);
        EXPECT_TRUE(published.empty());
    }
}

} // namespace
