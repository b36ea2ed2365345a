/*
 * Ties an access and a refresh token in the credential store to the session identity kept in the
 * shared container. Operations that touch both go through withStore, which holds the session lock
 * and turns an exception into an empty result. Callers flatten that into none or false, so a
 * missing container and a missing session look alike to them. The usual path is saveTokens at
 * sign-in, loadSession for use, saveRefreshedTokens after a refresh and clearTokens at the end.
 * The server URL from SharedConfig is compared along the way, so a session made for one server is
 * not used with another.
 */
#include "shared-native/shared_auth_manager.h"

#include "shared-native/native_log.h"
#include "shared-native/shared_config.h"

#include <QJsonDocument>

#include <mutex>

namespace quellory {

namespace {

// The mutex covers only reading and replacing the pointer, not the calls made on the backend.
struct BackendHolder {
    std::mutex mutex;
    std::shared_ptr<CredentialBackend> backend;
};

BackendHolder &backendHolder()
{
    static BackendHolder holder;
    return holder;
}

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// Gives a shared pointer by value, so a backend replaced by setCredentialBackend lives on until
// the calls already using it have returned.
std::shared_ptr<CredentialBackend> SharedAuthManager::backend()
{
    auto &holder = backendHolder();
    std::lock_guard lock(holder.mutex);
    // The keychain backend is made on first use, and again after setCredentialBackend was given
    // null.
    if (!holder.backend)
        holder.backend = std::make_shared<KeychainCredentialBackend>(latin(service));
    return holder.backend;
}

void SharedAuthManager::setCredentialBackend(std::shared_ptr<CredentialBackend> backend)
{
    auto &holder = backendHolder();
    std::lock_guard lock(holder.mutex);
    holder.backend = std::move(backend);
}

std::optional<QString> SharedAuthManager::load(const char *account)
{
    return backend()->read(latin(account));
}

bool SharedAuthManager::save(const char *account, const QString &value)
{
    // One pointer serves both the removal and the write, so a backend swapped in between cannot
    // split the pair over two stores.
    auto store = backend();
    // Replaced by delete and add, never updated in place.
    store->remove(latin(account));
    const int status = store->write(latin(account), value);
    if (status == CredentialBackend::success)
        return true;
    // The log gets the account name and the status, not the token.
    NativeLog::write(
        QStringLiteral("[SharedAuthManager] Failed to save %1: %2").arg(latin(account)).arg(status));
    return false;
}

bool SharedAuthManager::remove(const char *account)
{
    return backend()->remove(latin(account));
}

// Decodes the payload without checking the signature, so the claims tell which user and expiry a
// token states, not that it is genuine.
std::optional<QJsonObject> SharedAuthManager::claims(const QString &token)
{
    const auto parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    // JWT parts use the base64url alphabet without padding; the decoder called here expects the
    // standard alphabet, so "-" and "_" are mapped back first.
    auto payload = parts[1].toLatin1();
    payload.replace('-', '+').replace('_', '/');
    // A length that leaves 1 over would need three "=": no Base64 text is that long.
    if (payload.size() % 4 == 1)
        return std::nullopt;
    // Pads to a multiple of four: 6 characters get (4 - 2) % 4 = 2 signs, 7 get one, and 8 get (4
    // - 0) % 4 = 0, where the outer remainder prevents four needless signs.
    payload.append(QByteArray((4 - payload.size() % 4) % 4, '='));
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> SharedAuthManager::userId(const QString &token)
{
    const auto payload = claims(token);
    if (!payload)
        return std::nullopt;
    const auto subject = payload->value(QLatin1String("sub"));
    // An empty subject counts as none, so it can never match or start an identity.
    if (!subject.isString() || subject.toString().isEmpty())
        return std::nullopt;
    return subject.toString();
}

std::optional<QDateTime> SharedAuthManager::expiry(const QString &token)
{
    const auto payload = claims(token);
    if (!payload)
        return std::nullopt;
    const auto exp = payload->value(QLatin1String("exp"));
    if (!exp.isDouble())
        return std::nullopt;
    // Converts to milliseconds before truncating, which keeps fractions: 1700000000.5 becomes
    // 1700000000500.
    return QDateTime::fromMSecsSinceEpoch(qint64(exp.toDouble() * 1000.0), Qt::UTC);
}

// Must run under the session lock, so that the identity and the two tokens read one after the
// other belong to the same sign-in. Each check that fails ends the read with none.
std::optional<SharedAuthManager::Session> SharedAuthManager::readSession(SharedSessionStore &store)
{
    const auto identity = store.readIdentity();
    // After the server URL has changed, an identity begun for the old server no longer yields a
    // session.
    if (!identity || identity->serverUrl != SharedConfig::serverUrl())
        return std::nullopt;
    const auto access = load(accessTokenAccount);
    if (!access)
        return std::nullopt;
    const auto refresh = load(refreshTokenAccount);
    if (!refresh)
        return std::nullopt;
    // Compares an optional with text: a token whose user cannot be read is unequal too, and gives
    // none.
    if (userId(*access) != identity->userId)
        return std::nullopt;
    return Session{*identity, *access, *refresh};
}

std::optional<SharedAuthManager::Session> SharedAuthManager::loadSession()
{
    // The outer optional is empty when the store or lock failed, the inner one when no session is
    // stored; both become a plain none.
    return withStore([](SharedSessionStore &store) { return readSession(store); }).value_or(std::nullopt);
}

bool SharedAuthManager::isCurrent(const SharedSessionIdentity &identity)
{
    return withStore([&](SharedSessionStore &store) {
               const auto stored = store.readIdentity();
               return stored && *stored == identity && identity.serverUrl == SharedConfig::serverUrl();
           })
        .value_or(false);
}

bool SharedAuthManager::saveTokens(const QString &accessToken, const QString &refreshToken)
{
    // Read before the lock is taken: a token without a user changes nothing that is stored.
    const auto user = userId(accessToken);
    if (!user)
        return false;
    return withStore([&](SharedSessionStore &store) {
               // The identity comes first. For another user or server, begin clears the old
               // identity and snapshots, so the new tokens never stand beside them.
               store.begin(*user, SharedConfig::serverUrl());
               // Both saves run before the results are combined; joining the calls with && would
               // skip the refresh token when the access token fails.
               const bool accessSaved = save(accessTokenAccount, accessToken);
               const bool refreshSaved = save(refreshTokenAccount, refreshToken);
               return accessSaved && refreshSaved;
           })
        .value_or(false);
}

// Runs the compare-and-swap of commitRefresh with the credential store as the place of the refresh
// token. The network exchange happened before this call and outside this lock, so everything is
// checked again here.
std::optional<QString> SharedAuthManager::saveRefreshedTokens(const QString &accessToken,
                                                              const QString &refreshToken,
                                                              const Session &replacing)
{
    const auto &identity = replacing.identity;
    auto result = withStore([&](SharedSessionStore &store) -> std::optional<QString> {
        if (identity.serverUrl != SharedConfig::serverUrl())
            return std::nullopt;
        // Tokens of another user are never stored under this identity.
        if (userId(accessToken) != identity.userId)
            return std::nullopt;
        // The stored refresh token is loaded inside the lock, at the moment of comparison. A value
        // read earlier could miss a commit by another process.
        const auto outcome = store.commitRefresh(
            identity, replacing.refreshToken, [] { return load(refreshTokenAccount); },
            [&] {
                save(accessTokenAccount, accessToken);
                save(refreshTokenAccount, refreshToken);
            });
        switch (outcome) {
        case SharedSessionStore::RefreshCommit::committed:
            return accessToken;
        // If two programs refresh the same session, the second finds a refresh token other than
        // the one it exchanged. Its own tokens are dropped and it goes on with the access token
        // stored by the first, or none if there is none.
        case SharedSessionStore::RefreshCommit::superseded:
            return load(accessTokenAccount);
        case SharedSessionStore::RefreshCommit::identityChanged:
            break;
        }
        return std::nullopt;
    });
    return result.value_or(std::nullopt);
}

std::optional<QByteArray> SharedAuthManager::widgetSnapshot(WidgetSnapshotSlot slot,
                                                            const SharedSessionIdentity &identity)
{
    return withStore([&](SharedSessionStore &store) { return store.snapshot(slot, identity); })
        .value_or(std::nullopt);
}

bool SharedAuthManager::saveWidgetSnapshot(const QByteArray &data, WidgetSnapshotSlot slot,
                                           const SharedSessionIdentity &identity)
{
    return withStore([&](SharedSessionStore &store) { return store.saveSnapshot(data, slot, identity); })
        .value_or(false);
}

void SharedAuthManager::clearWidgetSnapshot(WidgetSnapshotSlot slot, const SharedSessionIdentity &identity)
{
    withStore([&](SharedSessionStore &store) {
        store.clearSnapshot(slot, identity);
        return true;
    });
}

// The check and the body share one lock, so another holder of the lock cannot end or replace the
// session between them.
bool SharedAuthManager::whileCurrent(const SharedSessionIdentity &identity, const std::function<void()> &body)
{
    return withStore([&](SharedSessionStore &store) {
               const auto stored = store.readIdentity();
               if (!stored || *stored != identity || identity.serverUrl != SharedConfig::serverUrl())
                   return false;
               body();
               return true;
           })
        .value_or(false);
}

// Tries to remove the tokens whatever happens to the files, and reports on the tokens alone.
bool SharedAuthManager::clearTokens()
{
    bool tokensGone = false;
    const auto cleared = withStore([&](SharedSessionStore &store) {
        bool storeCleared = true;
        // Caught here rather than in withStore, so that a failed clear does not skip the token
        // removal below while the lock is still held.
        try {
            store.clear();
        } catch (...) {
            storeCleared = false;
        }
        if (storeCleared)
            SharedDefaults::removeKey(latin(todaySnapshotKey));
        // Separate statements, so a failure on the first account does not keep the second from
        // being tried.
        const bool accessGone = remove(accessTokenAccount);
        const bool refreshGone = remove(refreshTokenAccount);
        tokensGone = accessGone && refreshGone;
        return storeCleared;
    });
    // False covers both a body that never ran and a clear that threw; in the second case the
    // removal below is a repeat.
    if (cleared.value_or(false))
        return tokensGone;
    // No container, no lock or a failed clear: the tokens still go.
    const bool accessGone = remove(accessTokenAccount);
    const bool refreshGone = remove(refreshTokenAccount);
    return accessGone && refreshGone;
}

} // namespace quellory
