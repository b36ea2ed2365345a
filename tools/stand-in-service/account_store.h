#pragma once

#include "tools/stand-in-service/access_tokens.h"
#include "tools/stand-in-service/service_router.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace quellory {

class ServiceStore;

// A fresh token pair; `user` is set when the pair starts a session (sign-in, registration).
struct IssuedTokens {
    QString accessToken;
    QString refreshToken;
    nlohmann::ordered_json user;
};

// Accounts and sign-in sessions of the stand-in service. Passwords are kept as salted PBKDF2 digests and
// refresh tokens as SHA-256 digests. A refresh token works once: the exchange marks it used and hands
// out a new one; presenting a used token again ends its whole session (a stolen copy was replayed).
// Failures throw ServiceError with the status the route answers.
class AccountStore {
public:
    explicit AccountStore(ServiceStore &store);

    AccessTokens &tokens() { return m_tokens; }
    const AccessTokens &tokens() const { return m_tokens; }

    // 422 for a malformed e-mail or a password under 8 characters, 409 when the e-mail is taken.
    IssuedTokens registerUser(const QString &email, const QString &password, const QString &displayName,
                              const QString &timezone);
    // 401 for an unknown e-mail or a wrong password (the same answer for both).
    IssuedTokens signIn(const QString &email, const QString &password);
    // A session for the account with this e-mail, created (no usable password) when there is none:
    // what a confirmed sign-up code of a provider sign-in gives.
    IssuedTokens signInOrCreate(const QString &email);
    bool hasAccount(const QString &email) const;
    // 401 for an unknown, used or revoked refresh token.
    IssuedTokens refresh(const QString &refreshToken);
    // Ends the session the token belongs to; 422 when the token is unknown or its session already ended.
    void signOut(const QString &refreshToken);

    // The user id behind the request's bearer token; 401 when the token is missing, malformed, expired
    // or its session has ended.
    QString requireUser(const ServiceRequest &request) const;
    // The same without throwing.
    std::optional<QString> userOf(const ServiceRequest &request) const;

    // The user's live sessions, oldest first: "id", "user_agent", "ip_address", "created_at",
    // "last_used_at", "expires_at" (30 days after the start) and "is_current" for the session of
    // `currentRefreshToken`.
    nlohmann::ordered_json sessions(const QString &userId, const QString &currentRefreshToken) const;
    // Records the agent and the time of a request made with the session's access token.
    void noteSessionUse(const ServiceRequest &request);
    // 404 unless `sessionId` is a live session of the user.
    void revokeSession(const QString &userId, const QString &sessionId);
    void revokeAllSessions(const QString &userId);
    // 400 for a wrong current password, 422 for a new one under 8 characters. Ends every session of
    // the user and starts a new one, whose pair is answered.
    IssuedTokens changePassword(const QString &userId, const QString &currentPassword, const QString &newPassword);

    // A change of address waiting for its link: 400 for a wrong password, 409 for an address another
    // account has; the current address cancels a waiting change. Returns the updated user.
    nlohmann::ordered_json requestEmailChange(const QString &userId, const QString &password, const QString &newEmail);
    // A deletion code by e-mail for an account without a usable password: false (nothing sent) for
    // one with a password.
    bool sendDeletionCode(const QString &userId);
    // Deletes the account and ends its sessions, given its password or the code last sent; 400 for
    // a wrong one.
    void deleteAccount(const QString &userId, const std::optional<QString> &password,
                       const std::optional<QString> &code);

    // The export archive's answer type; tests set another to see it refused.
    void setExportContentType(QByteArray type) { m_exportContentType = std::move(type); }
    const QByteArray &exportContentType() const { return m_exportContentType; }

    nlohmann::ordered_json user(const QString &userId) const;
    // Applies the editable fields of `changes`; 422 for a field that is read-only, unknown or of the
    // wrong type. Returns the updated user.
    nlohmann::ordered_json updateUser(const QString &userId, const nlohmann::ordered_json &changes);
    // Test control: the user opened the link of the verification e-mail.
    void confirmEmail(const QString &userId);

private:
    IssuedTokens startSession(const QString &userId);
    QString storeRefreshToken(const QString &sessionId);
    void endSession(const QString &sessionId);
    bool sessionIsLive(const QString &sessionId) const;
    bool passwordMatches(const QString &userId, const QString &password) const;
    void saveUser(const QString &userId, const nlohmann::ordered_json &user);
    QString timestamp() const;

    ServiceStore &m_store;
    AccessTokens m_tokens;
    std::map<QString, QString> m_deletionCodes;
    QByteArray m_exportContentType = "application/zip";
};

} // namespace quellory
