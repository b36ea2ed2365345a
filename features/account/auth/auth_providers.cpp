/*
 * Wires the sign-in objects into the provider graph: the device key feeds the repository, and the
 * repository feeds the account actions. An override makes the session core use that same
 * repository. Construction itself is left to the detail builders.
 */
#include "features/account/public/auth_providers.h"

#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/session_providers.h"
#include "features/account/auth/auth_provider_factories.h"

namespace quellory {

const Provider<std::shared_ptr<SignInDeviceKey>> signInDeviceKeyProvider(
    QStringLiteral("signInDeviceKeyProvider"),
    [](Ref &ref) {
        return detail::buildSignInDeviceKey(ref.read(secureStorageProvider), ref.read(apiConfigProvider));
    },
    KeepAlive::yes);

const Provider<std::shared_ptr<AccountAuthRepository>> accountAuthRepositoryProvider(
    QStringLiteral("authRepositoryProvider"), [](Ref &ref) {
        return detail::buildAccountAuthRepository(ref.watch(apiClientProvider), ref.watch(signInDeviceKeyProvider));
    });

const Provider<std::shared_ptr<AccountActions>> accountActionsProvider(
    QStringLiteral("accountActionsProvider"),
    [](Ref &ref) { return detail::buildAccountActions(ref.watch(accountAuthRepositoryProvider)); });

// The store orders its writes through a queue held in the instance, so a second instance would not
// wait for the first one's writes. Keeping one alive preserves that order.
const Provider<std::shared_ptr<EmailStepStore>> emailStepStoreProvider(
    QStringLiteral("emailStepStoreProvider"),
    [](Ref &ref) {
        return detail::buildEmailStepStore(ref.read(secureStorageProvider), ref.read(apiConfigProvider));
    },
    KeepAlive::yes);

Override overrideAuthRepositoryWithAccountRepository()
{
    return authRepositoryProvider.overrideWith(
        [](Ref &ref) { return detail::asAuthRepository(ref.watch(accountAuthRepositoryProvider)); });
}

} // namespace quellory
