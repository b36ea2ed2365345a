#pragma once

#include "shell/channels/shared_state_store.h"

namespace quellory {

// The shared-state channel's store over the shared session code: tokens in the keychain, the
// session identity and the server URL in the shared files the widget program reads too.
class SharedNativeStateStore final : public SharedStateStore {
public:
    bool saveTokens(const QString &accessToken, const QString &refreshToken) override;
    std::optional<StoredTokens> loadTokens() override;
    bool clearTokens() override;
    void setServerUrl(const QString &url) override;
};

} // namespace quellory
