/*
 * Creates and checks signed tokens, and supplies the random text and the byte comparison they rely
 * on. Issuing encodes a header and the claims and appends a signature; verifying recomputes that
 * signature over the received text before it decodes anything, then checks the claims and the
 * expiry. Both use the secret drawn at construction and the same replaceable clock.
 */
#include "tools/stand-in-service/access_tokens.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <nlohmann/json.hpp>

namespace quellory {

namespace {

constexpr auto base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    auto *generator = QRandomGenerator::system();
    for (char &byte : bytes)
        byte = char(generator->bounded(256));
    return bytes;
}

QByteArray encodeJson(const nlohmann::ordered_json &value)
{
    return QByteArray::fromStdString(value.dump()).toBase64(base64Url);
}

// Gives nothing for bad base64, bad JSON, or JSON that is not an object. The parser runs with
// exceptions off and marks a failure as discarded.
std::optional<nlohmann::json> decodeJson(const QByteArray &part)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(part, base64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray &bytes = *decoded;
    auto value = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

} // namespace

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of every byte, so one mismatch anywhere leaves it nonzero: 'a' ^
    // 'b' is 3, and later equal bytes cannot clear it.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// 32 bytes give 43 characters, 16 bytes give 22.
QString randomToken(int bytes)
{
    return QString::fromLatin1(randomBytes(bytes).toBase64(base64Url));
}

AccessTokens::AccessTokens()
    : m_secret(randomBytes(32)), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

QByteArray AccessTokens::sign(const QByteArray &signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_secret, QCryptographicHash::Sha256)
        .toBase64(base64Url);
}

QString AccessTokens::issue(const QString &subject, const QString &sessionId) const
{
    const qint64 issuedAt = now().toSecsSinceEpoch();
    const QByteArray header = encodeJson({{"alg", "HS256"}, {"typ", "JWT"}});
    const QByteArray payload = encodeJson({{"sub", subject.toStdString()},
                                           {"sid", sessionId.toStdString()},
                                           {"iat", issuedAt},
                                           {"exp", issuedAt + m_lifetime.count()}});
    const QByteArray signingInput = header + '.' + payload;
    return QString::fromLatin1(signingInput + '.' + sign(signingInput));
}

std::optional<AccessClaims> AccessTokens::verify(const QString &token) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    // The count is tested first, so the indexes exist when the signature is computed. Signing the
    // text as received avoids any dependence on how the JSON would be encoded again.
    if (parts.size() != 3 || !equalInConstantTime(sign(parts[0] + '.' + parts[1]), parts[2]))
        return std::nullopt;
    const auto header = decodeJson(parts[0]);
    const auto payload = decodeJson(parts[1]);
    if (!header || !payload || header->value("alg", "") != "HS256")
        return std::nullopt;
    const auto &claims = *payload;
    if (!claims.contains("sub") || !claims["sub"].is_string() || !claims.contains("sid") ||
        !claims["sid"].is_string() || !claims.contains("exp") || !claims["exp"].is_number_integer())
        return std::nullopt;
    AccessClaims result{QString::fromStdString(claims["sub"].get<std::string>()),
                        QString::fromStdString(claims["sid"].get<std::string>()),
                        claims.value("iat", qint64(0)), claims["exp"].get<qint64>()};
    // The expiry second itself is already too late: a token issued at 1000 with a lifetime of 900
    // passes at 1899 and fails at 1900.
    if (now().toSecsSinceEpoch() >= result.expiresAt)
        return std::nullopt;
    return result;
}

} // namespace quellory
