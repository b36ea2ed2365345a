#pragma once

// Every block of a document with its depth, in document order.

#include "platform/editor/node.h"

#include <vector>

namespace quellory {

struct BlockAtDepth {
    int depth = 0;
    const editor::Node *block = nullptr;
};

// Each block before its children; top-level blocks at depth 0, each child one deeper. A "table" is
// listed, its cells are not.
std::vector<BlockAtDepth> blocksWithDepth(const editor::Node &root);

} // namespace quellory
