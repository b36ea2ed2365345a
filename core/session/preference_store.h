#pragma once

#include "core/session/local_preferences.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace quellory {

// A typed read of a key that holds a value of another type.
class PreferenceTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The process's local preferences: typed values held in memory, read synchronously once loaded. A
// change is in memory at once; every change of one event-loop turn goes to the persister in one
// write, and each change's task completes (or fails) with that write.
class PreferenceStore : public LocalPreferences {
public:
    using Value = std::variant<bool, QString, qint64, double, QStringList>;
    using Values = std::map<QString, Value>;
    // Writes the whole content; throws when it could not. None: kept in memory only.
    using Persister = std::function<void(const Values &)>;

    explicit PreferenceStore(Values initial = {}, Persister persist = {},
                             Scheduler &scheduler = SystemScheduler::instance());
    ~PreferenceStore() override;

    bool contains(const QString &key) const { return m_values.contains(key); }
    std::optional<Value> value(const QString &key) const;
    // Each throws PreferenceTypeError when the key holds another type; none when absent.
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getReal(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;

    // The entries whose key starts with `prefix`, in key order.
    std::vector<std::pair<QString, Value>> withPrefix(const QString &prefix) const;
    const Values &values() const { return m_values; }

    QCoro::Task<> setValue(QString key, Value value);
    QCoro::Task<> removeKey(QString key);
    // Completes once every change made so far is written.
    QCoro::Task<> flushed();

    // The older untyped interface, over the same values. A QVariant of a type the store does not
    // hold (a map, a list with non-text items) is refused with std::invalid_argument.
    QCoro::Task<std::optional<QVariant>> get(QString key) override;
    QCoro::Task<> set(QString key, QVariant value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<QStringList> keys() override;

    static Value fromVariant(const QVariant &value);
    static QVariant toVariant(const Value &value);
    static QString typeName(const Value &value);

private:
    template <class T> std::optional<T> typed(const QString &key, const char *expected) const;
    SharedFuture<> scheduleWrite();
    void writeNow();

    Values m_values;
    Persister m_persist;
    Scheduler &m_scheduler;
    Timer m_writeTimer;
    std::optional<Completer<>> m_pendingWrite;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
