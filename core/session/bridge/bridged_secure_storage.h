#pragma once

#include "core/session/bridge/bridge_protocol.h"
#include "core/session/secure_storage.h"

namespace quellory {

// A secondary window's session storage: it reads the main window's session over the auth bridge
// and never touches the key store. Writes are the main window's business and are ignored here.
class BridgedSecureStorage final : public SecureStorage {
public:
    BridgedSecureStorage(MainWindowLink link, Scheduler &scheduler);

    // "get_session": null gives none, a blob's text gives present; a failure (of the channel or of
    // the text) is logged and gives unreadable.
    QCoro::Task<AuthBlobRead> readAuthBlob() override;
    QCoro::Task<> saveAuthData(QString accessToken, QString refreshToken, User user) override;
    QCoro::Task<bool> updateUser(User user) override;
    QCoro::Task<TokenPersistOutcome> updateTokens(QString accessToken, bool allowWriteWhenMissing,
                                                  std::optional<User> fallbackUser,
                                                  SessionCheck isSessionCurrent,
                                                  QString refreshToken) override;
    QCoro::Task<> clearAuthData() override;
    QCoro::Task<> writeBlob(AuthBlob blob) override;

private:
    static QCoro::Task<AuthBlobRead> readOverBridge(MainWindowLink link);

    MainWindowLink m_link;
};

} // namespace quellory
