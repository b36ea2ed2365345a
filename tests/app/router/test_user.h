#pragma once

#include "core/session/auth/auth_state.h"

namespace quellory::testing {

// A signed-in state for user `id`. Made apart from the provider tests: the record headers and the
// provider container's headers do not share a translation unit.
AuthState signedInAs(const QString &id);

} // namespace quellory::testing
