#pragma once

#include "platform/async/clock.h"
#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace quellory {

// The payload object of a JSON Web Token, or none unless the token has three parts and its payload is
// base64url-encoded, valid UTF-8 JSON text of an object. The signature is not checked: the service does
// that; the app only reads what the token says about itself.
std::optional<Json> jwtClaims(const QString &accessToken);

// The expiry time in a JSON Web Token's "exp" claim (seconds since 1970), or none when the token has
// no readable payload or the claim is missing or not a number.
std::optional<TimePoint> accessTokenExpiry(const QString &token);

// True when the token's readable expiry lies less than `window` after `now`. A token whose expiry
// cannot be read does not count as expiring: the service's 401 decides for it, rather than a refresh
// before every request.
bool tokenExpiresWithin(const QString &token, Duration window, TimePoint now);

} // namespace quellory
