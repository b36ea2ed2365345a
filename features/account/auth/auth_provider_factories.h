/*
 * Declares the builders with forward declarations alone, so that code wiring the objects together
 * compiles without their definitions. Shared pointers to incomplete types can be passed and
 * returned, but creating the objects, or converting AccountAuthRepository to its base, has to
 * happen where the classes are complete.
 */
#pragma once

// Builders behind the providers, declared without the record headers.
#include <memory>

namespace quellory {

class AccountActions;
class AccountAuthRepository;
class ApiConfig;
class AuthRepository;
class EmailStepStore;
class HttpClient;
class KeyStore;
class SignInDeviceKey;

namespace detail {
std::shared_ptr<SignInDeviceKey> buildSignInDeviceKey(std::shared_ptr<KeyStore> store, std::shared_ptr<ApiConfig> config);
std::shared_ptr<AccountAuthRepository> buildAccountAuthRepository(std::shared_ptr<HttpClient> client,
                                                                  std::shared_ptr<SignInDeviceKey> deviceKey);
std::shared_ptr<AccountActions> buildAccountActions(std::shared_ptr<AccountAuthRepository> repository);
std::shared_ptr<EmailStepStore> buildEmailStepStore(std::shared_ptr<KeyStore> store, std::shared_ptr<ApiConfig> config);
std::shared_ptr<AuthRepository> asAuthRepository(std::shared_ptr<AccountAuthRepository> repository);
} // namespace detail

} // namespace quellory
