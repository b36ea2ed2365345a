/*
 * Holds idle prepared statements in a list: take() hands ownership to the caller, give() takes it
 * back at the front, and those beyond the capacity are finalized from the back.
 */
#include "platform/sqlite/statement_cache.h"

namespace quellory::detail {

sqlite3_stmt *StatementCache::take(std::string_view sql)
{
    // The same SQL can be listed twice; the latest returned is found first.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == sql) {
            sqlite3_stmt *stmt = it->second;
            m_entries.erase(it);
            return stmt;
        }
    }
    return nullptr;
}

void StatementCache::give(std::string sql, sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    // Bound values may be secrets; an idle statement keeps none.
    sqlite3_clear_bindings(stmt);
    m_entries.emplace_front(std::move(sql), stmt);
    // With capacity 0 this finalizes the statement just added.
    trim();
}

void StatementCache::clear()
{
    for (auto &entry : m_entries)
        sqlite3_finalize(entry.second);
    m_entries.clear();
}

void StatementCache::setCapacity(std::size_t capacity)
{
    m_capacity = capacity;
    trim();
}

void StatementCache::trim()
{
    while (m_entries.size() > m_capacity) {
        sqlite3_finalize(m_entries.back().second);
        m_entries.pop_back();
    }
}

} // namespace quellory::detail
