/*
 * Builds the window's session storage on top of the key store, both as keep-alive providers.
 */
#include "core/session/session_providers.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"

namespace quellory {

const Provider<std::shared_ptr<KeyStore>> secureStorageProvider(
    QStringLiteral("secureStorageProvider"), [](Ref &) { return makeLazySystemKeyStore(); }, KeepAlive::yes);

const Provider<std::shared_ptr<SecureStorage>> secureStorageServiceProvider(
    QStringLiteral("secureStorageServiceProvider"),
    [](Ref &ref) {
        std::shared_ptr<ApiConfig> config = ref.read(apiConfigProvider);
        // The base URL is read at each call instead of being captured once, so later storage calls
        // follow a changed server.
        return std::make_shared<SecureStorage>(
            ref.read(secureStorageProvider), [config] { return config->baseUrl(); }, ref.scheduler());
    },
    KeepAlive::yes);

} // namespace quellory
