/*
 * Checks the Markdown written for editor blocks, character for character, and that reading it back
 * gives the same blocks. Blocks are built as JSON text with the shared helpers, turned into a page
 * and exported; expectExports compares whole tables of them with golden strings. The read-back
 * test sends the output through documentFromMarkupText and compares JSON instead, which catches
 * text that looks right but reads as something else. The last test calls the small escaping
 * helpers directly. The tests share no state, so each can run by itself.
 */
#include "features/editor/public/markdown_export.h"

#include "features/editor/document/mention_markup.h"

#include "tests/features/editor/document/document_test_support.h"
#include "tests/features/editor/export/export_test_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace quellory {
namespace {

using editor::Document;
using testing::block;
using testing::cell;
using testing::p;

// Takes comma-separated block JSON without enclosing brackets, since pageOf puts it inside the
// page's children array.
QString exported(const std::string &blocks)
{
    return exportMarkdownBody(testing::pageOf(blocks));
}

// Blocks and the Markdown written for them.
struct ExportCase {
    // Printed on failure. The reported source line is the same for every case of a table, so the
    // name says which one failed.
    const char *name;
    std::string blocks;
    QString markdown;
};

// EXPECT rather than ASSERT lets the cases after a failing one still run. The list's strings live
// until the call ends, which covers the references taken in the loop.
void expectExports(std::initializer_list<ExportCase> cases)
{
    for (const ExportCase &c : cases)
        EXPECT_EQ(exported(c.blocks), c.markdown) << c.name;
}

TEST(MarkdownExport, DocumentGoldens)
{
    // The expected strings also pin the gaps between blocks. Blank paragraphs and blocks that
    // write nothing, such as a task without an id, add no gap: a, an empty paragraph and b give
    // one blank line. An image is followed by a single line feed, the collapsed toggle by three.
    // In the quote with a trailing backslash, the text's one backslash is written as two, and a
    // third makes the hard line break. A task title with brackets is written as plain text instead
    // of a mention link. A table's first row becomes the header, and an empty cell is written as
    // one space.
    expectExports({
        {"paragraphs", p("a") + ',' + p("b") + ',' + p("c"), "a\n\nb\n\nc"},
        {"list then paragraph",
         block("bulleted_list", "a") + ',' + block("bulleted_list", "b") + ',' + p("c"), "* a\n* b\n\nc"},
        {"to-do and task are one list",
         block("todo_list", "x") + ',' + block("task", std::nullopt, R"("task_id":"t1","title":"Call")"),
         "- [ ] x\n- [ ] [@Call](task:t1)"},
        {"bullet then numbered", block("bulleted_list", "a") + ',' + block("numbered_list", "b"),
         "* a\n\n1. b"},
        {"numbers",
         block("numbered_list", "a") + ',' + block("numbered_list", "b") + ',' +
             block("numbered_list", "c", R"("number":3)") + ',' +
             block("numbered_list", "d", R"("number":3)"),
         // c starts a list of its own: its marker changes so that it is not read as the third item.
         "1. a\n1. b\n3) c\n3) d"},
        {"empty paragraph between", p("a") + ',' + p("") + ',' + p("b"), "a\n\nb"},
        {"heading last", p("a") + ',' + block("heading", "T", R"("level":2)"), "a\n\n## T"},
        {"heading without level", block("heading", "T") + ',' + p("a"), "# T\n\na"},
        {"only empty paragraphs", p("") + ',' + p(" "), ""},
        {"empty markers stay",
         block("bulleted_list", "") + ',' + block("todo_list", "", R"("checked":true)") + ',' +
             block("numbered_list", "") + ',' + block("quote", "") + ',' + block("heading", "") + ',' +
             p("z"),
         "* \n\n- [x] \n\n1. \n\n> \n\n# \n\nz"},
        {"nested children", block("bulleted_list", "a", {}, p("x", p("y"))), "* a\n\tx\n\t\ty"},
        // A callout is a marked quote whose word gives its kind back: the editor's type, the word of
        // its icon, or the icon itself.
        {"callout tip", block("callout", "L1\nL2", R"("calloutType":"tip")"), "> [!tip]\\\n> L1\\\n> L2"},
        {"callout heads",
         block("callout", "i", R"("calloutType":"info")") + ',' +
             block("callout", "n", R"("calloutType":"note")") + ',' + block("callout", "c", R"("icon":"🔥")") +
             ',' + block("callout", "d", R"("icon":"🚀")") + ',' + block("callout", "e"),
         "> [!info]\\\n> i\n\n> [!note]\\\n> n\n\n> [!failure]\\\n> c\n\n> [!🚀]\\\n> d\n\n> [!💡]\\\n> e"},
        {"quote escapes", block("quote", "x\n# h\n12. n\n---"), "> x\\\n> \\# h\\\n> 12\\. n\\\n> \\---"},
        {"quote trailing backslash", block("quote", "a\\\nb"), "> a\\\\\\\n> b"},
        {"quote final line feed dropped", block("quote", "a\n\n"), "> a"},
        {"toggle collapsed", block("toggle_list", "T", R"("collapsed":true)") + ',' + p("z"),
         "<details>\n<summary>T</summary>\n\n</details>\n\n\nz"},
        {"toggle open", block("toggle_list", "a<b", {}, p("x")),
         "<details open>\n<summary>a&lt;b</summary>\n\nx\n\n</details>"},
        {"task with brackets", block("task", std::nullopt, R"("task_id":"t1","title":"Fix [x]")"),
         "- [ ] Fix [x]"},
        {"task without id", p("a") + ',' + block("task", std::nullopt, R"("title":"T")") + ',' + p("b"),
         "a\n\nb"},
        {"image then paragraph", block("image", std::nullopt, R"("url":"https://e.x/i.png")") + ',' + p("a"),
         "![](https://e.x/i.png)\na"},
        {"table",
         block("table", std::nullopt, R"("rowsLen":2,"colsLen":2)",
               cell(0, 0, p("a")) + ',' + cell(0, 1, p("b")) + ',' + cell(1, 0, p("")) + ',' +
                   cell(1, 1, p("d"))) +
             ',' + p("e"),
         "|a|b|\n|-|-|\n| |d|\n\ne"},
        {"table cell of two paragraphs",
         block("table", std::nullopt, R"("rowsLen":1,"colsLen":1)", cell(0, 0, p("a") + ',' + p("b"))),
         "|ab|\n|-|"},
        {"code", block("code", "let x", R"("language":"js","label":"Main")") + ',' + p("a"),
         "**Main**\n```js\nlet x\n```\n\na"},
        {"item card",
         block("item_card", "body", R"("example":"e")") + ',' + block("item_card", "b", R"("label":"")"),
         "**Label**: body\n  _e_\n\n****: b"},
        {"divider, toc and unknown",
         block("divider", std::nullopt) + ',' + block("toc", std::nullopt) + ',' + block("mystery", "m") +
             ',' + p("a"),
         "---\n\na"},
    });
}

// Text that Markdown would read as something else is written in a form that keeps it; text that it
// reads as itself is written as it is.
TEST(MarkdownExport, FormsThatKeepTheText)
{
    // Four backticks fence a text holding three; tildes serve the language with a backtick, which
    // a backtick fence may not have after it. An item's further lines are indented to its content:
    // four spaces under "10. ", two under a to-do's bullet. An empty line would end the paragraph,
    // so the first of its two line feeds becomes an entity, as does the leading space, which a
    // reader would strip. The two-line heading needs the underlined form, since a heading opened
    // with hashes ends with its line.
    expectExports({
        {"plain text is untouched", p("Ask Ann about 2 * 3, snake_case and [[Page|label]]."),
         "Ask Ann about 2 * 3, snake_case and [[Page|label]]."},
        {"a fence longer than the backticks inside", block("code", "```js\nx\n```", R"("language":"md")"),
         "````md\n```js\nx\n```\n````"},
        {"tildes when the language holds a backtick", block("code", "x", R"("language":"a`b")"),
         "~~~a`b\nx\n~~~"},
        {"a pipe in a cell",
         block("table", std::nullopt, R"("rowsLen":2,"colsLen":1)",
               cell(0, 0, p("[[P|l]]")) + ',' + cell(1, 0, p("a\nb"))),
         "|[[P\\|l]]|\n|-|\n|a b|"},
        {"an item's further lines under its text",
         block("numbered_list", "a\n- b", R"("number":10)") + ',' + block("todo_list", "c\nd"),
         "10. a\n    \\- b\n\n- [ ] c\n  d"},
        {"a paragraph's line starts and empty line", p("# a\n\n  b"), "\\# a&#10;\n&#32; b"},
        {"a closing hash and a heading of two lines",
         block("heading", "C #", R"("level":3)") + ',' + block("heading", "a\nb", R"("level":2)"),
         "### C \\#\n\na\nb\n---"},
        {"a list starting again at 3",
         block("numbered_list", "a") + ',' + block("numbered_list", "b", R"("number":3)"), "1. a\n3) b"},
        {"a code block taken into a quote's text",
         R"({"type":"quote","data":{"delta":[{"insert":"see\n"},{"insert":"x\n","attributes":{"code":true}},)"
         R"({"insert":"\nafter"}]}})",
         "> see\n> ```\n> x\n> ```\n> after"},
        {"raw HTML stays as it is",
         p("<div class=\"a_b\">\n*x*\n</div>") + ',' + block("quote", "<div>\nfoo\n"),
         "<div class=\"a_b\">\n*x*\n</div>\n\n> <div>\n> foo"},
    });
}

// Stored values the encoders must not trust: a heading level is written within Markdown's six, and a
// table is written over the cells it holds, whatever its lengths claim.
TEST(MarkdownExport, OutOfRangeDataStaysBounded)
{
    // The level is clamped to 1 through 6: 7 and 2000000000 give six hashes, 0 and -4 give one. A
    // table takes the smaller of its lengths and the extent of its cells. Lengths of 100000 by
    // 100000 would mean ten billion cells, yet four cells reaching row 1 and column 1 give a 2 by
    // 2 table. Lengths of 1 by 1 drop the cells at column 1 and row 3. Without lengths the table
    // writes nothing, not even a gap.
    expectExports({
        {"a huge level", block("heading", "T", R"("level":2000000000)"), "###### T"},
        {"level seven", block("heading", "T", R"("level":7)"), "###### T"},
        {"level zero", block("heading", "T", R"("level":0)"), "# T"},
        {"a negative level", block("heading", "T", R"("level":-4)"), "# T"},
        {"lengths far past the cells",
         block("table", std::nullopt, R"("rowsLen":100000,"colsLen":100000)",
               cell(0, 0, p("a")) + ',' + cell(0, 1, p("b")) + ',' + cell(1, 0, p("c")) + ',' +
                   cell(1, 1, p("d"))),
         "|a|b|\n|-|-|\n|c|d|"},
        {"a missing cell is written empty",
         block("table", std::nullopt, R"("rowsLen":2,"colsLen":2)",
               cell(0, 0, p("a")) + ',' + cell(0, 1, p("b")) + ',' + cell(1, 1, p("d"))),
         "|a|b|\n|-|-|\n| |d|"},
        {"cells outside the lengths are left out",
         block("table", std::nullopt, R"("rowsLen":1,"colsLen":1)",
               cell(0, 0, p("a")) + ',' + cell(0, 1, p("b")) + ',' + cell(3, 0, p("z"))),
         "|a|\n|-|"},
        {"no lengths, no table", block("table", std::nullopt, {}, cell(0, 0, p("a"))) + ',' + p("x"), "x"},
    });
}

// A task description's Markdown copy runs the encoders' texts together, without the loop's blank
// lines between blocks, and ends with the last block's text.
TEST(MarkdownExport, TheDescriptionCopyConcatenatesTheBlocks)
{
    EXPECT_EQ(exportMarkdownCopy(testing::pageOf(p("a") + ',' + block("bulleted_list", "b") + ',' + p("c"))),
              "a\n* b\nc");
    // The body export puts a blank line between a heading and the paragraph after it. The copy has
    // one line feed, which still reads as two blocks because a heading opened with hashes ends
    // with its line.
    EXPECT_EQ(exportMarkdownCopy(testing::pageOf(block("heading", "T", R"("level":2)") + ',' + p("x"))),
              "## T\nx");
}

// What the export writes reads back, through the loader's Markdown reading, as the blocks it came
// from (as far as Markdown holds them: a task block comes back as a to-do naming the task).
TEST(MarkdownExport, WhatIsWrittenReadsBackAsTheSameBlocks)
{
    struct Case {
        const char *name;
        std::string blocks;
        std::string readBack; // none given: the blocks themselves
    };
    // A case without readBack must spell out every field the reader sets, because the comparison
    // is exact: the open to-do carries checked false, and the image its align. The divider needs a
    // readBack because block() writes an empty data object that does not come back. The one-column
    // table needs none, as its cells have the same order by row and by column; the 2 by 2 table
    // does. The literal markup cases check that text shaped like a mention or a link comes back as
    // plain text.
    const Case cases[] = {
        {"paragraphs", p("a") + ',' + p("b"), {}},
        {"heading levels",
         block("heading", "One", R"("level":1)") + ',' + block("heading", "Three", R"("level":3)"),
         {}},
        {"bullets", block("bulleted_list", "a") + ',' + block("bulleted_list", "b"), {}},
        {"numbers", block("numbered_list", "a") + ',' + block("numbered_list", "b"), {}},
        {"to-dos",
         block("todo_list", "done", R"("checked":true)") + ',' +
             block("todo_list", "open", R"("checked":false)"),
         {}},
        {"a nested bullet", block("bulleted_list", "a", {}, block("bulleted_list", "b")), {}},
        {"an item's child paragraph", block("bulleted_list", "a", {}, p("x")) + ',' + p("after"), {}},
        {"a quote of two lines", block("quote", "a\nb"), {}},
        {"code", block("code", "let x = 1", R"("language":"js")"), {}},
        {"a divider between", p("a") + ',' + block("divider", std::nullopt) + ',' + p("b"),
         p("a") + R"(,{"type":"divider"},)" + p("b")},
        {"a list restarting at 3",
         block("numbered_list", "a") + ',' + block("numbered_list", "b", R"("number":3)"),
         {}},
        {"literal markup characters", p("**not bold**, _not italic_, `not code`, \\* and a \\ before *"), {}},
        {"literal mention markup and links",
         p("[@Ann](person:p1) [#work](tag:t1) [[[Plan]]](note:n1) [x](y) ![i](u) <https://e.x> &amp;"),
         {}},
        {"line starts in a paragraph",
         p("# no heading\n- no item\n1. no number\n> no quote\n--\n  indented"),
         {}},
        {"wiki links and pipes in a table",
         block("table", std::nullopt, R"("rowsLen":2,"colsLen":1)",
               cell(0, 0, p("[[Page|label]]")) + ',' + cell(1, 0, p("a | b")))},
        {"code holding a fence", block("code", "```js\nlet x\n```\n~~~", R"("language":"md")"), {}},
        {"code whose language holds a backtick", block("code", "x", R"("language":"a`b")"), {}},
        {"a heading ending in hashes",
         block("heading", "Issue #", R"("level":2)") + ',' + block("heading", "##", R"("level":1)"),
         {}},
        {"children under a wide number",
         block("numbered_list", "a", R"("number":100)", block("bulleted_list", "b", {}, p("c"))) + ',' +
             block("numbered_list", "d", R"("number":100)"),
         {}},
        {"a toggle's summary",
         block("toggle_list", "a *b* &copy; <https://e.x> <i>", R"("collapsed":false)"),
         {}},
        {"a code block holding a mention",
         R"({"type":"code","data":{"delta":[{"insert":"x "},{"insert":"￼","attributes":{"mention":)"
         R"({"type":"person","id":"p1","name":"Ann","triggerType":"at"}}}]}})",
         {}},
        {"a heading of two lines", block("heading", "two\nlines", R"("level":1)"), {}},
        {"a wiki-link mention",
         R"({"type":"paragraph","data":{"delta":[{"insert":"See "},{"insert":"￼","attributes":{"mention":)"
         R"({"type":"note","id":"n1","name":"Plan","triggerType":"wikiLink"}}}]}})",
         {}},
        {"styles shared by neighbouring runs",
         R"({"type":"paragraph","data":{"delta":[{"insert":"foo ","attributes":{"italic":true}},)"
         R"({"insert":"bar","attributes":{"italic":true,"href":"/u"}},{"insert":" in"},)"
         R"({"insert":"side","attributes":{"italic":true}},{"insert":"word "},)"
         R"({"insert":"both","attributes":{"bold":true,"italic":true}},{"insert":" bold","attributes":{"bold":true}}]}})",
         {}},
        {"code inside a link",
         R"({"type":"paragraph","data":{"delta":[{"insert":"a`b","attributes":{"code":true,"href":"https://e.x/a b"}}]}})",
         {}},
        {"an image before a paragraph",
         block("image", std::nullopt, R"("url":"https://e.x/i.png","align":"center")") + ',' + p("a"),
         {}},
        {"a table",
         block("table", std::nullopt, R"("rowsLen":2,"colsLen":2)",
               cell(0, 0, p("h1")) + ',' + cell(0, 1, p("h2")) + ',' + cell(1, 0, p("a")) + ',' +
                   cell(1, 1, p("b"))),
         // The reader lists the cells column by column.
         block("table", std::nullopt, R"("rowsLen":2,"colsLen":2)",
               cell(0, 0, p("h1")) + ',' + cell(1, 0, p("a")) + ',' + cell(0, 1, p("h2")) + ',' +
                   cell(1, 1, p("b")))},
    };
    for (const Case &c : cases) {
        const QString markdown = exported(c.blocks);
        const Document back = documentFromMarkupText(markdown);
        // Only the page's children are compared, so the input needs no page around it. Their order
        // counts.
        Json blocks = Json::array();
        for (const auto &child : back.root().children())
            blocks.push_back(editor::nodeToJson(*child));
        // Either string is a comma-separated list that gets its brackets when parsed below. An
        // empty readBack means the input itself, so a case cannot expect that no blocks come back.
        const std::string expected = c.readBack.empty() ? c.blocks : c.readBack;
        // Keys compared without their order.
        EXPECT_EQ(nlohmann::json::parse(blocks.dump()), nlohmann::json::parse("[" + expected + "]"))
            << c.name << "\n"
            << markdown.toStdString() << "\n"
            << blocks.dump();
    }
}

// A code block stored without text used to fail the whole export; it is written as an empty block.
TEST(MarkdownExport, CodeBlockWithoutTextIsEmpty)
{
    // Given nullopt, block() leaves out the delta key, unlike an empty string, which writes an
    // empty array. Both fences are still written, with one empty line between them.
    EXPECT_EQ(exported(p("a") + ',' + block("code", std::nullopt) + ',' + p("b")), "a\n\n```\n\n```\n\nb");
}

TEST(MarkdownExport, InlineStylesAndMentions)
{
    // The mention sits on a single placeholder character, which does not reach the output: the
    // label comes from the name, and the target person:p1 from the type and id. The bold markers
    // close before the mention, as its run is not bold.
    const std::string styled =
        R"({"type":"paragraph","data":{"delta":[{"insert":"Ask "},{"insert":"now","attributes":{"bold":true}},)"
        R"({"insert":"￼","attributes":{"mention":{"type":"person","id":"p1","name":"Ann"}}}]}})";
    EXPECT_EQ(exported(styled), "Ask **now**[@Ann](person:p1)");
}

TEST(MarkdownExport, LineStartEscapes)
{
    struct Case {
        QString line;
        QString escaped;
    };
    // A line is escaped where its start would open a block. A marker counts after up to three
    // spaces, so the number behind three is escaped and the dash behind four is not. List numbers
    // have at most nine digits, so ten are left alone. The backslash goes before the dot or
    // parenthesis, because one before a digit would stay in the text. Six hashes and a space make
    // a heading; seven, or a hash without the space, do not. A lone plus is an empty list item,
    // and a row of equals signs could turn the line above it into a heading.
    const Case cases[] = {
        {"1) x", "1\\) x"},   {"   123456789.", "   123456789\\."}, {"1234567890. x", "1234567890. x"},
        {"###### h", "\\###### h"}, {"####### h", "####### h"},     {"#h", "#h"},
        {"  > q", "  \\> q"},  {"- x", "\\- x"},   {"-x", "-x"},     {"+", "\\+"},
        {"```js", "\\```js"},  {"~~~", "\\~~~"},   {"== ", "\\== "}, {"==x", "==x"},
        {"* * *", "\\* * *"},  {"__ _", "\\__ _"}, {"    - x", "    - x"}, {"plain", "plain"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(escapeMarkdownLineStart(c.line), c.escaped) << c.line.toStdString();
    // The ampersand has to be replaced before the angle brackets, or in the same pass; done later,
    // it would escape the entities just written a second time.
    EXPECT_EQ(escapeHtmlText("a&<b>"), "a&amp;&lt;b&gt;");
    EXPECT_TRUE(isBracketFreeLabel("Call Ann"));
    // An empty string holds no bracket and is refused all the same, so an accepted label has at
    // least one character.
    EXPECT_FALSE(isBracketFreeLabel(""));
    EXPECT_FALSE(isBracketFreeLabel("a]"));
}

} // namespace
} // namespace quellory
