#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quellory {

// What a valid access token says.
struct AccessClaims {
    QString subject;   // the user id ("sub")
    QString sessionId; // the sign-in session ("sid"), ended by logout
    qint64 issuedAt = 0;
    qint64 expiresAt = 0; // seconds since the epoch ("exp")
};

// Issues and checks JWT-shaped access tokens: base64url header.payload.signature, HMAC-SHA256 with a
// secret drawn at construction, so tokens die with the process.
class AccessTokens {
public:
    using Clock = std::function<QDateTime()>;

    AccessTokens();

    void setLifetime(std::chrono::seconds lifetime) { m_lifetime = lifetime; }
    std::chrono::seconds lifetime() const { return m_lifetime; }
    // Tests move time forward instead of sleeping.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    QString issue(const QString &subject, const QString &sessionId) const;
    // The claims of a well-formed, correctly signed, unexpired token; nothing otherwise.
    std::optional<AccessClaims> verify(const QString &token) const;

private:
    QByteArray sign(const QByteArray &signingInput) const;

    QByteArray m_secret;
    std::chrono::seconds m_lifetime{900};
    Clock m_clock;
};

// Random text for tokens and ids: `bytes` random bytes, base64url without padding.
QString randomToken(int bytes = 32);

// Compares without an early exit, so timing does not reveal how much of a forged signature or
// secret matched.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b);

} // namespace quellory
