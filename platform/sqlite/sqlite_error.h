#pragma once

#include <QString>

#include <stdexcept>
#include <string_view>

struct sqlite3;

namespace quellory {

// A failed SQLite call. Carries SQLite's extended result code, its message and the SQL text that
// failed. Bound values never appear here: they may be secrets.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int extendedCode, const QString &message, const QString &sql = {});

    // Builds the error from the connection's last failure; `resultCode` is what the call returned.
    static SqliteError fromConnection(sqlite3 *db, int resultCode, std::string_view sql = {});

    // The primary result code (SQLITE_CONSTRAINT, SQLITE_BUSY, ...).
    int code() const { return m_extendedCode & 0xff; }
    // The extended result code (SQLITE_CONSTRAINT_UNIQUE, SQLITE_BUSY_SNAPSHOT, ...).
    int extendedCode() const { return m_extendedCode; }
    const QString &message() const { return m_message; }
    const QString &sql() const { return m_sql; }

private:
    int m_extendedCode;
    QString m_message;
    QString m_sql;
};

} // namespace quellory
