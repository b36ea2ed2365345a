// The scroll estimate of a long note: the sizes of the blocks, the heights estimated for blocks not
// measured yet, and the thumb as the list scrolls, the document changes and the window widens.

#include "features/editor/view/editor_scroll_model.h"
#include "features/editor/view/editor_scrollbar.h"
#include "platform/editor/view/block_editor_view.h"

#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace editor;

// `count` paragraphs of `size` characters each, keyed "b0", "b1", …
std::vector<ScrollItem> paragraphs(int count, qint64 size = 40)
{
    std::vector<ScrollItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({QStringLiteral("b%1").arg(i), QStringLiteral("paragraph"), size});
    return items;
}

// The items from `first` on laid out `height` apart from `top`, as far as a viewport of `extent`.
std::vector<VisibleItem> shown(int first, double top, double height, double extent, int count)
{
    std::vector<VisibleItem> visible;
    for (int index = first; index < count && top < extent; ++index, top += height)
        visible.push_back({index, top, top + height});
    return visible;
}

TEST(EditorScrollModel, ABlocksSizeIsItsTextAndEachChildWithForty)
{
    const Document document = Document::fromJson(parseJson(std::string_view(
        R"({"document":{"type":"page","children":[)"
        R"({"type":"paragraph","data":{"delta":[{"insert":"Hello"}]}},)"
        R"({"type":"bulleted_list","children":[)"
        R"({"type":"bulleted_list","data":{"delta":[{"insert":"0123456789"}]}},)"
        R"({"type":"bulleted_list","data":{"delta":[{"insert":"abcdefghij"}]}}],"data":{"delta":[]}},)"
        R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Plan"}]}}]}})")));
    const std::vector<ScrollItem> items = scrollItemsOf(document, true, true);
    ASSERT_EQ(items.size(), 5u);
    struct Case {
        const char *what;
        size_t index;
        QString kind;
        qint64 size;
    };
    const Case cases[] = {
        {"the header", 0, items[0].kind, 0},
        {"a paragraph", 1, QStringLiteral("paragraph"), 5},
        {"two children of ten, no text of its own", 2, QStringLiteral("bulleted_list"), 100},
        {"a heading's level in its kind", 3, QStringLiteral("heading2"), 4},
        {"the footer", 4, items[4].kind, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(items[c.index].kind, c.kind) << c.what;
        EXPECT_EQ(items[c.index].size, c.size) << c.what;
    }
    EXPECT_NE(items[0].key, items[4].key);
    EXPECT_EQ(scrollItemsOf(document, false, false).size(), 3u);
}

TEST(EditorScrollModel, UnmeasuredBlocksAreEstimatedFromTheMeasuredOnes)
{
    struct Case {
        const char *what;
        std::vector<std::pair<double, double>> samples; // (size, height) of measured paragraphs
        ScrollItem asked;
        double expected;
    };
    const Case cases[] = {
        {"nothing measured", {}, {"x", "paragraph", 40}, 0},
        {"one paragraph: its height", {{40, 30}}, {"x", "paragraph", 80}, 30},
        {"a line through the sizes", {{10, 20}, {30, 60}}, {"x", "paragraph", 20}, 40},
        {"beyond the measured sizes", {{10, 20}, {30, 60}}, {"x", "paragraph", 50}, 100},
        {"a falling line: the mean", {{10, 60}, {30, 20}}, {"x", "paragraph", 50}, 40},
        {"never below nothing", {{10, 20}, {30, 60}}, {"x", "paragraph", 0}, 0},
        {"another kind: the mean of all", {{10, 20}, {30, 60}}, {"x", "heading1", 10}, 40},
    };
    for (const Case &c : cases) {
        EditorScrollModel model;
        std::vector<ScrollItem> items;
        std::vector<VisibleItem> visible;
        double top = 0;
        for (const auto &[size, height] : c.samples) {
            visible.push_back({int(items.size()), top, top + height});
            items.push_back(
                {QStringLiteral("m%1").arg(items.size()), QStringLiteral("paragraph"), qint64(size)});
            top += height;
        }
        items.push_back(c.asked);
        model.setItems(items);
        model.update(visible, 1000, 600, false);
        EXPECT_DOUBLE_EQ(model.estimatedHeight(int(items.size()) - 1), c.expected) << c.what;
    }
}

TEST(EditorScrollModel, TheThumbFollowsTheScrollAndReachesBothEnds)
{
    const std::vector<ScrollItem> items = paragraphs(100);
    EditorScrollModel model;
    model.setItems(items);
    model.update(shown(0, 0, 20, 400, 100), 400, 600, false);
    EXPECT_DOUBLE_EQ(model.fraction(), 0) << "at the top";
    EXPECT_DOUBLE_EQ(model.totalExtent(), 2000) << "every block estimated as the measured ones";

    // Half way down (the blocks there are taller than the estimate): the thumb moves by the
    // share of the remaining distance, never by the estimate's change.
    model.update(shown(50, -5, 40, 400, 100), 400, 600, false);
    const double halfWay = model.fraction();
    EXPECT_GT(halfWay, 0.0);
    EXPECT_LT(halfWay, 1.0);

    // Typing (a document change) leaves the thumb where it was.
    std::vector<ScrollItem> typed = items;
    typed[52].size += 200;
    model.setItems(typed);
    model.update(shown(50, -5, 40, 400, 100), 400, 600, true);
    EXPECT_DOUBLE_EQ(model.fraction(), halfWay) << "only the thumb's size changes";

    // The last block's bottom at the viewport's bottom: the thumb at the bottom, however wrong
    // the estimate was.
    model.update(shown(90, 0, 40, 400, 100), 400, 600, false);
    EXPECT_DOUBLE_EQ(model.fraction(), 1);
    // And back at the top.
    model.update(shown(0, 0, 20, 400, 100), 400, 600, false);
    EXPECT_DOUBLE_EQ(model.fraction(), 0);
}

TEST(EditorScrollModel, AWiderWindowForgetsTheMeasurements)
{
    const std::vector<ScrollItem> items = paragraphs(100);
    EditorScrollModel model;
    model.setItems(items);
    model.update(shown(0, 0, 60, 400, 100), 400, 600, false);
    model.update(shown(40, 0, 60, 400, 100), 400, 600, false);
    // Wider, the blocks take less height: the fraction is worked out from estimates alone.
    model.update(shown(40, 0, 20, 400, 100), 400, 900, false);
    EXPECT_DOUBLE_EQ(model.totalExtent(), 2000) << "only the new heights count";
    EXPECT_DOUBLE_EQ(model.offset(), 800);
    EXPECT_DOUBLE_EQ(model.fraction(), 800.0 / 1600.0);
}

TEST(EditorScrollModel, ADraggedThumbBecomesAJumpToABlock)
{
    const std::vector<ScrollItem> items = paragraphs(100);
    EditorScrollModel model;
    EXPECT_EQ(model.positionForFraction(0.5), ScrollTarget{}) << "nothing laid out yet";
    model.setItems(items);
    model.update(shown(0, 0, 20, 400, 100), 400, 600, false);
    model.beginDrag();
    struct Case {
        const char *what;
        double fraction;
        ScrollTarget target;
    };
    const Case cases[] = {
        {"the top", 0, {0, 0}},
        {"past the top", -0.5, {0, 0}},
        {"half way: the block at 800 of 2000 less the viewport", 0.5, {40, 0}},
        {"inside a block", 0.505, {40, -0.02}},
        {"the bottom: the last block's bottom at the viewport's", 1, {99, 1 - 20.0 / 400}},
        {"past the bottom", 1.5, {99, 1 - 20.0 / 400}},
    };
    for (const Case &c : cases) {
        const ScrollTarget target = model.dragTo(c.fraction);
        EXPECT_EQ(target.index, c.target.index) << c.what;
        EXPECT_NEAR(target.alignment, c.target.alignment, 1e-9) << c.what;
    }
    EXPECT_TRUE(model.dragging());
    model.endDrag();
    EXPECT_FALSE(model.dragging());
}

// A press on the track pages by 0.8 of a 500-pixel viewport towards the pointer, never past the
// content's ends; a press on the thumb pages nothing.
TEST(EditorScrollbarTrack, APressAwayFromTheThumbPagesTowardsThePointer)
{
    struct Case {
        const char *what;
        double offset;
        double pointer;
        double expected;
    };
    const Case cases[] = {
        {"below the thumb: down a page", 1000, 400, 1400}, {"above the thumb: up a page", 1000, 50, 600},
        {"on the thumb: nothing", 1000, 150, 1000},        {"near the end: to the end", 2800, 400, 3000},
        {"near the start: to the start", 100, 50, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(trackPageOffset(c.offset, 500, c.pointer, 100, 200, 0, 3000), c.expected) << c.what;
}

} // namespace
} // namespace quellory
