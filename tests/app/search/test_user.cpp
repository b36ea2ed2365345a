/*
 * Builds a signed-in state around a new user that carries just the given id.
 */
#include "test_user.h"

#include "core/model/statistics_account.h"

namespace quellory::testing {

AuthState searchUserSignedIn(const QString &id)
{
    auto user = std::make_shared<User>();
    user->id = id;
    return AuthState::signedIn(user, QStringLiteral("access"), QStringLiteral("refresh"), 1);
}

} // namespace quellory::testing
