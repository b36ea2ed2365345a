/*
 * Runs the session hand-off and the password change over a real AuthStateCore, with fakes for
 * transport, storage, key store and shell on a virtual clock. The fixture starts the core, lets
 * the clock run and then builds the hand-off on top of it. The tests follow refresh tokens: an
 * adopted one appears in the state of the core, a refused one as a revocation. Core, hand-off and
 * account actions are given the same revocations object, so the fixture has one place to look.
 */
#include "features/account/auth/complete_sign_in.h"

#include "features/account/auth/account_actions.h"
#include "features/account/public/account_auth_repository.h"

#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/sign_in_history.h"
#include "core/session/local_preferences.h"
#include "core/session/refresh/session_revocations.h"
#include "core/session/refresh/token_refresh_coordinator.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/core/session/auth/auth_test_fakes.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

// The hand-off over the real auth state core: a signed-out core adopts, a signed-in one revokes.
class SessionHandOffTest : public ::testing::Test {
protected:
    SessionHandOffTest()
    {
        // Registered before the core starts, so a logout request finds an answer whenever it is
        // sent.
        transport->on(HttpMethod::post, QStringLiteral("/auth/logout"), FakeTransport::Answer::json(Json::object()));
        AuthStateCore::Dependencies deps;
        deps.scheduler = &scheduler;
        deps.storage = storage;
        deps.coordinator = coordinator;
        deps.revocations = revocations;
        deps.shellMirror = shell;
        deps.signInHistory = std::make_shared<SignInHistory>(preferences);
        // One recorder plays the entity cache, the notifications and the widgets.
        deps.entityCache = hooks;
        deps.notifications = hooks;
        deps.widgets = hooks;
        deps.scope.isInitial = true;
        deps.publish = [](const AuthState &) {};
        core = AuthStateCore::create(std::move(deps));
        core->start();
        // The virtual clock moves only when told to, so work the core schedules at its start gets
        // its turn in this second. The first test then asserts that the status is unauthenticated.
        scheduler.advance(1s);
        handOff = makeSessionHandOff(core, revocations);
    }

    // A revocation can show up in two places: as a key store entry under the key of the token, or
    // as a logout request. The count covers the logout requests of the whole test, whatever their
    // token.
    bool revocationRecorded(const QString &refreshToken) const
    {
        return keyStore->entries().contains(PendingRevocation::keyFor(refreshToken)) ||
               transport->requestCount(HttpMethod::post, QStringLiteral("/auth/logout")) > 0;
    }

    // The strings are taken by value because a coroutine keeps its own copies of such parameters,
    // while a reference could outlive the text it points to.
    static QCoro::Task<FederatedSignInResult> issued(QString accessToken, QString refreshToken)
    {
        co_return FederatedSignInResult{testUser(QStringLiteral("u1")), accessToken, refreshToken,
                                        QString::fromLatin1("signed_in")};
    }

    // Declared first because storage, shell, coordinator and revocations are built with it:
    // members are constructed in the order of declaration and destroyed in reverse.
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport, BaseOptions{kBaseUrl});
    std::shared_ptr<ScriptedStorage> storage = std::make_shared<ScriptedStorage>(scheduler);
    std::shared_ptr<InMemoryKeyStore> keyStore = std::make_shared<InMemoryKeyStore>();
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>(scheduler);
    // Takes client, storage and shell, so it has to stay below them.
    std::shared_ptr<TokenRefreshCoordinator> coordinator = std::make_shared<TokenRefreshCoordinator>(
        TokenRefreshCoordinator::Dependencies{client, storage, &scheduler, shell, {}});
    std::shared_ptr<SessionRevocations> revocations = std::make_shared<SessionRevocations>(
        SessionRevocations::Dependencies{keyStore, client, [] { return kBaseUrl; }, &scheduler});
    std::shared_ptr<RecordingHooks> hooks = std::make_shared<RecordingHooks>();
    std::shared_ptr<InMemoryLocalPreferences> preferences = std::make_shared<InMemoryLocalPreferences>();
    // This and handOff stay null until the constructor body fills them, since the core needs all
    // the members above.
    std::shared_ptr<AuthStateCore> core;
    std::shared_ptr<SessionHandOff> handOff;
};

TEST_F(SessionHandOffTest, adoptsWhenSignedOutAndRevokesASecondSession)
{
    ASSERT_EQ(core->state().status, AuthStatus::unauthenticated);
    // The expiry is set on the virtual clock, an hour ahead, while the test advances it by
    // seconds, so the token stays valid throughout.
    const QString access = makeToken(QStringLiteral("u1"), scheduler.now() + 1h);
    const SignInRequest first = [access] { return issued(access, QString::fromLatin1("r1")); };
    const auto adopted = runToEnd(completeSignIn(handOff, first, [] { return true; }));
    ASSERT_TRUE(adopted.has_value());
    EXPECT_TRUE(core->state().isSignedIn());
    EXPECT_EQ(core->state().refreshToken, QStringLiteral("r1"));
    // A revocation of the adopted token would end the session that was just begun.
    EXPECT_FALSE(revocationRecorded(QStringLiteral("r1")));

    // A session issued by another flow while this one exists is revoked, the current one stays.
    EXPECT_FALSE(runToEnd(handOff->establishSession(access, QStringLiteral("r2"), testUser(QStringLiteral("u1")))));
    // Gives the revocation time on the virtual clock before the check looks for it.
    scheduler.advance(1s);
    EXPECT_TRUE(revocationRecorded(QStringLiteral("r2")));
    EXPECT_EQ(core->state().refreshToken, QStringLiteral("r1"));

    // Signed in: a further sign-in request is not even sent.
    int sent = 0;
    const SignInRequest again = [&sent, access] {
        ++sent;
        return issued(access, QString::fromLatin1("r3"));
    };
    EXPECT_FALSE(runToEnd(completeSignIn(handOff, again, [] { return true; })).has_value());
    // The status is checked before the request is called, so not even the counter inside it moves.
    EXPECT_EQ(sent, 0);
}

// A password change answers a new pair for this device: adopted while the same user is signed in,
// revoked when the user signed out while the change ran.
TEST_F(SessionHandOffTest, aPasswordChangesPairIsAdoptedOrRevokedAfterASignOut)
{
    const QString access = makeToken(QStringLiteral("u1"), scheduler.now() + 1h);
    ASSERT_TRUE(runToEnd(handOff->establishSession(access, QStringLiteral("r1"), testUser(QStringLiteral("u1")))));
    // An expiry of two hours instead of one sets this token apart from the first, so the check of
    // accessToken below can tell the new pair from the old.
    const QString newAccess = makeToken(QStringLiteral("u1"), scheduler.now() + 2h);
    transport->on(HttpMethod::post, QStringLiteral("/users/me/password"),
                  FakeTransport::Answer::json(Json{{"access_token", newAccess.toStdString()}, {"refresh_token", "r2"}}));
    AccountActions actions(std::make_shared<AccountAuthRepository>(client, nullptr));

    runToEnd(actions.changePassword(QStringLiteral("new password"), QStringLiteral("old password"), core, revocations));
    EXPECT_EQ(core->state().refreshToken, QStringLiteral("r2"));
    EXPECT_EQ(core->state().accessToken, newAccess);
    scheduler.advance(1s);
    EXPECT_FALSE(revocationRecorded(QStringLiteral("r2")));

    // Signed out meanwhile: the user read before the request no longer matches, the pair is revoked.
    transport->on(HttpMethod::post, QStringLiteral("/users/me/password"),
                  FakeTransport::Answer::json(Json{{"access_token", newAccess.toStdString()}, {"refresh_token", "r3"}}));
    // QCoro tasks begin to run when they are created, so the change has read the signed-in user
    // before signOut starts. Running it to its end first would make this a plain adoption, as in
    // the first half.
    QCoro::Task<> change =
        actions.changePassword(QStringLiteral("newer password"), QStringLiteral("new password"), core, revocations);
    runToEnd(core->signOut());
    runToEnd(std::move(change));
    scheduler.advance(1s);
    EXPECT_FALSE(core->state().isSignedIn());
    EXPECT_TRUE(revocationRecorded(QStringLiteral("r3")));
}

} // namespace
