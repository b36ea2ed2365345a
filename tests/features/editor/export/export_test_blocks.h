#pragma once

// Blocks written as JSON text for the export tests.

#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <optional>
#include <string>

namespace quellory::testing {

// A block as JSON text: type, text (none: no "delta" key), other data and children.
inline std::string block(const std::string &type, const std::optional<std::string> &text = std::string(),
                         const std::string &data = {}, const std::string &children = {})
{
    std::string out = R"({"type":")" + type + '"';
    if (!children.empty())
        out += R"(,"children":[)" + children + ']';
    std::string fields = data;
    if (text)
        fields += (fields.empty() ? "" : ",") + std::string(R"("delta":[)") +
                  (text->empty() ? "" : R"({"insert":)" + dumpJsonUtf8(Json(*text)) + '}') + ']';
    return out + R"(,"data":{)" + fields + "}}";
}

inline std::string p(const std::string &text, const std::string &children = {})
{
    return block("paragraph", text, {}, children);
}

inline std::string cell(int row, int column, const std::string &blocks)
{
    return block("table/cell", std::nullopt,
                 R"("rowPosition":)" + std::to_string(row) + R"(,"colPosition":)" + std::to_string(column), blocks);
}

// A page of the blocks, given as a comma-separated JSON text.
inline editor::Document pageOf(const std::string &blocks)
{
    return editor::Document::fromJson(
        parseJson(std::string(R"({"document":{"type":"page","children":[)") + blocks + "]}}"));
}

} // namespace quellory::testing
