/*
 * Reads a token's expiry in three layers: tokenExpiresWithin asks accessTokenExpiry, which asks
 * jwtClaims for the payload. Input that a layer cannot read becomes an empty result instead of an
 * exception, and the top layer turns that into false.
 */
#include "core/api/token_expiry.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

#include <cmath>

namespace quellory {

namespace {

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of something kept for a next
    // call. Converting the result to QString runs the decoding, so hasError() must be asked after
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<Json> jwtClaims(const QString &accessToken)
{
    const QStringList parts = accessToken.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    // Keeps toLatin1() below from altering a character.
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

std::optional<TimePoint> accessTokenExpiry(const QString &token)
{
    const auto payload = jwtClaims(token);
    if (!payload)
        return std::nullopt;
    const auto exp = payload->find("exp");
    if (exp == payload->end() || !exp->is_number())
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
    // An expiry already past gives a negative difference and counts too. With a window of 60 s, 59
    // s left is true and exactly 60 s is false.
    return expiry && *expiry - now < window;
}

} // namespace quellory
