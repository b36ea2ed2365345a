/*
 * Forwards the shared-state store's calls to the static functions of the shared session and
 * configuration code, keeping no state of its own.
 */
#include "shell/shared_native_state_store.h"

#include "shared-native/shared_auth_manager.h"
#include "shared-native/shared_config.h"

namespace quellory {

bool SharedNativeStateStore::saveTokens(const QString &accessToken, const QString &refreshToken)
{
    return SharedAuthManager::saveTokens(accessToken, refreshToken);
}

std::optional<StoredTokens> SharedNativeStateStore::loadTokens()
{
    const auto session = SharedAuthManager::loadSession();
    if (!session)
        return std::nullopt;
    // Just the two tokens are passed on; without a session the caller gets nullopt, not empty
    // texts.
    return StoredTokens{session->accessToken, session->refreshToken};
}

bool SharedNativeStateStore::clearTokens()
{
    return SharedAuthManager::clearTokens();
}

void SharedNativeStateStore::setServerUrl(const QString &url)
{
    SharedConfig::setServerUrl(url);
}

} // namespace quellory
