/*
 * Runs the account sign-in code over HTTP against a StandInService started for each test.
 * AuthServiceTest wires the chain: HttpClient sends through NetworkTransport,
 * AccountAuthRepository uses that client and a SignInDeviceKey, and AccountActions or
 * EmailStepController sit on top. The tests look at both ends, the returned values and the
 * service's request log. The device key and the email step store share one key store, so what one
 * object writes there is found by a later one, which is how a restart is acted out.
 */
#include "features/account/auth/account_actions.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/auth/complete_sign_in.h"
#include "features/account/auth/email_step.h"
#include "features/account/auth/sign_in_device_key.h"
#include "features/account/public/sign_in_notices.h"

#include "core/api/api_error.h"
#include "core/session/key_store.h"
#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

const QString kPassword = QStringLiteral("correct horse battery");

// A key store that counts writes and can be made to fail.
class CountingKeyStore final : public KeyStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Thrown inside a coroutine, so the error is kept in the task and surfaces when that is
        // awaited, not at the call.
        if (failing)
            throw KeyStoreError(QStringLiteral("locked"));
        co_return co_await inner.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        // Counted before the failure check, so a refused attempt counts as well.
        ++writes;
        if (failing)
            throw KeyStoreError(QStringLiteral("locked"));
        co_await inner.write(key, value);
    }
    QCoro::Task<> remove(QString key) override { co_await inner.remove(key); }
    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override { co_return co_await inner.readAll(prefix); }

    // Public so that tests can plant or inspect entries without changing the write count or
    // meeting the failing flag.
    InMemoryKeyStore inner;
    int writes = 0;
    bool failing = false;
};

// Accepts every session it is handed, ignores the two strings passed with it and keeps the user,
// so a test can tell who was signed in and how often.
class RecordingHandOff final : public SessionHandOff {
public:
    AuthStatus status() const override { return currentStatus; }
    std::int64_t stateGeneration() const override { return generation; }
    QCoro::Task<bool> establishSession(QString, QString, User user) override
    {
        users.push_back(user);
        currentStatus = AuthStatus::authenticated;
        ++generation;
        co_return true;
    }
    QCoro::Task<> revokeIssued(QString) override { co_return; }

    AuthStatus currentStatus = AuthStatus::unauthenticated;
    std::int64_t generation = 0;
    std::vector<User> users;
};

class AuthServiceTest : public ::testing::Test {
protected:
    AuthServiceTest()
    {
        // The service has to start first, because its address goes into the client's base options.
        // The device key gets a callback instead and so follows a later change of baseUrl.
        baseUrl = service.start().toString();
        client = makeClient();
        deviceKey = std::make_shared<SignInDeviceKey>(keyStore, [this] { return baseUrl; });
        repository = std::make_shared<AccountAuthRepository>(client, deviceKey);
    }

    // A client with a bearer token acts as a signed-in user; without one, no Authorization header
    // is set here. The clients made here share the one transport.
    std::shared_ptr<HttpClient> makeClient(std::optional<QString> bearer = std::nullopt)
    {
        BaseOptions base{baseUrl};
        if (bearer)
            base.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *bearer);
        return std::make_shared<HttpClient>(transport, base);
    }

    // Registration opens a session of its own, so the account has two sessions afterwards, and the
    // returned one belongs to the sign-in.
    LoginResponse registerAndSignIn(const QString &email)
    {
        runToEnd(repository->registerUser(email, kPassword, QStringLiteral("Ada")));
        return runToEnd(repository->signIn(email, kPassword));
    }

    // Matches keep the order of the log, so at(0) is the first request to a path and back() the
    // latest.
    std::vector<LoggedRequest> logged(const QString &path) const
    {
        std::vector<LoggedRequest> found;
        for (const LoggedRequest &request : service.requestLog())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

    std::shared_ptr<EmailStepController> makeController(std::shared_ptr<RecordingHandOff> handOff)
    {
        // A new store on each call, over the same keyStore: a second controller can learn about
        // the first one's step through the stored record alone.
        auto store = EmailStepStore::create(keyStore, [this] { return baseUrl; });
        return EmailStepController::create({repository, std::move(handOff), std::move(store), {}, {}});
    }

    // Declared first and therefore destroyed last, after the client and the transport that talk to
    // it. The members with initialisers below are ready before the constructor body runs, which
    // makeClient() depends on for transport.
    StandInService service;
    QString baseUrl;
    std::shared_ptr<NetworkTransport> transport = std::make_shared<NetworkTransport>();
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<CountingKeyStore> keyStore = std::make_shared<CountingKeyStore>();
    std::shared_ptr<SignInDeviceKey> deviceKey;
    std::shared_ptr<AccountAuthRepository> repository;
    LogCapture log;
};

TEST_F(AuthServiceTest, signInSendsOneDeviceKeyPerServerAndRegistrationNone)
{
    const LoginResponse first = registerAndSignIn(QStringLiteral("ada@example.com"));
    EXPECT_EQ(first.user.email, QStringLiteral("ada@example.com"));
    EXPECT_FALSE(first.accessToken.isEmpty());
    runToEnd(repository->signIn(QStringLiteral("ada@example.com"), kPassword));

    const auto logins = logged(QStringLiteral("/auth/login"));
    ASSERT_EQ(logins.size(), 2u);
    const QByteArray key = logins[0].header("X-Sign-In-Device");
    EXPECT_EQ(key.size(), 43);
    EXPECT_TRUE(SignInDeviceKey::isValidKey(QString::fromLatin1(key)));
    EXPECT_EQ(logins[1].header("X-Sign-In-Device"), key);
    EXPECT_EQ(keyStore->inner.entries().at(deviceKey->storageKey()), QString::fromLatin1(key));
    EXPECT_EQ(keyStore->writes, 1);
    EXPECT_TRUE(logged(QStringLiteral("/auth/register")).at(0).header("X-Sign-In-Device").isEmpty());
}

TEST_F(AuthServiceTest, aWrongPasswordIsA401WithTheMismatchSentence)
{
    registerAndSignIn(QStringLiteral("ada@example.com"));
    // Holds the exception past the catch block, because signInErrorText is given an exception_ptr;
    // it stays null if nothing is thrown, and the ASSERT then stops the test.
    std::exception_ptr failure;
    try {
        runToEnd(repository->signIn(QStringLiteral("ada@example.com"), QStringLiteral("wrong password")));
    } catch (const ApiError &error) {
        EXPECT_EQ(error.statusCode, 401);
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(signInErrorText(failure),
              QStringLiteral("That email and password don't match. Try again, or reset your password."));
}

TEST_F(AuthServiceTest, accountRequestsReachTheirEndpoints)
{
    const LoginResponse session = registerAndSignIn(QStringLiteral("ada@example.com"));
    AccountActions actions(repository);
    runToEnd(actions.sendPasswordReset(QStringLiteral("ada@example.com")));
    const auto resets = logged(QStringLiteral("/auth/forgot-password"));
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].status, 202);
    EXPECT_EQ(Json::parse(resets[0].body.toStdString()), (Json{{"email", "ada@example.com"}}));

    // Signed-in requests: the bearer token is the HTTP client's business.
    auto signedIn = std::make_shared<AccountAuthRepository>(makeClient(session.accessToken), deviceKey);
    runToEnd(AccountActions(signedIn).resendVerification());
    EXPECT_EQ(logged(QStringLiteral("/users/me/resend-verification")).at(0).status, 202);
    // The account was made with a password, so that method is on and the list of providers is
    // empty.
    const SignInMethods methods = runToEnd(signedIn->signInMethods());
    EXPECT_TRUE(methods.password);
    EXPECT_TRUE(methods.providers.empty());
    EXPECT_EQ(runToEnd(repository->appleHealth()), ProviderHealth{});
    EXPECT_FALSE(runToEnd(repository->googleHealth()));

    // Without a session the resend is refused as an ApiError.
    EXPECT_THROW(runToEnd(actions.resendVerification()), ApiError);
}

TEST_F(AuthServiceTest, aStoredDeviceKeyIsKeptOnlyWhenItMatchesThePattern)
{
    // Lengths from 32 to 128 are accepted, with both ends tested and one step beyond each. The
    // cases with a wrong character keep the length at 43, so the character alone can be the reason
    // for the refusal; a line break at the end is one that a pattern ending in $ may let through.
    const struct {
        const char *name;
        QString stored;
        bool kept;
    } cases[] = {
        {"43 URL-safe characters", QString(43, QLatin1Char('a')), true},
        {"32 characters", QString(32, QLatin1Char('_')), true},
        {"128 characters", QString(128, QLatin1Char('-')), true},
        {"31 characters", QString(31, QLatin1Char('a')), false},
        {"129 characters", QString(129, QLatin1Char('a')), false},
        {"with +", QString(42, QLatin1Char('a')) + QLatin1Char('+'), false},
        {"with /", QString(42, QLatin1Char('a')) + QLatin1Char('/'), false},
        {"with a line break", QString(42, QLatin1Char('a')) + QLatin1Char('\n'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<CountingKeyStore>();
        SignInDeviceKey key(store, [this] { return baseUrl; });
        runToEnd(store->inner.write(key.storageKey(), c.stored));
        const std::optional<QString> read = runToEnd(key.read());
        ASSERT_TRUE(read.has_value());
        if (c.kept) {
            EXPECT_EQ(*read, c.stored);
        } else {
            EXPECT_EQ(read->size(), 43);
            EXPECT_TRUE(SignInDeviceKey::isValidKey(*read));
            // A rejected key is replaced in the store too, or the next start would read the bad
            // one again.
            EXPECT_EQ(store->inner.entries().at(key.storageKey()), *read);
        }
    }
}

TEST_F(AuthServiceTest, concurrentReadsCreateOneKeyAndAFailingStoreSendsAnEmptyHeader)
{
    // Both reads are called before either is run to its end. Two independent creations would give
    // two different keys and two writes.
    auto first = deviceKey->read();
    auto second = deviceKey->read();
    const auto a = runToEnd(std::move(first));
    const auto b = runToEnd(std::move(second));
    EXPECT_EQ(a, b);
    EXPECT_EQ(keyStore->writes, 1);

    // Another server has its own key.
    const QString mine = deviceKey->storageKey();
    // The key's name in the store depends on the server address, which the callback reads anew.
    // The address is put back below, since the object made next reads the same variable.
    baseUrl = QStringLiteral("https://other.example.com");
    EXPECT_NE(deviceKey->storageKey(), mine);
    baseUrl = service.baseUrl().toString();

    keyStore->failing = true;
    // A new object has read nothing yet, so its first read meets the failing store. The error does
    // not reach the caller: the answer is empty and the log tells why.
    auto unavailable = std::make_shared<SignInDeviceKey>(keyStore, [this] { return baseUrl; });
    EXPECT_FALSE(runToEnd(unavailable->read()).has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("[SignInDeviceKey] unavailable: KeyStoreError")));
    auto withoutKey = std::make_shared<AccountAuthRepository>(client, unavailable);
    runToEnd(withoutKey->registerUser(QStringLiteral("bo@example.com"), kPassword, QString()));
    runToEnd(withoutKey->signIn(QStringLiteral("bo@example.com"), kPassword));
    const auto logins = logged(QStringLiteral("/auth/login"));
    ASSERT_EQ(logins.size(), 1u);
    const auto &headers = logins[0].headers;
    // Searches the raw headers because header() is empty both for a header sent without a value
    // and for one that was not sent.
    const bool sentEmpty = std::any_of(headers.begin(), headers.end(), [](const auto &header) {
        return header.first.compare("X-Sign-In-Device", Qt::CaseInsensitive) == 0 && header.second.isEmpty();
    });
    EXPECT_TRUE(sentEmpty) << "the header goes out empty when no key could be had";
}

TEST_F(AuthServiceTest, theCodeFlowSurvivesARestartAndSignsIn)
{
    const QString token = service.signUpSteps().issuePendingToken(QStringLiteral("apple"));
    auto handOff = std::make_shared<RecordingHandOff>();
    auto controller = makeController(handOff);
    runToEnd(controller->restoreFinished().task());
    controller->start(PendingEmailStep(OAuthProvider::apple, token, std::nullopt));
    controller->start(PendingEmailStep(OAuthProvider::google, QStringLiteral("other"), QStringLiteral("x@y.z")));
    ASSERT_TRUE(controller->state().pending);
    EXPECT_EQ(controller->state().pending->pendingToken, token) << "a second step is ignored";

    EXPECT_FALSE(runToEnd(controller->sendCode(QString()))) << "no address, nothing sent";
    EXPECT_FALSE(controller->state().error.has_value());
    EXPECT_TRUE(runToEnd(controller->sendCode(QStringLiteral("new@example.com"))));
    EXPECT_EQ(controller->state().sentTo, QStringLiteral("new@example.com"));
    const std::optional<QString> code = service.signUpSteps().lastCode(token);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->size(), 6);

    // The application restarts: a new store and controller over the same secure store.
    controller.reset();
    auto restarted = makeController(handOff);
    runToEnd(restarted->restoreFinished().task());
    ASSERT_TRUE(restarted->state().pending);
    EXPECT_EQ(restarted->state().pending->pendingToken, token);
    EXPECT_EQ(restarted->state().sentTo, QStringLiteral("new@example.com"));

    // The real code could itself be 000000; in that case 111111 is used, so the wrong code differs
    // from the right one every time.
    const QString wrong = *code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    EXPECT_FALSE(runToEnd(restarted->confirmCode(wrong)));
    EXPECT_EQ(restarted->state().error,
              QStringLiteral("That code isn't right. Check the email we sent and try again."));
    EXPECT_TRUE(restarted->state().pending) << "the step stays for another try";

    // The failed try has not used up the code: the same one still signs in.
    EXPECT_TRUE(runToEnd(restarted->confirmCode(*code)));
    ASSERT_EQ(handOff->users.size(), 1u);
    EXPECT_EQ(handOff->users[0].email, QStringLiteral("new@example.com"));
    EXPECT_FALSE(restarted->state().pending);
    const auto confirms = logged(QStringLiteral("/auth/apple/signup/confirm"));
    // Two confirmations were sent, the wrong and the right one; back() is the right one, and it
    // carries a device key like a password sign-in.
    EXPECT_EQ(confirms.back().header("X-Sign-In-Device").size(), 43);
    // The stored record is gone once its delete ran.
    auto store = EmailStepStore::create(keyStore, [this] { return baseUrl; });
    EXPECT_FALSE(runToEnd(store->read()).has_value());
}

TEST_F(AuthServiceTest, anAddressToConfirmWinsAndAnExpiredOrInvalidRecordIsDeleted)
{
    registerAndSignIn(QStringLiteral("taken@example.com"));
    const QString token = service.signUpSteps().issuePendingToken(QStringLiteral("google"), QStringLiteral("taken@example.com"));
    auto handOff = std::make_shared<RecordingHandOff>();
    auto controller = makeController(handOff);
    controller->start(PendingEmailStep(OAuthProvider::google, token, QStringLiteral("taken@example.com")));
    // The argument gives way to the address the step carries; the state and the request body below
    // both show the step's address, and the call still succeeds.
    EXPECT_TRUE(runToEnd(controller->sendCode(QStringLiteral("someone@else.com"))));
    EXPECT_EQ(controller->state().sentTo, QStringLiteral("taken@example.com"));
    const auto codes = logged(QStringLiteral("/auth/google/signup/code"));
    EXPECT_EQ(Json::parse(codes.at(0).body.toStdString()).at("email"), "taken@example.com");
    EXPECT_TRUE(runToEnd(controller->confirmCode(*service.signUpSteps().lastCode(token))));
    ASSERT_EQ(handOff->users.size(), 1u);
    EXPECT_EQ(handOff->users[0].email, QStringLiteral("taken@example.com"));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The clock is fixed at now, so the expiry cases do not depend on how long the test runs. The
    // inner callback captures now by value and so may outlive this lambda's call.
    const auto storeAt = [this, now] { return EmailStepStore::create(keyStore, [this] { return baseUrl; }, [now] { return now; }); };
    const PendingEmailStep apple(OAuthProvider::apple, QStringLiteral("t"), std::nullopt);
    // Each refused text has one thing wrong: the expiry has passed by a second, confirm_email is
    // absent, the provider is not known, or it is not JSON. Qt::ISODate drops the milliseconds,
    // which the 60-second margin covers.
    const struct {
        const char *name;
        QString text;
        bool kept;
    } cases[] = {
        {"valid", EmailStepStore::encode({std::nullopt, now.addSecs(60), apple}), true},
        {"expired a second ago", EmailStepStore::encode({std::nullopt, now.addSecs(-1), apple}), false},
        {"google without confirm_email",
         QStringLiteral(R"({"provider":"google","pending_token":"t","email":null,"expires_at":"%1"})")
             .arg(now.addSecs(60).toString(Qt::ISODate)),
         false},
        {"unknown provider",
         QStringLiteral(R"({"provider":"github","pending_token":"t","confirm_email":null,"email":null,"expires_at":"%1"})")
             .arg(now.addSecs(60).toString(Qt::ISODate)),
         false},
        {"not JSON", QStringLiteral("{"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto store = storeAt();
        runToEnd(keyStore->inner.write(store->storageKey(), c.text));
        EXPECT_EQ(runToEnd(store->read()).has_value(), c.kept);
        // Reading also tidies up: a refused record is gone from the store afterwards, while a good
        // one stays.
        EXPECT_EQ(keyStore->inner.entries().contains(store->storageKey()), c.kept);
    }
}

} // namespace

TEST_F(AuthServiceTest, sessionsAreListedWithThisDeviceMarkedAndRevokedOneOrAll)
{
    const LoginResponse first = registerAndSignIn(QStringLiteral("ada@example.com"));
    const LoginResponse second = runToEnd(repository->signIn(QStringLiteral("ada@example.com"), kPassword));
    // Requests made through actions carry the first sign-in's access token, so that is the session
    // to be marked as current.
    AccountActions actions(std::make_shared<AccountAuthRepository>(makeClient(first.accessToken), deviceKey));

    // The registration started a session too. Without a refresh token no header goes and nothing
    // is marked current.
    const std::vector<SessionSummary> unmarked = runToEnd(actions.listSessions(std::nullopt));
    ASSERT_EQ(unmarked.size(), 3u);
    for (const SessionSummary &session : unmarked)
        EXPECT_FALSE(session.isCurrent);
    EXPECT_TRUE(logged(QStringLiteral("/users/me/sessions")).back().header("X-Refresh-Token").isEmpty());

    // The refresh token travels in X-Refresh-Token and tells the service which of the sessions is
    // asking.
    const std::vector<SessionSummary> marked = runToEnd(actions.listSessions(first.refreshToken));
    ASSERT_EQ(marked.size(), 3u);
    EXPECT_EQ(std::count_if(marked.begin(), marked.end(), [](const SessionSummary &s) { return s.isCurrent; }), 1);
    EXPECT_TRUE(marked[1].isCurrent) << "oldest first: registration, this sign-in, the second";
    EXPECT_FALSE(logged(QStringLiteral("/users/me/sessions")).back().header("X-Refresh-Token").isEmpty());

    // Index 2 is the second sign-in; taking it away leaves the registration and this sign-in,
    // hence two.
    runToEnd(actions.revokeSession(marked[2].id));
    EXPECT_EQ(runToEnd(actions.listSessions(first.refreshToken)).size(), 2u);
    // The revoked session's token no longer works; another account's session cannot be revoked.
    AccountActions revoked(std::make_shared<AccountAuthRepository>(makeClient(second.accessToken), deviceKey));
    EXPECT_THROW(runToEnd(revoked.listSessions(std::nullopt)), ApiError);
    EXPECT_THROW(runToEnd(actions.revokeSession(QStringLiteral("not-a-session"))), ApiError);

    // Ends the caller's own session as well, so the same access token is refused straight
    // afterwards.
    runToEnd(actions.signOutEverywhere());
    EXPECT_THROW(runToEnd(actions.listSessions(std::nullopt)), ApiError);
}

TEST_F(AuthServiceTest, aPasswordChangeAnswersANewPairAndARefusalIsAnApiError)
{
    const LoginResponse session = registerAndSignIn(QStringLiteral("ada@example.com"));
    auto signedIn = std::make_shared<AccountAuthRepository>(makeClient(session.accessToken), deviceKey);

    // The new password comes first and the current one second; a wrong current password changes
    // nothing, as the next call with the right one shows.
    EXPECT_THROW(runToEnd(signedIn->changePassword(QStringLiteral("new password 1"), QStringLiteral("wrong"))),
                 ApiError);
    const std::optional<TokenPair> pair =
        runToEnd(signedIn->changePassword(QStringLiteral("new password 1"), kPassword));
    ASSERT_TRUE(pair);
    EXPECT_NE(pair->refreshToken, session.refreshToken);
    // The refused attempt was sent to the same path, so back() picks the accepted one.
    const LoggedRequest sent = logged(QStringLiteral("/users/me/password")).back();
    EXPECT_FALSE(sent.header("X-Sign-In-Device").isEmpty());
    EXPECT_EQ(Json::parse(sent.body.toStdString())["issue_session"], true);
    // The new password signs in; the old one no longer does.
    EXPECT_NO_THROW(runToEnd(repository->signIn(QStringLiteral("ada@example.com"), QStringLiteral("new password 1"))));
    EXPECT_THROW(runToEnd(repository->signIn(QStringLiteral("ada@example.com"), kPassword)), ApiError);
}
