#pragma once

#include "shared-native/credential_backend.h"
#include "shared-native/shared_session_store.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <type_traits>

namespace quellory {

// The signed-in user's tokens as the native programs share them: kept in the credential store under
// the service "app.getquellory" and tied to the session identity in the shared container. Every
// operation that reads or changes the identity together with the tokens runs under the session
// lock. Failures never escape: reads give none, writes give false.
class SharedAuthManager {
public:
    static constexpr auto service = "app.getquellory";
    static constexpr auto accessTokenAccount = "siri_access_token";
    static constexpr auto refreshTokenAccount = "siri_refresh_token";
    static constexpr auto todaySnapshotKey = "widget_today_snapshot";

    struct Session {
        SharedSessionIdentity identity;
        QString accessToken;
        QString refreshToken;

        friend bool operator==(const Session &, const Session &) = default;
    };

    // The stored session when the identity, the server URL, both tokens and the token's user agree.
    static std::optional<Session> loadSession();
    // Whether `identity` is the stored one and its server is still the shared server URL.
    static bool isCurrent(const SharedSessionIdentity &identity);
    // Mirrors the application's tokens: begins (or keeps) the identity of the token's user, then
    // stores both. True only when both were stored.
    static bool saveTokens(const QString &accessToken, const QString &refreshToken);
    // Commits tokens obtained by refreshing `replacing`, unless another holder got there first.
    // Gives the access token to use from now on (ours, or the one committed first), or none.
    static std::optional<QString> saveRefreshedTokens(const QString &accessToken, const QString &refreshToken,
                                                      const Session &replacing);
    // Removes the identity, the snapshots and both tokens; the tokens go even without a container.
    // True when both tokens are gone.
    static bool clearTokens();

    // The slot's bytes for `identity`; none also when the store or the lock is unavailable.
    static std::optional<QByteArray> widgetSnapshot(WidgetSnapshotSlot slot,
                                                    const SharedSessionIdentity &identity);
    // True only when the bytes were written for `identity`, the stored one.
    static bool saveWidgetSnapshot(const QByteArray &data, WidgetSnapshotSlot slot,
                                   const SharedSessionIdentity &identity);
    // Removes the slot of `identity` when it is the stored one; failures are ignored.
    static void clearWidgetSnapshot(WidgetSnapshotSlot slot, const SharedSessionIdentity &identity);
    // Runs `body` under the lock while `identity` is the stored one and its server the configured
    // one; false, without running it, otherwise. `body` must not take the lock again.
    static bool whileCurrent(const SharedSessionIdentity &identity, const std::function<void()> &body);
    // Hands `value` to `completion` while `identity` is current (at once without one); otherwise,
    // after the lock is released, what `signedOut` makes. `completion` runs exactly once.
    template <typename T>
    static void deliver(T value, const std::optional<SharedSessionIdentity> &identity,
                        const std::function<T()> &signedOut, const std::function<void(T)> &completion)
    {
        if (!identity)
            return completion(std::move(value));
        if (!whileCurrent(*identity, [&] { completion(std::move(value)); }))
            completion(signedOut());
    }

    // The token's payload object; none unless it is three dot-separated parts whose middle one is
    // base64url JSON.
    static std::optional<QJsonObject> claims(const QString &token);
    // "sub" when it is non-empty text.
    static std::optional<QString> userId(const QString &token);
    // "exp" when it is a number (seconds since the epoch, fractions allowed).
    static std::optional<QDateTime> expiry(const QString &token);

    // Tests and the widget program: the credential store to use (null: the desktop keychain).
    static void setCredentialBackend(std::shared_ptr<CredentialBackend> backend);

    // Runs `body(store)` under the session lock; none when there is no container, the lock cannot be
    // taken or the body throws. Never call it from inside a body.
    template <typename Body>
    static auto withStore(Body &&body) -> std::optional<std::invoke_result_t<Body, SharedSessionStore &>>
    {
        auto *store = SharedSessionStore::shared();
        if (!store)
            return std::nullopt;
        try {
            return store->withLock([&] { return body(*store); });
        } catch (...) {
            return std::nullopt;
        }
    }

private:
    static std::shared_ptr<CredentialBackend> backend();
    static std::optional<QString> load(const char *account);
    static bool save(const char *account, const QString &value);
    static bool remove(const char *account);
    static std::optional<Session> readSession(SharedSessionStore &store);
};

} // namespace quellory
