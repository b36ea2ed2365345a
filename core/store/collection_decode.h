#pragma once

// Decoding raw row maps of a cached collection into records. A malformed row is skipped and logged,
// so one bad row never hides the rest of a list.

#include "platform/json/json.h"

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quellory {

// Logs "[<label>] Skipping undecodable row: <error>".
void logUndecodableRow(const QString &label, const std::exception_ptr &error);

// fromJson(row), or nothing (logged) when it throws.
template <typename FromJson>
auto decodeRowOrSkip(const FromJson &fromJson, const Json &row, const QString &label)
    -> std::optional<std::decay_t<std::invoke_result_t<const FromJson &, const Json &>>>
{
    try {
        return fromJson(row);
    } catch (...) {
        logUndecodableRow(label, std::current_exception());
        return std::nullopt;
    }
}

// Every row that decodes, in the order of the rows.
template <typename FromJson>
auto decodeRowsOrSkip(const FromJson &fromJson, const std::vector<Json> &rows, const QString &label)
    -> std::vector<std::decay_t<std::invoke_result_t<const FromJson &, const Json &>>>
{
    std::vector<std::decay_t<std::invoke_result_t<const FromJson &, const Json &>>> records;
    records.reserve(rows.size());
    for (const Json &row : rows) {
        if (auto record = decodeRowOrSkip(fromJson, row, label))
            records.push_back(std::move(*record));
    }
    return records;
}

} // namespace quellory
