#pragma once

// The providers of the sign-in pieces. Free of the record headers (the provider container's headers
// cannot share a translation unit with them): the types are only declared.
#include "platform/providers/providers.h"

#include <memory>

namespace quellory {

class AccountActions;
class AccountAuthRepository;
class EmailStepStore;
class SignInDeviceKey;

// Kept alive; over secureStorageProvider and the base URL of apiConfigProvider. A secondary window
// overrides it with none (its sign-ins go without the header).
extern const Provider<std::shared_ptr<SignInDeviceKey>> signInDeviceKeyProvider;
// Watches apiClientProvider and signInDeviceKeyProvider.
extern const Provider<std::shared_ptr<AccountAuthRepository>> accountAuthRepositoryProvider;
extern const Provider<std::shared_ptr<AccountActions>> accountActionsProvider;
// Kept alive; over secureStorageProvider and the base URL.
extern const Provider<std::shared_ptr<EmailStepStore>> emailStepStoreProvider;

// For the session wiring: the auth state's own "/auth/login" then carries the device key too.
Override overrideAuthRepositoryWithAccountRepository();

} // namespace quellory
