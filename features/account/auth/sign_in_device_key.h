#pragma once

#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class KeyStore;

// The per-device key sent as "X-Sign-In-Device" with every request that issues a session, so the
// service can tell this device's sessions apart. One key per server, created once and reused.
class SignInDeviceKey {
public:
    static constexpr auto storageKeyPrefix = "sign_in_device_v1@";

    SignInDeviceKey(std::shared_ptr<KeyStore> store, std::function<QString()> baseUrl);

    // The stored key when it matches ^[A-Za-z0-9_-]{32,128}$, else a new one written back. Concurrent
    // callers share one read. Never throws: a failure is logged and answers none.
    QCoro::Task<std::optional<QString>> read();

    static bool isValidKey(const QString &key);
    // 32 secure random bytes in URL-safe Base64 without padding: 43 characters.
    static QString generate();
    QString storageKey() const;

private:
    static QCoro::Task<std::optional<QString>> readOrCreate(std::shared_ptr<KeyStore> store, QString storageKey);

    std::shared_ptr<KeyStore> m_store;
    std::function<QString()> m_baseUrl;
    SharedFuture<std::optional<QString>> m_inFlight;
};

// The name of a failure's type for log lines ("KeyStoreError"); "unknown" when it is not an exception.
QString failureTypeName(const std::exception_ptr &error);

} // namespace quellory
