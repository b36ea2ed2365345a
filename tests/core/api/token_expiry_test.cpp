#include "core/api/token_expiry.h"
#include "tests/core/api/fake_auth_session.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

TEST(TokenExpiry, readsTheExpClaimAndNothingElse)
{
    const TimePoint at = TimePoint(std::chrono::seconds(1'800'000'000));
    struct Case {
        const char *name;
        QString token;
        std::optional<TimePoint> expiry;
    };
    const std::vector<Case> cases = {
        {"whole seconds", jwtExpiringAt(at), at},
        {"fractional seconds", jwtWithClaims({{"exp", 1.5}}), TimePoint(1500ms)},
        {"no exp claim", jwtWithClaims({{"sub", "u1"}}), std::nullopt},
        {"exp as text", jwtWithClaims({{"exp", "1800000000"}}), std::nullopt},
        {"absurd exp", jwtWithClaims({{"exp", 1e300}}), std::nullopt},
        {"payload not an object", jwtWithClaims(nlohmann::json::array({1})), std::nullopt},
        {"two parts", QStringLiteral("abc.def"), std::nullopt},
        {"payload not base64", QStringLiteral("a.!!!.c"), std::nullopt},
        {"payload not JSON", QStringLiteral("a.bm90IGpzb24.c"), std::nullopt},
        {"opaque token", QStringLiteral("A"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(accessTokenExpiry(c.token), c.expiry);
    }
}

TEST(TokenExpiry, expiresWithinCountsOnlyAReadableExpiry)
{
    const TimePoint now = TimePoint(std::chrono::seconds(1'800'000'000));
    struct Case {
        const char *name;
        QString token;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"inside the window", jwtExpiringAt(now + 119s), true},
        {"at the window's edge", jwtExpiringAt(now + 120s), false},
        {"expired", jwtExpiringAt(now - 1s), true},
        {"unreadable", QStringLiteral("opaque"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokenExpiresWithin(c.token, 120s, now), c.expected);
    }
}

} // namespace
} // namespace quellory::testing
