/*
 * Follows content through copy, cut and paste against an in-memory clipboard. Copy writes text and
 * HTML and, for whole blocks of a signed-in user, an envelope holding the blocks themselves. Cut
 * is a copy that removes its source only if the write succeeded and the selection stayed put, and
 * paste picks one route from the formats present and reports which. The selection has to be set on
 * the state before these calls, as they read it from there. Changes are compared as JSON, and undo
 * shows whether a change was a single step.
 */
#include "tests/features/editor/clipboard/clipboard_test_support.h"

#include "features/editor/clipboard/editor_paste.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using editor::NodePath;
using editor::Position;
using editor::Selection;

// A paragraph, then a bulleted item holding two nested items.
constexpr auto kNested = R"([
  {"type":"paragraph","data":{"delta":[{"insert":"Hello world"}]}},
  {"type":"bulleted_list","children":[
     {"type":"bulleted_list","data":{"delta":[{"insert":"a"}]}},
     {"type":"bulleted_list","data":{"delta":[{"insert":"b"}]}}],
   "data":{"delta":[{"insert":"Item"}]}}])";

// The ends are kept in the order given and not sorted, so a backwards selection can be built by
// passing the later position first.
Selection range(NodePath from, qsizetype fromOffset, NodePath to, qsizetype toOffset)
{
    return Selection{{from, fromOffset}, {to, toOffset}};
}

TEST(EditorCopy, WritesTheBlocksTypeOnlyForWholeBlocksAndASignedInUser)
{
    // The flag "blocks" says whether the envelope format must be present. Text and HTML are
    // expected in all the cases, whatever the flag.
    struct Case {
        const char *name;
        Selection selection;
        bool signedIn;
        const char *plainText;
        bool blocks;
    };
    // The last position of the document is {1, 1} at offset 1, the end of "b", and only a
    // selection reaching it counts as whole blocks. The text then has just the two top-level
    // lines. One character short, the nested items become lines of their own and "b" shrinks to an
    // empty last line, hence the trailing newline. Ending at offset 4 of {1} covers "Item" but not
    // its children, so no envelope is written.
    const Case cases[] = {
        {"part of one paragraph", range({0}, 0, {0}, 5), true, "Hello", false},
        {"everything, nested items included", range({0}, 0, {1, 1}, 1), true, "Hello world\nItem", true},
        {"backwards over everything", range({1, 1}, 1, {0}, 0), true, "Hello world\nItem", true},
        {"one character short of the end", range({0}, 0, {1, 1}, 0), true, "Hello world\nItem\na\n", false},
        {"ending in the parent, not its last descendant", range({0}, 0, {1}, 4), true, "Hello world\nItem", false},
        {"everything while signed out", range({0}, 0, {1, 1}, 1), false, "Hello world\nItem", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto state = stateOf(kNested);
        state->updateSelection(c.selection);
        TestClipboard clip;
        // Without an owner the envelope could not be matched to a user on paste, so none is
        // expected; text and HTML are written as before.
        if (!c.signedIn)
            clip.owner.reset();
        EditorCopyHandler::copy(*state, clip.clipboard);
        ASSERT_TRUE(clip.system->item);
        EXPECT_EQ(clip.system->item->text(), QString::fromUtf8(c.plainText));
        EXPECT_TRUE(clip.has("text/html"));
        EXPECT_EQ(clip.has(EditorBlocksFormat::typeId), c.blocks);
    }
}

TEST(EditorCopy, TheEnvelopeCarriesTheOwnerAndTheBlocksUnconverted)
{
    auto state = stateOf(R"([
      {"type":"task","data":{"task_id":"t1","title":"Buy milk"}},
      {"type":"paragraph","data":{"delta":[{"insert":"Ask "},
        {"insert":"\uFFFC","attributes":{"mention":{"id":"p1","type":"person","name":"Ann","triggerType":"at"}}}]}}])");
    // "Ask " is 4 characters and the mention is a single placeholder character, so offset 5 is the
    // end of the paragraph and both blocks are covered in full.
    state->updateSelection(range({0}, 0, {1}, 5));
    TestClipboard clip;
    EditorCopyHandler::copy(*state, clip.clipboard);
    // Text and HTML get the converted form, with the task's title and the mention's name spelled
    // out. The envelope checked below must still hold the task and the mention as they were.
    EXPECT_EQ(clip.system->item->text(), QStringLiteral("Buy milk\nAsk @Ann"));
    EXPECT_TRUE(clip.system->item->html().contains(QStringLiteral("Buy milk")));

    const Json envelope = Json::parse(clip.text(EditorBlocksFormat::typeId).toStdString());
    ASSERT_EQ(envelope.size(), 2u);
    EXPECT_EQ(envelope.begin().key(), "owner");
    EXPECT_EQ(envelope["owner"], "u1");
    // The blocks travel as a string inside the outer JSON, so a reader has to parse twice: once
    // for the owner and once more for the nodes.
    ASSERT_TRUE(envelope["blocks"].is_string()) << "the payload is nested as a string";
    const Json payload = Json::parse(envelope["blocks"].get<std::string>());
    // Both sides are parsed before they are compared, so the way the placeholder character is
    // escaped in the payload makes no difference.
    EXPECT_EQ(payload,
              Json::parse(R"({"schema":1,"nodes":[{"type":"task","data":{"task_id":"t1","title":"Buy milk"}},)"
              R"({"type":"paragraph","data":{"delta":[{"insert":"Ask "},{"insert":"\uFFFC","attributes":)"
              R"({"mention":{"id":"p1","type":"person","name":"Ann","triggerType":"at"}}}]}}]})"));
}

TEST(EditorCopy, EmptyContentIsNotWrittenAndAMissingClipboardTakesPlainText)
{
    // HTML made of nothing but line breaks counts as empty whatever its letter case, spacing or
    // closing slash. A horizontal rule, checked further down, is real content.
    for (const char *html : {"", "<br>", "<BR />", "<br/><br  >"}) {
        EditorClipboardContent content{QString(), QString::fromLatin1(html), std::nullopt};
        EXPECT_TRUE(content.isEmpty()) << html;
    }
    EXPECT_FALSE((EditorClipboardContent{QString(), QStringLiteral("<hr>"), std::nullopt}.isEmpty()));

    LogCapture log;
    auto heading = stateOf(R"([{"type":"heading","data":{"level":1,"delta":[{"insert":"Plan"}]}}])");
    heading->updateSelection(range({0}, 0, {0}, 4));
    TestClipboard offline;
    // From here on obtaining the system clipboard throws, and the copy has to fall back to the
    // plain text writer without passing the error on.
    offline.reachable = false;
    EditorCopyHandler::copy(*heading, offline.clipboard);
    EditorCopyHandler::copy(*heading, offline.clipboard);
    EXPECT_EQ(offline.plainText, QStringLiteral("Plan"));
    EXPECT_FALSE(offline.system->item);
    // Two copies were made but one log line is expected: the failed lookup is remembered and not
    // tried again.
    EXPECT_EQ(log.lines().filter(QStringLiteral("SystemEditorClipboard: no system clipboard: no display")).size(), 1)
        << "looked up once";
}

TEST(EditorCut, ACaretCutsItsWholeBlockWithChildrenButNothingInATable)
{
    auto state = stateOf(kNested);
    // A bare caret stands for its whole block. The text includes the nested items, three lines in
    // all, and the envelope is written too.
    state->updateSelection(Selection::collapsed({1}, 2));
    TestClipboard clip;
    int failures = 0;
    EditorCopyHandler::cut(*state, clip.clipboard, [&] { ++failures; });
    EXPECT_EQ(clip.system->item->text(), QStringLiteral("Item\na\nb"));
    EXPECT_TRUE(clip.has(EditorBlocksFormat::typeId));
    EXPECT_EQ(blocksOf(*state).size(), 1u);
    // "Hello world" has 11 characters, so the caret lands at the end of the block before the
    // removed one.
    EXPECT_EQ(state->selection(), Selection::collapsed({0}, 11)) << "to the end of the previous block";
    EXPECT_EQ(failures, 0);
    // A single undo has to bring back the item along with its nested children.
    state->undo();
    EXPECT_EQ(blocksOf(*state).size(), 2u) << "one step";

    auto table = stateOf(R"([{"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[
        {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[
          {"type":"paragraph","data":{"delta":[{"insert":"cell"}]}}]}]}])");
    // The path leads through table and cell to the paragraph inside. The cell's text is still
    // copied, but removing the block could leave the cell without content, so the document must
    // stay as it is.
    table->updateSelection(Selection::collapsed({0, 0, 0}, 1));
    const Json before = blocksOf(*table);
    EditorCopyHandler::cut(*table, clip.clipboard, [&] { ++failures; });
    EXPECT_EQ(clip.system->item->text(), QStringLiteral("cell"));
    EXPECT_EQ(blocksOf(*table), before);
}

TEST(EditorCut, AFailedWriteOrAMovedSelectionKeepsTheText)
{
    struct Case {
        const char *name;
        bool failWrite;
        bool moveDuringWrite;
        const char *log;
    };
    // The two rows cover the ways a cut can be called off: the write throws, or it succeeds while
    // the selection changes underneath. The second has no log line to look for, hence the null
    // pointer.
    const Case cases[] = {
        {"the write fails", true, false, "EditorCopyHandler: clipboard write failed: runtime_error"},
        {"the caret moves while writing", false, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto state = stateOf(kNested);
        state->updateSelection(range({0}, 0, {0}, 5));
        TestClipboard clip;
        clip.system->failWrites = c.failWrite;
        // The fake runs this hook in the middle of the write, before it stores the new item. When
        // the write returns, the selection is no longer the one that was copied, and deleting by
        // it would remove the wrong text.
        if (c.moveDuringWrite)
            clip.system->duringWrite = [&] { state->updateSelection(Selection::collapsed({0}, 1)); };
        const Json before = blocksOf(*state);
        int failures = 0;
        EditorCopyHandler::cut(*state, clip.clipboard, [&] { ++failures; });
        // The failure callback has to fire exactly once, also in the row where the clipboard did
        // receive the content.
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(blocksOf(*state), before);
        if (c.log)
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.log))) << log.lines().join('\n').toStdString();
    }
}

// The clipboard as one copy left it: plain text, HTML and the blocks envelope of `owner`.
void putOnClipboard(TestClipboard &clip, const QString &plain, const QString &html, const QString &blocksOwner,
                    const char *nodes)
{
    // Null arguments leave a format out altogether, which is different from an empty string: that
    // would still set the format.
    auto item = std::make_unique<QMimeData>();
    if (!plain.isNull())
        item->setText(plain);
    if (!html.isNull())
        item->setHtml(html);
    // The nodes are spliced into the payload as text, so they have to be a complete JSON array.
    // The owner is used only when nodes are given.
    if (nodes)
        item->setData(QString::fromLatin1(EditorBlocksFormat::typeId),
                      encodeBlockClipboardEnvelope(QStringLiteral(R"({"schema":1,"nodes":)") + QString::fromUtf8(nodes)
                                                       + QLatin1Char('}'),
                                                   blocksOwner)
                          .toUtf8());
    clip.system->item = std::move(item);
}

TEST(EditorPaste, TakesTheFirstRouteThatApplies)
{
    // The blocks put on the clipboard in each row that names an owner. The colour works as a
    // marker: it can only reach the document by way of the envelope, since the HTML of those rows
    // does not have it.
    constexpr auto kColoured = R"([{"type":"paragraph","data":{"delta":[{"insert":"Red","attributes":{"font_color":"0xffff0000"}}]}}])";
    struct Case {
        const char *name;
        const char *document;
        Selection selection;
        const char *plain;
        const char *html;
        const char *blocksOwner;
        PasteOutcome outcome;
        const char *blocksAfter;
    };
    // The clipboard belongs to user "u1". In the link row that user's own blocks are present too,
    // yet the address wins, so linking is tried before replaying blocks. The address is trimmed
    // and given a scheme on the way. In the row with plain lines, pasting at offset 1 of "ab"
    // gives "aone", an empty paragraph for the blank line, and "twob"; trailing spaces and the
    // carriage return are dropped.
    const Case cases[] = {
        {"own blocks are replayed as they were", R"([{"type":"paragraph","data":{"delta":[]}}])",
         Selection::collapsed({0}, 0), "Red", "<p>Red</p>", "u1", PasteOutcome::internal, kColoured},
        {"another user's blocks fall back to the HTML", R"([{"type":"paragraph","data":{"delta":[]}}])",
         Selection::collapsed({0}, 0), "Red", "<p><b>Red</b></p>", "u2", PasteOutcome::html,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"Red","attributes":{"bold":true}}]}}])"},
        {"an address over a selected word links it",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"see docs now"}]}}])", range({0}, 4, {0}, 8),
         " www.example.com/a ", "<p>www.example.com/a</p>", "u1", PasteOutcome::link,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"see "},{"insert":"docs","attributes":{"href":"https://www.example.com/a"}},{"insert":" now"}]}}])"},
        {"an address over a mention is pasted as text",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"\uFFFC","attributes":{"mention":{"id":"p","type":"person","name":"A"}}}]}}])",
         range({0}, 0, {0}, 1), "https://x.test", nullptr, nullptr, PasteOutcome::plainText,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"https://x.test","attributes":{"href":"https://x.test"}}]}}])"},
        {"a heading line in an empty paragraph", R"([{"type":"paragraph","data":{"delta":[]}}])",
         Selection::collapsed({0}, 0), "# T", nullptr, nullptr, PasteOutcome::markdown,
         R"([{"type":"heading","data":{"level":1,"delta":[{"insert":"T"}]}}])"},
        {"a heading line mid-sentence stays literal", R"([{"type":"paragraph","data":{"delta":[{"insert":"ab"}]}}])",
         Selection::collapsed({0}, 1), "# T", nullptr, nullptr, PasteOutcome::plainText,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a# Tb"}]}}])"},
        {"inside code the text is plain, addresses unlinked",
         R"([{"type":"code","data":{"delta":[{"insert":"x"}]}}])", Selection::collapsed({0}, 1),
         "# T https://x.test", nullptr, nullptr, PasteOutcome::plainText,
         R"([{"type":"code","data":{"delta":[{"insert":"x# T https://x.test"}]}}])"},
        {"plain lines become paragraphs, split at the caret", R"([{"type":"paragraph","data":{"delta":[{"insert":"ab"}]}}])",
         Selection::collapsed({0}, 1), "one  \r\n\ntwo", nullptr, nullptr, PasteOutcome::plainText,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"aone"}]}},{"type":"paragraph","data":{"delta":[]}},{"type":"paragraph","data":{"delta":[{"insert":"twob"}]}}])"},
        {"nothing but a lone image is left to the image route", R"([{"type":"paragraph","data":{"delta":[]}}])",
         Selection::collapsed({0}, 0), nullptr, R"(<img src="https://x.test/a.png">)", nullptr, PasteOutcome::nothing,
         R"([{"type":"paragraph","data":{"delta":[]}}])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto state = stateOf(c.document);
        state->updateSelection(c.selection);
        TestClipboard clip;
        // A null pointer in a row has to arrive as a null QString and not as an empty one, so that
        // the format is really absent from the item.
        putOnClipboard(clip, c.plain ? QString::fromUtf8(c.plain) : QString(), c.html ? QString::fromUtf8(c.html) : QString(),
                       c.blocksOwner ? QString::fromLatin1(c.blocksOwner) : QString(), c.blocksOwner ? kColoured : nullptr);
        // The reported outcome is checked as well as the document, because two routes could leave
        // the same blocks behind.
        EXPECT_EQ(pasteFromClipboard(*state, clip.clipboard), c.outcome);
        EXPECT_EQ(blocksOf(*state).dump(), Json::parse(c.blocksAfter).dump());
    }
}

TEST(EditorPaste, ABlocksPayloadThatIsNotWellFormedIsIgnoredAsAWhole)
{
    // One bad node rejects the whole payload: the third entry has a good paragraph next to an
    // unknown type and still gives nothing. The table declares 2 columns and 1 row but holds a
    // single cell, so its size and its children disagree. An empty node list is refused too.
    const char *payloads[] = {
        R"({"schema":2,"nodes":[{"type":"paragraph","data":{"delta":[]}}]})",
        R"({"schema":1,"nodes":[]})",
        R"({"schema":1,"nodes":[{"type":"paragraph","data":{"delta":[]}},{"type":"sparkle"}]})",
        R"({"schema":1,"nodes":[{"type":"table","data":{"colsLen":2,"rowsLen":1},"children":[{"type":"table/cell","data":{"colPosition":0,"rowPosition":0}}]}]})",
        R"({"schema":1,"nodes":[{"type":7}]})",
        "not json",
    };
    for (const char *payload : payloads)
        EXPECT_FALSE(parseBlockClipboardPayload(QString::fromUtf8(payload))) << payload;
    // The smallest payload that passes: the right schema number and one known type, which may come
    // without a "data" member.
    const auto blocks = parseBlockClipboardPayload(QStringLiteral(R"({"schema":1,"nodes":[{"type":"divider"}]})"));
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->size(), 1u);
}

BlockList nodesOf(const char *json)
{
    BlockList blocks;
    // The text has to be a JSON array. The parsed value lives as long as the loop, so the
    // references to its nodes stay valid.
    for (const Json &node : Json::parse(json))
        blocks.push_back(editor::nodeFromJson(node));
    return blocks;
}

TEST(EditorPaste, PastedBlocksJoinTheBlockAtTheCaret)
{
    struct Case {
        const char *name;
        const char *document;
        Selection selection;
        const char *pasted;
        const char *blocksAfter;
        Selection selectionAfter;
    };
    // A single pasted block joins the text around it and gives up its own type: "hello" with 1 to
    // 4 replaced becomes "hXo", still a paragraph. Its children go in front of those the target
    // already has. With several blocks the first merges into the target, and an empty to-do keeps
    // its type and its tick. A first block without text cannot merge, so the paragraph stays
    // unsplit and all of them follow it.
    const Case cases[] = {
        {"one block over a range", R"([{"type":"paragraph","data":{"delta":[{"insert":"hello"}]}}])", range({0}, 1, {0}, 4),
         R"([{"type":"heading","data":{"level":2,"delta":[{"insert":"X"}]}}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"hXo"}]}}])", Selection::collapsed({0}, 2)},
        {"one block with children into a list item",
         R"([{"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"old"}]}}],"data":{"delta":[{"insert":"ab"}]}}])",
         Selection::collapsed({0}, 1),
         R"([{"type":"bulleted_list","data":{"delta":[{"insert":"X"}]},"children":[{"type":"bulleted_list","data":{"delta":[{"insert":"c"}]}}]}])",
         R"([{"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"c"}]}},{"type":"bulleted_list","data":{"delta":[{"insert":"old"}]}}],"data":{"delta":[{"insert":"aXb"}]}}])",
         Selection::collapsed({0}, 2)},
        {"an empty to-do lends its type and data to the first block",
         R"([{"type":"todo_list","data":{"checked":true,"delta":[]}}])", Selection::collapsed({0}, 0),
         R"([{"type":"paragraph","data":{"delta":[{"insert":"x"}]}},{"type":"paragraph","data":{"delta":[{"insert":"yz"}]}}])",
         R"([{"type":"todo_list","data":{"checked":true,"delta":[{"insert":"x"}]}},{"type":"paragraph","data":{"delta":[{"insert":"yz"}]}}])",
         Selection::collapsed({1}, 2)},
        {"blocks starting without text go after the block",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"ab"}]}}])", Selection::collapsed({0}, 1),
         R"([{"type":"divider"},{"type":"paragraph","data":{"delta":[{"insert":"p"}]}}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"ab"}]}},{"type":"divider"},{"type":"paragraph","data":{"delta":[{"insert":"p"}]}}])",
         Selection::collapsed({2}, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto state = stateOf(c.document);
        state->updateSelection(c.selection);
        EXPECT_TRUE(insertPastedBlocks(*state, nodesOf(c.pasted)));
        EXPECT_EQ(blocksOf(*state).dump(), Json::parse(c.blocksAfter).dump());
        // The caret ends up behind the last pasted text: after "X" at offset 2 in the first row,
        // and at offset 2 of the second block when "yz" comes last.
        EXPECT_EQ(state->selection(), c.selectionAfter);
        // Replacing the range, merging and inserting have to form one undo step, so a single call
        // must restore the starting document.
        state->undo();
        EXPECT_EQ(blocksOf(*state).dump(), Json::parse(c.document).dump()) << "one step";
    }
}

// A Markdown reader that fails must not lose the paste: the text goes in as plain text.
TEST(EditorPaste, AFailingMarkdownReaderFallsThroughToPlainText)
{
    LogCapture log;
    auto state = stateOf(R"([{"type":"paragraph","data":{"delta":[]}}])");
    state->updateSelection(Selection::collapsed({0}, 0));
    TestClipboard clip;
    putOnClipboard(clip, QStringLiteral("# T"), QString(), QString(), nullptr);
    PasteDecoders decoders;
    // The return type is spelled out because the body only throws; without it the lambda would
    // return void and not fit the decoder's signature.
    decoders.markdown = [](const QString &) -> editor::Document { throw std::runtime_error("reader broke"); };
    EXPECT_EQ(pasteFromClipboard(*state, clip.clipboard, decoders), PasteOutcome::plainText);
    EXPECT_EQ(blocksOf(*state).dump(), R"([{"type":"paragraph","data":{"delta":[{"insert":"# T"}]}}])");
    // The log gives the kind of the error, and the paste itself still reports plain text.
    EXPECT_TRUE(log.contains(QStringLiteral("EditorPasteHandler: clipboard markdown decode failed: runtime_error")));
}

TEST(EditorPaste, AFailingHtmlDecoderFallsThroughToTheText)
{
    LogCapture log;
    auto state = stateOf(R"([{"type":"paragraph","data":{"delta":[]}}])");
    state->updateSelection(Selection::collapsed({0}, 0));
    TestClipboard clip;
    // HTML and text are both present and nothing in "plain" looks like Markdown, so once the HTML
    // decoder has failed only the plain text route is left.
    putOnClipboard(clip, QStringLiteral("plain"), QStringLiteral("<p>x</p>"), QString(), nullptr);
    PasteDecoders decoders;
    decoders.html = [](const QString &) -> BlockList { throw std::runtime_error("bad"); };
    EXPECT_EQ(pasteFromClipboard(*state, clip.clipboard, decoders), PasteOutcome::plainText);
    EXPECT_TRUE(log.contains(QStringLiteral("EditorPasteHandler: clipboard html decode failed: runtime_error")));
}

TEST(SniffMarkdown, NeedsAStrongSignOrTwoKindsOfSigns)
{
    // Marks count only where Markdown would accept them: "#" needs a space after it, a list number
    // has at most three digits, and emphasis must hug its word and not sit inside one. A single
    // line with a list or quote mark is enough, but several lines with the same mark are not, as
    // plain notes often look like that; a second kind of sign, such as bold text, tips the
    // balance.
    const std::pair<const char *, bool> cases[] = {
        {"# T", true},
        {"#T", false},
        {"- item", true},
        {"1234. x", false},
        {"123. x", true},
        {"> said", true},
        {"a **bold** b", true},
        {"a ** b ** c", false},
        {"snake_case_name", false},
        {"an _italic_ word", true},
        {"a `code` b", true},
        {"[a](https://x)", true},
        {"plain words", false},
        {"- a\n- b\n- c", false},
        {"- a\n- b\n- c\n**d**", true},
        {"> a\n> b", false},
        {"text\n```\ncode", true},
        {"```", false},
        {"intro\n## Heading", true},
        {"- a\n---", true},
    };
    for (const auto &[text, markdown] : cases)
        EXPECT_EQ(sniffMarkdown(QString::fromUtf8(text)), markdown) << text;
}

} // namespace
} // namespace quellory::testing
