#include "core/session/refresh/jwt_claims.h"
#include "core/session/refresh/refresh_backoff_gate.h"
#include "core/session/refresh/rejected_tokens.h"

#include "refresh_fixture.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const TimePoint kNow = ManualClock::defaultStart();

QString withPayload(const QByteArray &payload,
                    QByteArray::Base64Options options = QByteArray::Base64UrlEncoding |
                                                        QByteArray::OmitTrailingEquals)
{
    return QStringLiteral("h.") + QString::fromLatin1(payload.toBase64(options)) + QStringLiteral(".s");
}

TEST(JwtClaims, decodesOnlyWellFormedObjectPayloads)
{
    struct Case {
        const char *name;
        QString token;
        bool decodes;
    };
    const std::vector<Case> cases = {
        {"unpadded base64url", withPayload(R"({"sub":"u1","x":"??>"})"), true},
        {"padded base64url", withPayload(R"({"sub":"u1"})", QByteArray::Base64UrlEncoding), true},
        {"utf-8 text", withPayload(QStringLiteral(R"({"name":"Zoë"})").toUtf8()), true},
        {"two parts", QStringLiteral("h.") + QString::fromLatin1(QByteArray(R"({"a":1})").toBase64()), false},
        {"four parts", withPayload(R"({"a":1})") + QStringLiteral(".x"), false},
        {"standard alphabet", QStringLiteral("h.eyJ4IjoiPz8+In0+.s"), false},
        {"not base64", QStringLiteral("h.%%%.s"), false},
        {"malformed utf-8", withPayload(QByteArray("{\"a\":\"\xC3\x28\"}")), false},
        {"not json", withPayload("not json"), false},
        {"json array", withPayload("[1,2]"), false},
        {"empty", QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(jwtClaims(c.token).has_value(), c.decodes) << c.name;
    EXPECT_EQ(jwtClaims(withPayload(R"({"sub":"u1"})"))->at("sub"), "u1");
}

TEST(JwtClaims, expiryNeedsAnIntegerExp)
{
    EXPECT_EQ(jwtExpiry(makeJwt(QStringLiteral("u1"), kNow + 1h)), kNow + 1h);
    for (const char *payload : {R"({"exp":"1700000000"})", R"({"exp":1700000000.5})", R"({"sub":"u1"})"})
        EXPECT_FALSE(jwtExpiry(withPayload(payload))) << payload;
}

TEST(JwtClaims, expiryForSubjectNeedsTheWholePairAndTheSameUser)
{
    const QString access = makeJwt(QStringLiteral("u1"), kNow + 1h);
    EXPECT_EQ(jwtExpiryForSubject({access, QStringLiteral("r1")}, QStringLiteral("u1")), kNow + 1h);
    EXPECT_FALSE(jwtExpiryForSubject({access, QStringLiteral("r1")}, QStringLiteral("u2")));
    EXPECT_FALSE(jwtExpiryForSubject({access, QString()}, QStringLiteral("u1")));
    EXPECT_FALSE(jwtExpiryForSubject({access, QStringLiteral("r1")}, QString()));
    EXPECT_FALSE(jwtExpiryForSubject({withPayload(R"({"sub":7,"exp":1})"), QStringLiteral("r1")},
                                     QStringLiteral("7")));
}

TEST(OutOfProcessRotation, adoptsOnlyALaterPairOfTheSameUser)
{
    const TokenPair ours{makeJwt(QStringLiteral("u1"), kNow + 10min), QStringLiteral("r-ours")};
    const TokenPair later{makeJwt(QStringLiteral("u1"), kNow + 1h), QStringLiteral("r-shell")};
    struct Case {
        const char *name;
        TokenPair ours;
        std::optional<TokenPair> shell;
        bool adopted;
    };
    const std::vector<Case> cases = {
        {"later rotation", ours, later, true},
        {"no shell pair", ours, std::nullopt, false},
        {"same refresh token", ours, TokenPair{later.accessToken, ours.refreshToken}, false},
        {"other user", ours, TokenPair{makeJwt(QStringLiteral("u2"), kNow + 1h), QStringLiteral("r-shell")},
         false},
        {"older shell pair", ours,
         TokenPair{makeJwt(QStringLiteral("u1"), kNow + 1min), QStringLiteral("r-shell")}, false},
        {"same expiry", ours, TokenPair{ours.accessToken, QStringLiteral("r-shell")}, false},
        {"our token unreadable", TokenPair{QStringLiteral("h.%%%.s"), QStringLiteral("r-ours")}, later,
         false},
        {"shell token unreadable", ours, TokenPair{QStringLiteral("h.%%%.s"), QStringLiteral("r-shell")},
         false},
    };
    for (const auto &c : cases) {
        const auto rotation = outOfProcessRotation(c.ours, QStringLiteral("u1"), c.shell);
        EXPECT_EQ(rotation.has_value(), c.adopted) << c.name;
        if (rotation) {
            EXPECT_EQ(*rotation, *c.shell) << c.name;
        }
    }
}

TEST(RefreshBackoffGate, doublesWithoutHintsUpToThirtySeconds)
{
    RefreshBackoffGate gate;
    EXPECT_FALSE(gate.isClosed(kNow));
    const std::vector<Duration> expected = {1s, 2s, 4s, 8s, 16s, 30s, 30s};
    for (const Duration backoff : expected) {
        gate.failure(kNow);
        EXPECT_EQ(gate.backoff(), backoff);
        EXPECT_TRUE(gate.isClosed(kNow + backoff - 1ms));
        EXPECT_FALSE(gate.isClosed(kNow + backoff));
    }
    gate.reset();
    EXPECT_FALSE(gate.isClosed(kNow));
    gate.failure(kNow);
    EXPECT_EQ(gate.backoff(), 1s);
}

TEST(RefreshBackoffGate, takesPositiveHintsCapped)
{
    struct Case {
        std::optional<Duration> hint;
        Duration expected;
    };
    // After one failure (1 s), a missing or non-positive hint doubles.
    const std::vector<Case> cases = {{20s, 20s}, {120s, 30s}, {0s, 2s}, {-5s, 2s}, {std::nullopt, 2s}};
    for (const auto &c : cases) {
        RefreshBackoffGate gate;
        gate.failure(kNow);
        gate.failure(kNow, c.hint);
        EXPECT_EQ(gate.backoff(), c.expected);
        EXPECT_EQ(gate.until(), kNow + c.expected);
    }
}

TEST(RejectedTokens, forgetAfterFiveMinutesOrWhenCleared)
{
    RejectedTokens rejected;
    rejected.remember(QStringLiteral("r1"), kNow);
    EXPECT_TRUE(rejected.isRecent(QStringLiteral("r1"), kNow + 299s));
    EXPECT_FALSE(rejected.isRecent(QStringLiteral("r1"), kNow + 300s));
    EXPECT_FALSE(rejected.isRecent(QStringLiteral("r2"), kNow));
    rejected.clear();
    EXPECT_FALSE(rejected.isRecent(QStringLiteral("r1"), kNow));
}

} // namespace
