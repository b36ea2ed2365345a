// Where a full editor puts its text and its block controls, over the stand-in service: a note's
// text lines up with its title in the page width's column, centred where the window has room, its
// box ending the gutter's width short of the text's centred room at the right; each block's handle
// sits in the second of the two 28-pixel slots left of the text, a top-level heading's in the first
// with its section toggle in the second, both centred on the heading's first line. The scratch pad
// lays its text out by the same rule, and its handles open the block menu.

#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

constexpr auto kTripBody =
    R"({"document":{"type":"page","children":[)"
    R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Plan"}]}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})";

qreal leftOf(const QQuickItem *item)
{
    return item->mapToScene({0, 0}).x();
}

qreal rightOf(const QQuickItem *item)
{
    return item->mapToScene({item->width(), 0}).x();
}

// Where the text of a comfortable editable full editor starts in a host `width` wide with `padding`
// at its left.
qreal textSide(qreal width, qreal padding)
{
    return std::max((width - 530) / 2, padding + 56);
}

// The shown handle of the block whose text is `edit`, once the pointer rests on the block.
QQuickItem *hoveredHandle(StandInWindow &window, QQuickItem *edit)
{
    window.hover(edit);
    QQuickItem *handle = nullptr;
    waitUntil([&] { return (handle = StandInWindow::shownItem(edit->parentItem(), QStringLiteral("blockHandle"))); });
    return handle;
}

// The control lies within the slot (1 or 2) of the two left of the text starting at `text`.
void expectInSlot(const QQuickItem *control, int slot, qreal text, const char *what)
{
    const qreal slotLeft = text - (3 - slot) * 28;
    EXPECT_GE(leftOf(control), slotLeft - 0.5) << what;
    EXPECT_LE(rightOf(control), slotLeft + 28 + 0.5) << what;
}

TEST(BlockGutterWindowTest, ANotesTextLinesUpWithItsTitleAndItsHandlesSitInTheGutter)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNote("ng", "Trip", kTripBody, [&] { return window.blockWithText("Pack bags"); }));
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        window.context->window()->resize(width, 800);
        window.waitUntilStill();
        QTest::qWait(200);
        QQuickItem *body = window.shownItem(QStringLiteral("noteBody"));
        QQuickItem *title = window.shownItem(QStringLiteral("noteTitleField"));
        QQuickItem *paragraph = window.blockWithText(QStringLiteral("Pack bags"));
        QQuickItem *heading = window.blockWithText(QStringLiteral("Plan"));
        ASSERT_TRUE(body && title && paragraph && heading);
        // The page left of the connections beside it (none in a narrow window).
        QQuickItem *page = window.shownItem(QStringLiteral("notePage"))->childItems().front();
        const qreal area = page->property("editorAreaWidth").toReal();
        const qreal side = textSide(area, page->property("column").toMap().value(QStringLiteral("padding")).toReal());
        const qreal text = leftOf(page) + side;
        EXPECT_NEAR(leftOf(paragraph), text, 0.5);
        EXPECT_NEAR(leftOf(heading), text, 0.5);
        EXPECT_NEAR(leftOf(title), text, 0.5) << "the title is in line with the text";
        EXPECT_NEAR(rightOf(body), leftOf(page) + area - (side - 56), 0.5) << "the box's right edge";

        QQuickItem *handle = hoveredHandle(window, paragraph);
        ASSERT_TRUE(handle);
        expectInSlot(handle, 2, text, "a paragraph's handle");

        handle = hoveredHandle(window, heading);
        ASSERT_TRUE(handle);
        QQuickItem *toggle = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (toggle = window.shownItem(QStringLiteral("sectionToggle"))); }));
        expectInSlot(handle, 1, text, "a top-level heading's handle");
        expectInSlot(toggle, 2, text, "its section toggle");
        const qreal firstLine =
            heading->mapToScene({0, 0}).y() + heading->property("font").value<QFont>().pixelSize() * 1.25 / 2;
        EXPECT_NEAR(StandInWindow::centreOf(handle).y(), firstLine, 1.5) << "centred on the first line";
        EXPECT_NEAR(StandInWindow::centreOf(toggle).y(), firstLine, 1.5);
    }
    saveThemeShots(window, QStringLiteral("note-gutter"), 1280,
                   [&] { window.hover(window.blockWithText(QStringLiteral("Plan"))); });
    saveThemeShots(window, QStringLiteral("note-gutter"), 480,
                   [&] { window.hover(window.blockWithText(QStringLiteral("Pack bags"))); });
}

// The floating pad of a wide window and the pad's page of a narrow one: the text past the pad's
// padding and the gutter, a block's handle in the second slot, and a click on it opens the block
// menu, whose "Duplicate" copies the block.
TEST(BlockGutterWindowTest, ThePadKeepsTheGutterLeftOfItsTextAndItsHandlesOpenTheBlockMenu)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        window.context->window()->resize(width, 800);
        ASSERT_TRUE(waitUntil([&] {
            return qobject_cast<ShellFrameModel *>(window.context->shell()->shellFrame())->wide() == (width > 600);
        }));
        window.waitUntilStill();
        qobject_cast<SidebarModel *>(window.context->shell()->sidebar())->openDestination(QStringLiteral("scratchPad"));
        QQuickItem *body = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            body = window.shownItem(QStringLiteral("scratchPadBody"));
            return body && body->isVisible() && StandInWindow::shownItem(body, QStringLiteral("blockText"));
        }));
        window.waitUntilStill();
        QQuickItem *edit = StandInWindow::shownItem(body, QStringLiteral("blockText"));
        window.click(edit);
        window.press(Qt::Key_End);
        if (width == 1280)
            window.type(QStringLiteral("milk"));
        const qreal text = leftOf(body->parentItem()) + textSide(body->parentItem()->width(), 20);
        EXPECT_NEAR(leftOf(edit), text, 0.5);

        QQuickItem *handle = hoveredHandle(window, edit);
        ASSERT_TRUE(handle);
        expectInSlot(handle, 2, text, "the pad's handle");
        if (width == 480)
            saveThemeShots(window, QStringLiteral("pad-gutter"), 480, [&] { window.hover(edit); });
        window.click(handle);
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_duplicate")); }));
        EXPECT_FALSE(window.shownItem(QStringLiteral("choiceMenuRow_makeTask"))) << "the pad makes no tasks";
        const size_t before = shownItemsTopDown(window, QStringLiteral("blockText")).size();
        window.click(window.shownItem(QStringLiteral("choiceMenuRow_duplicate")));
        EXPECT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("blockText")).size() == before + 1; }));
        if (width == 1280)
            saveThemeShots(window, QStringLiteral("pad-gutter"), 1280, [&] { window.hover(edit); });
        window.press(Qt::Key_Escape);
        window.waitUntilStill();
    }
}

} // namespace
} // namespace quellory::testing
