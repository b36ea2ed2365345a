// The scrollbar of a long note over the stand-in service: it shows beside the blocks, its thumb
// starts at the top, and dragging the thumb to the bottom brings the last block into view, the
// thumb at the bottom of its track.

#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QTest>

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

TEST(EditorScrollbarWindowTest, DraggingTheThumbToTheBottomShowsTheLastBlock)
{
    NoteWindow window;
    const std::string body = longNote(300);
    ASSERT_TRUE(window.openNote("long", "Long", body.c_str(),
                                [&] { return window.blockWithText(QStringLiteral("Block 0")) != nullptr; }));
    QQuickItem *thumb = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (thumb = window.shownItem(QStringLiteral("editorScrollThumb"))) != nullptr; }));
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

} // namespace
} // namespace quellory::testing
