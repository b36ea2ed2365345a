// The code block: its header, its label commit and the copy button's "Copied" time.

#include "features/editor/public/code_block.h"

#include "features/editor/blocks/inline_field_editor.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

// Loads a document holding one code block and checks the block through an editor view. Header
// visibility is read from the view's read-only state and the block's data, a label edit goes from
// the inline field into the stored data, and a copy goes to the clipboard and starts a timed
// "copied" state. That last test waits in real time.
struct CodeEditor {
    explicit CodeEditor(Json data) : state(documentOf(std::move(data))), view(state)
    {
        block.setEditor(&view);
        block.setBlockKey(BlockEditorView::keyOf(*state.document().nodeAt({0})));
    }
    // Static because the constructor calls it to initialise `state`, before any member exists.
    static Document documentOf(Json data)
    {
        const Json code{{"type", "code"}, {"data", std::move(data)}};
        return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", Json::array({code})}}}});
    }
    Json data() const { return editor::nodeToJson(*state.document().nodeAt({0}))["data"]; }

    EditorState state;
    BlockEditorView view;
    CodeBlock block;
};

Json text(const char *insert)
{
    return Json::array({Json{{"insert", insert}}});
}

TEST(CodeBlockTest, TheHeaderShowsWhileEditableOrWithALabelOrALanguage)
{
    struct Case {
        Json data;
        bool readOnly;
        bool header;
    };
    // An editable block shows its header even with nothing to put in it; a read-only one needs a
    // label or a language.
    const Case cases[] = {
        {Json{{"delta", text("ls")}}, false, true},
        {Json{{"delta", text("ls")}}, true, false},
        {Json{{"delta", text("ls")}, {"language", " Python"}}, true, true},
        {Json{{"delta", text("ls")}, {"label", "Setup"}}, true, true},
    };
    for (const Case &c : cases) {
        CodeEditor editor(c.data);
        editor.view.setReadOnly(c.readOnly);
        EXPECT_EQ(editor.block.showsHeader(), c.header) << c.data.dump() << (c.readOnly ? " read-only" : "");
    }
    CodeEditor stored(Json{{"delta", text("ls")}, {"language", " Python"}});
    EXPECT_EQ(stored.block.language(), " Python") << "shown as stored";
}

TEST(CodeBlockTest, ALabelOfBlanksClearsTheLabel)
{
    CodeEditor editor(Json{{"delta", text("ls")}, {"label", "Setup"}});
    editor.block.startLabel();
    // The commit trims, so "  Build  " is stored as "Build". Three blanks trim to nothing, and
    // then the key is removed rather than stored as an empty string.
    editor.block.labelField()->setText(QStringLiteral("  Build  "));
    editor.block.labelField()->commit();
    EXPECT_EQ(editor.data().at("label"), "Build");
    editor.block.startLabel();
    editor.block.labelField()->setText(QStringLiteral("   "));
    editor.block.labelField()->commit();
    EXPECT_FALSE(editor.data().contains("label"));
    editor.view.setReadOnly(true);
    EXPECT_FALSE(editor.block.showsHeader()) << "no label and no language left in a read-only note";
}

TEST(CodeBlockTest, CopiedLastsTwoSecondsAfterTheLatestCopy)
{
    CodeEditor editor(Json{{"delta", text("make all")}});
    editor.view.setReadOnly(true);
    editor.block.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("make all")) << "read-only notes copy too";
    EXPECT_TRUE(editor.block.copied());
    QTest::qWait(1200);
    editor.block.copy();
    // By now 2400 ms have passed since the first copy, more than its two seconds, but only about
    // 1200 ms since the second. A time that had not been restarted would have run out.
    QTest::qWait(1200);
    EXPECT_TRUE(editor.block.copied()) << "the second copy started the time again";
    // Polls until the state ends, since the exact moment depends on the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!editor.block.copied(), 2000);
}

} // namespace
} // namespace quellory
