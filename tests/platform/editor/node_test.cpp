#include "platform/editor/node.h"

#include <gtest/gtest.h>

namespace quellory::editor {
namespace {

Json json(const char *text)
{
    return parseJson(std::string_view(text));
}

std::string written(const Document &document)
{
    return dumpJsonUtf8(document.toJson());
}

TEST(NodeCodec, WritesTypeChildrenDataInOrderAndDropsNulls)
{
    EXPECT_EQ(written(Document::blank()),
              R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})");

    struct Case {
        const char *input;
        const char *output;
    };
    const Case cases[] = {
        {R"({"type":"divider"})", R"({"type":"divider"})"},
        {R"({"type":"divider","data":{}})", R"({"type":"divider"})"},
        {R"({"data":{"a":null,"b":null},"type":"image"})", R"({"type":"image","data":{}})"},
        {R"({"type":"heading","data":{"level":2,"x":null,"delta":[{"insert":"T","attributes":{}}]}})",
         R"({"type":"heading","data":{"level":2,"delta":[{"insert":"T"}]}})"},
        {R"({"data":{"delta":[{"insert":"a"}]},"children":[{"type":"paragraph","data":{"delta":[]}}],"type":"todo_list"})",
         R"({"type":"todo_list","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"delta":[{"insert":"a"}]}})"},
        {R"({"type":"paragraph","children":[],"data":{"delta":[{"insert":"3.0 = 3","attributes":{"n":3.0}}]}})",
         R"({"type":"paragraph","data":{"delta":[{"insert":"3.0 = 3","attributes":{"n":3.0}}]}})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dumpJsonUtf8(nodeToJson(*nodeFromJson(json(c.input)))), c.output) << c.input;
}

TEST(NodeCodec, RefusesShapesThatAreNotNodes)
{
    const char *bad[] = {
        R"([])",
        R"({"data":{}})",
        R"({"type":3})",
        R"({"type":"paragraph","data":[]})",
        R"({"type":"paragraph","children":{}})",
        R"({"type":"page","children":[{"type":"paragraph"},3]})",
    };
    for (const char *input : bad)
        EXPECT_THROW(nodeFromJson(json(input)), NodeFormatError) << input;
    EXPECT_THROW(Document::fromJson(json(R"({"doc":{"type":"page"}})")), NodeFormatError);
}

TEST(NodeTree, ParentsPathsAndLookups)
{
    auto document = Document::fromJson(json(
        R"({"document":{"type":"page","children":[
            {"type":"paragraph","data":{"delta":[{"insert":"one"}]}},
            {"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"child"}]}}],
             "data":{"delta":[{"insert":"two"}]}},
            {"type":"divider"}]}})"));
    Node *child = document.nodeAt({1, 0});
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->delta().plainText(), "child");
    EXPECT_EQ(child->path(), NodePath({1, 0}));
    EXPECT_EQ(child->parent(), document.nodeAt({1}));
    EXPECT_EQ(document.nodeAt({3}), nullptr);
    EXPECT_EQ(document.nodeAt({}), &document.root());
    EXPECT_EQ(document.firstTextNode(), document.nodeAt({0}));
    EXPECT_EQ(document.lastTextNode(), child);
    EXPECT_EQ(document.nodeAt({0})->nextSibling(), document.nodeAt({1}));

    EXPECT_LT(comparePaths({1}, {1, 0}), 0);
    EXPECT_GT(comparePaths({2}, {1, 5}), 0);
    EXPECT_TRUE(isAncestorPath({1}, {1, 0}));
    EXPECT_FALSE(isAncestorPath({1}, {1}));

    // A clone has the same content and fresh ids.
    Document copy = document.clone();
    EXPECT_TRUE(copy.root().sameContent(document.root()));
    EXPECT_NE(copy.nodeAt({0})->id(), document.nodeAt({0})->id());
    EXPECT_EQ(written(copy), written(document));
}

TEST(NodeTree, SetDeltaKeepsTheKeyInPlace)
{
    auto node = nodeFromJson(json(R"({"type":"heading","data":{"delta":[],"level":1}})"));
    node->setDelta(Delta().insert("T"));
    node->updateData(json(R"({"level":2,"collapsed":true})"));
    EXPECT_EQ(dumpJsonUtf8(nodeToJson(*node)),
              R"({"type":"heading","data":{"delta":[{"insert":"T"}],"level":2,"collapsed":true}})");
    EXPECT_EQ(node->textLength(), 1);
    EXPECT_FALSE(Node("divider").hasDelta());
}

TEST(NodeTable, CellsByPosition)
{
    auto table = makeTableNode(2, 3);
    EXPECT_EQ(table->childCount(), 6);
    Node *cell = tableCellAt(*table, 1, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->data()["colPosition"], 1);
    EXPECT_EQ(cell->data()["rowPosition"], 2);
    EXPECT_EQ(cell->childAt(0)->type(), "paragraph");
    EXPECT_EQ(tableCellAt(*table, 2, 0), nullptr);
    EXPECT_EQ(dumpJsonUtf8(table->data()), R"({"colsLen":2,"rowsLen":3})");
}

} // namespace
} // namespace quellory::editor
