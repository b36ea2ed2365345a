// Moving Today's tasks in a real main window over the stand-in service, as a user would: a row
// dragged by its grip to another place of the list, a row dragged onto a sidebar project or onto the
// sidebar's Tomorrow and Inbox entries, Alt+Down on a focused row, and three tasks selected and moved
// with "Move to".
#include "tests/app/wiring/grip_drag.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/tasks/public/list_preferences.h"
#include "platform/router/router.h"

#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;

class TaskDragSelectWindowTest : public ::testing::Test {
protected:
    // Ada's tasks a, b, c due today in that stored order, and the project "Garden" in the area "Home".
    bool signedInOnToday()
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("areas"), window.adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", "garden"}, {"name", "Garden"}, {"area_id", "home"}, {"sort_order", 0}});
        qint64 order = 0;
        for (const char *id : {"a", "b", "c"}) {
            window.seedTask(QString::fromLatin1(id), QStringLiteral("Task ") + QString::fromLatin1(id).toUpper());
            entities.update(QStringLiteral("tasks"), window.adaId, QString::fromLatin1(id), {{"sort_order", order}});
            order += 1000;
        }
        if (aInGarden)
            entities.update(QStringLiteral("tasks"), window.adaId, QStringLiteral("a"), {{"project_id", "garden"}});
        if (!window.boot() || !window.signIn())
            return false;
        window.context->window()->resize(1280, 800);
        return waitUntil([&] { return row("a") && row("b") && row("c"); });
    }

    QQuickItem *row(const QString &id) const { return window.shownItem(QStringLiteral("taskRow_") + id); }

    // The ids of Today's rows from top to bottom.
    QStringList shownOrder() const
    {
        std::vector<std::pair<qreal, QString>> rows;
        for (const char *id : {"a", "b", "c"}) {
            if (QQuickItem *item = row(QString::fromLatin1(id)))
                rows.emplace_back(item->mapToScene(QPointF(0, 0)).y(), QString::fromLatin1(id));
        }
        std::ranges::sort(rows);
        QStringList ids;
        for (const auto &[y, id] : rows)
            ids << id;
        return ids;
    }

    // The service's order of a, b and c.
    QStringList storedOrder() { return window.storedTaskOrder({"a", "b", "c"}); }

    std::string storedProject(const char *id)
    {
        const auto stored =
            window.service.entities().current(QStringLiteral("tasks"), window.adaId, QString::fromLatin1(id));
        return stored && stored->contains("project_id") && (*stored)["project_id"].is_string()
                   ? (*stored)["project_id"].get<std::string>()
                   : std::string();
    }

    // Presses the row's grip and moves the pointer to `to` in ten steps; the button stays down.
    void dragRowTo(const QString &id, QPoint to) { ASSERT_TRUE(pressGripAndMoveTo(window, row(id), id, to)); }

    void release(QPoint at) { QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, at); }

    // The point a quarter of the way down the item: the upper drop slot of a row.
    static QPoint upperHalfOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 4)).toPoint();
    }

    StandInWindow window;
    bool aInGarden = false; // a starts filed in Garden
};

TEST_F(TaskDragSelectWindowTest, DraggingARowReordersTodayAndStoresTheShownOrderAsManual)
{
    ASSERT_TRUE(signedInOnToday());
    ASSERT_EQ(shownOrder(), (QStringList{"a", "b", "c"}));
    const QPoint target = upperHalfOf(row("a"));
    dragRowTo(QStringLiteral("c"), target);
    ASSERT_NO_FATAL_FAILURE();
    ASSERT_TRUE(window.shownItem(QStringLiteral("taskDragCard"))) << "the card follows the pointer";
    saveThemeShots(window, QStringLiteral("today_drag"), 1280);
    release(target);
    EXPECT_TRUE(waitUntil([&] { return storedOrder() == QStringList{"c", "a", "b"}; }))
        << storedOrder().join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return shownOrder() == QStringList{"c", "a", "b"}; }))
        << shownOrder().join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return window.context->providers().read(taskSortOptionProvider(QStringLiteral("today"))) ==
               TaskSortOption::manual;
    })) << "a reorder in the priority sort makes the view manual";

    // Dropping a row just below itself is no drop: nothing is sent.
    const auto reorders = [&] {
        const auto log = window.service.requestLog();
        return std::ranges::count_if(log, [](const LoggedRequest &r) { return r.path == QStringLiteral("/tasks/reorder"); });
    };
    const auto before = reorders();
    const QPoint ownGap = row("a")->mapToScene(QPointF(row("a")->width() / 2, row("a")->height() * 0.75)).toPoint();
    dragRowTo(QStringLiteral("a"), ownGap);
    release(ownGap);
    QTest::qWait(300);
    EXPECT_EQ(storedOrder(), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(reorders(), before);
}

TEST_F(TaskDragSelectWindowTest, ARowDroppedOnASidebarProjectMovesThere)
{
    ASSERT_TRUE(signedInOnToday());
    QQuickItem *garden = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (garden = window.shownItem(QStringLiteral("projectRow_garden"))); }));
    QTest::qWait(500); // the sidebar's sections come to rest
    StandInWindow::bringIntoView(garden);
    dragRowTo(QStringLiteral("b"), StandInWindow::centreOf(garden));
    ASSERT_NO_FATAL_FAILURE();
    // Where the row stands now, should a section above it have grown meanwhile.
    const QPoint onto = StandInWindow::centreOf(window.shownItem(QStringLiteral("projectRow_garden")));
    QTest::mouseMove(window.context->window(), onto);
    QTest::qWait(100);
    ASSERT_TRUE(window.shownItem(QStringLiteral("taskDropHighlight"))) << "the project shows it takes the task";
    release(onto);
    EXPECT_TRUE(waitUntil([&] { return storedProject("b") == "garden"; }));
    EXPECT_EQ(storedProject("a"), "");
}

TEST_F(TaskDragSelectWindowTest, TheSidebarsDayAndInboxEntriesTakeADraggedRow)
{
    aInGarden = true;
    ASSERT_TRUE(signedInOnToday());
    QQuickItem *today = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (today = window.shownItem(QStringLiteral("navRow_today"))); }));
    QTest::qWait(500); // the sidebar's sections come to rest
    const auto hoverOnto = [&](const char *entry) {
        const QPoint onto = StandInWindow::centreOf(window.shownItem(QStringLiteral("navRow_") + QLatin1String(entry)));
        QTest::mouseMove(window.context->window(), onto);
        QTest::qWait(100);
        return onto;
    };

    // b is due today: the Today entry takes nothing, the Tomorrow entry moves it a day on.
    dragRowTo(QStringLiteral("b"), StandInWindow::centreOf(today));
    ASSERT_NO_FATAL_FAILURE();
    hoverOnto("today");
    EXPECT_FALSE(window.shownItem(QStringLiteral("taskDropHighlight"))) << "a task already due today";
    const QPoint tomorrow = hoverOnto("tomorrow");
    ASSERT_TRUE(window.shownItem(QStringLiteral("taskDropHighlight"))) << "Tomorrow shows it takes the task";
    saveThemeShots(window, QStringLiteral("sidebar_tomorrow_drop"), 1280);
    release(tomorrow);
    const std::string dayAfter = QDate::currentDate().addDays(1).toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.storedTaskText(QStringLiteral("b"), "due_date").toStdString().starts_with(dayAfter); }))
        << window.storedTaskText(QStringLiteral("b"), "due_date").toStdString();

    // a, filed in Garden, goes back to the Inbox from its entry.
    dragRowTo(QStringLiteral("a"), StandInWindow::centreOf(window.shownItem(QStringLiteral("navRow_inbox"))));
    ASSERT_NO_FATAL_FAILURE();
    const QPoint inbox = hoverOnto("inbox");
    ASSERT_TRUE(window.shownItem(QStringLiteral("taskDropHighlight"))) << "the Inbox takes a filed task";
    release(inbox);
    EXPECT_TRUE(waitUntil([&] { return storedProject("a").empty(); }));
}

TEST_F(TaskDragSelectWindowTest, AltDownMovesTheFocusedRowBelowTheNextOne)
{
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->requestActivate();
    row("a")->forceActiveFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    window.press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return storedOrder() == QStringList{"b", "a", "c"}; }))
        << storedOrder().join(u' ').toStdString();
    window.press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return storedOrder() == QStringList{"a", "b", "c"}; }))
        << storedOrder().join(u' ').toStdString();
}

// Down and Up move the keys from row to row, and the list keeps them: no row ever loses the focus to
// the list around it.
TEST_F(TaskDragSelectWindowTest, DownAndUpMoveTheFocusFromRowToRow)
{
    ASSERT_TRUE(signedInOnToday());
    window.context->window()->requestActivate();
    row("a")->forceActiveFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    const auto focusedRow = [&] {
        for (const char *id : {"a", "b", "c"}) {
            if (row(QString::fromLatin1(id))->hasActiveFocus())
                return QString::fromLatin1(id);
        }
        return QString();
    };
    const struct {
        Qt::Key key;
        const char *then;
    } steps[] = {
        {Qt::Key_Down, "b"}, {Qt::Key_Down, "c"}, {Qt::Key_Down, "c"}, {Qt::Key_Up, "b"}, {Qt::Key_Up, "a"}};
    for (const auto &step : steps) {
        window.press(step.key);
        EXPECT_TRUE(waitUntil([&] { return focusedRow() == QString::fromLatin1(step.then); }))
            << "expected " << step.then << ", focused " << focusedRow().toStdString();
    }
    EXPECT_EQ(shownOrder(), (QStringList{"a", "b", "c"})) << "moving the focus moves no task";
}

TEST_F(TaskDragSelectWindowTest, ThreeSelectedTasksMoveWithMoveTo)
{
    ASSERT_TRUE(signedInOnToday());
    QQuickWindow *shown = window.context->window();
    // A Ctrl click starts selection mode; plain clicks then pick.
    QTest::mouseClick(shown, Qt::LeftButton, Qt::ControlModifier, StandInWindow::centreOf(row("a")));
    QQuickItem *bar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bar = window.shownItem(QStringLiteral("multiSelectBar"))) && bar->isVisible(); }));
    window.click(row("b"));
    window.click(row("c"));
    QQuickItem *count = window.shownItem(QStringLiteral("selectionCount"));
    ASSERT_TRUE(count);
    EXPECT_TRUE(waitUntil([&] { return count->property("text").toString() == QStringLiteral("3 selected"); }));
    QTest::mouseMove(shown, QPoint(900, 300)); // no hover in the pictures
    saveThemeShots(window, QStringLiteral("today_selection_bar"), 1280);

    window.click(window.shownItem(QStringLiteral("bulk_move")));
    QQuickItem *garden = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (garden = window.shownItem(QStringLiteral("moveTo_Garden"))); }))
        << "the Move to picker lists the project";
    QTest::qWait(200);
    saveThemeShots(window, QStringLiteral("today_move_to"), 1280);
    window.click(window.shownItem(QStringLiteral("moveTo_Garden")));
    EXPECT_TRUE(waitUntil([&] {
        return storedProject("a") == "garden" && storedProject("b") == "garden" && storedProject("c") == "garden";
    }));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("multiSelectBar")); }))
        << "the move ends selection mode";
}

// A Ctrl press of the primary button while another is held is no selection tap: the row takes it
// as its own click. Let go of the other button, the same press starts selection mode.
TEST_F(TaskDragSelectWindowTest, ACtrlTapWithAnotherButtonHeldIsTheRowsOwnClick)
{
    ASSERT_TRUE(signedInOnToday());
    QQuickWindow *shown = window.context->window();
    QTest::qWait(300); // past the list's entrance
    const QPoint onA = StandInWindow::centreOf(row("a"));
    QTest::mousePress(shown, Qt::MiddleButton, Qt::ControlModifier, onA);
    QTest::mouseClick(shown, Qt::LeftButton, Qt::ControlModifier, onA);
    QTest::mouseRelease(shown, Qt::MiddleButton, Qt::ControlModifier, onA);
    QTest::qWait(300);
    EXPECT_EQ(window.shownItem(QStringLiteral("multiSelectBar")), nullptr);
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *title = window.shownItem(QStringLiteral("taskTitleField"));
        return title && title->property("text").toString() == QStringLiteral("Task A");
    })) << "the row's own click opened the task";

    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return row("b") != nullptr; }));
    QTest::qWait(300);
    QTest::mouseClick(shown, Qt::LeftButton, Qt::ControlModifier, StandInWindow::centreOf(row("b")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("multiSelectBar")) != nullptr; }));
}

TEST_F(TaskDragSelectWindowTest, EscapeLeavesSelectionAndDeselectAllKeepsTheBar)
{
    ASSERT_TRUE(signedInOnToday());
    QQuickWindow *shown = window.context->window();
    // The row menu's "Select" starts selection mode with that task.
    window.click(row("a"), Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_select")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_select")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("selectionCount")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("selectionCount"))->property("text").toString(),
              QStringLiteral("1 selected"));
    QTest::mouseClick(shown, Qt::LeftButton, Qt::ShiftModifier, StandInWindow::centreOf(row("c")));
    QQuickItem *count = window.shownItem(QStringLiteral("selectionCount"));
    EXPECT_TRUE(waitUntil([&] { return count->property("text").toString() == QStringLiteral("3 selected"); }))
        << "Shift picks the range";
    QQuickItem *selectAll = window.shownItem(QStringLiteral("selectAllButton"));
    window.click(selectAll); // every listed task is selected: "Deselect all"
    EXPECT_TRUE(waitUntil([&] { return count->property("text").toString() == QStringLiteral("0 selected"); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("multiSelectBar"))) << "the bar stays at 0";
    EXPECT_FALSE(window.shownItem(QStringLiteral("bulk_delete"))->isEnabled());
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("multiSelectBar")); }));
}

} // namespace
} // namespace quellory
