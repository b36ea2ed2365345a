/*
 * Returns the id of the state's user, or none without a user.
 */
#include "app/router/auth_user_id.h"

#include "core/model/statistics_account.h"

namespace quellory {

std::optional<QString> authUserId(const AuthState &state)
{
    if (!state.user)
        return std::nullopt;
    return state.user->id;
}

} // namespace quellory
