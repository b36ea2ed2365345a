// Dropping a note's block on the upper or lower half of another: before or after it among its
// siblings, nothing where the block would stay put or would land inside itself, and the move one
// undo step.

#include "features/notes/editor/block_drop.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;
using editor::NodePath;

Json block(const char *text, Json children = Json::array())
{
    Json node{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", text}}})}}}};
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

// A, B (with B1, B2 inside), C, D.
Document sample()
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children",
        Json::array({block("A"), block("B", Json::array({block("B1"), block("B2")})), block("C"), block("D")})}}}});
}

// The blocks' texts in document order, a child after its parent and marked by its depth.
QString outline(const editor::Node &node, const QString &indent = QString())
{
    QString out;
    for (const auto &child : node.children())
        out += indent + child->delta().plainText() + QLatin1Char(' ') + outline(*child, indent + QLatin1Char('>'));
    return out;
}

TEST(BlockDropTest, ADropLandsBeforeOrAfterItsTargetAndNeverWhereTheBlockStaysOrInsideItself)
{
    struct Case {
        NodePath dragged;
        NodePath target;
        bool after;
        std::optional<NodePath> to;
        const char *outline;
    };
    const std::vector<Case> cases{
        // Within the top level, counted before the dragged block is taken out.
        {{0}, {2}, true, NodePath{3}, "B >B1 >B2 C A D "},
        {{3}, {0}, false, NodePath{0}, "D A B >B1 >B2 C "},
        {{0}, {3}, true, NodePath{4}, "B >B1 >B2 C D A "},
        // The halves next to the dragged block leave it where it is.
        {{2}, {2}, false, std::nullopt, ""},
        {{2}, {2}, true, std::nullopt, ""},
        {{2}, {1}, true, std::nullopt, ""},
        {{2}, {3}, false, std::nullopt, ""},
        // Into another parent, and out of it.
        {{0}, {1, 1}, false, NodePath{1, 1}, "B >B1 >A >B2 C D "},
        {{1, 0}, {3}, true, NodePath{4}, "A B >B2 C D B1 "},
        // Not among its own children.
        {{1}, {1, 0}, true, std::nullopt, ""},
        {{1}, {1, 1}, false, std::nullopt, ""},
    };
    for (const Case &c : cases) {
        EditorState state(sample());
        const editor::Node *dragged = state.document().nodeAt(c.dragged);
        const editor::Node *target = state.document().nodeAt(c.target);
        ASSERT_TRUE(dragged && target);
        const std::optional<NodePath> to = blockDropPath(state, *dragged, *target, c.after);
        EXPECT_EQ(to, c.to) << dragged->delta().plainText().toStdString() << " on "
                            << target->delta().plainText().toStdString() << (c.after ? " after" : " before");
        if (!to)
            continue;
        editor::Transaction move = state.transaction();
        move.moveNode(c.dragged, *to);
        state.apply(move);
        EXPECT_EQ(outline(state.document().root()), QString::fromUtf8(c.outline));
        state.undo();
        EXPECT_EQ(outline(state.document().root()), QStringLiteral("A B >B1 >B2 C D ")) << "one undo step";
    }
}

TEST(BlockDropTest, APlaceIsTheDocumentAndTheBlocksParentAndTheTopTakesNoDrops)
{
    EditorState state(sample());
    const editor::Node &top = state.document().root();
    const editor::Node &inner = *top.childAt(1)->childAt(0);
    const QString document = QString::number(top.id());
    EXPECT_EQ(blockDropDestination(state, inner),
              DropDestination::documentBlock(document, QString::number(top.childAt(1)->id())));
    EXPECT_EQ(blockDropDestination(state, *top.childAt(0)), DropDestination::documentBlock(document, document));
    EXPECT_EQ(blockDropDestination(state, top), DropDestination::documentBlock(document, document));
    EXPECT_FALSE(blockDropPath(state, *top.childAt(0), top, true)) << "the page has no place among siblings";

    const DragPayload payload = blockDragPayload(state, *top.childAt(1));
    const auto &drag = std::get<BlockDrag>(payload.item);
    EXPECT_EQ(drag.blockId, QString::number(top.childAt(1)->id()));
    EXPECT_EQ(drag.subtree, (QSet<QString>{QString::number(top.childAt(1)->id()), QString::number(inner.id()),
                                           QString::number(top.childAt(1)->childAt(1)->id())}));
}

} // namespace
} // namespace quellory
