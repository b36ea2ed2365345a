#include "platform/editor/codecs/html_decoder.h"
#include "platform/editor/codecs/html_encoder.h"
#include "platform/json/json.h"
#include "platform/markup/html_dom.h"

#include "tests/platform/editor_codecs/blocks_json.h"

#include <gtest/gtest.h>

namespace quellory::editor {
namespace {

using testing::blocksJson;

TEST(HtmlDecoder, StandardElementsBecomeStandardBlocks)
{
    const struct {
        const char *html;
        const char *blocks;
    } cases[] = {
        {"<p>a <b>b</b> <i>i</i> <u>u</u> <s>s</s> <code>c</code></p>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a "},{"insert":"b","attributes":{"bold":true}},{"insert":" "},)"
         R"({"insert":"i","attributes":{"italic":true}},{"insert":" "},{"insert":"u","attributes":{"underline":true}},{"insert":" "},)"
         R"({"insert":"s","attributes":{"strikethrough":true}},{"insert":" "},{"insert":"c","attributes":{"code":true}}]}}])"},
        {"<h3>\n  Title\n</h3>", R"([{"type":"heading","data":{"level":3,"delta":[{"insert":"Title"}]}}])"},
        {"loose <em>text</em><div>block</div>tail",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"loose "},{"insert":"text","attributes":{"italic":true}}]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":"block"}]}},{"type":"paragraph","data":{"delta":[{"insert":"tail"}]}}])"},
        {"<ol start=\"4\"><li>a<ul><li>b</li></ul></li></ol>",
         R"([{"type":"numbered_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"b"}]}}],"data":{"number":4,"delta":[{"insert":"a"}]}}])"},
        {"<ul><li><input type=\"checkbox\" checked>done</li><li><input type=\"checkbox\">open</li></ul>",
         R"([{"type":"todo_list","data":{"checked":true,"delta":[{"insert":"done"}]}},{"type":"todo_list","data":{"checked":false,"delta":[{"insert":"open"}]}}])"},
        {"<blockquote>q<p>inner</p></blockquote>",
         R"([{"type":"quote","children":[{"type":"paragraph","data":{"delta":[{"insert":"inner"}]}}],"data":{"delta":[{"insert":"q"}]}}])"},
        {"<p>see <img src=\"https://x.y/i.png\" width=\"120\"> this</p>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"see this"}]}},{"type":"image","data":{"url":"https://x.y/i.png","align":"center","width":120.0}}])"},
        {"<p><span style=\"font-weight: 700; color: red; background-color: #ff0\">hot</span></p>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"hot","attributes":{"bold":true,"font_color":"red","bg_color":"#ff0"}}]}}])"},
        {"<p><a href=\"https://x.y\">a<br>b</a></p>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a\nb","attributes":{"href":"https://x.y"}}]}}])"},
        {"<section><custom-thing>read <b>through</b></custom-thing></section>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"read "},{"insert":"through","attributes":{"bold":true}}]}}])"},
        {"<hr><p></p>", R"([{"type":"paragraph","data":{"delta":[]}}])"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(blocksJson(decodeHtml(QString::fromUtf8(c.html))), std::string(c.blocks)) << c.html;
}

TEST(HtmlDecoder, TextColoursCanBeLeftOut)
{
    HtmlDecodeOptions options;
    options.keepTextColors = false;
    EXPECT_EQ(blocksJson(decodeHtml(QStringLiteral("<p><font color=\"blue\"><span style=\"color:red\">x</span></font></p>"), {}, options)),
              R"([{"type":"paragraph","data":{"delta":[{"insert":"x"}]}}])");
}

TEST(HtmlDecoder, CustomParsersTakeOnlyNamesTheDecoderDoesNotReadItself)
{
    int calls = 0;
    HtmlElementParsers custom;
    const auto marker = [&](const QString &type) {
        return [&calls, type](const markup::Node &element, const HtmlContentParser &content) {
            ++calls;
            HtmlContent read = content(element);
            Blocks out;
            out.push_back(makeTextNode(type, read.delta));
            return out;
        };
    };
    custom.insert(QStringLiteral("x-note"), marker(QStringLiteral("callout")));
    custom.insert(QStringLiteral("p"), marker(QStringLiteral("heading")));
    EXPECT_EQ(blocksJson(decodeHtml(QStringLiteral("<p>a<x-note>n <b>b</b></x-note></p>"), custom)),
              R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}},)"
              R"({"type":"callout","data":{"delta":[{"insert":"n "},{"insert":"b","attributes":{"bold":true}}]}}])");
    EXPECT_EQ(calls, 1);
}

TEST(HtmlDecoder, TablesFillTheirCellsByPlace)
{
    const Blocks blocks = decodeHtml(QStringLiteral("<table><tr><th>h1</th><th>h2</th></tr><tr><td>a</td></tr></table>"));
    ASSERT_EQ(blocks.size(), 1u);
    Node &table = *blocks[0];
    EXPECT_EQ(table.data()["colsLen"], 2);
    EXPECT_EQ(table.data()["rowsLen"], 2);
    EXPECT_EQ(tableCellAt(table, 1, 0)->childAt(0)->delta().plainText(), u"h2");
    EXPECT_EQ(tableCellAt(table, 0, 1)->childAt(0)->delta().plainText(), u"a");
    EXPECT_EQ(tableCellAt(table, 1, 1)->childAt(0)->delta().plainText(), u"") << "a missing cell holds an empty paragraph";
}

TEST(HtmlEncoder, BlocksBecomeHtmlWithApplicationEncodersFirst)
{
    const Json page = parseJson(QStringLiteral(
        R"({"type":"page","children":[
            {"type":"heading","data":{"level":2,"delta":[{"insert":"T"}]}},
            {"type":"paragraph","data":{"delta":[{"insert":"a<b","attributes":{"bold":true,"href":"https://x.y/?a&b"}},{"insert":"c","attributes":{"font_color":"red"}}]}},
            {"type":"bulleted_list","data":{"delta":[{"insert":"one"}]},"children":[{"type":"numbered_list","data":{"number":3,"delta":[{"insert":"n"}]}}]},
            {"type":"bulleted_list","data":{"delta":[{"insert":"two"}]}},
            {"type":"todo_list","data":{"checked":true,"delta":[{"insert":"done"}]}},
            {"type":"divider"},
            {"type":"code","data":{"delta":[{"insert":"x"}]}},
            {"type":"callout","data":{"delta":[{"insert":"tip"}]}}]})"));
    const auto root = nodeFromJson(page);
    std::vector<const Node *> blocks;
    for (const auto &child : root->children())
        blocks.push_back(child.get());
    EXPECT_EQ(encodeHtml(blocks).toStdString(),
              "<h2>T</h2><p><a href=\"https://x.y/?a&amp;b\"><strong>a&lt;b</strong></a><span style=\"color: red\">c</span></p>"
              "<ul><li>one<ol start=\"3\"><li>n</li></ol></li><li>two</li></ul><ul><li><input type=\"checkbox\" checked=\"\">done</li></ul>"
              "<hr><pre><code>x</code></pre><p>tip</p>");

    const HtmlBlockEncoder callout{QStringLiteral("callout"), [](const Node &block) {
                                       markup::NodePtr aside = markup::Node::element(QStringLiteral("aside"));
                                       aside->appendChild(markup::Node::text(block.delta().plainText()));
                                       return std::vector<markup::NodePtr>{aside};
                                   }};
    EXPECT_TRUE(encodeHtml(blocks, {callout}).endsWith(u"<aside>tip</aside>"));
    EXPECT_EQ(callout.toText(*blocks.back()), u"<aside>tip</aside>");
}

} // namespace
} // namespace quellory::editor
