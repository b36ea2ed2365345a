#pragma once

#include "core/model/statistics_account.h"
#include "core/types/enums.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

namespace quellory {

// "refreshed", "rejected", "transient"
QString refreshOutcomeName(RefreshOutcome outcome);

// What the bearer handler learns from one refresh.
struct SessionRefresh {
    RefreshOutcome outcome = RefreshOutcome::transient;
    // The new access token when refreshed.
    std::optional<QString> accessToken;
};

// The session as the bearer handler sees it at one moment.
struct AuthSnapshot {
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    std::optional<User> user;
    // Moves when a session starts or ends; 0 outside a session.
    std::int64_t epoch = 0;
    bool signedIn = false;
};

// What the bearer handler needs of the session: the current tokens, a refresh that callers arriving
// while one runs share, and the sign-out after the service rejected the refresh token. The
// authentication state and the token refresh coordinator implement it.
class AuthSession {
public:
    virtual ~AuthSession() = default;
    // May throw; the handler then treats the session as unreadable.
    virtual AuthSnapshot current() const = 0;
    virtual QCoro::Task<SessionRefresh> refresh(QString refreshToken, std::optional<User> user) = 0;
    // Starts the sign-out without waiting for it.
    virtual void signOutAfterRejection() = 0;
};

} // namespace quellory
