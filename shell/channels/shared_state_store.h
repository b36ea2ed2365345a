#pragma once

#include <QMutex>
#include <QString>

#include <optional>

namespace quellory {

// The token pair the shell keeps for the library and the desktop widget.
struct StoredTokens {
    QString accessToken;
    QString refreshToken;

    friend bool operator==(const StoredTokens &, const StoredTokens &) = default;
};

// What the shared-state channel needs of the shell's session store (keychain and shared files).
// Called on the channel's worker thread, one call at a time; failures never escape as exceptions.
class SharedStateStore {
public:
    virtual ~SharedStateStore() = default;

    // Stores both tokens for the current session; false when they could not be stored.
    virtual bool saveTokens(const QString &accessToken, const QString &refreshToken) = 0;
    // The stored pair, or none when nothing usable is stored or the store cannot be used.
    virtual std::optional<StoredTokens> loadTokens() = 0;
    // Removes the stored session; false when a token could not be deleted.
    virtual bool clearTokens() = 0;
    // Remembers the service base URL the library uses (a different URL ends the stored session).
    virtual void setServerUrl(const QString &url) = 0;
};

// A store in memory, safe to read from any thread. Used by tests and wherever no native store
// is wired; the failure switches let tests make saves or clears fail.
class InMemorySharedStateStore : public SharedStateStore {
public:
    bool saveTokens(const QString &accessToken, const QString &refreshToken) override;
    std::optional<StoredTokens> loadTokens() override;
    bool clearTokens() override;
    void setServerUrl(const QString &url) override;

    void setFailSaves(bool fail);
    void setFailClears(bool fail);

    std::optional<StoredTokens> tokens() const;
    QString serverUrl() const;

private:
    mutable QMutex m_mutex;
    std::optional<StoredTokens> m_tokens;
    QString m_serverUrl;
    bool m_failSaves = false;
    bool m_failClears = false;
};

} // namespace quellory
