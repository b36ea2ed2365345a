#pragma once

#include "core/model/record_json.h"
#include "core/model/statistics_account.h"
#include "core/session/key_store.h"
#include "core/session/local_preferences.h"
#include "platform/async/scheduler.h"


#include <stdexcept>
#include <vector>

namespace quellory::testing {

inline User sampleUser(const QString &id, const QString &displayName = QStringLiteral("Ada"))
{
    User user;
    user.id = id;
    user.email = id + QStringLiteral("@example.com");
    user.displayName = displayName;
    user.timezone = QStringLiteral("Europe/Berlin");
    user.createdAt = DateTime::utc(2024, 1, 2, 3, 4, 5);
    user.updatedAt = user.createdAt;
    return user;
}

// An in-memory key store that can fail reads until a point of virtual time, fail the next writes,
// and deliver reads late (the value is taken when the read starts, as a read in flight would).
// Every call is logged as "read <key>", "write <key>" or "remove <key>".
class FaultyKeyStore final : public KeyStore {
public:
    explicit FaultyKeyStore(VirtualScheduler &scheduler) : m_scheduler(scheduler) {}

    InMemoryKeyStore inner;
    TimePoint failReadsUntil{};
    int failingWrites = 0;
    Duration readDelay{0};
    std::vector<QString> calls;

    void failReadsFor(Duration d) { failReadsUntil = m_scheduler.clock().now() + d; }
    void put(const QString &key, const QString &value) { inner.write(key, value); }
    const std::map<QString, QString> &entries() const { return inner.entries(); }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        calls.push_back(QStringLiteral("read ") + key);
        if (m_scheduler.clock().now() < failReadsUntil)
            throw KeyStoreError(QStringLiteral("key store locked"));
        auto value = co_await inner.read(key);
        if (readDelay > Duration(0))
            co_await m_scheduler.sleep(readDelay);
        co_return value;
    }

    QCoro::Task<> write(QString key, QString value) override
    {
        calls.push_back(QStringLiteral("write ") + key);
        if (failingWrites > 0) {
            --failingWrites;
            throw KeyStoreError(QStringLiteral("disk full"));
        }
        co_await inner.write(key, value);
    }

    QCoro::Task<> remove(QString key) override
    {
        calls.push_back(QStringLiteral("remove ") + key);
        co_await inner.remove(key);
    }

    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override
    {
        co_return co_await inner.readAll(prefix);
    }

private:
    VirtualScheduler &m_scheduler;
};

// Preferences whose every call fails.
class FailingPreferences final : public LocalPreferences {
public:
    QCoro::Task<std::optional<QVariant>> get(QString) override { throw std::runtime_error("prefs down"); co_return {}; }
    QCoro::Task<> set(QString, QVariant) override { throw std::runtime_error("prefs down"); co_return; }
    QCoro::Task<> remove(QString) override { throw std::runtime_error("prefs down"); co_return; }
    QCoro::Task<QStringList> keys() override { throw std::runtime_error("prefs down"); co_return {}; }
};

} // namespace quellory::testing
