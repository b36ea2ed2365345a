#include "core/session/refresh/jwt_claims.h"


namespace quellory {

namespace {

std::optional<TimePoint> expiryOf(const Json &claims)
{
    const auto exp = claims.find("exp");
    if (exp == claims.end() || !exp->is_number_integer())
        return std::nullopt;
    const auto seconds = exp->get<std::int64_t>();
    // Far outside any real expiry; also keeps the microsecond conversion from overflowing.
    constexpr std::int64_t limit = std::int64_t(1) << 40;
    if (seconds > limit || seconds < -limit)
        return std::nullopt;
    return TimePoint(std::chrono::seconds(seconds));
}

} // namespace

std::optional<TimePoint> jwtExpiry(const QString &accessToken)
{
    const auto claims = jwtClaims(accessToken);
    return claims ? expiryOf(*claims) : std::nullopt;
}

std::optional<TimePoint> jwtExpiryForSubject(const TokenPair &pair, const QString &userId)
{
    if (pair.accessToken.isEmpty() || pair.refreshToken.isEmpty() || userId.isEmpty())
        return std::nullopt;
    const auto claims = jwtClaims(pair.accessToken);
    if (!claims)
        return std::nullopt;
    const auto sub = claims->find("sub");
    if (sub == claims->end() || !sub->is_string() ||
        QString::fromStdString(sub->get<std::string>()) != userId)
        return std::nullopt;
    return expiryOf(*claims);
}

std::optional<TokenPair> outOfProcessRotation(const TokenPair &ours, const QString &userId,
                                              const std::optional<TokenPair> &shell)
{
    if (!shell || shell->refreshToken == ours.refreshToken)
        return std::nullopt;
    const auto shellExpiry = jwtExpiryForSubject(*shell, userId);
    const auto ourExpiry = jwtExpiry(ours.accessToken);
    if (!shellExpiry || !ourExpiry || *shellExpiry <= *ourExpiry)
        return std::nullopt;
    return shell;
}

} // namespace quellory
