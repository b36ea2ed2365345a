#pragma once

#include "core/model/statistics_account.h"
#include "core/session/key_store.h"
#include "core/session/secure_storage.h"
#include "core/session/shell_session_mirror.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quellory::testing {

// A signed-looking token whose payload carries `sub` and `exp` (seconds since the epoch).
inline QString makeJwt(const QString &subject, TimePoint expiry)
{
    Json claims = Json::object();
    claims["sub"] = subject.toStdString();
    claims["exp"] = std::chrono::duration_cast<std::chrono::seconds>(expiry.time_since_epoch()).count();
    const QByteArray payload = QByteArray::fromStdString(claims.dump())
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(payload) + QStringLiteral(".c2ln");
}

inline User makeUser(const QString &id)
{
    User user;
    user.id = id;
    user.email = id + QStringLiteral("@example.com");
    user.displayName = id;
    return user;
}

// An in-memory key store whose writes or listings can be made to fail.
class ScriptedKeyStore final : public KeyStore {
public:
    bool failWrites = false;
    bool failReadAll = false;
    int writeAttempts = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override { return m_inner.read(key); }
    QCoro::Task<> write(QString key, QString value) override
    {
        ++writeAttempts;
        if (failWrites)
            throw KeyStoreError(QStringLiteral("keychain locked"));
        return m_inner.write(key, value);
    }
    QCoro::Task<> remove(QString key) override { return m_inner.remove(key); }
    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override
    {
        if (failReadAll)
            throw KeyStoreError(QStringLiteral("keychain locked"));
        return m_inner.readAll(prefix);
    }
    const std::map<QString, QString> &entries() const { return m_inner.entries(); }

private:
    InMemoryKeyStore m_inner;
};

// The stored session in memory, with the token update's choice of user; writes can be made to fail.
class FakeSecureStorage final : public SecureStorage {
public:
    explicit FakeSecureStorage(Scheduler &scheduler)
        : SecureStorage(
              std::make_shared<InMemoryKeyStore>(), [] { return QStringLiteral("https://api.test"); },
              scheduler)
    {
    }

    std::optional<AuthBlob> blob;
    bool failWrites = false;
    int writeAttempts = 0;

    QCoro::Task<AuthBlobRead> readAuthBlob() override
    {
        co_return blob ? AuthBlobRead::present(*blob) : AuthBlobRead::none();
    }
    QCoro::Task<> saveAuthData(QString accessToken, QString refreshToken, User user) override
    {
        write(AuthBlob{accessToken, refreshToken, user});
        co_return;
    }
    QCoro::Task<TokenPersistOutcome> updateTokens(QString accessToken, bool allowWriteWhenMissing,
                                                  std::optional<User> fallbackUser,
                                                  SessionCheck isSessionCurrent,
                                                  QString refreshToken) override
    {
        std::optional<User> user;
        TokenPersistOutcome outcome = TokenPersistOutcome::declinedNoSession;
        if (blob && fallbackUser && fallbackUser->id != blob->user.id) {
            user = fallbackUser;
            outcome = TokenPersistOutcome::replacedForeign;
        } else if (blob) {
            user = blob->user;
            outcome = TokenPersistOutcome::patched;
        } else if (allowWriteWhenMissing && fallbackUser) {
            user = fallbackUser;
            outcome = TokenPersistOutcome::savedWhenMissing;
        }
        if (!user)
            co_return outcome;
        if (isSessionCurrent && !isSessionCurrent())
            co_return TokenPersistOutcome::declinedStaleSession;
        write(AuthBlob{accessToken, refreshToken, *user});
        co_return outcome;
    }

private:
    void write(AuthBlob next)
    {
        ++writeAttempts;
        if (failWrites)
            throw SessionStoreError(QStringLiteral("auth blob write failed"));
        blob = std::move(next);
    }
};

// The shell's copy of the tokens, held in memory.
class FakeShellMirror final : public ShellSessionMirror {
public:
    FakeShellMirror()
        : ShellSessionMirror(nullptr, nullptr, [] { return QStringLiteral("https://api.test"); })
    {
    }

    std::optional<ShellTokens> pair;
    std::vector<ShellTokens> synced;

    QCoro::Task<std::optional<ShellTokens>> readShellTokens() override { co_return pair; }
    QCoro::Task<bool> syncTokens(QString accessToken, QString refreshToken) override
    {
        synced.push_back(ShellTokens{accessToken, refreshToken});
        co_return true;
    }
};

} // namespace quellory::testing
