/*
 * Covers how the editor controller opens a document and keeps it consistent afterwards. Opening
 * tries the stored text first, then the plain text, then a blank page, and a stored form that
 * fails to parse or convert leaves a log line on the way. Older operation lists pass through a
 * converter that is also tested directly. The later tests drive the editor state the controller
 * holds and watch the selection, the change callback and the saved text. Time is virtual: deferred
 * work runs when the test runs the scheduler's microtasks.
 */
#include "features/editor/public/document_loading.h"

#include "features/editor/public/stored_document.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"
#include "tests/features/editor/document/document_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::outline;

Json json(const std::string &text)
{
    return parseJson(std::string_view(text));
}

TEST(DocumentLoading, ChoosesStoredTextThenPlainTextThenBlank)
{
    // One paragraph without text makes this document empty, so plain text may replace its blocks,
    // yet the page carries data of its own that must outlive the replacement.
    const std::string emptyWithData =
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"width":"wide"}}})";
    const std::string withText =
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"stored"}]}}]}})";
    struct Case {
        const char *name;
        std::optional<QString> stored;
        std::optional<QString> plain;
        QString outline;
        QString log; // the line logged, if any
    };
    // Text that breaks while being parsed or converted is logged before the plain text takes over.
    // Valid JSON of an unsuitable shape, such as 42 or an object without a document, is passed
    // over without a line. Plain text is read as Markdown, so "## Title" becomes a heading. An
    // older list that converts wins over the plain text; one with the header level as a string,
    // "2", does not convert.
    const Case cases[] = {
        {"nothing at all", std::nullopt, QString(), "paragraph:", {}},
        {"empty stored text", QString(), std::nullopt, "paragraph:", {}},
        {"stored text that is not JSON", QStringLiteral("{oops"), QStringLiteral("word"), "paragraph:word",
         "UnifiedEditorController: stored content parse failed: JsonParseError"},
        {"an object without a document", QStringLiteral(R"({"ops":[]})"), QStringLiteral("hello"), "paragraph:hello", {}},
        {"another JSON value", QStringLiteral("42"), std::nullopt, "paragraph:", {}},
        {"an empty stored document gives way to Markdown", QString::fromStdString(emptyWithData),
         QStringLiteral("## Title\nbody"), "heading:Title | paragraph:body", {}},
        {"a stored document with text wins", QString::fromStdString(withText), QStringLiteral("# other"),
         "paragraph:stored", {}},
        {"a blank plain text does not count", QString::fromStdString(emptyWithData), QStringLiteral("  \n "),
         "paragraph:", {}},
        {"a document that is not a node tree", QStringLiteral(R"({"document":{"type":"page","children":{}}})"),
         QStringLiteral("fallback"), "paragraph:fallback", "UnifiedEditorController: doc JSON parse failed: NodeFormatError"},
        {"an older operation list", QStringLiteral(R"([{"insert":"old\n"}])"), QStringLiteral("plain"), "paragraph:old", {}},
        {"an older list that cannot be converted",
         QStringLiteral(R"([{"insert":"T"},{"insert":"\n","attributes":{"header":"2"}}])"), QStringLiteral("plain"),
         "paragraph:plain", "UnifiedEditorController: delta conversion failed: LegacyFormatError"},
        {"mention markup in the plain text", std::nullopt, QStringLiteral("ask [@Ann](person:p1)"), "paragraph:ask \uFFFC", {}},
    };
    VirtualScheduler scheduler;
    for (const auto &c : cases) {
        // A new capture for each case, made before the controller because the lines are logged
        // while it is constructed.
        LogCapture log;
        UnifiedEditorController controller(c.stored, c.plain, scheduler);
        EXPECT_EQ(outline(controller.editorState().document()), c.outline) << c.name;
        if (c.log.isEmpty())
            EXPECT_TRUE(log.lines().isEmpty()) << c.name << ": " << log.lines().join(" / ").toStdString();
        else
            EXPECT_EQ(log.lines(), QStringList{c.log}) << c.name;
    }

    // The stored page's data stays when the plain text takes over.
    UnifiedEditorController taken(QString::fromStdString(emptyWithData), QStringLiteral("# Plan"), scheduler);
    EXPECT_EQ(dumpJsonUtf8(taken.documentJson()["document"]["data"]), R"({"width":"wide"})");
}

TEST(DocumentLoading, StoredDocumentsAreRepairedOlderListsAreNot)
{
    // Two repairs are expected: the mention's text "@Ann" becomes the single placeholder character
    // an embed takes up, and the string "true" becomes a boolean. The mention's own attributes
    // stay as they are.
    const QString stored = QStringLiteral(
        R"({"document":{"type":"page","children":[{"type":"todo_list","data":{"delta":[{"insert":"@Ann","attributes":{"mention":{"id":"p1","name":"Ann"}}}],"checked":"true"}}]}})");
    VirtualScheduler scheduler;
    UnifiedEditorController controller(stored, std::nullopt, scheduler);
    EXPECT_EQ(controller.documentJsonText(),
              R"({"document":{"type":"page","children":[{"type":"todo_list","data":{"delta":[{"insert":"￼","attributes":{"mention":{"id":"p1","name":"Ann"}}}],"checked":true}}]}})");

    // A version preview opens an already decoded value.
    UnifiedEditorController preview(json(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"checked"}}])"), scheduler);
    EXPECT_EQ(outline(preview.editorState().document()), "todo_list:a");
}

TEST(DocumentLoading, OlderOperationLists)
{
    // Both sides are JSON text, so the order of the keys counts here as well, for example level
    // before delta in a heading.
    struct Case {
        const char *name;
        std::string operations;
        std::string blocks; // the page's children
    };
    // The attributes on a newline decide the block for the line it ends, so "T" becomes a heading
    // through the operation after it. An unknown list kind falls back to a paragraph. Inline
    // attributes are renamed, link to href for one, while align, indent and direction are dropped
    // and unknown ones such as "own" are carried over. A divider closes the line before it even
    // without a newline, and text after the last newline still gets its paragraph.
    const Case cases[] = {
        {"a word and a newline", R"([{"insert":"word\n"}])", R"([{"type":"paragraph","data":{"delta":[{"insert":"word"}]}}])"},
        {"a heading", R"([{"insert":"T"},{"insert":"\n","attributes":{"header":2}}])",
         R"([{"type":"heading","data":{"level":2,"delta":[{"insert":"T"}]}}])"},
        {"a heading without a level", R"([{"insert":"T"},{"insert":"\n","attributes":{"header":null}}])",
         R"([{"type":"heading","data":{"level":1,"delta":[{"insert":"T"}]}}])"},
        {"lists", R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"checked"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"unchecked"}},{"insert":"c"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"d"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"e"},{"insert":"\n","attributes":{"list":"other"}}])",
         R"([{"type":"todo_list","data":{"checked":true,"delta":[{"insert":"a"}]}},{"type":"todo_list","data":{"checked":false,"delta":[{"insert":"b"}]}},{"type":"bulleted_list","data":{"delta":[{"insert":"c"}]}},{"type":"numbered_list","data":{"delta":[{"insert":"d"}]}},{"type":"paragraph","data":{"delta":[{"insert":"e"}]}}])"},
        {"quote and code", R"([{"insert":"q\n","attributes":{"blockquote":true}},{"insert":"c\n","attributes":{"code-block":true}}])",
         R"([{"type":"quote","data":{"delta":[{"insert":"q"}]}},{"type":"code","data":{"delta":[{"insert":"c"}]}}])"},
        {"inline attributes renamed",
         R"([{"insert":"x","attributes":{"link":"https://a.b","strike":true,"align":"right","indent":1,"direction":"rtl","color":"#f00","background":"#0f0","own":5}},{"insert":"\n"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"x","attributes":{"href":"https://a.b","strikethrough":true,"font_color":"#f00","bg_color":"#0f0","own":5}}]}}])"},
        {"a divider between lines", R"([{"insert":"a"},{"insert":{"divider":true}},{"insert":"b\n"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}},{"type":"divider","data":{}},{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}])"},
        {"text after the last newline", R"([{"insert":"a\nb"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}},{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}])"},
        {"embeds", R"([{"insert":{"mention":"{\"type\":\"person\",\"id\":\"p1\"}"}},{"insert":{"tag":"{\"id\":\"t1\",\"name\":\"work\"}"}},{"insert":{"priority":"{}"}},{"insert":{"image":"x"}},{"insert":"\n"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"mention":{"type":"person","id":"p1","name":"unknown","triggerType":"at"}}},{"insert":"￼","attributes":{"tag":{"id":"t1","name":"work","color":null}}},{"insert":"￼","attributes":{"priority":{"priority":"none"}}},{"insert":"[embed]"}]}}])"},
        {"broken embeds", R"([{"insert":{"mention":"not json"}},{"insert":{"tag":7}},{"insert":{"priority":"{\"priority\":3}"}},{"insert":"\n"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"@unknown"},{"insert":"#unknown"},{"insert":"!unknown"}]}}])"},
        {"entries that are not operations", R"([3,{"insert":5},{"retain":1},{"insert":"a\n"}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}])"},
        {"nothing usable", R"([{"insert":7}])", R"([{"type":"paragraph","data":{"delta":[]}}])"},
    };
    // Embeds carry their payload as JSON text inside a string. Missing fields get defaults, such
    // as the name "unknown" or the priority "none". A payload that cannot be used becomes plain
    // text like "@unknown", and an embed of an unknown kind becomes "[embed]". When no operation
    // is usable the page still has one empty paragraph.
    for (const auto &c : cases) {
        LogCapture log;
        const Json document = quillDeltaToDocument(json(c.operations));
        EXPECT_EQ(dumpJsonUtf8(document["document"]["children"]), c.blocks) << c.name;
    }

    LogCapture log;
    // A broken embed does not fail the conversion; it costs one log line. Only the start of that
    // line is compared, as the rest is the parser's own message.
    quillDeltaToDocument(json(R"([{"insert":{"mention":"nope"}}])"));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("quillDeltaToDocument: mention embed parse failed: ")) << log.lines()[0].toStdString();

    // These do stop the conversion: attributes that are not an object, a null list kind and a
    // fractional header level. A null header, by contrast, was accepted above as level 1. The
    // controller catches such an error, logs it and turns to the plain text.
    for (const char *bad : {R"([{"insert":"a","attributes":[]}])", R"([{"insert":"a\n","attributes":{"list":null}}])",
                            R"([{"insert":"a\n","attributes":{"header":1.5}}])"})
        EXPECT_ANY_THROW(quillDeltaToDocument(json(bad))) << bad;
}

TEST(DocumentLoading, SelectionGuardPullsEndsBackIntoTheText)
{
    VirtualScheduler scheduler;
    UnifiedEditorController controller(QStringLiteral(R"([{"insert":"hello\nworld\n"}])"), std::nullopt, scheduler);
    editor::EditorState &state = controller.editorState();
    // Ends exactly at the end of "world", so any deletion in that block leaves the end too far
    // out.
    state.updateSelection(editor::Selection{{{0}, 2}, {{1}, 5}});

    // A change the selection did not follow (a remote edit) leaves the end past the text.
    editor::Transaction remote = state.transaction();
    // Deleting three characters from offset 2 leaves "wo". With keepSelection the end stays at 5
    // until the guard pulls it back to 2, while the start in the untouched block keeps its offset.
    remote.deleteText({1}, 2, 3);
    remote.options.keepSelection = true;
    state.apply(remote);
    EXPECT_EQ(state.selection()->end.offset, 5); // not yet: the guard waits a microtask
    scheduler.runMicrotasks();
    EXPECT_EQ(state.selection(), (editor::Selection{{{0}, 2}, {{1}, 2}}));

    // A selection set past the end is pulled back at once; a path that leads nowhere is left alone.
    state.updateSelection(editor::Selection::collapsed({0}, 99));
    // "hello" has five characters, so 99 becomes 5. Path 7 names no block, which leaves no length
    // to measure against.
    EXPECT_EQ(state.selection(), editor::Selection::collapsed({0}, 5));
    state.updateSelection(editor::Selection::collapsed({7}, 99));
    EXPECT_EQ(state.selection(), editor::Selection::collapsed({7}, 99));
}

TEST(DocumentLoading, TypedTextNextToAnEmbedStaysPlainAndListenersHearChanges)
{
    VirtualScheduler scheduler;
    int changes = 0;
    UnifiedEditorController controller(
        QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"mention":{"id":"p1","name":"Ann"},"bold":true}}]}}]}})"),
        std::nullopt, scheduler, [&changes] { ++changes; });
    editor::EditorState &state = controller.editorState();
    // The embed counts as one character, so offset 1 is directly behind it. The typed text takes
    // over bold from there but not the mention; otherwise it would be treated as part of the
    // embed.
    state.updateSelection(editor::Selection::collapsed({0}, 1));
    state.insertTextAtSelection(QStringLiteral(" hi"));
    // One call for the insertion; moving the selection before it did not count as a change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dumpJsonUtf8(state.document().nodeAt({0})->delta().toJson()),
              R"([{"insert":"￼","attributes":{"mention":{"id":"p1","name":"Ann"},"bold":true}},{"insert":" hi","attributes":{"bold":true}}])");
    EXPECT_TRUE(isDocumentEmpty(editor::Document::blank()));
    EXPECT_FALSE(isDocumentEmpty(state.document()));
}

TEST(DocumentLoading, TheSavedTextFollowsEveryChangeOfTheDocument)
{
    VirtualScheduler scheduler;
    UnifiedEditorController controller(
        QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}]}})"),
        std::nullopt, scheduler);
    editor::EditorState &state = controller.editorState();
    const QString opened = controller.documentJsonText();
    // Asking again without a change in between must give the same text.
    EXPECT_EQ(controller.documentJsonText(), opened);

    state.updateSelection(editor::Selection::collapsed({0}, 1));
    state.insertTextAtSelection(QStringLiteral("b"));
    const QString typed = controller.documentJsonText();
    EXPECT_NE(typed, opened);
    // Compared with a text written from the document at this moment, which shows that the
    // controller's answer is not left over from before the typing.
    EXPECT_EQ(typed, editorDocumentJsonText(state.document()));

    // Undo and redo change the document as typing does, so the text has to follow them in both
    // directions.
    state.undo();
    EXPECT_EQ(controller.documentJsonText(), opened);
    state.redo();
    EXPECT_EQ(controller.documentJsonText(), typed);

    // A transaction that fails leaves the document, and so the text, as it was.
    editor::Transaction broken = state.transaction();
    // There is no block at path 7, so applying this throws.
    broken.replaceText({7}, 0, 0, QStringLiteral("x"), Json());
    EXPECT_ANY_THROW(state.apply(broken));
    // The first check shows that the text did not move, the second that the document did not
    // either, since it still writes out to the same text.
    EXPECT_EQ(controller.documentJsonText(), typed);
    EXPECT_EQ(controller.documentJsonText(), editorDocumentJsonText(state.document()));
}

} // namespace
} // namespace quellory
