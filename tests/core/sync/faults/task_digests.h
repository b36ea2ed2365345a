#pragma once

// Compares task rows of stores and of the service by the fields a lost or doubled write would change.

#include "platform/json/json.h"

#include <map>
#include <sstream>
#include <string>

namespace quellory::testing {

// Task id → the compared fields as JSON text.
using Digests = std::map<std::string, std::string>;

inline std::string taskDigest(const Json &row)
{
    Json picked;
    for (const char *key : {"id", "title", "description", "priority", "due_date", "version"})
        picked[key] = row.value(key, Json());
    picked["completed"] = !row.value("completed_at", Json()).is_null();
    return picked.dump();
}

// `rows` is any JSON-iterable range of task rows (an array, or a vector of objects).
template <class Rows> Digests taskDigests(const Rows &rows)
{
    Digests byId;
    for (const auto &row : rows)
        byId[row.value("id", std::string())] = taskDigest(row);
    return byId;
}

// One line per task that differs or is on one side only; empty when both agree.
inline std::string digestDiff(const Digests &left, const Digests &right)
{
    std::ostringstream out;
    for (const auto &[id, row] : left) {
        const auto other = right.find(id);
        if (other == right.end())
            out << "  only left:  " << row << '\n';
        else if (other->second != row)
            out << "  left:  " << row << "\n  right: " << other->second << '\n';
    }
    for (const auto &[id, row] : right) {
        if (!left.contains(id))
            out << "  only right: " << row << '\n';
    }
    return out.str();
}

} // namespace quellory::testing
