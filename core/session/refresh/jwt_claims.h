#pragma once

#include "core/api/token_expiry.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace quellory {

// An access token with the refresh token issued alongside it.
struct TokenPair {
    QString accessToken;
    QString refreshToken;

    bool operator==(const TokenPair &) const = default;
};

// The integer "exp" claim (seconds since the epoch) as an instant.
std::optional<TimePoint> jwtExpiry(const QString &accessToken);
// The access token's expiry, only when both tokens are present and its "sub" is `userId`.
std::optional<TimePoint> jwtExpiryForSubject(const TokenPair &pair, const QString &userId);

// The shell's pair when it is a later rotation of our session (the shell or a widget refreshed
// natively): another refresh token, an access token for our user that outlives ours.
std::optional<TokenPair> outOfProcessRotation(const TokenPair &ours, const QString &userId,
                                              const std::optional<TokenPair> &shell);

} // namespace quellory
