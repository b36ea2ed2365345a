#pragma once

// The floor of anything that stores rows: the SQLite C API on this thread, one prepared upsert, one
// transaction, the store's own pragmas and row table. Nothing any store can do costs less.

#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quellory::bench {

constexpr const char *kRawSchema =
    "CREATE TABLE IF NOT EXISTS entity_rows(kind TEXT NOT NULL, id TEXT NOT NULL,"
    " data TEXT NOT NULL, version INTEGER NOT NULL, PRIMARY KEY(kind, id))";
constexpr const char *kRawUpsert = "INSERT INTO entity_rows(kind, id, data, version) VALUES(?1, ?2, ?3, ?4)"
                                   " ON CONFLICT(kind, id) DO UPDATE SET data = excluded.data,"
                                   " version = excluded.version";

struct RawRow {
    std::string kind;
    std::string id;
    std::string data;
    std::int64_t version = 0;
};

inline void checkSqlite(sqlite3 *db, int rc, int expected = SQLITE_OK)
{
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

inline void execRaw(sqlite3 *db, const char *sql)
{
    checkSqlite(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

// A database at `path` with the store's pragmas and its row table; close it with sqlite3_close.
inline sqlite3 *openRawStore(const QString &path)
{
    sqlite3 *db = nullptr;
    checkSqlite(db, sqlite3_open(path.toUtf8().constData(), &db));
    execRaw(db, "PRAGMA journal_mode=WAL");
    execRaw(db, "PRAGMA synchronous=NORMAL");
    execRaw(db, "PRAGMA secure_delete=ON");
    execRaw(db, "PRAGMA foreign_keys=ON");
    execRaw(db, kRawSchema);
    return db;
}

// Upserts `rows` with one prepared statement in one transaction.
inline void rawUpsertAll(sqlite3 *db, const std::vector<RawRow> &rows)
{
    sqlite3_stmt *stmt = nullptr;
    checkSqlite(db, sqlite3_prepare_v2(db, kRawUpsert, -1, &stmt, nullptr));
    execRaw(db, "BEGIN IMMEDIATE");
    for (const RawRow &row : rows) {
        sqlite3_bind_text(stmt, 1, row.kind.data(), int(row.kind.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, row.id.data(), int(row.id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, row.data.data(), int(row.data.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 4, row.version);
        checkSqlite(db, sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_reset(stmt);
    }
    execRaw(db, "COMMIT");
    sqlite3_finalize(stmt);
}

} // namespace quellory::bench
