/*
 * Checks how a stored session is matched against a leftover key, and how sign-ins are remembered
 * and the user is fetched. A session is reduced to a key made from its session id or, failing
 * that, from a digest of its refresh token. The verdict compares such a key with what storage
 * returned and may remove a pending record from the preferences. In-memory preferences and a fake
 * transport let the tests inspect the effects directly.
 */
#include "core/session/auth/sign_in_history.h"

#include "auth_test_fakes.h"
#include "core/api/api_error.h"
#include "core/model/record_json.h"
#include "core/session/auth/user_repository.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

// Preferences whose removals fail.
class StuckPreferences final : public LocalPreferences {
public:
    QCoro::Task<std::optional<QVariant>> get(QString) override { co_return std::nullopt; }
    QCoro::Task<> set(QString, QVariant) override { co_return; }
    // With no co_await or co_return this is a plain function, so it throws at the call itself,
    // before a task exists.
    QCoro::Task<> remove(QString) override { throw std::runtime_error("read-only"); }
    QCoro::Task<QStringList> keys() override { co_return QStringList{}; }
};

AuthBlob session(const QString &access, const QString &refresh = QStringLiteral("r0"))
{
    return AuthBlob{access, refresh, testUser("u1")};
}

TEST(LeftoverSessionKey, prefersTheSessionIdOverTheRefreshTokenDigest)
{
    EXPECT_EQ(leftoverSessionKey(session(makeToken("u1", std::nullopt, QStringLiteral("s-42")))),
              QStringLiteral("sid:s-42"));
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("r0"), QCryptographicHash::Sha256).toHex());
    // Three ways to lack a usable session id: no claim, an empty claim, and text that is no token.
    // Each must fall back to the digest.
    for (const QString &access :
         {makeToken("u1"), makeToken("u1", std::nullopt, QString()), QStringLiteral("opaque")}) {
        SCOPED_TRACE(access.toStdString());
        const QString key = leftoverSessionKey(session(access));
        EXPECT_EQ(key, QStringLiteral("rt:") + digest);
        // The prefix has 3 characters, and the 32 bytes of a SHA-256 digest give 64 hex digits.
        EXPECT_EQ(key.size(), 3 + 64);
    }
}

TEST(FreshInstallVerdict, consumesTheKeyOnceAndClearsTheRecordWhenNotFresh)
{
    const QString sidToken = makeToken("u1", std::nullopt, QStringLiteral("s1"));
    struct Case {
        const char *name;
        std::optional<QString> key;
        AuthBlobRead outcome;
        bool fresh;
        bool keyKept;
        bool recordCleared;
    };
    // An unreadable store says nothing about which session it holds, so the key is kept for a
    // later decision. A match uses up the key but leaves the record, while a different or absent
    // session uses up the key and clears the record. Without a key the record is left alone.
    const Case cases[] = {
        {"no key", std::nullopt, AuthBlobRead::present(session(sidToken)), false, false, false},
        {"unreadable keeps the key", QStringLiteral("sid:s1"), AuthBlobRead::unreadable(), false, true,
         false},
        {"matching session", QStringLiteral("sid:s1"), AuthBlobRead::present(session(sidToken)), true, false,
         false},
        {"another session", QStringLiteral("sid:s2"), AuthBlobRead::present(session(sidToken)), false, false,
         true},
        {"nothing stored", QStringLiteral("sid:s1"), AuthBlobRead::none(), false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto preferences = std::make_shared<InMemoryLocalPreferences>();
        // Every case starts with a record in place, so a missing one afterwards was removed by
        // decide().
        runToEnd(
            preferences->set(QString::fromLatin1(FreshInstallVerdict::pendingKey), QStringLiteral("record")));
        FreshInstallVerdict verdict(c.key, preferences);
        EXPECT_EQ(runToEnd(verdict.decide(c.outcome)), c.fresh);
        EXPECT_EQ(verdict.leftoverKey().has_value(), c.keyKept);
        EXPECT_EQ(!preferences->values().contains(QString::fromLatin1(FreshInstallVerdict::pendingKey)),
                  c.recordCleared);
    }

    LogCapture log;
    // A key with nothing stored leads to the removal, which fails here. The error must end in the
    // log and leave the verdict false instead of escaping to the caller.
    FreshInstallVerdict failing(QStringLiteral("sid:x"), std::make_shared<StuckPreferences>());
    EXPECT_FALSE(runToEnd(failing.decide(AuthBlobRead::none())));
    EXPECT_TRUE(
        log.contains(QStringLiteral("[InstallHistory] could not clear the leftover record: read-only")));
}

TEST(SignInHistory, recordsTheFirstSignInOnly)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    SignInHistory history(preferences);
    // A flag that was never stored reads as false.
    EXPECT_FALSE(runToEnd(history.hasSignedIn()));
    runToEnd(history.markSignedIn());
    EXPECT_TRUE(runToEnd(history.hasSignedIn()));
    EXPECT_EQ(preferences->values().at(QString::fromLatin1(SignInHistory::key)), QVariant(true));
}

TEST(UserRepository, fetchMeDecodesTheUserAndTurnsFailuresIntoApiError)
{
    auto transport = std::make_shared<FakeTransport>();
    auto client = std::make_shared<HttpClient>(transport, BaseOptions{kBaseUrl});
    UserRepository users(client);

    transport->once(HttpMethod::get, QStringLiteral("/users/me"),
                    FakeTransport::Answer::json(toJson(testUser("u7"))));
    EXPECT_EQ(runToEnd(users.fetchMe()).id, QStringLiteral("u7"));

    // The second answer arrives as valid JSON of the wrong shape. It must surface as the same
    // error type as an HTTP failure, so callers need to handle just one.
    const std::pair<FakeTransport::Answer, const char *> failures[] = {
        {FakeTransport::Answer::empty(500), "HTTP failure"},
        {FakeTransport::Answer::json(Json::array()), "not an object"},
    };
    for (const auto &[answer, name] : failures) {
        SCOPED_TRACE(name);
        transport->once(HttpMethod::get, QStringLiteral("/users/me"), answer);
        EXPECT_THROW(runToEnd(users.fetchMe()), ApiError);
    }
}

} // namespace
