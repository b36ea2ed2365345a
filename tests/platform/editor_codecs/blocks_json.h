#pragma once

// Blocks as their stored JSON text, for comparing decoder results against written-out expectations.

#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <memory>
#include <string>
#include <vector>

namespace quellory::testing {

inline std::string blocksJson(const std::vector<std::unique_ptr<editor::Node>> &blocks)
{
    Json out = Json::array();
    for (const auto &block : blocks)
        out.push_back(editor::nodeToJson(*block));
    return dumpJsonUtf8(out);
}

} // namespace quellory::testing
