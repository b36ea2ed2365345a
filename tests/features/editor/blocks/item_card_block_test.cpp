// The item card's writes: the label and example commits, the icon and colour sheet's taps, and the
// card model that the editor's view reads, each write one transaction on the card's node.

#include "features/editor/public/card_icon_color_sheet.h"
#include "features/editor/blocks/inline_field_editor.h"
#include "features/editor/public/item_card_block.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"
#include "ui/theme/material_icons.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

// Any "delta" passed in is overwritten, so a card built here always has the text "A fruit" and a
// case lists only the keys it is about. An empty object gives a card with text and nothing else
// set.
Json card(Json data)
{
    data["delta"] = Json::array({Json{{"insert", "A fruit"}}});
    return Json{{"type", "item_card"}, {"data", std::move(data)}};
}

// The block becomes the only child of the page, which is why the tests find it again as the root's
// child 0.
Document documentOf(Json block)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", Json::array({std::move(block)})}}}});
}

// An editor over one card, counting the transactions applied to it.
struct CardEditor {
    // The signal is connected once the state already holds the document, so the count starts from
    // a loaded card. The lambda captures this, so the object has to stay where it was built.
    explicit CardEditor(Json data) : state(documentOf(card(std::move(data))))
    {
        QObject::connect(&state, &EditorState::transactionApplied, [this](const editor::TransactionEvent &event) {
            // Counting the After phase alone keeps a transaction from being counted again for a
            // signal sent in another phase.
            if (event.phase == editor::TransactionEvent::Phase::After)
                ++transactions;
        });
    }
    // Looked up from the current document on each call, so a check made after a commit or an undo
    // reads the node as it is then.
    const editor::Node &node() const { return *state.document().root().childAt(0); }
    Json data() const { return editor::nodeToJson(node())["data"]; }

    EditorState state;
    int transactions = 0;
};

// A colour written as six hex digits has no alpha and QColor makes it opaque, so "#7A8560" gives
// 0xFF7A8560, which is 4286219616 in decimal, the number the cards store.
quint32 argbOf(const char *hex)
{
    return QColor(QLatin1String(hex)).rgba();
}

// The two commits differ when nothing is left after trimming: a label falls back to "Label", while
// an example has no default and its key is removed.
TEST(ItemCardWritesTest, CommitsTrimAndFallBackWhileTheOtherKeysStay)
{
    struct Case {
        const char *what;
        bool label;
        QString typed;
        Json written; // null: the key is cleared
    };
    const Case cases[] = {
        {"a label is trimmed", true, QStringLiteral("  Apple \t"), "Apple"},
        {"a label of spaces writes the default back", true, QStringLiteral("   "), "Label"},
        {"an empty label writes the default back", true, QString(), "Label"},
        {"an example is trimmed", false, QStringLiteral(" e.g. a Granny Smith  "), "e.g. a Granny Smith"},
        {"an example of spaces clears it", false, QStringLiteral("  "), Json()},
    };
    for (const Case &c : cases) {
        // Each case gets a new editor, so the count starts at 0 and the undo below has just this
        // commit to take back. Both texts are set beforehand, so the one that is not typed can be
        // checked as well.
        CardEditor editor(Json{{"label", "Old"}, {"example", "Old example"}, {"icon", 61585}, {"color", 4286219616}});
        if (c.label)
            commitItemCardLabel(editor.state, editor.node(), c.typed);
        else
            commitItemCardExample(editor.state, editor.node(), c.typed);
        const Json data = editor.data();
        const char *key = c.label ? "label" : "example";
        // A cleared key has to be absent. A stored null would fail here, although value() with a
        // null default could not tell the two apart.
        if (c.written.is_null())
            EXPECT_FALSE(data.contains(key)) << c.what;
        else
            EXPECT_EQ(data.value(key, Json()), c.written) << c.what;
        // The commit must change its own key and leave the others as they were, so the icon, the
        // colour and the other text are compared with their starting values.
        EXPECT_EQ(data.value("icon", Json()), 61585) << c.what;
        EXPECT_EQ(data.value("color", Json()), 4286219616) << c.what;
        EXPECT_EQ(data.value(c.label ? "example" : "label", Json()), c.label ? "Old example" : "Old") << c.what;
        // Checked before the undo, so the number covers the commit alone.
        EXPECT_EQ(editor.transactions, 1) << c.what;
        editor.state.undo();
        EXPECT_EQ(editor.data().value(key, Json()), c.label ? "Old" : "Old example") << c.what << ": one undo step";
    }
}

// The content is what the view shows, not the raw data: a missing or null label reads as "Label",
// and an empty example reads as no example.
TEST(ItemCardWritesTest, ContentReadsDefaultsAndIgnoresUnknownIcons)
{
    struct Case {
        const char *what;
        Json data;
        QString label;
        std::optional<QString> example;
        std::optional<int> icon;
        std::optional<quint32> color;
    };
    // An icon number goes through a lookup. 12345 matches no icon and gives none, while the older
    // 58055 gives the icon whose code point is now 61585.
    const Case cases[] = {
        {"nothing set", Json::object(), QStringLiteral("Label"), std::nullopt, std::nullopt, std::nullopt},
        {"all set", Json{{"label", "Apple"}, {"example", "Fuji"}, {"icon", 58877}, {"color", qint64(argbOf("#7A8560"))}},
         QStringLiteral("Apple"), QStringLiteral("Fuji"), 58877, argbOf("#7A8560")},
        {"an icon not in the grid", Json{{"icon", 12345}}, QStringLiteral("Label"), std::nullopt, std::nullopt, std::nullopt},
        {"an older code point of Folder", Json{{"icon", 58055}}, QStringLiteral("Label"), std::nullopt, 61585, std::nullopt},
        {"an empty example", Json{{"example", ""}}, QStringLiteral("Label"), std::nullopt, std::nullopt, std::nullopt},
        {"null values", Json{{"label", nullptr}, {"icon", nullptr}}, QStringLiteral("Label"), std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const Case &c : cases) {
        CardEditor editor(c.data);
        const ItemCardContent content = itemCardContent(editor.node());
        EXPECT_EQ(content.label, c.label) << c.what;
        EXPECT_EQ(content.example, c.example) << c.what;
        // The code point compared is that of the icon found, not the number in the node, so the
        // older Folder case expects 61585 although 58055 is stored.
        EXPECT_EQ(content.icon ? std::optional<int>(content.icon->codePoint) : std::nullopt, c.icon) << c.what;
        EXPECT_EQ(content.color, c.color) << c.what;
    }
}

// The field is idle until start() and idle again after a commit. While idle it drops setText() and
// commit(), which is what lets Enter and the loss of focus both call commit().
TEST(InlineFieldEditorTest, CommitsOnceWithTheTrimmedText)
{
    QStringList committed;
    InlineFieldEditor field([&](const QString &text) { committed << text; });
    field.setText(QStringLiteral("ignored while idle"));
    field.commit();
    EXPECT_TRUE(committed.isEmpty()) << "nothing to commit while idle";
    EXPECT_TRUE(field.text().isEmpty());

    field.start(QStringLiteral("Apple"));
    EXPECT_TRUE(field.editing());
    EXPECT_EQ(field.text(), QStringLiteral("Apple"));
    field.setText(QStringLiteral("  Pear  "));
    field.commit(); // Enter
    field.commit(); // then the field loses the focus
    // Comparing the whole list checks two things at once: the text was trimmed, and the second
    // commit added no entry.
    EXPECT_EQ(committed, QStringList{QStringLiteral("Pear")});
    EXPECT_FALSE(field.editing());

    // The field passes the empty text on and knows no default. Turning it into "Label" or a
    // cleared key is left to the commit functions tested above.
    field.start(QStringLiteral("   "));
    field.commit();
    EXPECT_EQ(committed.last(), QString()) << "only spaces commit the empty text";
}

TEST(ItemCardBlockTest, EditsTheLabelAndExampleInPlaceOnlyWhileEditable)
{
    // The locals are destroyed in reverse order, so the block goes before the view it was given,
    // and the view before the state it was built on.
    CardEditor editor(Json::object());
    BlockEditorView view(editor.state);
    ItemCardBlock block;
    block.setEditor(&view);
    block.setBlockKey(BlockEditorView::keyOf(editor.node()));
    ASSERT_TRUE(block.readable());
    EXPECT_EQ(block.label(), QStringLiteral("Label"));
    EXPECT_FALSE(block.hasExample());
    EXPECT_EQ(block.placeholder(), QStringLiteral("Describe it…"));

    block.startLabel();
    ASSERT_TRUE(block.labelField()->editing());
    EXPECT_EQ(block.labelField()->text(), QStringLiteral("Label")) << "the edit starts from the shown label";
    block.labelField()->setText(QStringLiteral(" Apple "));
    block.labelField()->commit();
    // The spaces typed around the text are gone from the node, and the block's own label changes
    // without the key being set again.
    EXPECT_EQ(editor.data().value("label", Json()), "Apple");
    EXPECT_EQ(block.label(), QStringLiteral("Apple")) << "the card follows its node";

    block.startExample();
    // With no example stored the edit starts empty. The placeholder is only shown and never
    // becomes text to commit.
    EXPECT_EQ(block.exampleField()->text(), QString());
    block.exampleField()->setText(QStringLiteral("Fuji"));
    block.exampleField()->commit();
    EXPECT_EQ(block.example(), QStringLiteral("Fuji"));
    // One transaction for each of the two commits; starting an edit writes nothing.
    EXPECT_EQ(editor.transactions, 2);

    // Read-only is switched on after the block was set up, so the block has to follow the view's
    // current state. Neither start call opens its field, and so nothing can be committed.
    view.setReadOnly(true);
    EXPECT_FALSE(block.editable());
    block.startLabel();
    block.startExample();
    EXPECT_FALSE(block.labelField()->editing());
    EXPECT_FALSE(block.exampleField()->editing());
    EXPECT_EQ(editor.transactions, 2);
}

TEST(CardIconColorSheetTest, EachTapWritesItsKeyAtOnce)
{
    CardEditor editor(Json::object());
    BlockEditorView view(editor.state);
    CardIconColorSheet sheet(&view, BlockEditorView::keyOf(editor.node()));
    EXPECT_EQ(sheet.title(), QStringLiteral("Card icon & color"));
    EXPECT_EQ(sheet.accent(), QColor(0xE2, 0x72, 0x5B)) << "no colour yet";
    // The first cell stands for no icon, so the known icons begin at index 1. That is why choosing
    // the first known icon selects cell 1 below.
    const QVariantList cells = sheet.iconCells();
    ASSERT_EQ(cells.size(), 26);
    EXPECT_TRUE(cells.front().toMap().value("selected").toBool()) << "the no-icon cell";
    const QVariantList swatches = sheet.swatches();
    ASSERT_EQ(swatches.size(), 19);
    EXPECT_EQ(swatches.at(7).toMap().value("name"), QStringLiteral("Olive"));

    // Read as 64 bits because 0xFF7A8560 is 4286219616, more than a signed 32-bit number holds. It
    // also keeps -1 apart from the colours, as the value that clears.
    const qint64 olive = swatches.at(7).toMap().value("argb").toLongLong();
    EXPECT_EQ(olive, qint64(0xFF7A8560));
    sheet.chooseColor(olive);
    sheet.chooseIcon(knownIcons().front().codePoint); // Folder
    // The two taps are not gathered into one write, so each can be undone by itself.
    EXPECT_EQ(editor.transactions, 2);
    EXPECT_EQ(editor.data().value("color", Json()), qint64(0xFF7A8560));
    EXPECT_EQ(editor.data().value("icon", Json()), 61585);
    EXPECT_EQ(sheet.accent(), QColor(0x7A, 0x85, 0x60));
    EXPECT_TRUE(sheet.iconCells().at(1).toMap().value("selected").toBool());
    EXPECT_TRUE(sheet.swatches().at(7).toMap().value("selected").toBool());

    sheet.chooseColor(olive);
    EXPECT_EQ(editor.transactions, 3) << "the same colour again is written again";

    // -1 removes the key and is not stored as a number; the first cell and the first swatch are
    // then the selected ones.
    sheet.chooseIcon(-1);
    sheet.chooseColor(-1);
    EXPECT_FALSE(editor.data().contains("icon"));
    EXPECT_FALSE(editor.data().contains("color"));
    EXPECT_TRUE(sheet.iconCells().front().toMap().value("selected").toBool());
    EXPECT_TRUE(sheet.swatches().front().toMap().value("selected").toBool());

    // A sheet opened on a card reads its values.
    CardIconColorSheet again(&view, BlockEditorView::keyOf(editor.node()));
    EXPECT_FALSE(again.selectedIcon());
    // The last write was the clearing of the colour, so one undo brings olive back and leaves the
    // icon cleared.
    editor.state.undo();
    CardIconColorSheet afterUndo(&view, BlockEditorView::keyOf(editor.node()));
    EXPECT_EQ(afterUndo.selectedColor(), quint32(0xFF7A8560));
}

} // namespace
} // namespace quellory
