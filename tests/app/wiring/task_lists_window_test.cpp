// The pieces every task list shares, in a real main window over the stand-in service: the row's
// details line and location chip on Today and inside the task's own place, the rows' staggered
// entrance, no drop slots while selecting, the empty state of each list screen and the Completed
// history's older-tasks controls.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

QQuickItem *waitShown(StandInWindow &window, const QString &name, QQuickItem *within = nullptr)
{
    QQuickItem *found = nullptr;
    waitUntil([&] {
        found = within ? StandInWindow::shownItem(within, name) : window.shownItem(name);
        return found != nullptr;
    });
    return found;
}

QQuickItem *openPage(StandInWindow &window, const QString &location, const QString &pageName)
{
    window.context->router()->go(location);
    return waitShown(window, pageName);
}

// The row's chip text, or empty when the row shows no chip.
QString chipOf(QQuickItem *row)
{
    QQuickItem *chip = row ? StandInWindow::shownItem(row, QStringLiteral("locationChip")) : nullptr;
    return chip ? textOf(StandInWindow::shownItem(chip, QStringLiteral("locationChipText"))) : QString();
}

// The entrance wrapped around a row: the nearest parent that planned a start delay.
QQuickItem *entranceOf(QQuickItem *row)
{
    for (QQuickItem *item = row; item; item = item->parentItem()) {
        if (item->property("startDelay").isValid())
            return item;
    }
    return nullptr;
}

class TaskListsWindowTest : public ::testing::Test {
protected:
    void seedPlaces()
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("areas"), window.adaId,
                        {{"id", "home"}, {"name", "Home"}, {"color", "#587C5F"}, {"sort_order", 0}});
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", "garden"}, {"name", "Garden"}, {"color", "#C0504D"}, {"area_id", "home"},
                         {"sort_order", 0}});
    }

    void fileTask(const QString &id, const char *field, const char *value)
    {
        window.service.entities().update(QStringLiteral("tasks"), window.adaId, id, {{field, value}});
    }

    StandInWindow window;
};

// A project's task names its project in Today, an area's task its area; an Inbox task names nothing
// in a day view or in the Inbox but says "Inbox" in Someday. The details line shows only what the
// task has: a bare task has none, one with a reminder only the bell.
TEST_F(TaskListsWindowTest, TheLocationChipNamesOnlyWhatTheListDoesNotSay)
{
    seedPlaces();
    window.seedTask(QStringLiteral("t-garden"), QStringLiteral("Water the beans"));
    fileTask(QStringLiteral("t-garden"), "project_id", "garden");
    window.seedTask(QStringLiteral("t-home"), QStringLiteral("Fix the tap"));
    fileTask(QStringLiteral("t-home"), "area_id", "home");
    window.seedTask(QStringLiteral("t-inbox"), QStringLiteral("Call the bank"));
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t-inbox"),
                                     {{"reminder_offsets", nlohmann::ordered_json::array({15})}});
    window.seedTask(QStringLiteral("t-loose"), QStringLiteral("Sort the receipts"), std::nullopt, false);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);

    QQuickItem *today = waitShown(window, QStringLiteral("todayPage"));
    ASSERT_TRUE(today);
    QQuickItem *garden = waitShown(window, QStringLiteral("taskRow_t-garden"), today);
    ASSERT_TRUE(garden);
    EXPECT_TRUE(waitUntil([&] { return chipOf(garden) == QStringLiteral("Garden"); })) << chipOf(garden).toStdString();
    QQuickItem *home = StandInWindow::shownItem(today, QStringLiteral("taskRow_t-home"));
    EXPECT_TRUE(waitUntil([&] { return chipOf(home) == QStringLiteral("Home"); })) << chipOf(home).toStdString();
    QQuickItem *inbox = StandInWindow::shownItem(today, QStringLiteral("taskRow_t-inbox"));
    ASSERT_TRUE(inbox);
    EXPECT_EQ(chipOf(inbox), QString()) << "an Inbox task is at home in a day view";
    // Due today in Today: no due label; the reminder is the only detail.
    EXPECT_TRUE(StandInWindow::shownItem(inbox, QStringLiteral("bell")));
    EXPECT_FALSE(StandInWindow::shownItem(garden, QStringLiteral("secondaryLine"))) << "nothing but a title";
    QTest::mouseMove(window.context->window(), QPoint(1200, 780));
    saveThemeShots(window, QStringLiteral("task_lists_today_chips"), 1280);
    saveThemeShots(window, QStringLiteral("task_lists_today_chips"), 480);
    window.context->window()->resize(1280, 800);

    QQuickItem *someday = openPage(window, QStringLiteral("/tasks/someday"), QStringLiteral("somedayPage"));
    ASSERT_TRUE(someday);
    QQuickItem *loose = waitShown(window, QStringLiteral("taskRow_t-loose"), someday);
    ASSERT_TRUE(loose);
    EXPECT_TRUE(waitUntil([&] { return chipOf(loose) == QStringLiteral("Inbox"); }))
        << "Someday is not the task's place: " << chipOf(loose).toStdString();

    QQuickItem *inboxPage = openPage(window, QStringLiteral("/tasks/inbox"), QStringLiteral("inboxPage"));
    ASSERT_TRUE(inboxPage);
    loose = waitShown(window, QStringLiteral("taskRow_t-loose"), inboxPage);
    ASSERT_TRUE(loose);
    EXPECT_EQ(chipOf(loose), QString()) << "no chip inside the task's own place";
}

// Rows 1, 5 and 11 of a list enter after 0, 100 and 250 ms; while rows are selected no row offers
// its grip and drop slots, and they come back when the selection ends.
TEST_F(TaskListsWindowTest, RowsEnterStaggeredAndSelectingTakesTheDropSlots)
{
    for (int n = 1; n <= 12; ++n) {
        const QString id = QStringLiteral("t%1").arg(n, 2, 10, QLatin1Char('0'));
        window.seedTask(id, QStringLiteral("Task %1").arg(n));
        window.service.entities().update(QStringLiteral("tasks"), window.adaId, id, {{"sort_order", n * 1000}});
    }
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 1400);

    // The default sort is by priority and then by order; every task has none, so they keep their order.
    const struct {
        const char *id;
        int delay;
    } rows[] = {{"t01", 0}, {"t05", 100}, {"t11", 250}, {"t12", 250}};
    for (const auto &expected : rows) {
        QQuickItem *row = waitShown(window, QStringLiteral("taskRow_") + QLatin1String(expected.id));
        ASSERT_TRUE(row) << expected.id;
        QQuickItem *entrance = entranceOf(row);
        ASSERT_TRUE(entrance) << expected.id;
        EXPECT_EQ(entrance->property("startDelay").toInt(), expected.delay) << expected.id;
    }

    QQuickItem *first = window.shownItem(QStringLiteral("taskRow_t01"));
    QQuickItem *rowBox = first->parentItem();
    ASSERT_TRUE(rowBox->property("reorderable").isValid());
    EXPECT_TRUE(rowBox->property("reorderable").toBool());
    QTest::mouseClick(window.context->window(), Qt::LeftButton, Qt::ControlModifier, StandInWindow::centreOf(first));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *bar = window.shownItem(QStringLiteral("multiSelectBar"));
        return bar && bar->isVisible();
    }));
    EXPECT_TRUE(waitUntil([&] { return !rowBox->property("reorderable").toBool(); })) << "no drop slots while selecting";
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return rowBox->property("reorderable").toBool(); })) << "they come back";
}

// Each list screen says why it is empty; Tomorrow on a narrow window keeps its words but drops
// "Add task", which on a wide one opens the composer.
TEST_F(TaskListsWindowTest, EachListScreenShowsItsEmptyState)
{
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    const struct {
        const char *location;
        const char *page;
        const char *title;
        const char *text;
        const char *shot;
    } screens[] = {
        {"/tasks/inbox", "inboxPage", "Your inbox is empty",
         "Tasks and notes with no project or area wait here until you give them one.", "task_lists_empty_inbox"},
        {"/tasks/someday", "somedayPage", "Nothing parked", "Tasks without a date wait here until you schedule them.",
         "task_lists_empty_someday"},
        {"/tasks/tomorrow", "tomorrowPage", "No tasks for tomorrow", "Nothing is due tomorrow yet.",
         "task_lists_empty_tomorrow"},
        {"/tasks/next7days", "next7daysPage", "No tasks in the next 7 days",
         "Nothing is due between tomorrow and next week.", "task_lists_empty_next7days"},
        {"/tasks/completed", "completedPage", "No completed tasks", "Finished tasks collect here, newest first.",
         "task_lists_empty_completed"},
    };
    for (const auto &screen : screens) {
        QQuickItem *page = openPage(window, QString::fromLatin1(screen.location), QString::fromLatin1(screen.page));
        ASSERT_TRUE(page) << screen.location;
        EXPECT_TRUE(waitUntil([&] {
            return textOf(StandInWindow::shownItem(page, QStringLiteral("emptyStateTitle"))) ==
                   QString::fromUtf8(screen.title);
        })) << screen.location;
        EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("emptyStateSubtitle"))),
                  QString::fromUtf8(screen.text))
            << screen.location;
        const bool offersAdd = QLatin1String(screen.page) != QLatin1String("completedPage");
        EXPECT_EQ(StandInWindow::shownItem(page, QStringLiteral("emptyStateAddTask")) != nullptr, offersAdd)
            << screen.location;
        QTest::qWait(450); // the entrance ends
        saveThemeShots(window, QString::fromLatin1(screen.shot), 1280);
    }

    QQuickItem *tomorrow = openPage(window, QStringLiteral("/tasks/tomorrow"), QStringLiteral("tomorrowPage"));
    ASSERT_TRUE(tomorrow);
    window.context->window()->resize(480, 800);
    EXPECT_TRUE(waitUntil([&] { return !StandInWindow::shownItem(tomorrow, QStringLiteral("emptyStateAddTask")); }))
        << "no Add task below 600";
    EXPECT_EQ(textOf(StandInWindow::shownItem(tomorrow, QStringLiteral("emptyStateTitle"))),
              QStringLiteral("No tasks for tomorrow"));
    window.context->window()->resize(1280, 800);
    QQuickItem *add = waitShown(window, QStringLiteral("emptyStateAddTask"), tomorrow);
    ASSERT_TRUE(add);
    window.click(add);
    EXPECT_TRUE(waitShown(window, QStringLiteral("composerTitle"))) << "Add task opens the composer";
}

// With "Show completed" on, a place whose completed history has older pages ends its list with
// "Show older completed tasks"; with it off the button is gone even though older pages exist.
TEST_F(TaskListsWindowTest, OlderCompletedTasksAreOfferedOnlyWhileCompletedAreShown)
{
    for (int n = 0; n < 60; ++n) {
        const QString id = QStringLiteral("done-%1").arg(n);
        window.seedTask(id, QStringLiteral("Finished %1").arg(n), std::nullopt, false);
        const QDateTime noon(QDate::currentDate().addDays(-(1 + n / 10)), QTime(12, 0));
        window.service.entities().update(QStringLiteral("tasks"), window.adaId, id,
                                         {{"completed_at", noon.toUTC().toString(Qt::ISODateWithMs).toStdString()}});
    }
    window.seedTask(QStringLiteral("t-open"), QStringLiteral("Sort the receipts"), std::nullopt, false);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    QQuickItem *page = openPage(window, QStringLiteral("/tasks/inbox"), QStringLiteral("inboxPage"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitShown(window, QStringLiteral("taskRow_t-open"), page));
    QQuickItem *list = StandInWindow::shownItem(page, QStringLiteral("todayList"));
    ASSERT_TRUE(list);
    const auto olderButton = [&] {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        return StandInWindow::shownItem(page, QStringLiteral("showOlderButton"));
    };
    QTest::qWait(300);
    EXPECT_FALSE(olderButton()) << "Show completed is off";

    const auto toggleShowCompleted = [&] {
        window.click(StandInWindow::shownItem(page, QStringLiteral("viewOptionsButton")));
        QQuickItem *row = waitShown(window, QStringLiteral("showCompletedRow"));
        ASSERT_TRUE(row);
        window.click(row);
        window.click(window.shownItem(QStringLiteral("optionsScrim")));
    };
    toggleShowCompleted();
    QQuickItem *button = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (button = olderButton()) != nullptr; }));
    EXPECT_EQ(button->property("label").toString(), QStringLiteral("Show older completed tasks"));
    saveThemeShots(window, QStringLiteral("task_lists_older_completed"), 1280);

    list->setProperty("contentY", 0);
    toggleShowCompleted();
    EXPECT_TRUE(waitUntil([&] { return olderButton() == nullptr; })) << "gone with Show completed off";
}

} // namespace
} // namespace quellory
