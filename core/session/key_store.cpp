#include "core/session/key_store.h"

#include "platform/async/serial_queue.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <set>

namespace quellory {

KeyStoreError::KeyStoreError(const QString &message) : std::runtime_error(message.toStdString()) {}

// ---- InMemoryKeyStore

QCoro::Task<std::optional<QString>> InMemoryKeyStore::read(QString key)
{
    const auto it = m_entries.find(key);
    std::optional<QString> value;
    if (it != m_entries.end())
        value = it->second;
    co_return value;
}

QCoro::Task<> InMemoryKeyStore::write(QString key, QString value)
{
    m_entries[key] = std::move(value);
    co_return;
}

QCoro::Task<> InMemoryKeyStore::remove(QString key)
{
    m_entries.erase(key);
    co_return;
}

QCoro::Task<std::map<QString, QString>> InMemoryKeyStore::readAll(QString prefix)
{
    std::map<QString, QString> found;
    for (const auto &[key, value] : m_entries) {
        if (key.startsWith(prefix))
            found.emplace(key, value);
    }
    co_return found;
}

// ---- IndexedKeyStore

struct IndexedKeyStore::State {
    std::shared_ptr<KeyStore> inner;
    // Index updates read, change and write one entry; one at a time so none is lost.
    SerialQueue indexQueue{QStringLiteral("KeyIndex")};
};

namespace {

QCoro::Task<std::set<QString>> readIndex(std::shared_ptr<KeyStore> inner)
{
    const auto text = co_await inner->read(QString::fromLatin1(IndexedKeyStore::indexKey));
    std::set<QString> keys;
    if (!text)
        co_return keys;
    const auto json = Json::parse(text->toStdString(), nullptr, false);
    if (!json.is_array()) {
        logLine(QStringLiteral("[KeyStore] unreadable key index, starting a new one"));
        co_return keys;
    }
    for (const auto &item : json) {
        if (item.is_string())
            keys.insert(QString::fromStdString(item.get<std::string>()));
    }
    co_return keys;
}

QCoro::Task<> changeIndex(std::shared_ptr<KeyStore> inner, QString key, bool present)
{
    auto keys = co_await readIndex(inner);
    const bool listed = keys.contains(key);
    if (listed == present)
        co_return;
    if (present)
        keys.insert(key);
    else
        keys.erase(key);
    Json json = Json::array();
    for (const auto &k : keys)
        json.push_back(k.toStdString());
    co_await inner->write(QString::fromLatin1(IndexedKeyStore::indexKey), QString::fromStdString(json.dump()));
}

} // namespace

IndexedKeyStore::IndexedKeyStore(std::shared_ptr<KeyStore> inner) : m_state(std::make_shared<State>())
{
    m_state->inner = std::move(inner);
}

IndexedKeyStore::~IndexedKeyStore() = default;

QCoro::Task<std::optional<QString>> IndexedKeyStore::read(QString key)
{
    auto state = m_state;
    co_return co_await state->inner->read(key);
}

QCoro::Task<> IndexedKeyStore::write(QString key, QString value)
{
    // Listed before written: an entry may be listed without a value (read as missing), never the
    // other way round.
    auto state = m_state;
    auto listed = state->indexQueue.enqueue([inner = state->inner, key] { return changeIndex(inner, key, true); });
    co_await std::move(listed);
    co_await state->inner->write(key, value);
}

QCoro::Task<> IndexedKeyStore::remove(QString key)
{
    auto state = m_state;
    co_await state->inner->remove(key);
    auto unlisted = state->indexQueue.enqueue([inner = state->inner, key] { return changeIndex(inner, key, false); });
    co_await std::move(unlisted);
}

QCoro::Task<std::map<QString, QString>> IndexedKeyStore::readAll(QString prefix)
{
    auto state = m_state;
    const auto keys = co_await readIndex(state->inner);
    std::map<QString, QString> found;
    for (const auto &key : keys) {
        if (!key.startsWith(prefix))
            continue;
        const auto value = co_await state->inner->read(key);
        if (value)
            found.emplace(key, *value);
    }
    co_return found;
}

// ---- Secret Service through QtKeychain

namespace {

// A job still finishes its own work after it emits `finished`, and the awaiting coroutine resumes
// inside that emission: deleting the job there would pull it from under itself, so it goes later.
struct DeleteJobLater {
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
template <typename J> using JobHandle = std::unique_ptr<J, DeleteJobLater>;

template <typename J> JobHandle<J> makeJob(const QString &serviceName)
{
    return JobHandle<J>(new J(serviceName));
}

class SecretServiceKeyStore final : public KeyStore {
public:
    explicit SecretServiceKeyStore(QString serviceName) : m_serviceName(std::move(serviceName)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        auto job = makeJob<QKeychain::ReadPasswordJob>(m_serviceName);
        co_await run(*job, key);
        std::optional<QString> value;
        if (job->error() == QKeychain::NoError)
            value = job->textData();
        else if (job->error() != QKeychain::EntryNotFound)
            throw failure(*job, "read");
        co_return value;
    }

    QCoro::Task<> write(QString key, QString value) override
    {
        auto job = makeJob<QKeychain::WritePasswordJob>(m_serviceName);
        job->setTextData(value);
        co_await run(*job, key);
        if (job->error() != QKeychain::NoError)
            throw failure(*job, "write");
    }

    QCoro::Task<> remove(QString key) override
    {
        auto job = makeJob<QKeychain::DeletePasswordJob>(m_serviceName);
        co_await run(*job, key);
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            throw failure(*job, "delete");
    }

    QCoro::Task<std::map<QString, QString>> readAll(QString) override
    {
        throw KeyStoreError(QStringLiteral("the Secret Service store cannot list its entries"));
        co_return {};
    }

private:
    static QCoro::Task<> run(QKeychain::Job &job, QString key)
    {
        job.setAutoDelete(false);
        job.setInsecureFallback(false); // never in the clear
        job.setKey(key);
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
    }

    static KeyStoreError failure(const QKeychain::Job &job, const char *operation)
    {
        return KeyStoreError(QStringLiteral("key store %1 failed (%2): %3")
                                 .arg(QLatin1String(operation))
                                 .arg(int(job.error()))
                                 .arg(job.errorString()));
    }

    QString m_serviceName;
};

} // namespace

namespace {


class LazySystemKeyStore final : public KeyStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        auto store = co_await opened(m_state);
        co_return co_await store->read(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        auto store = co_await opened(m_state);
        co_await store->write(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        auto store = co_await opened(m_state);
        co_await store->remove(key);
    }
    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override
    {
        auto store = co_await opened(m_state);
        co_return co_await store->readAll(prefix);
    }

private:
    struct State {
        std::shared_ptr<KeyStore> store;
        SerialQueue opening{QStringLiteral("KeyStoreOpen")};
    };

    static QCoro::Task<std::shared_ptr<KeyStore>> openOnce(std::shared_ptr<State> state)
    {
        if (!state->store)
            state->store = co_await openSystemKeyStore();
        auto store = state->store; // co_return moves from an lvalue
        co_return store;
    }

    // Callers queue behind the first open, so the store is opened (and the fallback logged) once.
    static QCoro::Task<std::shared_ptr<KeyStore>> opened(std::shared_ptr<State> state)
    {
        if (auto store = state->store)
            co_return store;
        auto open = state->opening.enqueue([state] { return openOnce(state); });
        co_return co_await std::move(open);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

std::shared_ptr<KeyStore> makeLazySystemKeyStore()
{
    return std::make_shared<LazySystemKeyStore>();
}

std::shared_ptr<KeyStore> makeSecretServiceKeyStore(QString serviceName)
{
    return std::make_shared<SecretServiceKeyStore>(std::move(serviceName));
}

QCoro::Task<std::shared_ptr<KeyStore>> openSystemKeyStore()
{
    auto secretService = makeSecretServiceKeyStore();
    std::shared_ptr<KeyStore> chosen;
    try {
        // A read of the index both proves the service answers and is harmless when it is absent.
        co_await secretService->read(QString::fromLatin1(IndexedKeyStore::indexKey));
        chosen = std::make_shared<IndexedKeyStore>(secretService);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] no Secret Service available (%1); the session is kept in memory only")
                    .arg(QString::fromUtf8(error.what())));
        chosen = std::make_shared<InMemoryKeyStore>();
    }
    co_return chosen;
}

} // namespace quellory
