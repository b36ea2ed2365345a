#pragma once

// Rows and cache options shared by the store benchmarks.

#include "core/store/entity_cache.h"
#include "platform/json/json.h"

#include <string>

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

} // namespace quellory::bench
