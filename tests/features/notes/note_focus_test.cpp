// From the title into the body: the caret lands at the start or at the end of the first block's
// text, and stays where it was when there is no block to go to.

#include "features/notes/page/note_page_model.h"

#include "platform/editor/editor_state.h"
#include "platform/editor/node.h"
#include "platform/editor/view/block_editor_view.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Delta;
using editor::Document;
using editor::Node;

Document pageOf(std::initializer_list<QString> texts)
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    for (const QString &text : texts)
        page->appendChild(editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(text)));
    return Document(std::move(page));
}

TEST(NoteFocusTest, TheCaretGoesToTheFirstBlocksStartOrEnd)
{
    editor::EditorState state(pageOf({QStringLiteral("Pack 😀"), QStringLiteral("second")}));
    BlockEditorView view(state);
    QSignalSpy focus(&view, &BlockEditorView::focusRequested);

    focusEndOfFirstBlock(view);
    ASSERT_TRUE(state.selection());
    EXPECT_EQ(state.selection()->start, (editor::Position{{0}, 7})) << "the text's length in UTF-16";
    EXPECT_TRUE(state.selection()->isCollapsed());
    ASSERT_EQ(focus.size(), 1) << "the block takes the focus";
    EXPECT_EQ(focus.at(0).at(1).toInt(), 7);

    focusBodyStart(view);
    EXPECT_EQ(state.selection()->start, (editor::Position{{0}, 0}));
}

TEST(NoteFocusTest, WithoutABlockTheCaretStays)
{
    editor::EditorState state(Document(std::make_unique<Node>(QStringLiteral("page"))));
    BlockEditorView view(state);
    QSignalSpy focus(&view, &BlockEditorView::focusRequested);
    focusEndOfFirstBlock(view);
    focusBodyStart(view);
    EXPECT_FALSE(state.selection());
    EXPECT_EQ(focus.size(), 0);
}

} // namespace
} // namespace quellory
