#pragma once

#include "core/session/auth/user_repository.h"
#include "core/session/local_preferences.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

// Whether this device has seen a sign-in: decides between the sign-in and registration routes.
class SignInHistory {
public:
    static constexpr auto key = "device_has_signed_in";

    explicit SignInHistory(std::shared_ptr<LocalPreferences> preferences);

    // False when the key is absent. Failures pass through.
    QCoro::Task<bool> hasSignedIn();
    // Writes true only when not yet recorded. Failures pass through.
    QCoro::Task<> markSignedIn();
    // Removes the key (a deleted account). Failures pass through.
    QCoro::Task<> clear();

private:
    std::shared_ptr<LocalPreferences> m_preferences;
};

// Leftover session key of a stored session: "sid:" and the access token's session id, else "rt:"
// and the lower-case hex SHA-256 of the refresh token.
QString leftoverSessionKey(const AuthBlob &session);

// Whether the stored session was left behind by an earlier installation. Start-up injects the
// leftover key it found; the first decision consumes it.
class FreshInstallVerdict {
public:
    static constexpr auto pendingKey = "leftover_session_pending_v1";

    FreshInstallVerdict(std::optional<QString> leftoverKey, std::shared_ptr<LocalPreferences> preferences);

    // Never throws. An unreadable outcome leaves the key for the next decision.
    QCoro::Task<bool> decide(AuthBlobRead outcome);
    // Deletes the leftover record; a failure is logged and ignored.
    QCoro::Task<> clearPendingRecord();
    const std::optional<QString> &leftoverKey() const { return m_leftoverKey; }

private:
    std::optional<QString> m_leftoverKey;
    std::shared_ptr<LocalPreferences> m_preferences;
};

} // namespace quellory
