// Board cards in a real main window over the stand-in service, driven as a user would: on the
// Next 7 Days board a card dragged onto another day's column moves the task to that day, and the
// card's menu moves it into a section of its project; a drag released nowhere changes nothing, and the
// keyboard opens the menu and completes the task. Screenshots in both themes.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// The shown day column of the day, found by the day it stands for.
QQuickItem *dayColumn(QQuickItem *item, const QString &isoDay)
{
    if (!item->isVisible())
        return nullptr;
    if (item->objectName().startsWith(QLatin1String("boardColumn_")) &&
        item->property("column").toMap().value(QStringLiteral("day")).toString() == isoDay)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = dayColumn(child, isoDay))
            return found;
    }
    return nullptr;
}

std::string stored(StandInWindow &window, const char *field)
{
    const auto row = window.service.entities().current(QStringLiteral("tasks"), window.adaId, QStringLiteral("tent"));
    return row && row->contains(field) && (*row)[field].is_string() ? (*row)[field].get<std::string>() : std::string();
}

TEST(TaskCardWindowTest, ACardDraggedToAnotherDayMovesItsTaskAndItsMenuMovesItToASection)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("projects"), window.adaId, {{"id", "camp"}, {"name", "Camping"}});
    entities.create(QStringLiteral("sections"), window.adaId,
                    {{"id", "gear"}, {"project_id", "camp"}, {"name", "Gear"}, {"sort_order", 1}});
    window.seedTask(QStringLiteral("tent"), QStringLiteral("Pack the tent"), std::nullopt, true, 1);
    entities.update(QStringLiteral("tasks"), window.adaId, QStringLiteral("tent"), {{"project_id", "camp"}});
    window.seedTask(QStringLiteral("map"), QStringLiteral("Print the trail map"), std::nullopt, true, 2);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    window.context->router()->go(QStringLiteral("/tasks/next7days"));
    QQuickItem *options = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (options = window.shownItem(QStringLiteral("viewOptionsButton"))) != nullptr; }));
    window.click(options);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("layout_board")) != nullptr; }));
    // The options panel slides in: its choice is clicked once it stands still.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("layout_board")));
    window.click(window.shownItem(QStringLiteral("pageHeaderTitle"))); // outside the panel: closes it
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("taskCard_tent"))) != nullptr; }));
    const QString target = QDate::currentDate().addDays(3).toString(Qt::ISODate);
    QQuickItem *column = dayColumn(window.context->window()->contentItem(), target);
    ASSERT_TRUE(column);
    QTest::qWait(300);
    for (int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("next7_board_cards"), width);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // Dragging the card over the target column highlights it; releasing moves the task there.
    QQuickWindow *shown = window.context->window();
    const QPoint from = StandInWindow::centreOf(card);
    const QPoint to = column->mapToScene(QPointF(column->width() / 2, column->height() / 2)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(10);
    }
    EXPECT_TRUE(waitUntil([&] { return column->property("dragHovering").toBool(); })) << "the column takes the drag";
    EXPECT_TRUE(window.shownItem(QStringLiteral("taskCardFeedback")));
    saveThemeShots(window, QStringLiteral("next7_board_card_drag"), 1280);
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);
    EXPECT_TRUE(waitUntil([&] { return stored(window, "due_date").starts_with(target.toStdString()); }))
        << stored(window, "due_date");
    // The board rebuilds its columns when the task moves: the column is looked up again.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *moved = dayColumn(window.context->window()->contentItem(), target);
        return moved && StandInWindow::shownItem(moved, QStringLiteral("taskCard_tent")) != nullptr;
    }));

    // The card's menu at a secondary click: no section to leave, the project's section to move to.
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("taskCard_tent"))) != nullptr; }));
    window.click(card, Qt::RightButton);
    QQuickItem *gear = nullptr;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_open")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return (gear = window.shownItem(QStringLiteral("choiceMenuRow_move_gear"))) != nullptr; }));
    QQuickItem *none = window.shownItem(QStringLiteral("choiceMenuRow_move_unsectioned"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isEnabled()) << "a day board card stands in no section";
    saveThemeShots(window, QStringLiteral("next7_board_card_menu"), 1280);
    ASSERT_TRUE(waitUntil([&] { return (gear = window.shownItem(QStringLiteral("choiceMenuRow_move_gear"))) != nullptr; }));
    window.click(gear);
    EXPECT_TRUE(waitUntil([&] { return stored(window, "section_id") == "gear"; })) << stored(window, "section_id");

    // Released where nothing takes it, the drag flies back and changes nothing.
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("taskCard_tent"))) != nullptr; }));
    const std::string due = stored(window, "due_date");
    const QPoint start = StandInWindow::centreOf(card);
    const QPoint nowhere(700, 90);
    QTest::mousePress(shown, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(shown, start + (nowhere - start) * step / 5);
        QTest::qWait(10);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, nowhere);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskCardFeedback")) == nullptr; }));
    window.settleRequests();
    EXPECT_EQ(stored(window, "due_date"), due);

    // The keyboard: the menu key opens the card menu, Escape closes it, Space completes the task.
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("taskCard_tent"))) != nullptr; }));
    window.context->window()->requestActivate();
    card->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Menu);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_complete")) != nullptr; }));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_complete")) == nullptr; }));
    card->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return !stored(window, "completed_at").empty(); }));
    window.settleRequests();
}

} // namespace
} // namespace quellory
