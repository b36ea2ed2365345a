/*
 * Pins down how editor blocks and styled text turn into clipboard text, and how pasted content
 * turns back into blocks. Going out, embeds are replaced by readable text, runs keep a reduced set
 * of attributes and tasks become to-dos. Coming in, HTML is rewritten into markup for the decoder,
 * and pasted blocks are filtered and then trimmed. Several expectations compare dumped JSON or
 * HTML as text, so key order and leftover empty members count as part of the result.
 */
#include "features/editor/clipboard/clipboard_conversions.h"

#include "platform/editor/node.h"
#include "platform/markup/html_dom.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Delta;
using editor::Node;

std::unique_ptr<Node> block(const char *json)
{
    return editor::nodeFromJson(Json::parse(json));
}

TEST(ClipboardText, EmbedsBecomeReadableText)
{
    // An unfamiliar trigger type falls back to the at sign. A payload without a usable name, such
    // as a bare string for the mention or the number 2 as a priority, still gives its prefix
    // followed by "unknown" instead of failing.
    const std::pair<const char *, const char *> cases[] = {
        {R"({"mention":{"name":"Ann","triggerType":"at"}})", "@Ann"},
        {R"({"mention":{"name":"Plan","triggerType":"wikiLink"}})", "[[Plan]]"},
        {R"({"mention":{"name":"work","triggerType":"hash"}})", "#work"},
        {R"({"mention":{"name":"Ann","triggerType":"shout"}})", "@Ann"},
        {R"({"mention":{"triggerType":"at"}})", "@unknown"},
        {R"({"mention":"p1"})", "@unknown"},
        {R"({"tag":{"id":"t1"}})", "#unknown"},
        {R"({"tag":{"name":"home"}})", "#home"},
        {R"({"priority":{"priority":"high"}})", "!high"},
        {R"({"priority":{"priority":2}})", "!unknown"},
    };
    for (const auto &[attributes, text] : cases)
        EXPECT_EQ(embedClipboardText(Json::parse(attributes)), QString::fromUtf8(text)) << attributes;
    // Attributes without an embed give nullopt, so ordinary styled text can be told apart from an
    // embed whose name is unknown.
    EXPECT_EQ(embedClipboardText(Json::parse(R"({"bold":true})")), std::nullopt);
}

TEST(ClipboardText, CopiedRunsKeepOnlyCommonStylesAndEmbedRunsSplit)
{
    const Json mention = Json::parse(R"({"mention":{"name":"Ann","triggerType":"at"}})");
    // Two placeholder characters share one attribute run here, and the name must come out once per
    // character, without the mention attribute. In the second run "custom" is dropped while bold
    // stays; the link and both colour keys of the third run survive a copy.
    const Delta delta = Delta()
                            .insert(QStringLiteral("\uFFFC\uFFFC"), mention)
                            .insert(QStringLiteral(" hi"), Json::parse(R"({"bold":true,"custom":1})"))
                            .insert(QStringLiteral(" x"), Json::parse(R"({"href":"https://a","font_color":"red","bg_color":"y"})"));
    EXPECT_EQ(toClipboardDelta(delta).toJson().dump(),
              R"([{"insert":"@Ann@Ann"},{"insert":" hi","attributes":{"bold":true}},)"
              R"({"insert":" x","attributes":{"href":"https://a","font_color":"red","bg_color":"y"}}])");
}

TEST(ClipboardText, TaskBlocksBecomeUncheckedTodosAndLinesFollowTheBlocks)
{
    // The task is marked done, yet the to-do comes out unchecked: neither the status nor the task
    // id is carried over, only the title.
    const auto task = block(R"({"type":"task","data":{"task_id":"t1","title":"Buy milk","status":"done"}})");
    EXPECT_EQ(editor::nodeToJson(*toClipboardBlock(*task)).dump(),
              R"({"type":"todo_list","data":{"checked":false,"delta":[{"insert":"Buy milk"}]}})");
    // A title that is not a string gives an empty delta, not the text "5".
    const auto untitled = block(R"({"type":"task","data":{"task_id":"t1","title":5}})");
    EXPECT_EQ(editor::nodeToJson(*toClipboardBlock(*untitled)).dump(), R"({"type":"todo_list","data":{"checked":false,"delta":[]}})");

    const auto list = block(R"({"type":"bulleted_list","data":{"delta":[{"insert":"p"}]},"children":[
        {"type":"bulleted_list","data":{"delta":[{"insert":"c1"}]}},{"type":"bulleted_list","data":{"delta":[{"insert":"c2"}]}}]})");
    const auto divider = block(R"({"type":"divider"})");
    const auto after = block(R"({"type":"paragraph","data":{"delta":[]}})");
    // The flag decides whether nested blocks add lines: false gives the parent's "p" alone, true
    // adds the children after it in order.
    EXPECT_EQ(clipboardPlainText({list.get()}, false), QStringLiteral("p"));
    EXPECT_EQ(clipboardPlainText({list.get()}, true), QStringLiteral("p\nc1\nc2"));
    // The divider adds no line but the empty paragraph does, so the result is "p" joined with an
    // empty string. A line for the divider would give two newlines.
    EXPECT_EQ(clipboardPlainText({list.get(), divider.get(), after.get()}, false), QStringLiteral("p\n"));
}

TEST(PastedBlocks, DisallowedImagesAndUnsafeLinksGoAndEmptyEdgesAreTrimmed)
{
    BlockList blocks;
    for (const char *json : {
             R"({"type":"paragraph","data":{"delta":[]}})",
             R"({"type":"image","data":{"url":"data:image/png;base64,AA"}})",
             R"({"type":"image","data":{"url":"/attachments/a1/download?x=1"}})",
             R"j({"type":"bulleted_list","data":{"delta":[{"insert":"go","attributes":{"href":"javascript:alert(1)","bold":true}}]},"children":[{"type":"image","data":{"url":"https://x.test/a.png "}}]})j",
             R"({"type":"paragraph","data":{"delta":[]}})",
             R"({"type":"paragraph","data":{"delta":[{"insert":"mail","attributes":{"href":"mailto:a@b.c"}}]}})",
             R"({"type":"paragraph","data":{"delta":[]}})",
         })
        blocks.push_back(block(json));
    // Filtering runs before trimming because a removed block can leave an empty paragraph as the
    // new edge, which trimming can then still take away.
    sanitizePastedBlocks(blocks);
    trimEmptyEdgeBlocks(blocks);
    Json out = Json::array();
    for (const auto &b : blocks)
        out.push_back(editor::nodeToJson(*b));
    // Of the three empty paragraphs only the one between two kept blocks is left. The list item
    // loses its href but keeps bold, and when its only child is dropped the "children" key goes as
    // well.
    EXPECT_EQ(out.dump(),
              R"([{"type":"image","data":{"url":"/attachments/a1/download?x=1"}},)"
              R"({"type":"bulleted_list","data":{"delta":[{"insert":"go","attributes":{"bold":true}}]}},)"
              R"({"type":"paragraph","data":{"delta":[]}},)"
              R"({"type":"paragraph","data":{"delta":[{"insert":"mail","attributes":{"href":"mailto:a@b.c"}}]}}])");
}

TEST(PastedHtml, PreparationMarksCheckboxListsAndSplitsLineBreaks)
{
    // One recognised checkbox turns its whole list into a to-do list, where the other items become
    // bullets. Only the list directly holding the checkbox changes: in the second row the outer
    // list stays as it was. A span counts as a checkbox here when it also has the "on" class;
    // otherwise it stays as content.
    const std::pair<const char *, const char *> cases[] = {
        {R"(<ul><li><input type="checkbox" checked>a</li><li><input type="CHECKBOX">b</li><li>c</li></ul>)",
         R"(<quellory-todo-list><quellory-todo checked="true">a</quellory-todo><quellory-todo checked="false">b</quellory-todo><quellory-bullet>c</quellory-bullet></quellory-todo-list>)"},
        {R"(<ul><li>p<ul><li><input type="checkbox">n</li></ul></li></ul>)",
         R"(<ul><li>p<quellory-todo-list><quellory-todo checked="false">n</quellory-todo></quellory-todo-list></li></ul>)"},
        {R"(<ul><li><span class="checkbox checkbox-on"></span>x</li><li><span class="checkbox"></span>y</li></ul>)",
         R"(<quellory-todo-list><quellory-todo checked="true">x</quellory-todo><quellory-bullet><span class="checkbox"></span>y</quellory-bullet></quellory-todo-list>)"},
        {"one<br><br>two", "<div>one</div><div>two</div>"},
        {R"(<p class="k">a<br>b</p>)", R"(<p class="k">a</p><p class="k">b</p>)"},
        {"<p><b>a<br>b</b></p>", "<p><b>a</b></p><p><b>b</b></p>"},
    };
    // In the line break rows both halves repeat the enclosing tags, including the class and the
    // bold, and two breaks in a row leave no empty block between them.
    for (const auto &[html, prepared] : cases)
        EXPECT_EQ(preparePastedHtml(QString::fromUtf8(html)), QString::fromUtf8(prepared)) << html;
}

TEST(PastedHtml, DecodesToBlocksWithoutTextColours)
{
    // The colours sit on a span around both the bold text and the link, so dropping them must not
    // lose the styles nested inside.
    const BlockList blocks = pastedHtmlToBlocks(
        QStringLiteral(R"(<p><span style="color:red;background-color:yellow"><b>hot</b> <a href="https://x.test">link</a></span></p>)"));
    ASSERT_EQ(blocks.size(), 1u);
    const QString json = QString::fromStdString(editor::nodeToJson(*blocks.front()).dump());
    EXPECT_FALSE(json.contains(QStringLiteral("font_color"))) << json.toStdString();
    EXPECT_FALSE(json.contains(QStringLiteral("bg_color"))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral(R"("bold":true)"))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral(R"("href":"https://x.test")"))) << json.toStdString();
}

} // namespace
} // namespace quellory
