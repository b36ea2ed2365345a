#pragma once

#include <QString>

#include <optional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quellory {

// One prepared statement on a raw connection. Every failure throws std::runtime_error with SQLite's
// message, so route handlers turn it into a 500 without checking return codes.
class RawStatement {
public:
    RawStatement(sqlite3 *db, const char *sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Parameters count from 1, as in SQL ("?1").
    RawStatement &bind(int index, const QString &text);
    RawStatement &bind(int index, qint64 number);
    RawStatement &bindNull(int index);
    RawStatement &bind(int index, const std::optional<QString> &text);

    // Advances to the next row; false when there is none.
    bool next();
    // Runs a statement that returns no rows.
    void run();

    QString text(int column) const;
    // The column's text as SQLite holds it (UTF-8), valid until the next step.
    std::string_view utf8(int column) const;
    std::optional<QString> optionalText(int column) const;
    qint64 number(int column) const;
    bool isNull(int column) const;

private:
    [[noreturn]] void fail(const char *what) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace quellory
