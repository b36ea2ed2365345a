// The note editor's typing rules: three backticks, "> " and Enter in a toggle list, each through the
// editor's key handling as the row's field hands it a key.

#include "features/notes/editor/editor_autoformat.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

Json block(const char *type, const char *text, Json data = Json::object(), Json children = Json::array())
{
    data["delta"] = text[0] ? Json::array({Json{{"insert", text}}}) : Json::array();
    Json node{{"type", type}, {"data", std::move(data)}};
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

struct RulesEditor {
    explicit RulesEditor(Json children)
        : state(Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}})), view(state)
    {
        view.setCommands(noteAutoformatCommands());
    }
    // A key typed at `offset` of the block at `path`; true when a rule took it.
    bool typeAt(const editor::NodePath &path, qsizetype offset, int key, const QString &text)
    {
        state.updateSelection(editor::Selection::collapsed(path, offset));
        return view.handleKey(BlockEditorView::keyOf(*state.document().nodeAt(path)), key, 0, text, false, int(offset),
                              false, true, true);
    }
    // The blocks as type:text, children in brackets.
    std::string shape() const { return shapeOf(state.document().root()); }
    static std::string shapeOf(const editor::Node &node)
    {
        std::string out;
        for (const auto &child : node.children()) {
            out += (out.empty() ? "" : " ") + child->type().toStdString() + ":" + child->delta().plainText().toStdString();
            if (child->childCount() > 0)
                out += "[" + shapeOf(*child) + "]";
        }
        return out;
    }

    EditorState state;
    BlockEditorView view;
};

TEST(NoteAutoformatTest, BackticksAndAGreaterThanTurnTheBlock)
{
    struct Case {
        const char *type;
        const char *text;
        int offset;
        int key;
        const char *typed;
        bool taken;
        std::string shape;
    };
    const Case cases[] = {
        {"paragraph", "``ls", 2, Qt::Key_QuoteLeft, "`", true, "code:ls"},
        {"heading", "``ls", 2, Qt::Key_QuoteLeft, "`", false, "heading:``ls"}, // code comes from paragraphs only
        {"paragraph", "a``", 3, Qt::Key_QuoteLeft, "`", false, "paragraph:a``"},
        {"todo_list", ">said", 1, Qt::Key_Space, " ", true, "quote:said"},
        {"quote", ">said", 1, Qt::Key_Space, " ", false, "quote:>said"},
        {"paragraph", ">>", 2, Qt::Key_Space, " ", false, "paragraph:>>"},
    };
    for (const Case &c : cases) {
        RulesEditor editor(Json::array({block(c.type, c.text)}));
        EXPECT_EQ(editor.typeAt({0}, c.offset, c.key, QString::fromLatin1(c.typed)), c.taken) << c.type << " " << c.text;
        EXPECT_EQ(editor.shape(), c.shape);
        if (c.taken)
            EXPECT_EQ(editor.state.selection(), editor::Selection::collapsed({0}, 0));
    }
}

TEST(NoteAutoformatTest, EnterInAToggleKeepsItsLinesInside)
{
    // Open: the rest of the line becomes the toggle's first block.
    RulesEditor open(Json::array({block("toggle_list", "Steps here", Json{{"collapsed", false}},
                                        Json::array({block("paragraph", "one")}))}));
    EXPECT_TRUE(open.typeAt({0}, 5, Qt::Key_Return, QStringLiteral("\r")));
    EXPECT_EQ(open.shape(), "toggle_list:Steps[paragraph: here paragraph:one]");
    EXPECT_EQ(open.state.selection(), editor::Selection::collapsed({0, 0}, 0));

    // Collapsed: a new open toggle below takes the rest.
    RulesEditor closed(Json::array({block("toggle_list", "Steps here", Json{{"collapsed", true}},
                                          Json::array({block("paragraph", "one")}))}));
    EXPECT_TRUE(closed.typeAt({0}, 5, Qt::Key_Return, QStringLiteral("\r")));
    EXPECT_EQ(closed.shape(), "toggle_list:Steps[paragraph:one] toggle_list: here");
    EXPECT_FALSE(closed.state.document().nodeAt({1})->data().at("collapsed").get<bool>());

    // Empty: the toggle becomes a paragraph and its blocks move up after it.
    RulesEditor empty(Json::array({block("toggle_list", "", Json{{"collapsed", false}},
                                         Json::array({block("paragraph", "one")}))}));
    EXPECT_TRUE(empty.typeAt({0}, 0, Qt::Key_Return, QStringLiteral("\r")));
    EXPECT_EQ(empty.shape(), "paragraph: paragraph:one");
}

} // namespace
} // namespace quellory
