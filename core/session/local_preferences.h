#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>

namespace quellory {

// The small local preference store the session needs (flags and texts by key). The preferences
// subsystem provides the real one; failures are thrown as exceptions.
class LocalPreferences {
public:
    virtual ~LocalPreferences() = default;

    virtual QCoro::Task<std::optional<QVariant>> get(QString key) = 0;
    virtual QCoro::Task<> set(QString key, QVariant value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    virtual QCoro::Task<QStringList> keys() = 0;
};

// Preferences kept in memory (tests, processes without a preference file).
class InMemoryLocalPreferences final : public LocalPreferences {
public:
    QCoro::Task<std::optional<QVariant>> get(QString key) override;
    QCoro::Task<> set(QString key, QVariant value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<QStringList> keys() override;

    const std::map<QString, QVariant> &values() const { return m_values; }

private:
    std::map<QString, QVariant> m_values;
};

} // namespace quellory
