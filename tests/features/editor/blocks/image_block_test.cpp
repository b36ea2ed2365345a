// The picture block: the current width's rule across rebuilds, the resize drag and what it writes,
// and where an uploaded picture's block goes.

#include "features/notes/public/editor_image_upload.h"
#include "features/editor/blocks/image_block.h"

#include "core/model/organisation.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

// Checks how wide a picture is shown, what dragging its edge writes, and where an uploaded picture
// lands in a note. The width rule is tested alone first, then through an image block attached to
// an editor view, where a drag goes start, move, end and the result is read from the node's data.
// The upload tests turn an attachment into block JSON and insert it into an open editor state or
// into a stored body's text, comparing paths, carets and the outline of the blocks.
Json paragraph(const char *text)
{
    return Json{{"type", "paragraph"}, {"data", {{"delta", Json::array({Json{{"insert", text}}})}}}};
}

Document pageOf(Json children)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}});
}

TEST(ImageBlockWidth, KeepsADraggedWidthUntilTheGivenWidthChanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Step {
        const char *what;
        std::optional<double> given; // a rebuild with this width
        std::optional<double> dragged;
        double current;
    };
    // A given width replaces the current one only when it differs from the last given one. So 500
    // after the drag to 320 keeps 320, while 640 replaces it. NaN compares unequal even to itself,
    // and after it 640 counts as new again, which brings back 640 and not the dragged 200.
    const std::vector<Step> steps = {
        {"first use", 500, {}, 500},
        {"a drag", {}, 320, 320},
        {"a rebuild with the same width", 500, {}, 320},
        {"the block's width changes", 640, {}, 640},
        {"a drag again", {}, 200, 200},
        {"not a number counts as different", nan, {}, nan},
        {"and again", nan, {}, nan},
        {"back to a number", 640, {}, 640},
    };
    ImageBlockWidth width;
    for (const Step &step : steps) {
        if (step.given)
            width.configure(*step.given);
        if (step.dragged)
            width.setCurrent(*step.dragged);
        // EXPECT_EQ would fail on NaN even when the result is right, so that case is tested apart.
        if (std::isnan(step.current))
            EXPECT_TRUE(std::isnan(width.current())) << step.what;
        else
            EXPECT_EQ(width.current(), step.current) << step.what;
    }
}

struct ImageEditor {
    explicit ImageEditor(Json data) : state(pageOf(Json::array({Json{{"type", "image"}, {"data", std::move(data)}}}))), view(state)
    {
        block.setEditor(&view);
        block.setBlockKey(BlockEditorView::keyOf(*state.document().nodeAt({0})));
    }
    Json data() const { return editor::nodeToJson(*state.document().nodeAt({0}))["data"]; }

    // Each member is built on the one before it: the view on the state, the block on the view.
    EditorState state;
    BlockEditorView view;
    ImageBlock block;
};

TEST(ImageBlockTest, ShownAtTheStoredWidthAtMostTheRoomThereIs)
{
    ImageEditor wide(Json{{"url", "/attachments/a/download"}, {"width", 1200}, {"align", "RIGHT"}});
    // The room is the upper limit: 1200 stored in 700 shows as 700. A picture without a width, as
    // below, fills the room, here 640.
    wide.block.setAvailableWidth(700);
    EXPECT_EQ(wide.block.boxWidth(), 700);
    EXPECT_EQ(wide.data().at("width"), 1200) << "the stored value stays until a resize";
    EXPECT_EQ(wide.block.align(), QStringLiteral("center")) << "only lower-case left and right align";

    ImageEditor unsized(Json{{"url", "/attachments/a/download"}, {"align", "left"}});
    unsized.block.setAvailableWidth(640);
    EXPECT_EQ(unsized.block.boxWidth(), 640);
    EXPECT_EQ(unsized.block.align(), QStringLiteral("left"));
}

TEST(ImageBlockTest, DraggingAnEdgeResizesAndWritesTheWidth)
{
    struct Case {
        const char *what;
        const char *align;
        bool leftStrip;
        double moveBy;
        double written;
    };
    // A centred picture grows on both sides, so 50 to the right adds 100 to 400. Pulling the left
    // edge right shrinks a left-aligned one: 400 - 40 is 360. Moving by 2000 would give -1600,
    // which is held at 30.
    const Case cases[] = {
        {"right strip of a centred picture, to the right", "center", false, 50, 500},
        {"left strip of a left picture, to the right", "left", true, 40, 360},
        {"left strip far to the right stops at 30", "left", true, 2000, 30},
    };
    for (const Case &c : cases) {
        ImageEditor editor(Json{{"url", "https://example.com/p.png"}, {"width", 400}, {"align", c.align}});
        editor.block.setAvailableWidth(800);
        editor.block.startDrag(100);
        // The move takes the pointer's position, not a distance; the change is measured from the
        // 100 given to startDrag.
        editor.block.moveDrag(100 + c.moveBy, c.leftStrip);
        // The box already follows the pointer here, before endDrag writes the width to the
        // document.
        EXPECT_EQ(editor.block.boxWidth(), c.written) << c.what;
        editor.block.endDrag();
        EXPECT_EQ(editor.data().at("width"), c.written) << c.what;
        EXPECT_EQ(editor.block.boxWidth(), c.written) << c.what;
        EXPECT_EQ(editor.data().at("url"), "https://example.com/p.png") << "the other keys stay";
    }

    ImageEditor readOnly(Json{{"url", "https://example.com/p.png"}, {"width", 400}});
    readOnly.view.setReadOnly(true);
    readOnly.block.setAvailableWidth(800);
    readOnly.block.startDrag(0);
    readOnly.block.moveDrag(100, false);
    readOnly.block.endDrag();
    EXPECT_EQ(readOnly.data().at("width"), 400) << "a read-only editor never resizes";
}

TEST(EditorImageUpload, TheBlockGoesBeforeTheCaretsBlockOrAtTheEnd)
{
    Attachment wide;
    wide.downloadUrl = QStringLiteral("/attachments/w/download");
    wide.width = 1200;
    // The block's width is the picture's own up to 600: 1200 becomes 600 and 400 stays 400. With
    // no known width it is written as null, leaving the size to the room there is.
    EXPECT_EQ(uploadedImageBlock(wide)["data"]["width"], 600.0);
    Attachment narrow = wide;
    narrow.width = 400;
    EXPECT_EQ(uploadedImageBlock(narrow)["data"]["width"], 400.0);
    Attachment unsized = wide;
    unsized.width.reset();
    EXPECT_TRUE(uploadedImageBlock(unsized)["data"]["width"].is_null());
    EXPECT_EQ(uploadedImageBlock(unsized)["data"]["align"], "center");
    EXPECT_TRUE(uploadedImageBlock(unsized)["data"]["height"].is_null());

    EditorState withCaret(pageOf(Json::array({paragraph("one"), paragraph("two"), paragraph("three")})));
    withCaret.updateSelection(editor::Selection::collapsed({2}, 3));
    // Goes in at the caret's path {2}, which pushes "three" to {3}. The caret follows its block
    // but drops from offset 3 to 0.
    insertImageBlock(withCaret, uploadedImageBlock(narrow));
    ASSERT_EQ(withCaret.document().root().childCount(), 4);
    EXPECT_EQ(withCaret.document().nodeAt({2})->type(), QStringLiteral("image"));
    ASSERT_TRUE(withCaret.selection());
    EXPECT_EQ(*withCaret.selection(), editor::Selection::collapsed({3}, 0)) << "the start of the block that held it";

    EditorState noCaret(pageOf(Json::array({paragraph("one"), paragraph("two")})));
    // Without a selection the picture is appended, so it gets index 2 after the two paragraphs.
    insertImageBlock(noCaret, uploadedImageBlock(narrow));
    ASSERT_EQ(noCaret.document().root().childCount(), 3);
    EXPECT_EQ(noCaret.document().nodeAt({2})->type(), QStringLiteral("image"));
}

// A bulleted item holding the given blocks.
Json bulletWith(const char *text, Json children)
{
    // Starts from a paragraph because a list item stores its text in the same place; only the type
    // changes and the nested blocks are added.
    Json item = paragraph(text);
    item["type"] = "bulleted_list";
    item["children"] = std::move(children);
    return item;
}

// The blocks of `children` as "type" or "type(child, ...)", in order.
std::string outline(const Json &children)
{
    // Calls itself for nested blocks. A block whose children are missing or empty prints as its
    // bare type, so the two forms look the same in the expected strings.
    std::string text;
    for (const Json &child : children) {
        if (!text.empty())
            text += ", ";
        text += child.value("type", std::string());
        if (child.contains("children") && !child["children"].empty())
            text += "(" + outline(child["children"]) + ")";
    }
    return text;
}

// A picture placed later, at the position it was put in, a nested one's too: in the open editor the
// caret stays on the text it was on; in a stored body the position is kept, past the end of its
// level is that level's end, a position inside a block that no longer holds blocks goes before
// that block, none is the end, and a body that does not read holds the picture alone.
TEST(EditorImageUpload, APicturePlacedLaterGoesToItsPosition)
{
    Attachment shot;
    shot.downloadUrl = QStringLiteral("/attachments/s/download");
    // This attachment has no width, which does not matter here: the checks look at block types and
    // positions.
    const Json block = uploadedImageBlock(shot);

    EditorState open(pageOf(Json::array({paragraph("one"), paragraph("two"), paragraph("three")})));
    open.updateSelection(editor::Selection::collapsed({2}, 3));
    EXPECT_EQ(imageBlockPath(open), std::vector<int>{2});
    // Placing at {1} moves "three" from {2} to {3}. Unlike insertImageBlock, the caret keeps its
    // offset, 3.
    insertImageBlockAt(open, block, {1});
    ASSERT_EQ(open.document().root().childCount(), 4);
    EXPECT_EQ(open.document().nodeAt({1})->type(), QStringLiteral("image"));
    EXPECT_EQ(*open.selection(), editor::Selection::collapsed({3}, 3)) << "still after \"three\"";
    // Index 9 is past the four blocks there are now, so the picture becomes the fifth, at {4}.
    insertImageBlockAt(open, block, {9});
    EXPECT_EQ(open.document().nodeAt({4})->type(), QStringLiteral("image"));
    EXPECT_EQ(*open.selection(), editor::Selection::collapsed({3}, 3)) << "a block after it moves nothing";

    // The caret on a nested item: its path is kept, and the picture goes in beside it there.
    EditorState nested(pageOf(
        Json::array({paragraph("one"), bulletWith("list", Json::array({paragraph("a"), paragraph("b")}))})));
    // The caret is in "b", the second block inside the list item. Placing at the same path puts
    // the picture before "b", which moves to {1, 2}.
    nested.updateSelection(editor::Selection::collapsed({1, 1}, 1));
    EXPECT_EQ(imageBlockPath(nested), (std::vector<int>{1, 1}));
    insertImageBlockAt(nested, block, imageBlockPath(nested));
    EXPECT_EQ(outline(nested.document().toJson()["document"]["children"]),
              "paragraph, bulleted_list(paragraph, image, paragraph)");
    EXPECT_EQ(*nested.selection(), editor::Selection::collapsed({1, 2}, 1)) << "still after \"b\"";

    struct Case {
        const char *name;
        QString body;
        std::vector<int> path;
        std::string blocks;
    };
    const auto bodyOf = [](Json children) {
        return QString::fromStdString(
            Json{{"document", {{"type", "page"}, {"children", std::move(children)}}}}.dump());
    };
    const QString stored = bodyOf(Json::array({paragraph("one"), paragraph("two")}));
    const QString withList = bodyOf(
        Json::array({paragraph("one"), bulletWith("list", Json::array({paragraph("a"), paragraph("b")})),
                     paragraph("two")}));
    // The same texts as withList, but the second block is now a plain paragraph without nested
    // blocks, as if the list had been changed after the position was taken.
    const QString listGone = bodyOf(Json::array({paragraph("one"), paragraph("list"), paragraph("two")}));
    // Each level of the path is settled on its own. For {1, 5} the first index finds the list and
    // 5 is past its two blocks, so the picture ends that list. For {4, 1} the first index is
    // already past the top level, so the rest of the path is dropped and the picture goes last.
    const std::vector<Case> cases{
        {"between", stored, {1}, "paragraph, image, paragraph"},
        {"first", stored, {0}, "image, paragraph, paragraph"},
        {"past the end", stored, {7}, "paragraph, paragraph, image"},
        {"no position", stored, {}, "paragraph, paragraph, image"},
        {"inside a nested block",
         withList,
         {1, 1},
         "paragraph, bulleted_list(paragraph, image, paragraph), paragraph"},
        {"first in a nested block",
         withList,
         {1, 0},
         "paragraph, bulleted_list(image, paragraph, paragraph), paragraph"},
        {"past a nested block's end",
         withList,
         {1, 5},
         "paragraph, bulleted_list(paragraph, paragraph, image), paragraph"},
        {"the nested blocks gone", listGone, {1, 1}, "paragraph, image, paragraph, paragraph"},
        {"the holding block gone", stored, {4, 1}, "paragraph, paragraph, image"},
        {"unreadable body", QStringLiteral("{not json"), {1}, "image"},
        {"empty body", QString(), {}, "image"},
    };
    for (const Case &test : cases) {
        // The result is parsed again, so the unreadable and the empty body must also come back as
        // valid JSON with a full document around the picture.
        const Json placed = Json::parse(bodyWithBlockAt(test.body, block, test.path).toStdString());
        EXPECT_EQ(outline(placed["document"]["children"]), test.blocks) << test.name;
    }
}

TEST(EditorImageUpload, DroppedFilesThatAreNotPicturesAreCountedInOneSentence)
{
    // One file and several need different sentences; the number appears only in the plural.
    EXPECT_EQ(nonImageDropMessage(1), QStringLiteral("That file isn't an image, so it wasn't added."));
    EXPECT_EQ(nonImageDropMessage(2), QStringLiteral("2 of those files weren't images, so they weren't added."));
}

} // namespace
} // namespace quellory
