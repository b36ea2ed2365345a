#pragma once

#include "core/model/failures.h"
#include "core/model/statistics_account.h"
#include "core/session/key_store.h"
#include "core/types/enums.h"
#include "platform/async/serial_queue.h"
#include "platform/async/shared_future.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quellory {

class Scheduler;

// The stored session: {"access_token", "refresh_token", "user"}; also what crosses the window
// bridge.
struct AuthBlob {
    QString accessToken;
    QString refreshToken;
    User user;

    Json toJson() const;
    QString toJsonText() const;
    // Throws when any of the three is missing or of the wrong type.
    static AuthBlob fromJson(const Json &json);
    static AuthBlob fromJsonText(const QString &text);

    friend bool operator==(const AuthBlob &, const AuthBlob &) = default;
};

// The result of reading the stored session.
struct AuthBlobRead {
    enum class Status {
        present,        // blob holds the session
        none,           // nothing stored
        corruptCleared, // something was stored, failed to decode, and was deleted
        unreadable,     // the key store failed; nothing was deleted
    };

    Status status = Status::none;
    std::optional<AuthBlob> blob;

    static AuthBlobRead present(AuthBlob blob) { return {Status::present, std::move(blob)}; }
    static AuthBlobRead none() { return {Status::none, std::nullopt}; }
    static AuthBlobRead corruptCleared() { return {Status::corruptCleared, std::nullopt}; }
    static AuthBlobRead unreadable() { return {Status::unreadable, std::nullopt}; }
};

QString toString(AuthBlobRead::Status status);

// TokenPersistOutcome (core/types/enums.h) is the result of a token update; enumName prints it.
// The first six outcomes; the two declined ones are refusals.
bool isSuccess(TokenPersistOutcome outcome);

// Thrown by SecureStorage::updateTokens.
// The session could not be stored: a token-persistence failure, which prints as
// "TokenPersistException: " + message.
class SessionStoreError : public TokenPersistException {
public:
    explicit SessionStoreError(const QString &message, std::exception_ptr cause = nullptr);

    const std::exception_ptr &cause() const { return m_cause; }

private:
    std::exception_ptr m_cause;
};

// The signed-in session in the key store, one entry per service server. Every deciding write runs
// on the serial queue "SecureStorage", which is its lock. Methods are virtual so that a secondary
// window can put a bridged store in its place.
class SecureStorage {
public:
    static constexpr auto keyPrefix = "auth_data_v1@";
    static constexpr auto legacyBlobKey = "auth_data_v1";
    static constexpr auto legacyAccessTokenKey = "access_token";
    static constexpr auto legacyRefreshTokenKey = "refresh_token";
    static constexpr auto legacyUserKey = "user_json";
    static constexpr auto retryDelay = std::chrono::milliseconds(250);

    // Reads the current service base URL (the scope key is derived from it on every call).
    using BaseUrlReader = std::function<QString()>;
    // Whether the session the caller works for is still the current one.
    using SessionCheck = std::function<bool()>;

    SecureStorage(std::shared_ptr<KeyStore> keyStore, BaseUrlReader baseUrl, Scheduler &scheduler);
    virtual ~SecureStorage();
    SecureStorage(const SecureStorage &) = delete;
    SecureStorage &operator=(const SecureStorage &) = delete;

    // "auth_data_v1@" and the server scope key of the current base URL.
    QString currentKey() const;

    // Never throws. Not serialised by the lock; anything it has to write or delete (moving an
    // older layout, clearing corrupt content) is decided again inside the lock.
    virtual QCoro::Task<AuthBlobRead> readAuthBlob();
    // Begins a read now, for the window's first restore to take: begun as soon as the service is
    // known, the key store answers while the rest of the start-up runs. Nothing when one is held.
    void beginFirstRead();
    // The read beginFirstRead began, once, unless something was written since it began (that read
    // may miss the write); otherwise a read of its own. Never throws.
    QCoro::Task<AuthBlobRead> takeFirstRead();
    // Writes a whole blob, under the lock. Key store failures pass through.
    virtual QCoro::Task<> saveAuthData(QString accessToken, QString refreshToken, User user);
    // Under the lock: rewrites the stored blob with `user` when the stored user has the same id.
    virtual QCoro::Task<bool> updateUser(User user);
    // Under the lock: writes the new tokens under the user the stored state calls for. Throws
    // SessionStoreError when it cannot decide or cannot write.
    virtual QCoro::Task<TokenPersistOutcome> updateTokens(QString accessToken, bool allowWriteWhenMissing,
                                                          std::optional<User> fallbackUser,
                                                          SessionCheck isSessionCurrent, QString refreshToken);
    // Under the lock: deletes every auth entry (current key, then the older layouts).
    virtual QCoro::Task<> clearAuthData();
    // Writes a blob under the current key without the lock.
    virtual QCoro::Task<> writeBlob(AuthBlob blob);

    const std::shared_ptr<KeyStore> &keyStore() const { return m_context->keyStore; }

    // What the queued jobs need; shared so that a job never reaches into a destroyed storage.
    struct Context {
        std::shared_ptr<KeyStore> keyStore;
        BaseUrlReader baseUrl;
        Scheduler *scheduler;
        QString currentKey() const;
    };

private:
    std::shared_ptr<const Context> m_context;
    SerialQueue m_queue{QStringLiteral("SecureStorage")};
    std::optional<SharedFuture<AuthBlobRead>> m_firstRead;
    // Expires with the storage: a read that waited checks it before touching the storage again.
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};

// Key prefix of the revocations waiting to be sent.
inline constexpr auto pendingSessionRevocationPrefix = "pending_session_revocation_v1:";

// Every pending session revocation entry, by key.
QCoro::Task<std::map<QString, QString>> readPendingSessionRevocations(std::shared_ptr<KeyStore> keyStore);

} // namespace quellory
