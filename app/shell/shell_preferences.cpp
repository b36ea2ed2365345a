#include "app/shell/shell_preferences.h"

namespace quellory {

std::optional<QVariant> InMemoryShellPreferences::value(const QString &key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

void InMemoryShellPreferences::setValue(const QString &key, const QVariant &value)
{
    m_values[key] = value;
}

} // namespace quellory
