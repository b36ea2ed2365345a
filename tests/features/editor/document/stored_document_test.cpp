#include "features/editor/public/stored_document.h"

#include "platform/editor/node.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::Node;

Json json(const char *text)
{
    return parseJson(std::string_view(text));
}

TEST(StoredDocument, GoldenTexts)
{
    EXPECT_EQ(editorDocumentJsonText(Document::blank()),
              R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})");
    EXPECT_EQ(dumpJsonUtf8(emptyPageDocument()), dumpJsonUtf8(editorDocumentJson(Document::blank())));
    EXPECT_EQ(dumpJsonUtf8(pageDocument({json(R"({"type":"divider"})")})),
              R"({"document":{"type":"page","children":[{"type":"divider"}]}})");

    // Every block type reads and writes back byte for byte, page data and unknown keys included.
    const char *stored =
        R"({"document":{"type":"page","children":[)"
        R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Plan","attributes":{"bold":true}}]}},)"
        R"({"type":"paragraph","data":{"delta":[{"insert":"see "},{"insert":"￼","attributes":{"mention":{"type":"person","id":"p1","name":"Ann","triggerType":"at"}}},{"insert":" and "},{"insert":"site","attributes":{"href":"https://example.com","x-own":1}}],"align":"center"}},)"
        R"({"type":"todo_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"sub"}]}}],"data":{"delta":[{"insert":"do"}],"checked":false}},)"
        R"({"type":"numbered_list","data":{"delta":[{"insert":"n"}],"number":3}},)"
        R"({"type":"quote","data":{"delta":[{"insert":"q"}]}},)"
        R"({"type":"divider"},)"
        R"({"type":"image","data":{"url":"https://example.com/a.png","align":"center","width":320.5}},)"
        R"({"type":"table","children":[)"
        R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}],"data":{"rowPosition":0,"colPosition":0}},)"
        R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"rowPosition":0,"colPosition":1}}],)"
        R"("data":{"colsLen":2,"rowsLen":1,"colsHeight":40.0}},)"
        R"({"type":"code","data":{"delta":[{"insert":"x = 1"}],"language":"python"}},)"
        R"({"type":"callout","data":{"delta":[],"icon":"💡","calloutType":"tip"}},)"
        R"({"type":"item_card","data":{"delta":[],"label":"Label","icon":57344,"color":4294198070}},)"
        R"({"type":"toc"},)"
        R"({"type":"task","data":{"task_id":"t1","title":"Call"}},)"
        R"({"type":"toggle_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"body"}]}}],"data":{"delta":[{"insert":"more"}],"collapsed":false}}],)"
        R"("data":{"width":"wide"}}})";
    const Document document = Document::fromJson(json(stored));
    EXPECT_EQ(editorDocumentJsonText(document).toStdString(), stored);
    for (const Node *block : const_cast<Document &>(document).allNodes())
        EXPECT_TRUE(isWellFormedBlock(*block)) << block->type().toStdString();
}

bool wellFormed(const char *nodeJson)
{
    const Document document = Document::fromJson(json(nodeJson));
    return isWellFormedBlock(*document.nodeAt({0}));
}

// A page holding one block, so a cell can have (or lack) a table parent.
std::string page(const std::string &block)
{
    return std::string(R"({"document":{"type":"page","children":[)") + block + "]}}";
}

std::string cell(int col, int row, bool withChild = true)
{
    return R"({"type":"table/cell",)" + std::string(withChild ? R"("children":[{"type":"paragraph","data":{"delta":[]}}],)" : "")
        + R"("data":{"colPosition":)" + std::to_string(col) + R"(,"rowPosition":)" + std::to_string(row) + "}}";
}

std::string table(int cols, int rows, const std::vector<std::string> &cells)
{
    std::string children;
    for (const auto &c : cells)
        children += (children.empty() ? "" : ",") + c;
    return R"({"type":"table","children":[)" + children + R"(],"data":{"colsLen":)" + std::to_string(cols)
        + R"(,"rowsLen":)" + std::to_string(rows) + "}}";
}

TEST(StoredDocument, WellFormedness)
{
    struct Case {
        std::string block;
        bool expected;
    };
    const Case cases[] = {
        {R"({"type":"divider"})", true},
        {R"({"type":"image","data":{"url":"u"}})", true},
        {R"({"type":"paragraph"})", false},
        {R"({"type":"paragraph","data":{"delta":"text"}})", false},
        {R"({"type":"paragraph","data":{"delta":[]}})", true},
        {R"({"type":"unknown","data":{"delta":[]}})", false},
        {R"({"type":"heading","data":{"delta":[],"level":"2"}})", false},
        {R"({"type":"heading","data":{"delta":[],"level":null}})", true},
        {R"({"type":"heading","data":{"delta":[],"level":2.5}})", false},
        {R"({"type":"image","data":{"width":3}})", true},
        {R"({"type":"table","data":{"colsLen":1,"rowsLen":1,"colsHeight":3}})", false},
        {R"({"type":"paragraph","data":{"delta":[],"align":7}})", false},
        {R"({"type":"paragraph","data":{"delta":[],"own":7}})", true},
        {R"({"type":"todo_list","data":{"delta":[],"checked":"true"}})", false},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"href":3}}]}})", false},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"a","attributes":"bold"}]}})", false},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"bold":"yes","own":[1]}}]}})", true},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"mention":"p1"}}]}})", false},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"mention":{"id":1}}}]}})", false},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"tag":{"name":"w","color":null}}}]}})", true},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"priority":{"priority":1}}}]}})", false},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"find_bg_color":1}}]}})", false},
        {table(2, 2, {cell(0, 0), cell(0, 1), cell(1, 0), cell(1, 1)}), true},
        {table(2, 2, {cell(0, 0), cell(0, 1), cell(1, 0)}), false},
        {table(2, 2, {cell(0, 0), cell(0, 1), cell(1, 0), cell(1, 0)}), false},
        {table(2, 1, {cell(0, 0), cell(2, 0)}), false},
        {table(0, 0, {}), false},
        {table(1, 1, {R"({"type":"paragraph","data":{"delta":[]}})"}), false},
        {cell(0, 0), false}, // a cell outside a table
    };
    for (const auto &c : cases)
        EXPECT_EQ(wellFormed(page(c.block.c_str()).c_str()), c.expected) << c.block;

    // A cell inside its table needs at least one child.
    const Document withEmptyCell = Document::fromJson(json(page(table(1, 1, {cell(0, 0, false)}).c_str()).c_str()));
    EXPECT_FALSE(isWellFormedTableCell(*withEmptyCell.nodeAt({0, 0})));
    const Document withCell = Document::fromJson(json(page(table(1, 1, {cell(0, 0)}).c_str()).c_str()));
    EXPECT_TRUE(isWellFormedBlock(*withCell.nodeAt({0, 0})));
}

TEST(StoredDocument, RepairsDataKinds)
{
    struct Case {
        const char *block;
        const char *expectedData;
    };
    const Case cases[] = {
        {R"({"type":"todo_list","data":{"delta":[],"checked":"true"}})", R"({"delta":[],"checked":true})"},
        {R"({"type":"todo_list","data":{"delta":[],"checked":"false"}})", R"({"delta":[],"checked":false})"},
        {R"({"type":"todo_list","data":{"delta":[],"checked":"yes"}})", R"({"delta":[],"checked":"yes"})"},
        {R"({"type":"heading","data":{"level":" 2 ","delta":[]}})", R"({"level":2,"delta":[]})"},
        {R"({"type":"heading","data":{"level":"two","delta":[]}})", R"({"level":"two","delta":[]})"},
        {R"({"type":"numbered_list","data":{"delta":[],"number":3.0}})", R"({"delta":[],"number":3})"},
        {R"({"type":"numbered_list","data":{"delta":[],"number":3.5}})", R"({"delta":[],"number":3.5})"},
        {R"({"type":"table","data":{"colsLen":1,"rowsLen":1,"borderWidth":"1.5","colsHeight":40}})",
         R"({"colsLen":1,"rowsLen":1,"borderWidth":1.5,"colsHeight":40.0})"},
        {R"({"type":"table","data":{"colsLen":1,"rowsLen":1,"borderWidth":"inf","colDefaultWidth":"80"}})",
         R"({"colsLen":1,"rowsLen":1,"borderWidth":"inf","colDefaultWidth":80})"},
        {R"({"type":"image","data":{"url":5,"align":true}})", R"({"url":5,"align":true})"},
        {R"({"type":"mystery","data":{"level":"2"}})", R"({"level":"2"})"},
    };
    for (const auto &c : cases) {
        Document document = Document::fromJson(json(page(c.block).c_str()));
        sanitizeBlockData(document.root());
        EXPECT_EQ(dumpJsonUtf8(document.nodeAt({0})->data()), c.expectedData) << c.block;
    }

    // Nested blocks are repaired too, also under a block of an unknown type.
    Document nested = Document::fromJson(json(page(
        R"({"type":"mystery","children":[{"type":"heading","data":{"level":"3","delta":[]}}]})").c_str()));
    sanitizeBlockData(nested.root());
    EXPECT_EQ(nested.nodeAt({0, 0})->data()["level"], 3);
    EXPECT_TRUE(isWellFormedBlock(*nested.nodeAt({0, 0})));
}

TEST(StoredDocument, EmbedRunsAreReSplit)
{
    const char *mention = R"("mention":{"type":"person","id":"p1","name":"Ann","triggerType":"at"})";
    struct Case {
        std::string delta;
        std::string expected;
    };
    const std::string m = std::string("{") + mention + "}";
    const Case cases[] = {
        // the at-sign or hash sign and the mention's own name: one embed
        {R"([{"insert":"@Ann","attributes":)" + m + "}]", R"([{"insert":"￼","attributes":)" + m + "}]"},
        {R"([{"insert":"#Ann","attributes":)" + m + "}]", R"([{"insert":"￼","attributes":)" + m + "}]"},
        // other text under the mention stays text without it, other styles kept
        {R"([{"insert":"Ann","attributes":{"bold":true,)" + std::string(mention) + "}}]",
         R"([{"insert":"Ann","attributes":{"bold":true}}])"},
        {R"([{"insert":"x￼￼y","attributes":)" + m + "}]",
         R"([{"insert":"x"},{"insert":"￼","attributes":)" + m + R"(},{"insert":"￼","attributes":)" + m
             + R"(},{"insert":"y"}])"},
        {R"([{"insert":"#work","attributes":{"tag":{"id":"t","name":"work"}}},{"insert":"!high","attributes":{"priority":{"priority":"high"}}}])",
         R"([{"insert":"￼","attributes":{"tag":{"id":"t","name":"work"}}},{"insert":"￼","attributes":{"priority":{"priority":"high"}}}])"},
    };
    for (const auto &c : cases) {
        Json document = json(page((R"({"type":"paragraph","data":{"delta":)" + c.delta + "}}").c_str()).c_str());
        normalizeEmbedOps(document);
        EXPECT_EQ(dumpJsonUtf8(document["document"]["children"][0]["data"]["delta"]), c.expected) << c.delta;
    }

    // A document without such runs is left exactly as it was, split neighbours included; deeper
    // blocks are visited, and odd shapes are passed over.
    const std::string untouched = page(
        R"({"type":"paragraph","data":{"delta":[{"insert":"a"},{"insert":"a"},{"insert":"￼","attributes":)" + m
        + R"(}]}},{"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"@Ann","attributes":)" + m
        + R"(}]}}],"data":{"delta":[]}},7)");
    Json document = json(untouched.c_str());
    normalizeEmbedOps(document);
    EXPECT_EQ(dumpJsonUtf8(document["document"]["children"][0]), dumpJsonUtf8(json(untouched.c_str())["document"]["children"][0]));
    EXPECT_EQ(document["document"]["children"][1]["children"][0]["data"]["delta"][0]["insert"], "￼");
    Json odd = json(R"({"document":{"type":"page","children":{}}})");
    EXPECT_EQ(dumpJsonUtf8(normalizeEmbedOps(odd)), R"({"document":{"type":"page","children":{}}})");
}

} // namespace
} // namespace quellory
