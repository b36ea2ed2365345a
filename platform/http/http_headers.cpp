/*
 * Keeps an ordered list of name and value pairs in which a name may repeat. Lookups, replacement
 * and removal share one comparison, so the list's case rule applies to all of them alike. Adding
 * does not look for an existing name, while setting leaves exactly one entry for it.
 */
#include "platform/http/http_headers.h"

#include <algorithm>

namespace quellory {

NameValueList::NameValueList(Qt::CaseSensitivity nameCase, std::initializer_list<Entry> entries)
    : m_case(nameCase), m_entries(entries)
{
}

bool NameValueList::matches(const Entry &entry, const QString &name) const
{
    return entry.first.compare(name, m_case) == 0;
}

void NameValueList::add(QString name, QString value)
{
    m_entries.emplace_back(std::move(name), std::move(value));
}

// Setting A to 9 in A=1, B=2, A=3 gives A=9, B=2: the first match keeps its position and its
// spelling of the name.
void NameValueList::set(QString name, QString value)
{
    const auto first = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry &entry) { return matches(entry, name); });
    if (first == m_entries.end()) {
        add(std::move(name), std::move(value));
        return;
    }
    first->second = std::move(value);
    // Starts after the first match so the updated entry survives. The name is still compared here,
    // so it must not be moved from earlier.
    m_entries.erase(std::remove_if(std::next(first), m_entries.end(),
                                   [&](const Entry &entry) { return matches(entry, name); }),
                    m_entries.end());
}

void NameValueList::remove(const QString &name)
{
    std::erase_if(m_entries, [&](const Entry &entry) { return matches(entry, name); });
}

bool NameValueList::contains(const QString &name) const
{
    // A name stored with an empty value still counts as present.
    return value(name).has_value();
}

std::optional<QString> NameValueList::value(const QString &name) const
{
    for (const auto &entry : m_entries) {
        if (matches(entry, name))
            return entry.second;
    }
    return std::nullopt;
}

QStringList NameValueList::values(const QString &name) const
{
    QStringList result;
    for (const auto &entry : m_entries) {
        if (matches(entry, name))
            result.append(entry.second);
    }
    return result;
}

} // namespace quellory
