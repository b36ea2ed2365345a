#include "features/preferences/change_rollback.h"

namespace quellory {

std::uint64_t PreferenceChanges::begin(const QStringList &keys)
{
    const std::uint64_t change = ++m_last;
    for (const QString &key : keys)
        m_lastChangeOf[key] = change;
    return change;
}

bool PreferenceChanges::isLatest(std::uint64_t change, const QString &key) const
{
    const auto found = m_lastChangeOf.find(key);
    return found != m_lastChangeOf.end() && found->second == change;
}

} // namespace quellory
