// The callout: which stored values make it typed, what its view shows, and the style picker's marks
// and writes.

#include "features/editor/public/callout_block.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

// Checks the callout block and its style picker against a document whose one block, at path {0},
// is a callout. The data given by a test gets a fixed text added and is loaded into an editor
// state; a view sits on that state, and the block and the picker both reach the callout through
// the view and the block's key. What the picker writes is therefore visible in the block's getters
// and in the node's stored data.
Document calloutDocument(Json data)
{
    data["delta"] = Json::array({Json{{"insert", "Mind the gap"}}});
    const Json callout{{"type", "callout"}, {"data", std::move(data)}};
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", Json::array({callout})}}}});
}

struct CalloutEditor {
    explicit CalloutEditor(Json data) : state(calloutDocument(std::move(data))), view(state)
    {
        block.setEditor(&view);
        block.setBlockKey(key());
    }
    // Looked up by position on each call, so it gives the key of whatever node is first in the
    // document now.
    QString key() const { return BlockEditorView::keyOf(*state.document().nodeAt({0})); }
    Json data() const { return editor::nodeToJson(*state.document().nodeAt({0}))["data"]; }

    // The view is built on the state and the block points at the view, so this order makes each of
    // them outlive what uses it.
    EditorState state;
    BlockEditorView view;
    CalloutBlock block;
};

// Collects the labels of the selected cells, in order. Type chips carry theirs under "caption" and
// emoji cells under "emoji"; a cell without a "selected" value counts as not selected.
QStringList marked(const QVariantList &cells, const char *labelKey)
{
    QStringList found;
    for (const QVariant &cell : cells)
        if (cell.toMap().value(QStringLiteral("selected")).toBool())
            found << cell.toMap().value(QString::fromLatin1(labelKey)).toString();
    return found;
}

TEST(CalloutBlockTest, OnlyAnExactTypeNameMakesATypedCallout)
{
    struct Case {
        Json data;
        bool typed;
        QString caption;
        QString emoji;
        QStringList markedChips;
        QStringList markedEmoji;
    };
    // An absent icon shows as 💡. Any string stored as the type, even an unknown one, keeps the
    // emoji from being marked, while a null type counts as none and leaves 📌 marked.
    const Case cases[] = {
        {Json{{"icon", "🔥"}}, false, "", "🔥", {}, {"🔥"}},
        {Json::object(), false, "", "💡", {}, {"💡"}},
        {Json{{"icon", "🔥"}, {"calloutType", "tip"}}, true, "Tip", "🔥", {"Tip"}, {}},
        {Json{{"calloutType", "info"}}, true, "Info", "💡", {"Info"}, {}},
        // A misspelt or unknown type is a plain callout, and its picker marks nothing.
        {Json{{"icon", "🔥"}, {"calloutType", "Tip"}}, false, "", "🔥", {}, {}},
        {Json{{"calloutType", "warning"}}, false, "", "💡", {}, {}},
        {Json{{"icon", "📌"}, {"calloutType", nullptr}}, false, "", "📌", {}, {"📌"}},
    };
    for (const Case &c : cases) {
        CalloutEditor editor(c.data);
        const std::string shown = c.data.dump();
        EXPECT_TRUE(editor.block.readable()) << shown;
        EXPECT_EQ(editor.block.typed(), c.typed) << shown;
        EXPECT_EQ(editor.block.caption(), c.caption) << shown;
        EXPECT_EQ(editor.block.emoji(), c.emoji) << shown;
        const CalloutStylePicker picker(&editor.view, editor.key());
        EXPECT_EQ(marked(picker.typeChips(), "caption"), c.markedChips) << shown;
        EXPECT_EQ(marked(picker.emojiCells(), "emoji"), c.markedEmoji) << shown;
    }
}

TEST(CalloutBlockTest, PickingWritesTheCalloutOnceAndAnEmojiMakesItPlain)
{
    CalloutEditor editor(Json{{"icon", "🔥"}, {"calloutType", "tip"}});
    int finished = 0;
    {
        CalloutStylePicker picker(&editor.view, editor.key());
        QObject::connect(&picker, &CalloutStylePicker::finished, [&] { ++finished; });
        // Picks the emoji that is already stored: the icon stays the same, yet the type still has
        // to go.
        picker.chooseEmoji(QStringLiteral("🔥"));
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(editor.data().contains("calloutType")) << "the type is cleared";
    EXPECT_EQ(editor.data().at("icon"), "🔥");
    EXPECT_FALSE(editor.block.typed());
    EXPECT_EQ(editor.block.emoji(), "🔥");

    CalloutStylePicker(&editor.view, editor.key()).chooseType(QStringLiteral("note"));
    EXPECT_EQ(editor.block.caption(), "Note");
    EXPECT_EQ(editor.data().at("icon"), "🔥") << "a type keeps the emoji for later";

    // One undo step each.
    editor.state.undo();
    // One undo takes back the "note" type alone. Had both picks shared a step, the callout would
    // be typed "tip" again.
    EXPECT_FALSE(editor.block.typed());

    // A read-only note is never written.
    editor.view.setReadOnly(true);
    CalloutStylePicker(&editor.view, editor.key()).chooseType(QStringLiteral("info"));
    // The undo left the callout plain, so a written "info" would show up here as typed.
    EXPECT_FALSE(editor.block.typed());
    EXPECT_FALSE(editor.block.editable());
}

} // namespace
} // namespace quellory
