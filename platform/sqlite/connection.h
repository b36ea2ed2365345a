#pragma once

#include "platform/sqlite/statement.h"

#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace quellory {

namespace detail {
class StatementCache;
}

enum class Synchronous { Off, Normal, Full, Extra };

// How a connection is set up right after it opens.
struct ConnectionSettings {
    // Write-ahead logging; ignored where SQLite cannot use it (":memory:").
    bool walJournal = true;
    std::optional<Synchronous> synchronous = Synchronous::Normal;
    std::chrono::milliseconds busyTimeout{5000};
    bool secureDelete = true; // overwrite deleted content with zeros
    bool foreignKeys = true;
};

// One SQLite connection, closed when destroyed. Use it from one thread at a time.
//
// Statements from prepare() come from a cache keyed by their SQL text and go back to it when
// destroyed (reset, bindings cleared). A Statement may outlive its Connection; it is then
// finalized on its own.
class Connection {
public:
    static constexpr int defaultOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

    // Opens a file path or ":memory:". Throws SqliteError when SQLite cannot open it.
    explicit Connection(const QString &path, int openFlags = defaultOpenFlags);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

    // Applies every setting in `settings`.
    void configure(const ConnectionSettings &settings);

    // Runs a script of one or more statements without parameters (schema, migrations).
    void exec(std::string_view sql);

    // A prepared statement from the cache (or freshly prepared). `sql` must hold one statement.
    Statement prepare(std::string_view sql);
    // A prepared statement that never enters the cache (one-off SQL).
    Statement prepareUncached(std::string_view sql);

    // Prepares `sql`, binds `values` in order, runs it to the end and returns the rows changed.
    template <typename... Args> std::int64_t execute(std::string_view sql, const Args &...values)
    {
        Statement statement = prepare(sql);
        statement.bindAll(values...);
        statement.run();
        return changes();
    }

    // The first column of the first row, or nothing when there is no row.
    template <typename T, typename... Args>
    std::optional<T> queryValue(std::string_view sql, const Args &...values)
    {
        Statement statement = prepare(sql);
        statement.bindAll(values...);
        if (!statement.step())
            return std::nullopt;
        return statement.column<T>(0);
    }

    std::int64_t lastInsertRowId() const;
    // Rows changed by the most recent INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    std::int64_t totalChanges() const;
    // Whether a transaction is open (SQLite is out of autocommit mode).
    bool inTransaction() const;
    // Makes the running statement fail with SQLITE_INTERRUPT; safe from another thread.
    void interrupt();

    void setBusyTimeout(std::chrono::milliseconds timeout);
    // Switches to write-ahead logging. Returns whether the database now uses it.
    bool enableWal();
    // "wal", "delete", "memory", ...
    QString journalMode();
    void setSynchronous(Synchronous mode);
    Synchronous synchronous();
    void setSecureDelete(bool enabled);
    bool secureDelete();
    void setForeignKeys(bool enabled);
    bool foreignKeys();

    std::size_t statementCacheSize() const;
    void setStatementCacheCapacity(std::size_t capacity);

private:
    friend class Transaction;
    Statement prepareStatement(std::string_view sql, bool cached);
    // Pragma names and values here are fixed by this class, never taken from callers.
    std::int64_t pragmaNumber(std::string_view name);

    sqlite3 *m_db = nullptr;
    QString m_path;
    std::shared_ptr<detail::StatementCache> m_cache;
    int m_savepointDepth = 0; // kept by Transaction for nested savepoint names
};

} // namespace quellory
