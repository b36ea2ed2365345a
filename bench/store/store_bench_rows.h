#pragma once

// Rows and cache options shared by the store benchmarks.

#include "core/store/entity_cache.h"
#include "platform/json/json.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace quellory::bench {

// About 500 bytes of JSON per row, as a task record would be.
inline Json makeRow(int index)
{
    return Json{{"id", "row" + std::to_string(index)},
                {"version", index % 7 + 1},
                {"title", "Write the quarterly report section " + std::to_string(index)},
                {"description", std::string(260, 'x')},
                {"due_date", "2026-03-14"},
                {"priority", index % 4},
                {"tags", Json::array({"work", "review"})},
                {"created_at", "2026-01-02T03:04:05.000Z"},
                {"updated_at", "2026-01-02T03:04:05.000Z"}};
}

// A cache rooted in `root` under a fixed server scope.
inline EntityCacheOptions benchCacheOptions(const QString &root)
{
    EntityCacheOptions options;
    options.rootDirectory = root;
    options.serverScopeKey = [] { return QStringLiteral("bench"); };
    return options;
}

// The floor of reading cached rows: `select` run with the SQLite C API on the store's file, read-only,
// and each row's JSON (its third column) parsed, nothing else.
inline std::vector<Json> rawSelectAndParse(const QString &file, const char *select)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, select, -1, &statement, nullptr);
    std::vector<Json> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 2));
        rows.push_back(Json::parse(text, text + sqlite3_column_bytes(statement, 2)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

} // namespace quellory::bench
