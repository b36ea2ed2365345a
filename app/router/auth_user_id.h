#pragma once

#include "core/session/auth/auth_state.h"

#include <QString>

#include <optional>

namespace quellory {

// The identifier of the state's user, when it has one. Kept in its own file so that code using the
// provider container need not include the record headers.
std::optional<QString> authUserId(const AuthState &state);

} // namespace quellory
