#pragma once

#include "core/session/auth/auth_state.h"

namespace quellory::testing {

// A signed-in state for user `id`, made apart from the provider code: the record headers and the
// provider container's headers do not share a translation unit.
AuthState searchUserSignedIn(const QString &id);

} // namespace quellory::testing
