// The scrollbar of a long note over the stand-in service: it shows beside the blocks, its thumb
// starts at the top, and dragging the thumb to the bottom brings the last block into view, the
// thumb at the bottom of its track; a press on the track pages, and the bar fades out after.

#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

std::string longNote(int blocks)
{
    std::string children;
    for (int i = 0; i < blocks; ++i) {
        if (i > 0)
            children += ',';
        children +=
            R"({"type":"paragraph","data":{"delta":[{"insert":"Block )" + std::to_string(i) + R"("}]}})";
    }
    return R"({"document":{"type":"page","children":[)" + children + "]}}";
}

// A note of 300 blocks opened: its scrollbar's thumb once it shows.
QQuickItem *openLongNote(NoteWindow &window)
{
    const std::string body = longNote(300);
    QQuickItem *thumb = nullptr;
    if (window.openNote("long", "Long", body.c_str(),
                        [&] { return window.blockWithText(QStringLiteral("Block 0")) != nullptr; }))
        waitUntil([&] { return (thumb = window.shownItem(QStringLiteral("editorScrollThumb"))) != nullptr; });
    return thumb;
}

TEST(EditorScrollbarWindowTest, DraggingTheThumbToTheBottomShowsTheLastBlock)
{
    NoteWindow window;
    QQuickItem *thumb = openLongNote(window);
    ASSERT_TRUE(thumb);
    QQuickItem *bar = window.shownItem(QStringLiteral("editorScrollbar"));
    ASSERT_TRUE(bar);
    EXPECT_NEAR(thumb->y(), 0, 0.5) << "at the top";
    EXPECT_LT(thumb->height(), bar->height() / 2) << "a long note's thumb is short";
    window.drawPendingFrame();
    saveThemeShots(window, QStringLiteral("note-scrollbar"), 1280);

    const QPoint from = window.centreOf(thumb);
    const QPoint to(from.x(), int(bar->mapToScene({0, bar->height()}).y()) + 40);
    QTest::mousePress(window.context->window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window.context->window(), from + (to - from) * step / 10);
        QTest::qWait(20);
    }
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, to);
    const auto lastShown = [&] {
        const std::vector<QQuickItem *> shown = shownItemsTopDown(window, QStringLiteral("blockText"));
        return shown.empty() ? QString() : shown.back()->property("text").toString();
    };
    EXPECT_TRUE(waitUntil([&] { return lastShown() == u"Block 299"; })) << lastShown().toStdString();
    EXPECT_TRUE(waitUntil([&] { return thumb->y() + thumb->height() >= bar->height() - 0.5; }))
        << thumb->y() << " + " << thumb->height() << " of " << bar->height();
}

// A press on the track below the thumb pages the blocks down by 0.8 of the viewport and shows the
// bar; one above it pages back up; with the pointer gone the bar fades out.
TEST(EditorScrollbarWindowTest, APressOnTheTrackPagesAndTheBarFadesAfter)
{
    NoteWindow window;
    QQuickItem *thumb = openLongNote(window);
    ASSERT_TRUE(thumb);
    QQuickItem *bar = window.shownItem(QStringLiteral("editorScrollbar"));
    QQuickItem *list = window.shownItem(QStringLiteral("noteBody"));
    ASSERT_TRUE(bar && list);
    EXPECT_DOUBLE_EQ(bar->opacity(), 0) << "hidden until something moves it";
    const qreal start = list->property("contentY").toReal();
    const QPointF below = bar->mapToScene({bar->width() / 2, thumb->y() + thumb->height() + 40});
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, below.toPoint());
    const qreal paged = start + 0.8 * list->height();
    EXPECT_TRUE(waitUntil([&] { return std::abs(list->property("contentY").toReal() - paged) < 1; }))
        << list->property("contentY").toReal() << " for " << paged;
    EXPECT_TRUE(waitUntil([&] { return bar->opacity() == 1; }));
    QTest::qWait(100);
    const QPointF above = bar->mapToScene({bar->width() / 2, thumb->y() / 2});
    ASSERT_GT(thumb->y(), 2) << "the thumb moved down";
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, above.toPoint());
    EXPECT_TRUE(waitUntil([&] { return std::abs(list->property("contentY").toReal() - start) < 1; }))
        << list->property("contentY").toReal();

    QTest::mouseMove(window.context->window(), window.centreOf(list) - QPoint(200, 0));
    EXPECT_TRUE(waitUntil([&] { return bar->opacity() == 0; })) << bar->opacity();
}

} // namespace
} // namespace quellory::testing
