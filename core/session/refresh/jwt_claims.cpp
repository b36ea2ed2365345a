#include "core/session/refresh/jwt_claims.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

namespace quellory {

namespace {

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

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

std::optional<Json> jwtClaims(const QString &accessToken)
{
    const QStringList parts = accessToken.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    for (const QChar c : parts[1]) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const auto text = strictUtf8(*decoded);
    if (!text)
        return std::nullopt;
    try {
        Json claims = parseJson(*text);
        if (!claims.is_object())
            return std::nullopt;
        return claims;
    } catch (const JsonParseError &) {
        return std::nullopt;
    }
}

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
