#pragma once

#include "core/session/key_store.h"
#include "core/session/secure_storage.h"
#include "platform/providers/providers.h"

#include <memory>

namespace quellory {

// The key store with its default options: the system key store, opened on first use.
extern const Provider<std::shared_ptr<KeyStore>> secureStorageProvider;
// The window's SecureStorage on that store, scoped by the ApiConfig's base URL. A secondary window
// overrides it with its bridged store.
extern const Provider<std::shared_ptr<SecureStorage>> secureStorageServiceProvider;

} // namespace quellory
