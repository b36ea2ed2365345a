// The editor's "/" menu: where a slash opens it, how the typed query filters it, the keys that move
// through it, and what choosing an entry leaves in the document.

#include "features/notes/editor/editor_slash_menu.h"

#include "platform/json/json.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

// Empty text gives a delta without operations instead of an insert of "", so the block starts out
// truly empty.
Json textBlock(const char *type, const char *text)
{
    const Json delta = text[0] ? Json::array({Json{{"insert", text}}}) : Json::array();
    return Json{{"type", type}, {"data", Json{{"delta", delta}}}};
}

// Puts the blocks under a page root, so the path {i} names the i-th of them.
Document documentOf(Json children)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}});
}

class SlashMenuFixture {
public:
    explicit SlashMenuFixture(Json children) : state(documentOf(std::move(children))), view(state), menu(view)
    {
        // Hands the menu's commands to the view; the tests then reach the menu through handleKey,
        // as a typed key would.
        view.setCommands(menu.commands());
    }

    // The node is dereferenced unchecked, so the block must exist.
    QString keyOf(int block) const { return BlockEditorView::keyOf(*state.document().nodeAt({block})); }

    // A "/" typed at `offset` of a block: true when the menu took it (it typed the slash itself).
    bool typeSlash(int block, int offset)
    {
        // The caret is moved first so that the document's selection and the offset passed with the
        // key agree.
        state.updateSelection(editor::Selection::collapsed({block}, offset));
        return view.handleKey(keyOf(block), Qt::Key_Slash, 0, QStringLiteral("/"), false, offset, false, true, true);
    }

    // Text the row's own field types (the menu leaves it alone).
    void type(const QString &text) { view.insertText(text); }

    // Sends a key at the end of the current selection, or at the start of block 0 when there is
    // none. The text is empty because these keys type nothing.
    bool key(Qt::Key key, bool autoRepeat = false)
    {
        const qsizetype caret = state.selection() ? state.selection()->end.offset : 0;
        const int block = state.selection() ? state.selection()->end.path.value(0) : 0;
        return view.handleKey(keyOf(block), key, 0, QString(), autoRepeat, int(caret), false, true, true);
    }

    QString textOf(int block) const { return state.document().nodeAt({block})->delta().plainText(); }

    // The menu's rows are of two kinds: a map with "section" is a heading and gives its title, any
    // other is an entry and gives its name. Both come back in one list, so a test can check
    // grouping and order together.
    QStringList shownRows() const
    {
        QStringList rows;
        for (const QVariant &row : menu.rows()) {
            const QVariantMap map = row.toMap();
            rows << (map.contains(QStringLiteral("section")) ? map.value(QStringLiteral("section")).toString()
                                                             : map.value(QStringLiteral("name")).toString());
        }
        return rows;
    }

    // The order of these three matters: the view is built on the state and the menu on the view,
    // and members are initialised in the order they are declared.
    EditorState state;
    BlockEditorView view;
    EditorSlashMenu menu;
};

TEST(EditorSlashMenuTest, ASlashOpensTheMenuOnlyAtABlocksStartOrAfterABlank)
{
    struct Case {
        const char *type;
        const char *text;
        int offset;
        bool opens;
    };
    // In "a b" offset 2 comes right after the blank at index 1, so the menu opens. Offset 4 in "x
    // = " follows a blank too, and only the block's type keeps the menu shut.
    const Case cases[] = {
        {"paragraph", "ab", 1, false},   // inside a word: a plain slash
        {"paragraph", "ab", 0, true},    // at the start of the block
        {"paragraph", "a b", 2, true},   // after a blank
        {"heading", "", 0, true},        // an empty block
        {"code", "x = ", 4, false},      // code keeps its slashes
    };
    for (const Case &c : cases) {
        SlashMenuFixture fixture(Json::array({textBlock(c.type, c.text)}));
        EXPECT_EQ(fixture.typeSlash(0, c.offset), c.opens) << c.type << " \"" << c.text << "\" at " << c.offset;
        EXPECT_EQ(fixture.menu.isOpen(), c.opens);
        if (c.opens)
            EXPECT_EQ(fixture.textOf(0), QString::fromLatin1(c.text).insert(c.offset, u'/')) << "the menu types the slash";
    }
}

TEST(EditorSlashMenuTest, TheQueryFiltersTheSectionsAndANoMatchEndedByABlankCloses)
{
    SlashMenuFixture fixture(Json::array({textBlock("paragraph", "")}));
    ASSERT_TRUE(fixture.typeSlash(0, 0));
    EXPECT_EQ(fixture.shownRows().first(), "TEXT");
    // Each of the two headings appears once, so the sum is 2; a repeated or missing section would
    // change it.
    EXPECT_EQ(fixture.shownRows().count("TEXT") + fixture.shownRows().count("LISTS"), 2);

    for (const QVariant &row : fixture.menu.rows())
        if (!row.toMap().contains(QStringLiteral("section")))
            EXPECT_FALSE(row.toMap().value(QStringLiteral("iconText")).toString().isEmpty())
                << row.toMap().value(QStringLiteral("name")).toString().toStdString() << " has no icon";

    // The query is what follows the slash, so the block holds "/hea" while the query is "hea".
    fixture.type(QStringLiteral("hea"));
    EXPECT_EQ(fixture.menu.query(), "hea");
    // LISTS is gone with its heading, since none of its entries match.
    EXPECT_EQ(fixture.shownRows(), (QStringList{"TEXT", "Heading 1", "Heading 2", "Heading 3"}));

    // Text adds to the query, which is now "heazzz" and matches nothing; only the blank typed next
    // ends it.
    fixture.type(QStringLiteral("zzz"));
    EXPECT_TRUE(fixture.menu.isOpen()) << "no match yet keeps the menu open to say so";
    EXPECT_EQ(fixture.menu.itemCount(), 0);
    fixture.type(QStringLiteral(" "));
    EXPECT_FALSE(fixture.menu.isOpen());
    EXPECT_EQ(fixture.textOf(0), "/heazzz ") << "closing leaves what was typed";
}

TEST(EditorSlashMenuTest, ArrowsWrapAndEscapeOrALeavingCaretCloses)
{
    // The second block is there for the end of the test, where the caret leaves the block with the
    // slash.
    SlashMenuFixture fixture(Json::array({textBlock("paragraph", ""), textBlock("paragraph", "next")}));
    ASSERT_TRUE(fixture.typeSlash(0, 0));
    fixture.type(QStringLiteral("list"));
    ASSERT_EQ(fixture.shownRows(), (QStringList{"LISTS", "Bullet list", "Numbered list", "To-do list", "Toggle list"}));
    // The highlight starts on entry 0, so three steps reach 3, the last of the four lists. Section
    // headings are not counted.
    for (int step = 0; step < 3; ++step)
        EXPECT_TRUE(fixture.key(Qt::Key_Down));
    EXPECT_EQ(fixture.menu.highlighted(), 3);
    fixture.key(Qt::Key_Down);
    EXPECT_EQ(fixture.menu.highlighted(), 0) << "down from the last wraps to the first";
    fixture.key(Qt::Key_Up);
    EXPECT_EQ(fixture.menu.highlighted(), 3) << "up from the first wraps to the last";

    // Taken but without effect: the key does not reach the editor, and no entry is chosen, so an
    // Enter held down cannot pick one by accident.
    EXPECT_TRUE(fixture.key(Qt::Key_Return, true)) << "a repeated Enter is swallowed";
    EXPECT_TRUE(fixture.menu.isOpen());
    EXPECT_TRUE(fixture.key(Qt::Key_Escape));
    EXPECT_FALSE(fixture.menu.isOpen());
    EXPECT_EQ(fixture.textOf(0), "/list");

    // The caret moving to another block closes it as well.
    ASSERT_TRUE(fixture.typeSlash(1, 0));
    // Only the selection changes here and no key is sent, so the menu has to follow the selection
    // by itself.
    fixture.state.updateSelection(editor::Selection::collapsed({0}, 1));
    EXPECT_FALSE(fixture.menu.isOpen());
    EXPECT_FALSE(fixture.key(Qt::Key_Escape)) << "a closed menu takes no keys";
}

TEST(EditorSlashMenuTest, ChoosingAnEntryTakesTheQueryOutAndInsertsTheBlock)
{
    // In an otherwise empty paragraph the heading takes its place.
    SlashMenuFixture empty(Json::array({textBlock("paragraph", "")}));
    ASSERT_TRUE(empty.typeSlash(0, 0));
    // "h2" is not part of the name "Heading 2", so an entry can be found by more than the text it
    // shows.
    empty.type(QStringLiteral("h2"));
    EXPECT_TRUE(empty.key(Qt::Key_Return));
    EXPECT_FALSE(empty.menu.isOpen());
    // Still one block: the heading replaced the paragraph instead of being added below it.
    ASSERT_EQ(empty.state.document().root().childCount(), 1);
    const editor::Node *heading = empty.state.document().nodeAt({0});
    EXPECT_EQ(heading->type(), "heading");
    EXPECT_EQ(heading->data().at("level").get<int>(), 2);
    // No text is left, so the slash went out together with the query.
    EXPECT_EQ(heading->textLength(), 0);

    // After text the new block goes below, and the caret with it.
    SlashMenuFixture written(Json::array({textBlock("paragraph", "Intro ")}));
    // Offset 6 is the end of "Intro ", right after its blank, where a slash may open the menu.
    ASSERT_TRUE(written.typeSlash(0, 6));
    written.type(QStringLiteral("todo"));
    // Tab chooses the highlighted entry just as Enter does.
    EXPECT_TRUE(written.key(Qt::Key_Tab));
    EXPECT_EQ(written.textOf(0), "Intro ");
    const editor::Node *todo = written.state.document().nodeAt({1});
    ASSERT_TRUE(todo);
    EXPECT_EQ(todo->type(), "todo_list");
    EXPECT_FALSE(todo->data().at("checked").get<bool>());
    EXPECT_EQ(written.state.selection(), editor::Selection::collapsed({1}, 0));

    // Enter with nothing to choose closes the menu and goes on to the editor.
    SlashMenuFixture nothing(Json::array({textBlock("paragraph", "")}));
    ASSERT_TRUE(nothing.typeSlash(0, 0));
    nothing.type(QStringLiteral("zzz"));
    // False means the menu did not take the key although it closed, so Enter can still do its
    // usual work in the block.
    EXPECT_FALSE(nothing.key(Qt::Key_Return));
    EXPECT_FALSE(nothing.menu.isOpen());
}

} // namespace
} // namespace quellory
