#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <utility>

namespace quellory::detail {

// Prepared statements kept by a connection for reuse, keyed by their SQL text. A statement is
// taken out while in use, so two users of the same SQL never share one; the least recently
// returned is finalized when the cache is full.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity) : m_capacity(capacity) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // A statement for `sql`, or nullptr when none is idle.
    sqlite3_stmt *take(std::string_view sql);
    // Resets the statement, drops its bound values and keeps it for the next user.
    void give(std::string sql, sqlite3_stmt *stmt);
    void clear();

    std::size_t size() const { return m_entries.size(); }
    std::size_t capacity() const { return m_capacity; }
    void setCapacity(std::size_t capacity);

private:
    void trim();

    std::size_t m_capacity;
    std::list<std::pair<std::string, sqlite3_stmt *>> m_entries; // most recently returned first
};

} // namespace quellory::detail
