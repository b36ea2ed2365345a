/*
 * Flattens a block tree, parents before children, leaving out the root itself; a table is listed
 * but not its contents. The pointers don't own their blocks.
 */
#include "features/editor/public/block_walk.h"

namespace quellory {

namespace {

void collect(const editor::Node &parent, int depth, std::vector<BlockAtDepth> &blocks)
{
    for (const auto &child : parent.children()) {
        blocks.push_back({depth, child.get()});
        if (child->type() != u"table")
            collect(*child, depth + 1, blocks);
    }
}

} // namespace

std::vector<BlockAtDepth> blocksWithDepth(const editor::Node &root)
{
    std::vector<BlockAtDepth> blocks;
    collect(root, 0, blocks);
    return blocks;
}

} // namespace quellory
