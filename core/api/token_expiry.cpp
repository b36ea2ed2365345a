#include "core/api/token_expiry.h"

#include <QByteArray>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>

namespace quellory {

std::optional<TimePoint> accessTokenExpiry(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray &bytes = decoded.decoded;
    const auto payload =
        nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!payload.is_object())
        return std::nullopt;
    const auto exp = payload.find("exp");
    if (exp == payload.end() || !exp->is_number())
        return std::nullopt;
    const double seconds = exp->template get<double>();
    // Beyond this a time point would overflow; such a token is as good as never expiring.
    constexpr double kLimit = 1e12;
    if (!std::isfinite(seconds) || std::abs(seconds) > kLimit)
        return std::nullopt;
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
}

bool tokenExpiresWithin(const QString &token, Duration window, TimePoint now)
{
    const auto expiry = accessTokenExpiry(token);
    return expiry && *expiry - now < window;
}

} // namespace quellory
