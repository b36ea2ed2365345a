#include "core/session/local_preferences.h"

namespace quellory {

QCoro::Task<std::optional<QVariant>> InMemoryLocalPreferences::get(QString key)
{
    std::optional<QVariant> value;
    if (const auto it = m_values.find(key); it != m_values.end())
        value = it->second;
    co_return value;
}

QCoro::Task<> InMemoryLocalPreferences::set(QString key, QVariant value)
{
    m_values[key] = std::move(value);
    co_return;
}

QCoro::Task<> InMemoryLocalPreferences::remove(QString key)
{
    m_values.erase(key);
    co_return;
}

QCoro::Task<QStringList> InMemoryLocalPreferences::keys()
{
    QStringList keys;
    for (const auto &entry : m_values)
        keys.append(entry.first);
    co_return keys;
}

} // namespace quellory
