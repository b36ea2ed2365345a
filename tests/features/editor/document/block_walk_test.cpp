// The depth-first walk over a document's blocks: parents before children, depths counted from the
// top level, a table listed without its cells.

#include "features/editor/public/block_walk.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

Json block(const char *type, Json children = Json::array())
{
    Json node{{"type", type}, {"data", Json::object()}};
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

TEST(BlocksWithDepthTest, ParentsComeBeforeTheirChildrenAndTablesKeepTheirCells)
{
    // Each cell holds a paragraph, so a walk that went into the table would add entries for both.
    const Json cell = block("table/cell", Json::array({block("paragraph")}));
    const editor::Document document = editor::Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children",
        Json::array({block("heading"),
                     block("bulleted_list", Json::array({block("todo_list", Json::array({block("quote")})), block("code")})),
                     block("table", Json::array({cell, cell})), block("divider")})}}}});
    std::vector<std::pair<int, std::string>> walked;
    for (const BlockAtDepth &entry : blocksWithDepth(document.root()))
        walked.emplace_back(entry.depth, entry.block->type().toStdString());
    // The code block returns to depth 1 after the quote at depth 2, because the to-do item's whole
    // subtree is listed before its next sibling.
    const std::vector<std::pair<int, std::string>> expected{
        {0, "heading"}, {0, "bulleted_list"}, {1, "todo_list"}, {2, "quote"}, {1, "code"}, {0, "table"}, {0, "divider"}};
    EXPECT_EQ(walked, expected);
    // The page itself is not an entry, so a page without children gives an empty list.
    EXPECT_TRUE(blocksWithDepth(editor::Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", Json::array()}}}}).root()).empty());
}

} // namespace
} // namespace quellory
