/*
 * Runs ShellSessionMirror against a fake shell on a method channel, with the owner record held in
 * in-memory preferences. A test seeds the record, picks how the shell answers, drives one mirror
 * coroutine to its end and then checks both the result and the record. Syncing and clearing may
 * change the record only once the shell has answered without an error. A token whose sid claim is
 * not a non-empty text owns nothing.
 */
#include "core/session/shell_session_mirror.h"

#include "core/api/api_config.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"
#include "tests/core/session/session_test_support.h"
#include "tests/support/run_task.h"

#include <QCborMap>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

const QString server = QStringLiteral("https://api.quellory.app");
const QString channel = QString::fromLatin1(ShellSessionMirror::channelName);
const QString ownerKey = QString::fromLatin1(ShellSessionMirror::ownerKey);

// Joins three parts with dots, as in a JWT. Only the middle part depends on the claims, encoded as
// base64url without padding; the other two are fixed text, so these tokens suit code that reads
// claims without verifying the signature.
QString jwt(const QByteArray &claims)
{
    return "eyJhbGciOiJIUzI1NiJ9." + QString::fromLatin1(claims.toBase64(QByteArray::Base64UrlEncoding |
                                                                           QByteArray::OmitTrailingEquals)) +
           ".signature";
}

// The record value expected for a session: the server's scope key, a colon, then the sid. The
// scope part makes equal sids on two servers different owners.
QString ownerOf(const QString &sid)
{
    return ApiConfig::serverScopeKey(server) + ":" + sid;
}

// How the fake shell answers.
enum class Shell { answers, platformError, absent };

// The mirror takes the registry's address and shares the preferences, so both must be declared
// before it. All state lasts for a whole test, including every round of a case loop.
class ShellSessionMirrorTest : public ::testing::Test {
protected:
    MethodChannelRegistry registry;
    std::shared_ptr<InMemoryLocalPreferences> preferences = std::make_shared<InMemoryLocalPreferences>();
    ShellSessionMirror mirror{&registry, preferences, [] { return server; }};
    std::vector<QString> methods;
    // Looked up at each getTokens call, so a test may set it before or after setShell.
    QCborValue getTokensReply;
    // Runs inside the handler, before the shell replies, which lets a test change state while a
    // mirror call is still under way.
    std::function<void()> duringCall;

    void setShell(Shell shell)
    {
        if (shell == Shell::absent) {
            // Case loops share one registry, so a handler installed by an earlier round has to go.
            registry.removeHandler(channel);
            return;
        }
        registry.setSyncHandler(channel, [this, shell](const QString &method, const QCborValue &) {
            // Logged before the hook and the throw, so a call that fails is recorded too.
            methods.push_back(method);
            if (duringCall)
                duringCall();
            if (shell == Shell::platformError)
                throw MethodChannelError("error", "keychain unavailable");
            return method == "getTokens" ? getTokensReply : QCborValue();
        });
    }

    // Reads the stored value directly instead of asking the mirror. A missing key gives nullopt,
    // while a stored empty text would give an empty string.
    std::optional<QString> owner() const
    {
        const auto it = preferences->values().find(ownerKey);
        return it == preferences->values().end() ? std::nullopt : std::optional(it->second.toString());
    }
};

TEST_F(ShellSessionMirrorTest, syncTokensRecordsTheOwnerOnlyWhenTheShellTookThem)
{
    struct Case {
        const char *name;
        Shell shell;
        QString token;
        bool taken;
        std::optional<QString> ownerAfter;
    };
    // Once the shell takes a token without a usable sid, such as the number 7, the old record must
    // go, because it no longer describes the tokens the shell holds. If the shell fails or is
    // absent, its tokens did not change, so "earlier" stays.
    const std::vector<Case> cases{
        {"token with sid", Shell::answers, jwt(R"({"sid":"s1"})"), true, ownerOf("s1")},
        {"token without sid", Shell::answers, jwt(R"({"sub":"u"})"), true, std::nullopt},
        {"numeric sid", Shell::answers, jwt(R"({"sid":7})"), true, std::nullopt},
        {"not a JWT", Shell::answers, "opaque", true, std::nullopt},
        {"platform error", Shell::platformError, jwt(R"({"sid":"s1"})"), false, "earlier"},
        {"no shell", Shell::absent, jwt(R"({"sid":"s1"})"), false, "earlier"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded again in each round, so an empty record afterwards proves a removal and not a
        // leftover from the case before.
        runToEnd(preferences->set(ownerKey, "earlier"));
        setShell(c.shell);
        EXPECT_EQ(runToEnd(mirror.syncTokens(c.token, "refresh")), c.taken);
        EXPECT_EQ(owner(), c.ownerAfter);
    }
}

TEST_F(ShellSessionMirrorTest, syncTokensSendsBothTokens)
{
    QCborValue sent;
    registry.setSyncHandler(channel, [&](const QString &, const QCborValue &arguments) {
        sent = arguments;
        return QCborValue();
    });
    // Neither text is a JWT; the tokens are still passed on as they are.
    runToEnd(mirror.syncTokens("a", "r"));
    EXPECT_EQ(sent.toMap().value(QStringLiteral("accessToken")).toString(), "a");
    EXPECT_EQ(sent.toMap().value(QStringLiteral("refreshToken")).toString(), "r");
}

TEST_F(ShellSessionMirrorTest, readShellTokensAcceptsOnlyTwoNonEmptyTexts)
{
    const auto pair = [](QCborValue access, QCborValue refresh) {
        QCborMap map;
        map.insert(QStringLiteral("accessToken"), access);
        map.insert(QStringLiteral("refreshToken"), refresh);
        return QCborValue(map);
    };
    struct Case {
        const char *name;
        Shell shell;
        QCborValue reply;
        std::optional<ShellTokens> expected;
    };
    // The number 5 is not turned into the text "5", and one bad or missing half rejects the whole
    // pair. A platform error also reads as no tokens here, whereas clearTokens passes it on to the
    // caller.
    const std::vector<Case> cases{
        {"pair", Shell::answers, pair("a", "r"), ShellTokens{"a", "r"}},
        {"empty refresh token", Shell::answers, pair("a", ""), std::nullopt},
        {"numeric access token", Shell::answers, pair(5, "r"), std::nullopt},
        {"missing refresh token", Shell::answers, QCborMap{{QStringLiteral("accessToken"), "a"}}, std::nullopt},
        {"null reply", Shell::answers, QCborValue(QCborValue::Null), std::nullopt},
        {"platform error", Shell::platformError, pair("a", "r"), std::nullopt},
        {"no shell", Shell::absent, pair("a", "r"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        getTokensReply = c.reply;
        setShell(c.shell);
        EXPECT_EQ(runToEnd(mirror.readShellTokens()), c.expected);
    }
}

TEST_F(ShellSessionMirrorTest, clearTokensForgetsTheOwnerOnlyAfterTheShellCleared)
{
    struct Case {
        const char *name;
        Shell shell;
        bool throws;
        std::optional<QString> ownerAfter;
    };
    // A missing handler and a platform error both keep the record, but only the error reaches the
    // caller.
    const std::vector<Case> cases{
        {"shell clears", Shell::answers, false, std::nullopt},
        {"missing handler", Shell::absent, false, "mine"},
        {"platform error", Shell::platformError, true, "mine"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runToEnd(preferences->set(ownerKey, "mine"));
        setShell(c.shell);
        if (c.throws)
            EXPECT_THROW(runToEnd(mirror.clearTokens()), MethodChannelError);
        else
            runToEnd(mirror.clearTokens());
        EXPECT_EQ(owner(), c.ownerAfter);
    }
}

TEST_F(ShellSessionMirrorTest, clearTokensKeepsAnOwnerRecordedMeanwhile)
{
    runToEnd(preferences->set(ownerKey, "mine"));
    setShell(Shell::answers);
    // Replaces the owner while the shell is still clearing. The record was "mine" when the call
    // began and is "newer" when it returns, so clearTokens must not delete it blindly. The handler
    // is synchronous and cannot await the task; QCoro tasks start running at once.
    duringCall = [this] { preferences->set(ownerKey, "newer"); };
    runToEnd(mirror.clearTokens());
    EXPECT_EQ(methods, std::vector<QString>{"clearTokens"});
    EXPECT_EQ(owner(), "newer");
}

TEST_F(ShellSessionMirrorTest, ownershipQuestions)
{
    const QString token = jwt(R"({"sid":"s1"})");
    EXPECT_FALSE(runToEnd(mirror.hasOwnerRecord()));
    EXPECT_FALSE(runToEnd(mirror.isOwner(token)));
    // No handler is installed in this test, so recording an owner and asking about it work from
    // the preferences alone.
    runToEnd(mirror.recordOwner(token));
    EXPECT_TRUE(runToEnd(mirror.hasOwnerRecord()));
    EXPECT_TRUE(runToEnd(mirror.isOwner(token)));
    EXPECT_FALSE(runToEnd(mirror.isOwner(jwt(R"({"sid":"s2"})"))));
    EXPECT_FALSE(runToEnd(mirror.isOwner("opaque")));

    // Another server, same session id: not the same owner.
    ShellSessionMirror other{&registry, preferences, [] { return QStringLiteral("https://eu.quellory.app"); }};
    // Both mirrors share the same preferences; only the server callback differs, and with it the
    // scope part of the compared value.
    EXPECT_FALSE(runToEnd(other.isOwner(token)));
}

TEST(SessionIdClaim, readsOnlyANonEmptyTextSid)
{
    const struct {
        const char *label;
        QString token;
        std::optional<QString> sid;
    } cases[] = {
        {"text sid", jwt(R"({"sid":"s1","sub":"u1"})"), QStringLiteral("s1")},
        {"empty sid", jwt(R"({"sid":"","sub":"u1"})"), std::nullopt},
        {"numeric sid", jwt(R"({"sid":5})"), std::nullopt},
        {"null sid", jwt(R"({"sid":null})"), std::nullopt},
        {"no sid", jwt(R"({"sub":"u1"})"), std::nullopt},
        {"not a JWT", QStringLiteral("opaque"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sessionIdClaim(c.token), c.sid);
    }
}

TEST_F(ShellSessionMirrorTest, tokensWithAnEmptySidOwnNothing)
{
    const QString empty = jwt(R"({"sid":""})");
    runToEnd(mirror.recordOwner(empty));
    // With an empty sid the value would be just the scope key and a colon, so nothing may be
    // stored.
    EXPECT_FALSE(owner());
    // A record made for one empty-sid token would otherwise claim every other one.
    runToEnd(preferences->set(ownerKey, QVariant(ownerOf(QString()))));
    EXPECT_FALSE(runToEnd(mirror.isOwner(jwt(R"({"sid":"","sub":"other"})"))));
}

TEST_F(ShellSessionMirrorTest, failingPreferencesNeverStopTheCaller)
{
    ShellSessionMirror failing{&registry, std::make_shared<testing::FailingPreferences>(), [] { return server; }};
    setShell(Shell::answers);
    LogCapture log;
    // The result tells whether the shell took the tokens. A failed owner record is only logged and
    // does not turn it into false.
    EXPECT_TRUE(runToEnd(failing.syncTokens(jwt(R"({"sid":"s1"})"), "r")));
    EXPECT_TRUE(log.contains("[SharedMirrorOwnership] not recorded: prefs down"));
    // A record that cannot be read answers both ownership questions with no instead of throwing.
    EXPECT_FALSE(runToEnd(failing.isOwner(jwt(R"({"sid":"s1"})"))));
    EXPECT_FALSE(runToEnd(failing.hasOwnerRecord()));
    runToEnd(failing.clearTokens()); // an unreadable record counts as none
    // The clear request still reaches the shell. Only the last entry is checked because the sync
    // above was logged as well.
    EXPECT_EQ(methods.back(), "clearTokens");
}

TEST(ShellSessionMirrorWithoutShell, everyCallIsANoOp)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    // A null registry gives the same results as a registry without a handler: nothing is taken, no
    // tokens are read and clearing does not throw.
    ShellSessionMirror mirror{nullptr, preferences, [] { return server; }};
    runToEnd(preferences->set(ownerKey, "mine"));
    EXPECT_FALSE(runToEnd(mirror.syncTokens(jwt(R"({"sid":"s1"})"), "r")));
    EXPECT_EQ(runToEnd(mirror.readShellTokens()), std::nullopt);
    runToEnd(mirror.clearTokens());
    // The seeded record survives both the sync and the clear, since no shell confirmed either.
    EXPECT_TRUE(runToEnd(mirror.hasOwnerRecord()));
}

} // namespace
} // namespace quellory
