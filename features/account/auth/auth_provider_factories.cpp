/*
 * Builds the sign-in objects for the providers, in the one place where their full class
 * definitions are needed, and returns them as shared pointers. The device key and the e-mail step
 * store receive a callable for the base URL instead of a fixed string; the other objects take over
 * the collaborators passed in.
 */
#include "features/account/auth/auth_provider_factories.h"

#include "core/api/api_config.h"
#include "features/account/auth/account_actions.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/auth/email_step.h"
#include "features/account/auth/sign_in_device_key.h"

namespace quellory::detail {

namespace {

// The base URL in use now; the built-in one without a configuration.
std::function<QString()> baseUrlOf(std::shared_ptr<ApiConfig> config)
{
    // The closure shares ownership of the configuration and asks it at each call, so an object
    // built earlier follows a base URL that changes later.
    return [config = std::move(config)] { return config ? config->baseUrl() : ApiConfig::builtInBaseUrl(); };
}

} // namespace

std::shared_ptr<SignInDeviceKey> buildSignInDeviceKey(std::shared_ptr<KeyStore> store, std::shared_ptr<ApiConfig> config)
{
    return std::make_shared<SignInDeviceKey>(std::move(store), baseUrlOf(std::move(config)));
}

std::shared_ptr<AccountAuthRepository> buildAccountAuthRepository(std::shared_ptr<HttpClient> client,
                                                                  std::shared_ptr<SignInDeviceKey> deviceKey)
{
    return std::make_shared<AccountAuthRepository>(std::move(client), std::move(deviceKey));
}

std::shared_ptr<AccountActions> buildAccountActions(std::shared_ptr<AccountAuthRepository> repository)
{
    return std::make_shared<AccountActions>(std::move(repository));
}

std::shared_ptr<EmailStepStore> buildEmailStepStore(std::shared_ptr<KeyStore> store, std::shared_ptr<ApiConfig> config)
{
    return EmailStepStore::create(std::move(store), baseUrlOf(std::move(config)));
}

std::shared_ptr<AuthRepository> asAuthRepository(std::shared_ptr<AccountAuthRepository> repository)
{
    // The conversion to the base class needs the complete derived type; both pointers then share
    // one object.
    return repository;
}

} // namespace quellory::detail
