#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quellory {

// Where the shared tokens live: one text per account of a fixed service. Calls block the caller
// (they run inside the session lock) and never throw.
class CredentialBackend {
public:
    static constexpr int success = 0;

    virtual ~CredentialBackend() = default;
    // The account's text; none when it is absent or cannot be read.
    virtual std::optional<QString> read(const QString &account) = 0;
    // `success`, or a non-zero status for the log line.
    virtual int write(const QString &account, const QString &value) = 0;
    // True when the account is gone afterwards (also when it never existed).
    virtual bool remove(const QString &account) = 0;
};

// The desktop keychain through QtKeychain. Jobs run on the application's main thread, the one thread
// the keychain library's job queue may see; a caller on another thread waits for the answer, a
// caller on the main thread runs a local event loop until it comes. A job that outlasts `timeout`
// counts as failed (status -1), which also bounds a wait while the caller holds the session lock.
class KeychainCredentialBackend final : public CredentialBackend {
public:
    static constexpr int timedOut = -1;

    explicit KeychainCredentialBackend(QString service,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~KeychainCredentialBackend() override;

    std::optional<QString> read(const QString &account) override;
    int write(const QString &account, const QString &value) override;
    bool remove(const QString &account) override;

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
    QString m_service;
    std::chrono::milliseconds m_timeout;
};

} // namespace quellory
