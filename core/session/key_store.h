#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quellory {

// A failure of the key store itself (locked, no backend, I/O), never "no such entry".
class KeyStoreError : public std::runtime_error {
public:
    explicit KeyStoreError(const QString &message);
};

// A secure store of text values under text keys. Failures are thrown as exceptions (usually
// KeyStoreError); a missing entry reads as no value and deleting it is no failure.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    // Every entry whose key begins with `prefix`, by key.
    virtual QCoro::Task<std::map<QString, QString>> readAll(QString prefix) = 0;
};

// Entries kept in memory only; what the app uses when no system key store answers.
class InMemoryKeyStore final : public KeyStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override;

    const std::map<QString, QString> &entries() const { return m_entries; }

private:
    std::map<QString, QString> m_entries;
};

// Gives readAll to a store that cannot list its entries: the keys written through it are kept in
// one more entry of the inner store (indexKey), updated one change at a time. The inner store's
// own readAll is never used.
class IndexedKeyStore final : public KeyStore {
public:
    static constexpr auto indexKey = "quellory_key_index_v1";

    explicit IndexedKeyStore(std::shared_ptr<KeyStore> inner);
    ~IndexedKeyStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The system key store (Secret Service through QtKeychain), wrapped with an index so that readAll
// works. When no Secret Service answers, an in-memory store is used instead and one log line
// says so: the session is then never written in the clear, and is gone at exit.
QCoro::Task<std::shared_ptr<KeyStore>> openSystemKeyStore();

// A store that opens the system key store (above) on first use; what the app's provider gives.
std::shared_ptr<KeyStore> makeLazySystemKeyStore();

// The raw Secret Service store under `serviceName` (no index: readAll throws KeyStoreError).
std::shared_ptr<KeyStore> makeSecretServiceKeyStore(QString serviceName = QStringLiteral("Quellory"));

} // namespace quellory
