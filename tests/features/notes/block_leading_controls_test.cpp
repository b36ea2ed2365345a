// The leading controls beside a note's blocks: a top-level heading in an editor that collapses
// headings gets a section toggle after its handle, both moved down to sit centred on the heading's
// first line; any other block (a nested heading too), a read-only editor and an editor without
// heading collapse get none.

#include "platform/editor/editor_state.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/editor/view/heading_collapse.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

Json headingBlock(Json level, Json children = Json::array())
{
    Json node{{"type", "heading"}, {"data", Json{{"level", std::move(level)}, {"delta", Json::array({Json{{"insert", "H"}}})}}}};
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

TEST(BlockLeadingControlsTest, AHeadingsControlsSitByItsLevelsRoomAboveAndLineHeight)
{
    struct Case {
        Json level;
        double fontSize;
        double topPadding;
        double controlsOffset;
        bool muted;
    };
    // Body text of 16 with 1.5 per line: top room 1.3, 1, 0.8, 0.65 lines; the heading's line is
    // its size times 1.25, and the 28-pixel controls are centred on it.
    const std::vector<Case> cases{
        {1, 22, 31.2, 31.2 + (27.5 - 28) / 2, false},
        {2, 19, 24, 24 + (23.75 - 28) / 2, false},
        {3, 17, 19.2, 19.2 + (21.25 - 28) / 2, false},
        {5, 15, 15.6, 15.6 + (18.75 - 28) / 2, true},
        {9, 15, 15.6, 15.6 + (18.75 - 28) / 2, true},
        {0, 22, 31.2, 31.2 + (27.5 - 28) / 2, false},
        {"2", 22, 31.2, 31.2 + (27.5 - 28) / 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level.dump());
        EditorState state(Document::fromJson(
            Json{{"document", Json{{"type", "page"}, {"children", Json::array({headingBlock(c.level)})}}}}));
        BlockEditorView view(state);
        const QVariantMap look = view.headingLook(BlockEditorView::keyOf(*state.document().root().childAt(0)), 16, 1.5);
        EXPECT_DOUBLE_EQ(look.value("fontSize").toDouble(), c.fontSize);
        EXPECT_DOUBLE_EQ(look.value("topPadding").toDouble(), c.topPadding);
        EXPECT_DOUBLE_EQ(look.value("controlsOffset").toDouble(), c.controlsOffset);
        EXPECT_EQ(look.value("muted").toBool(), c.muted);
    }
}

TEST(BlockLeadingControlsTest, OnlyTopLevelHeadingsOfACollapsingEditableEditorGetTheToggle)
{
    EditorState state(Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", Json::array({
        headingBlock(1, Json::array({headingBlock(2)})),
        Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", "p"}}})}}}}})}}}}));
    BlockEditorView view(state);
    const editor::Node &top = *state.document().root().childAt(0);
    const QString topKey = BlockEditorView::keyOf(top);
    const QString nestedKey = BlockEditorView::keyOf(*top.childAt(0));
    const QString paragraphKey = BlockEditorView::keyOf(*state.document().root().childAt(1));
    EXPECT_TRUE(view.headingLook(paragraphKey, 16, 1.5).isEmpty());
    EXPECT_FALSE(view.sectionToggleShown(topKey)) << "no heading collapse in this editor";

    VirtualScheduler scheduler;
    HeadingCollapseController controller(state, nullptr, QStringLiteral("note:n1"), scheduler);
    view.setHeadingCollapse(&controller);
    EXPECT_TRUE(view.sectionToggleShown(topKey));
    EXPECT_FALSE(view.sectionToggleShown(nestedKey));
    EXPECT_FALSE(view.sectionToggleShown(paragraphKey));

    const int revision = view.collapseRevision();
    view.toggleSection(topKey);
    EXPECT_TRUE(view.sectionCollapsed(topKey));
    EXPECT_GT(view.collapseRevision(), revision) << "the rows read again";
    EXPECT_TRUE(view.blockHidden(paragraphKey));
    EXPECT_FALSE(view.blockHidden(nestedKey)) << "inside the heading itself, not after it";
    EXPECT_EQ(view.hiddenSectionBadge(topKey), QStringLiteral("1 item hidden"));

    view.setReadOnly(true);
    EXPECT_FALSE(view.sectionToggleShown(topKey));
    view.toggleSection(topKey);
    EXPECT_TRUE(view.sectionCollapsed(topKey)) << "a read-only editor does not toggle";
}

} // namespace
} // namespace quellory
