// A note's blocks move by their handles over the stand-in service: dragging a block's handle shows a
// line where it would land (at a block's top edge over its upper half, at its bottom edge over its
// lower half, none where the block would stay put), a release there moves the block in one undo
// step, and the new order is saved.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "platform/router/router.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

void collectNamed(QQuickItem *item, const QString &name, std::vector<QQuickItem *> &found)
{
    if (!item->isVisible() || StandInWindow::isLeaving(item))
        return;
    if (item->objectName() == name)
        found.push_back(item);
    for (QQuickItem *child : item->childItems())
        collectNamed(child, name, found);
}

// The shown items of that name, top to bottom.
std::vector<QQuickItem *> shownNamed(StandInWindow &window, const QString &name)
{
    std::vector<QQuickItem *> found;
    collectNamed(window.context->window()->contentItem(), name, found);
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    return found;
}

QStringList blockOrder(StandInWindow &window)
{
    QStringList texts;
    for (QQuickItem *edit : shownNamed(window, QStringLiteral("blockText")))
        texts << edit->property("text").toString();
    return texts;
}

// A point a quarter (upper) or three quarters (lower) of the way down the block's row.
QPoint inHalfOf(QQuickItem *edit, bool lower)
{
    QQuickItem *row = edit->parentItem();
    return row->mapToScene(QPointF(row->width() / 2, row->height() * (lower ? 0.75 : 0.25))).toPoint();
}

struct BlockDragWindow : StandInWindow {
    bool openNote()
    {
        service.entities().create(
            QStringLiteral("notes"), adaId,
            {{"id", "nb"}, {"title", "Order"},
             {"content_delta",
              R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"One"}]}},)"
              R"({"type":"paragraph","data":{"delta":[{"insert":"Two"}]}},)"
              R"({"type":"paragraph","data":{"delta":[{"insert":"Three"}]}}]}})"}});
        if (!boot() || !signIn())
            return false;
        context->router()->push(QStringLiteral("/notes/nb"));
        return waitUntil([&] { return blockOrder(*this).size() == 3; });
    }

    // Hovers the block, presses its handle and moves the pointer to `to` in steps, the button down.
    void dragBlockTo(QQuickItem *edit, QPoint to)
    {
        hover(edit);
        QQuickItem *handle = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (handle = shownItem(QStringLiteral("blockHandle"))) != nullptr; }));
        const QPoint from = centreOf(handle);
        QTest::mousePress(context->window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(context->window(), from + (to - from) * step / 10);
            QTest::qWait(15);
        }
    }

    // The drop line shown, if any, and whether it is at its row's bottom edge.
    std::optional<std::pair<QString, bool>> dropLine()
    {
        for (QQuickItem *line : shownNamed(*this, QStringLiteral("blockDropLine"))) {
            QQuickItem *row = line->parentItem();
            for (QQuickItem *child : row->childItems())
                if (child->objectName() == QLatin1String("blockText"))
                    return std::pair(child->property("text").toString(), line->y() > row->height() / 2);
        }
        return std::nullopt;
    }
};

TEST(NoteBlockDragWindowTest, ABlockDraggedByItsHandleLandsWhereTheLineShowsAndTheOrderIsSaved)
{
    BlockDragWindow window;
    ASSERT_TRUE(window.openNote());
    std::vector<QQuickItem *> edits = shownNamed(window, QStringLiteral("blockText"));
    ASSERT_EQ(edits.size(), 3u);

    // Over the halves next to the dragged block nothing is marked.
    window.dragBlockTo(edits[0], inHalfOf(edits[1], false));
    QTest::qWait(50);
    EXPECT_FALSE(window.dropLine()) << "just after itself";
    QTest::mouseMove(window.context->window(), inHalfOf(edits[0], true));
    QTest::qWait(50);
    EXPECT_FALSE(window.dropLine()) << "over itself";

    // Over the last block's lower half: the line at its bottom edge.
    QTest::mouseMove(window.context->window(), inHalfOf(edits[2], true));
    EXPECT_TRUE(waitUntil([&] { return window.dropLine() == std::pair(QStringLiteral("Three"), true); }));
    QTest::mouseMove(window.context->window(), inHalfOf(edits[2], false));
    EXPECT_TRUE(waitUntil([&] { return window.dropLine() == std::pair(QStringLiteral("Three"), false); }));
    QTest::mouseMove(window.context->window(), inHalfOf(edits[2], true));
    EXPECT_TRUE(waitUntil([&] { return window.dropLine() == std::pair(QStringLiteral("Three"), true); }));
    saveThemeShots(window, QStringLiteral("note-block-drag"), 1280);
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, inHalfOf(edits[2], true));
    EXPECT_TRUE(waitUntil([&] { return blockOrder(window) == (QStringList{"Two", "Three", "One"}); }))
        << blockOrder(window).join(u',').toStdString();
    EXPECT_FALSE(window.dropLine());

    // The new order reaches the service.
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId, QStringLiteral("nb"));
        const std::string body = row ? row->value("content_delta", "") : "";
        const auto two = body.find("Two"), three = body.find("Three"), one = body.find("One");
        return two != std::string::npos && three != std::string::npos && one != std::string::npos && two < three && three < one;
    }, 5s));

    // A release where the block would stay moves nothing; the move is one undo step.
    edits = shownNamed(window, QStringLiteral("blockText"));
    window.dragBlockTo(edits[0], inHalfOf(edits[0], false));
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, inHalfOf(edits[0], false));
    QTest::qWait(100);
    EXPECT_EQ(blockOrder(window), (QStringList{"Two", "Three", "One"}));
    window.click(shownNamed(window, QStringLiteral("blockText"))[0]);
    window.press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return blockOrder(window) == (QStringList{"One", "Two", "Three"}); }))
        << blockOrder(window).join(u',').toStdString();
}

} // namespace
} // namespace quellory::testing
