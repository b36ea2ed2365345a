#include "platform/editor/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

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

// The direct text writer must give exactly the bytes of dumping the codec's value, over every kind
// of value a block's data can hold.
TEST(NodeCodec, TextWriterMatchesTheDumpByteForByte)
{
    const Json mixedBlocks = json(R"([
        {"type":"heading","data":{"level":2,"x":null,"delta":[{"insert":"Caf\u00e9 \"plan\"\n\t\\ \u0001","attributes":{}}]}},
        {"type":"paragraph","data":{"delta":[{"insert":"\ufffc","attributes":{"mention":{"id":"p1","name":"Ann \ud83d\ude00"}}},
            {"insert":"bold","attributes":{"bold":true,"color":null}},{"insert":"x","attributes":null},
            {"retain":3},{"delete":2},7,"loose",{}],"align":"center"}},
        {"data":{"checked":false,"delta":[]},"type":"todo_list","children":[
            {"type":"paragraph","data":{"delta":[{"insert":"child"}]}},
            {"type":"bulleted_list","children":[{"type":"divider"}],"data":{"delta":[{"insert":"deep"}]}}]},
        {"type":"image","data":{"url":"https://example.com/a b.png","width":3.0,"height":1e-7,"big":18446744073709551615,"neg":-12,
            "list":[1,2.5,"three",null,{"k\"ey":[]}],"nested":{"a":{"b":{"c":null}}}}},
        {"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[
            {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[]}}]}]},
        {"type":"image","data":{"a":null}},
        {"type":"divider","data":{}},
        {"type":"code","data":{"language":"c++","delta":"not an array"}},
        {"type":"\u00e9\u4e2d"}
    ])");
    Json page = Json::object();
    page["type"] = "page";
    page["children"] = Json::array();
    for (int copy = 0; copy < 300; ++copy)
        for (const auto &block : mixedBlocks)
            page["children"].push_back(block);
    Json stored = Json::object();
    stored["document"] = page;
    Document document = Document::fromJson(stored);
    // A text built in code rather than parsed can hold bytes that are not UTF-8.
    document.root().childAt(0)->updateData(Json{{"raw", std::string("a\xff\xc3" "b")}});

    EXPECT_EQ(document.toJsonUtf8(), dumpJsonUtf8(document.toJson()));
    EXPECT_EQ(Document::blank().toJsonUtf8(), written(Document::blank()));

    document.root().childAt(1)->updateData(Json{{"ratio", std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_THROW(document.toJsonUtf8(), JsonWriteError);
}

// A document written again after any change below its root gives the text of the changed tree,
// however deep the change and whichever blocks were written before it; a block's text length
// follows its text the same way.
TEST(NodeCodec, TextWrittenAgainFollowsEveryChangeBelowTheRoot)
{
    const Json stored = json(R"({"document":{"type":"page","children":[
        {"type":"paragraph","data":{"delta":[{"insert":"one"}]}},
        {"type":"todo_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"deep"}]},
            "children":[{"type":"paragraph","data":{"delta":[{"insert":"deeper"}]}}]}],"data":{"checked":false}},
        {"type":"divider"}]}})");
    struct Case {
        const char *change;
        std::function<void(Document &)> apply;
    };
    const Case cases[] = {
        {"a block's type", [](Document &d) { d.root().childAt(2)->setType(QStringLiteral("quote")); }},
        {"a block's data replaced", [](Document &d) { d.root().childAt(2)->setData(Json{{"x", 1}}); }},
        {"a block's data updated", [](Document &d) { d.root().childAt(1)->updateData(Json{{"checked", true}}); }},
        {"a deep block's text", [](Document &d) { d.nodeAt({1, 0, 0})->setDelta(Delta({DeltaOp::insert(QStringLiteral("new"))})); }},
        {"a block put in deep down", [](Document &d) { d.nodeAt({1, 0})->appendChild(makeTextNode("paragraph")); }},
        {"a deep block taken out", [](Document &d) { d.nodeAt({1, 0})->takeChild(0); }},
        {"a block moved into another",
         [](Document &d) { d.nodeAt({1, 0})->insertChild(0, d.root().takeChild(0)); }},
        {"a block moved out to the top",
         [](Document &d) { d.root().appendChild(d.nodeAt({1, 0})->takeChild(0)); }},
    };
    for (const Case &c : cases) {
        Document document = Document::fromJson(stored);
        ASSERT_EQ(document.toJsonUtf8(), written(document));
        for (const Node *node : document.allNodes())
            (void)node->textLength();
        c.apply(document);
        EXPECT_EQ(document.toJsonUtf8(), written(document)) << c.change;
        EXPECT_EQ(document.toJsonUtf8(), written(document)) << c.change << ", written a second time";
        for (const Node *node : document.allNodes())
            EXPECT_EQ(node->textLength(), node->delta().length()) << c.change;
    }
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
    // By id, nested ones too; an id no node has finds nothing.
    EXPECT_EQ(document.nodeWithId(child->id()), child);
    EXPECT_EQ(document.nodeWithId(document.nodeAt({2})->id()), document.nodeAt({2}));
    EXPECT_EQ(document.nodeWithId(child->id() + 1000), nullptr);
    // The first in document order: a parent before its children.
    EXPECT_EQ(document.firstNodeWhere([](const Node &node) { return node.type() != QLatin1String("paragraph"); }),
              document.nodeAt({1}));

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
