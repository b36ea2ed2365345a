/*
 * Keeps one random key per server in the key store and turns a store failure into a log line and
 * an empty answer. A call to read() joins a load that is still running or starts a new one, and
 * readOrCreate() replaces a missing or malformed value.
 */
#include "features/account/auth/sign_in_device_key.h"

#include "core/api/api_config.h"
#include "core/session/key_store.h"
#include "platform/log/log.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace quellory {

QString failureTypeName(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("unknown");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        int status = 0;
        char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        QString text = status == 0 && name ? QString::fromUtf8(name) : QString::fromUtf8(typeid(e).name());
        // The demangler allocates its result with malloc, hence free(); a null result is harmless
        // to it.
        std::free(name);
        // Without the namespace: the log reads "KeyStoreError", not "quellory::KeyStoreError".
        return text.section(QStringLiteral("::"), -1);
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

SignInDeviceKey::SignInDeviceKey(std::shared_ptr<KeyStore> store, std::function<QString()> baseUrl)
    : m_store(std::move(store)), m_baseUrl(std::move(baseUrl))
{
}

bool SignInDeviceKey::isValidKey(const QString &key)
{
    // \A and \z anchor the whole text, while $ would also accept a trailing newline.
    static const QRegularExpression pattern(QStringLiteral(R"(\A[A-Za-z0-9_-]{32,128}\z)"));
    return pattern.match(key).hasMatch();
}

QString SignInDeviceKey::generate()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // fillRange() counts 32-bit words, so 32 bytes are 8 words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString SignInDeviceKey::storageKey() const
{
    return QString::fromLatin1(storageKeyPrefix) + ApiConfig::serverScopeKey(m_baseUrl ? m_baseUrl() : QString());
}

QCoro::Task<std::optional<QString>> SignInDeviceKey::read()
{
    // A finished load is not reused, so a later call asks the store again, even after a failure.
    if (!m_inFlight.isValid() || m_inFlight.isReady())
        m_inFlight = SharedFuture<std::optional<QString>>(readOrCreate(m_store, storageKey()));
    return m_inFlight.task();
}

QCoro::Task<std::optional<QString>> SignInDeviceKey::readOrCreate(std::shared_ptr<KeyStore> store, QString storageKey)
{
    std::exception_ptr failure;
    try {
        if (!store)
            throw std::runtime_error("no key store");
        const std::optional<QString> stored = co_await store->read(storageKey);
        if (stored && isValidKey(*stored))
            co_return stored;
        const QString key = generate();
        // The key is returned only once its write has finished; if the write throws, the caller
        // gets none instead of a key that was not stored.
        co_await store->write(storageKey, key);
        co_return key;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QString::fromLatin1("[SignInDeviceKey] unavailable: ") + failureTypeName(failure));
    co_return std::nullopt;
}

} // namespace quellory
