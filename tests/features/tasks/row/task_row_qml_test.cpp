/*
 * Loads three rows into a real Qt Quick window, drives them with simulated mouse and key events,
 * and checks both the items found by name and what the ports recorded. Two kinds of time are at
 * work: the controllers run on a virtual scheduler that a test advances by hand, while the
 * animations in QML run in real time and have to be waited for. The fixture builds everything in
 * its constructor and stops early if the window cannot be created, so a test checks the window
 * before using it.
 */
#include "features/tasks/public/task_row_controller.h"
#include "tests/support/qml_items.h"

#include "platform/async/scheduler.h"
#include "row_test_support.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

// Refers to the plugin so that a static build links it in; without it the import of
// Quellory.Tasks.Row could fail. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_RowPlugin)

namespace quellory::testing {
namespace {

// The window takes its rows and theme as required properties, so it cannot be created without
// them. The Repeater makes one TaskRow for each controller, in list order. With a margin of 8 on
// both sides, a row in the 520 wide window is 504 wide.
const char *const windowQml = R"(
import QtQuick
import Quellory.Tasks.Row

Window {
    id: window
    required property list<QtObject> rows
    required property QtObject rowTheme
    width: 520
    height: 260
    color: rowTheme.background

    Column {
        x: 8
        y: 8
        width: window.width - 16
        Repeater {
            model: window.rows
            TaskRow {
                required property QtObject modelData
                width: parent.width
                row: modelData as TaskRowController
                theme: window.rowTheme
            }
        }
    }
}
)";

// The rows are reached by index or by id: rows[0] is t1 with a highlighted word, rows[1] is t2,
// overdue with tags and a mention, and rows[2] is t3, due tomorrow at a set time. Each port has
// its own list, so a test can also check that a click did not reach another port.
class TaskRowQmlTest : public ::testing::Test {
protected:
    TaskRowQmlTest()
    {
        TaskRowPorts ports;
        ports.open = [this](const Task &task) { opened.push_back(task.id); };
        ports.tap = [this](const Task &task) { tapped.push_back(task.id); };
        ports.runCompletion = [this](const Task &task) { completed.push_back(task.id); };
        ports.hoverAction = [this](const Task &task, RowHoverAction action, QRectF anchor) {
            // Hover requests and menu requests share one list; the prefix tells them apart, as in
            // "hover1:t1" and "menu:t3".
            asked.push_back(QStringLiteral("hover%1:").arg(int(action)) + task.id);
            askedAt = anchor;
        };
        ports.rename = [this](const Task &task, const QString &title) { renamed.push_back(task.id + ":" + title); };
        ports.navigate = [this](const QString &route) { navigated.push_back(route); };
        ports.contextMenu = [this](const Task &task, QPointF at) {
            asked.push_back("menu:" + task.id);
            menuAt = at;
        };
        TaskRowOptions found;
        found.highlightText = QStringLiteral("report");
        addRow(rowTask(QStringLiteral("Send the quarterly report")), ports, {}, found);

        // Due on the 4th with today fixed at the 6th, so the row counts as overdue.
        Task urgent = dueOn(rowTask(QStringLiteral("Call [@Ana](person:p1) about the venue")), 4);
        urgent.id = "t2";
        urgent.priority = TaskPriority::high;
        // The reminder is what gives this row its bell.
        urgent.extras.edit().reminderOffsets = {15};
        urgent.projectId = "p1";
        TaskRowExtras extras;
        extras.pendingSync = true;
        // Four tags, one more than the row shows, so that the "+1" appears. The empty colours
        // cover tags that have none of their own.
        extras.tagNames = {"work", "phone", "venue", "q2"};
        extras.tagColors = {"#995C74", "", "#497490", ""};
        extras.location = TaskRowLocation{TaskRowLocation::Kind::project, "p1", "Launch", QColor("#3366CC")};
        addRow(urgent, ports, extras);

        // Due on the 7th, the day after the fixed today, so its due text is not emphasised.
        Task timed = dueOn(rowTask(QStringLiteral("Team sync")), 7, {{9, 30}});
        timed.id = "t3";
        timed.priority = TaskPriority::medium;
        timed.description = QStringLiteral("Agenda: roadmap and hiring");
        TaskRowExtras subtasks;
        subtasks.subtasksDone = 2;
        subtasks.subtasksTotal = 5;
        addRow(timed, ports, subtasks);

        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/task_row_test.qml")));
        QList<QObject *> objects;
        // The window gets bare pointers and the fixture's vector stays the owner, which lets a
        // test free one controller while the window is still showing its row.
        for (auto &row : rows)
            objects.append(row.get());
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("rows"), QVariant::fromValue(objects)},
             {QStringLiteral("rowTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        // ASSERT macros return from the function and cannot be used in a constructor, so the
        // failure is recorded here and the window stays null for the tests to check.
        if (!window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        movePointerAway();
    }

    // The offscreen pointer stays where an earlier test left it: park it below the rows.
    void movePointerAway()
    {
        // The two points differ by one pixel, so at least one of the moves changes the position
        // even if the pointer was already parked here.
        QTest::mouseMove(window.get(), QPoint(window->width() - 3, window->height() - 3));
        QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2));
        // Lets the window process the move, so that a row left behind is no longer hovered.
        QTest::qWait(20);
    }

    void addRow(Task task, const TaskRowPorts &ports, const TaskRowExtras &extras, TaskRowOptions options = {})
    {
        auto row = std::make_unique<TaskRowController>(scheduler, ports);
        // Uses the same day as the fixed clock, so that dates such as the 4th and the 7th fall on
        // the intended side of today.
        row->setToday(RowClock::today());
        row->setOptions(std::move(options));
        row->setExtras(extras);
        row->setTask(std::move(task));
        rows.push_back(std::move(row));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    void clickOn(QQuickItem *target)
    {
        // Scene coordinates are the window's coordinates, which is what the simulated click
        // expects.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    void saveScreenshot(const QString &name)
    {
        // Applies pending changes, such as a theme switch just before, so that they are in the
        // grabbed image.
        QCoreApplication::processEvents();
        const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
        QDir().mkpath(dir);
        const QImage image = window->grabWindow();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name));
    }

    RowClock clock;
    VirtualScheduler scheduler;
    Theme theme;
    std::vector<std::unique_ptr<TaskRowController>> rows;
    std::vector<QString> opened;
    std::vector<QString> tapped;
    std::vector<QString> completed;
    std::vector<QString> asked;
    std::vector<QString> renamed;
    std::vector<QString> navigated;
    QRectF askedAt;
    QPointF menuAt;
    // Members are destroyed in reverse order, so the window goes first, then the engine that made
    // it, and the controllers and theme they bind to only after that.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(TaskRowQmlTest, ClickingTheCheckFlipsItAtOnceAndCompletesAfterTheCollapse)
{
    ASSERT_TRUE(window);
    auto *rowItem = item(QStringLiteral("taskRow_t1"));
    ASSERT_TRUE(rowItem);
    auto *check = findItem(rowItem, QStringLiteral("checkArea"));
    ASSERT_TRUE(check);
    clickOn(check);
    // The click is handled before clickOn returns, so the flip can be checked without waiting.
    EXPECT_TRUE(rows[0]->checkValue());
    EXPECT_TRUE(opened.empty()) << "the check does not open the row";
    EXPECT_TRUE(completed.empty()) << "the service waits for the motion";
    // Moves the controller's time only; 500 ms after the tap is when the collapse ends and the
    // completion is sent.
    scheduler.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(completed, std::vector<QString>{"t1"});
}

TEST_F(TaskRowQmlTest, CompletingHereDrawsTheLineThroughTheTitleOverTheStrikeTime)
{
    ASSERT_TRUE(window);
    auto *rowItem = item(QStringLiteral("taskRow_t1"));
    ASSERT_TRUE(rowItem);
    auto *strike = findItem(rowItem, QStringLiteral("rowTitleStrike"));
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->property("fraction").toDouble(), 0);
    QElapsedTimer clock;
    clock.start();
    clickOn(findItem(rowItem, QStringLiteral("checkArea")));
    // It grows from the left rather than appearing whole, and ends across the title.
    QList<double> seen;
    // Each poll also records the current fraction, so the values passed through on the way to 1
    // can be examined afterwards.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            seen << strike->property("fraction").toDouble();
            return seen.last() >= 1;
        },
        2000));
    // A quarter of the time is allowed as slack for timers and polling. With a strike time of 200
    // ms, for instance, the line would need at least 150 ms.
    EXPECT_GE(clock.elapsed(), rows[0]->strikeMs() * 3 / 4);
    // At least one value strictly between 0 and 1 shows that the line grew and did not jump to its
    // full length.
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [](double f) { return f > 0 && f < 1; }))
        << "fractions seen: " << seen.size();
    EXPECT_GT(strike->width(), 0);
    // A struck-out font as well would put a second line through the title.
    EXPECT_FALSE(findItem(rowItem, QStringLiteral("rowTitle"))->property("font").value<QFont>().strikeOut())
        << "a one-line title is struck by the drawn line alone";
    // The drawn line ran in real time while the scheduler stood still, so the completion is still
    // due and needs this advance.
    scheduler.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(completed, std::vector<QString>{"t1"});
}

TEST_F(TaskRowQmlTest, InMultiSelectTheRoundSelectCheckStandsInForTheCompletionCheck)
{
    ASSERT_TRUE(window);
    auto *rowItem = item(QStringLiteral("taskRow_t1"));
    ASSERT_TRUE(rowItem);
    auto *select = findItem(rowItem, QStringLiteral("selectionBox"));
    ASSERT_TRUE(select);
    EXPECT_FALSE(select->isVisible());

    TaskRowOptions selecting;
    selecting.selectionMode = true;
    // Replaces all of the row's options, so the highlight given in the constructor is dropped as
    // well.
    rows[0]->setOptions(selecting);
    ASSERT_TRUE(select->isVisible());
    EXPECT_FALSE(findItem(rowItem, QStringLiteral("checkArea"))->isVisible());
    EXPECT_FALSE(select->property("selected").toBool());
    clickOn(select);
    EXPECT_EQ(tapped, std::vector<QString>{"t1"});
    EXPECT_TRUE(opened.empty());

    // The tap port only logs, so the test itself plays the list and hands the selection back
    // through the options.
    selecting.selected = true;
    rows[0]->setOptions(selecting);
    EXPECT_TRUE(select->property("selected").toBool());
    // The glyph is checked only after the animation has reached its end value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return select->property("progress").toDouble() == 1.0; }, 2000));
    EXPECT_TRUE(findItem(select, QStringLiteral("selectCheckGlyph"))->isVisible());
}

TEST_F(TaskRowQmlTest, EnterAndAClickOpenTheRow)
{
    ASSERT_TRUE(window);
    auto *rowItem = item(QStringLiteral("taskRow_t2"));
    ASSERT_TRUE(rowItem);
    // Key events go to the item that has the focus, so the row needs it before Enter is sent.
    rowItem->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<QString>{"t2"});
    clickOn(findItem(rowItem, QStringLiteral("rowTitle")));
    EXPECT_EQ(opened, (std::vector<QString>{"t2", "t2"}));
    EXPECT_TRUE(findItem(rowItem, QStringLiteral("locationChip"))->isVisible());
    EXPECT_EQ(rows[1]->title(), "Call @Ana about the venue");
    EXPECT_TRUE(findItem(rowItem, QStringLiteral("rowTitle"))->property("text").toString().contains("@Ana</font></b></a>"));
    // The click in the middle of the title must miss the mention, which would navigate instead of
    // opening the task.
    EXPECT_TRUE(navigated.empty());
}

// Whether an item under `root` shows exactly `text`.
bool findText(QQuickItem *root, const QString &text)
{
    // An item without a text property reads as an empty string here, so searching for empty text
    // would match the first such item.
    if (root->property("text").toString() == text)
        return true;
    // Goes down through the visual children and stops at the first match.
    for (QQuickItem *child : root->childItems())
        if (findText(child, text))
            return true;
    return false;
}

// The mention in a title reads as its name in its kind's colour; resting on it opens its preview
// card in the window, leaving closes it, and a click opens the mentioned item's page, not the task.
TEST_F(TaskRowQmlTest, AMentionInTheTitlePreviewsAndOpensItsItem)
{
    ASSERT_TRUE(window);
    auto *title = findItem(item(QStringLiteral("taskRow_t2")), QStringLiteral("rowTitle"));
    ASSERT_TRUE(title);
    const auto at = firstLinkPoint(title);
    // The point is in the title's own coordinates and is only there if the title holds a link, so
    // this check must come before it is used.
    ASSERT_TRUE(at) << "the mention is a link";
    const QPoint inWindow = title->mapToScene(*at).toPoint();
    EXPECT_FALSE(item(QStringLiteral("rowMentionCard"))) << "rows carry no card until one opens";
    // Comes from the neighbouring pixel, so that the second move is a real movement over the link.
    QTest::mouseMove(window.get(), inWindow - QPoint(1, 0));
    QTest::mouseMove(window.get(), inWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findShownItem(window->contentItem(), "rowMentionCard") != nullptr; }, 2000));
    QQuickItem *card = findShownItem(window->contentItem(), QStringLiteral("rowMentionCard"));
    EXPECT_TRUE(findText(card, QStringLiteral("Ana")));
    EXPECT_TRUE(findText(card, QStringLiteral("Person")));
    // The card opens below a chip this near the window's top, inside the window.
    EXPECT_GE(card->y(), title->mapToScene(QPointF(0, 0)).y());
    // Keeps 8 free on both sides: in a window 520 wide the card must end at 512 or before.
    EXPECT_GE(card->x(), 8);
    EXPECT_LE(card->x() + card->width(), window->width() - 8);

    movePointerAway();
    // The card has to be gone from the item tree, not just hidden, which is why this looks for any
    // item of that name and not only for a shown one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("rowMentionCard")) == nullptr; }, 2000));

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, inWindow);
    // The route comes from the mention's target, person:p1.
    EXPECT_EQ(navigated, std::vector<QString>{"/people/p1"});
    EXPECT_TRUE(opened.empty());
}

TEST_F(TaskRowQmlTest, F2RenamesInPlaceEnterSavesOnceAndEscapeRestores)
{
    ASSERT_TRUE(window);
    auto *rowItem = item(QStringLiteral("taskRow_t3"));
    auto *field = findItem(rowItem, QStringLiteral("renameField"));
    ASSERT_TRUE(rowItem && field);
    rowItem->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_F2);
    // The field may get the focus after the key press has returned, and letters typed before that
    // would not reach it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 1000));
    EXPECT_EQ(field->property("text").toString(), "Team sync");
    for (const char c : std::string("Team lunch")) // replaces the selected title
        QTest::keyClick(window.get(), c);
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::qWait(20); // the field gives up the focus after the frame
    EXPECT_EQ(renamed, std::vector<QString>{"t3:Team lunch"}) << "the unfocus after Enter does not save again";
    EXPECT_FALSE(field->isVisible());

    rowItem->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 1000));
    for (const char c : std::string("Something else"))
        QTest::keyClick(window.get(), c);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::qWait(20);
    // The single entry is the earlier "Team lunch"; losing the focus after Escape must not save
    // either.
    EXPECT_EQ(renamed.size(), 1u) << "Escape restores and saves nothing";
    EXPECT_FALSE(field->isVisible());
    // The port only logged the first rename and no changed task was set on the row, so the title
    // is still the one from the start.
    EXPECT_EQ(findItem(rowItem, QStringLiteral("rowTitle"))->property("text").toString(), "Team sync");
}

TEST_F(TaskRowQmlTest, RenameKeepsAMentionWithTheTextItMovedWith)
{
    ASSERT_TRUE(window);
    auto *rowItem = item(QStringLiteral("taskRow_t2"));
    auto *field = findItem(rowItem, QStringLiteral("renameField"));
    ASSERT_TRUE(rowItem && field);
    rowItem->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 1000));
    EXPECT_EQ(field->property("text").toString(), "Call @Ana about the venue");
    // The same name typed as plain text in front: the mention stays the one the title had.
    QTest::keyClick(window.get(), Qt::Key_Home);
    // Each key is an edit of its own. The mention starts at position 5 in the shown title, and the
    // five characters typed here move it to 10.
    for (const char c : std::string("@Ana "))
        QTest::keyClick(window.get(), c);
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::qWait(20);
    // The text now holds "@Ana" twice. Looking for the name from the left would link the typed
    // one, so the target has to follow the position of the original mention.
    EXPECT_EQ(renamed, std::vector<QString>{"t2:@Ana Call [@Ana](person:p1) about the venue"});
}

TEST_F(TaskRowQmlTest, HoverShowsTheFourButtonsAndTheyAskAtTheirAnchor)
{
    ASSERT_TRUE(window);
    auto *rowItem = item(QStringLiteral("taskRow_t1"));
    auto *buttons = findItem(rowItem, QStringLiteral("hoverButtons"));
    ASSERT_TRUE(buttons);
    EXPECT_FALSE(rows[0]->hovered()) << "the parked pointer hovers nothing";
    EXPECT_FALSE(buttons->isVisible());
    const QPointF title = findItem(rowItem, QStringLiteral("rowTitle"))->mapToScene(QPointF(20, 8));
    QTest::mouseMove(window.get(), title.toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows[0]->hovered(); }));
    // The buttons widen into view, so the click waits for the full width, when they have stopped
    // moving. The lower limit of 60 rules out passing while the implicit width is still tiny.
    EXPECT_TRUE(QTest::qWaitFor([&] { return buttons->width() >= buttons->implicitWidth() && buttons->width() > 60; }));
    auto *priority = findItem(rowItem, QStringLiteral("hoverButton_Set priority"));
    ASSERT_TRUE(priority);
    EXPECT_TRUE(priority->isVisible());
    clickOn(priority);
    // The number is the value of the requested action, as the fixture's hover port writes it.
    EXPECT_EQ(asked, std::vector<QString>{"hover1:t1"});
    const QPointF corner = priority->mapToScene(QPointF(0, 0));
    // The anchor is the button's rectangle in window coordinates, so a popup can be placed against
    // it.
    EXPECT_EQ(askedAt, QRectF(corner, QSizeF(priority->width(), priority->height())));
    EXPECT_TRUE(opened.empty()) << "a hover button does not open the row";

    QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !buttons->isVisible(); }));
}

TEST_F(TaskRowQmlTest, RightClickAsksForTheMenuAtThePointer)
{
    ASSERT_TRUE(window);
    auto *title = findItem(item(QStringLiteral("taskRow_t3")), QStringLiteral("rowTitle"));
    // Rounded to whole pixels before clicking, so that the menu position can be compared exactly
    // with the same point.
    const QPoint at = title->mapToScene(QPointF(10, 6)).toPoint();
    QTest::mouseClick(window.get(), Qt::RightButton, {}, at);
    EXPECT_EQ(asked, std::vector<QString>{"menu:t3"});
    EXPECT_EQ(menuAt, QPointF(at));
    EXPECT_TRUE(opened.empty());
}

TEST_F(TaskRowQmlTest, GlyphsAndHighlightReachTheView)
{
    ASSERT_TRUE(window);
    auto *title = findItem(item(QStringLiteral("taskRow_t1")), QStringLiteral("rowTitle"));
    EXPECT_EQ(title->property("textFormat").toInt(), 4) << "Text.StyledText";
    // Only the word that matches the row's highlight text is wrapped, not the whole title.
    EXPECT_TRUE(title->property("text").toString().contains("<b><font color=\"#E2725B\">report</font></b>"));
    auto *row2 = item(QStringLiteral("taskRow_t2"));
    EXPECT_TRUE(findItem(row2, QStringLiteral("pendingSyncBadge"))->isVisible());
    EXPECT_TRUE(findItem(row2, QStringLiteral("bell"))->isVisible());
    // The first three tags with their colours (none for the second), then how many more.
    const QStringList colors{"#995C74", "", "#497490"};
    for (int i = 0; i < 3; ++i) {
        QQuickItem *tag = findItem(row2, QStringLiteral("rowTag_%1").arg(i));
        // Stops the test at a missing tag, since the next line would read through a null pointer.
        ASSERT_TRUE(tag) << i;
        EXPECT_EQ(tag->property("tagColor").toString(), colors[i]) << i;
    }
    EXPECT_EQ(findItem(row2, QStringLiteral("rowTag_0"))->property("name").toString(), "work");
    // There is no item for the fourth tag; it is only counted in the "+1" below.
    EXPECT_FALSE(findItem(row2, QStringLiteral("rowTag_3")));
    EXPECT_EQ(findItem(row2, QStringLiteral("rowMoreTags"))->property("text").toString(), "+1");
}

// The due text's weight must not depend on which bindings ran last: a row's later change (the
// list republishing its context after another task completes) once turned a normal-looking
// overdue date bold.
TEST_F(TaskRowQmlTest, TheDueTextKeepsItsWeightWhenTheRowChangesLater)
{
    ASSERT_TRUE(window);
    struct Case {
        const char *row;
        bool emphasised; // overdue or due today
    };
    const auto weightOf = [this](const char *row) {
        auto *due = findItem(item(QString::fromLatin1(row)), QStringLiteral("dueText"));
        // -1 is not a weight a font can have, so a missing due text fails the comparison and does
        // not crash.
        return due ? due->property("font").value<QFont>().weight() : -1;
    };
    for (const Case &c : {Case{"taskRow_t2", true}, Case{"taskRow_t3", false}}) {
        SCOPED_TRACE(c.row);
        const int expected = c.emphasised ? QFont::Bold : QFont::Medium;
        EXPECT_EQ(weightOf(c.row), expected) << "as first drawn";
        // All rows are changed, not just the one under test, as happens when a list republishes.
        // Switching hover on and off makes further bindings run again.
        for (auto &row : rows) {
            TaskRowListContext context;
            context.listDay = RowClock::today();
            row->setListContext(context);
            row->setHovered(true);
            row->setHovered(false);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(weightOf(c.row), expected) << "after the row changed";
    }
}

TEST_F(TaskRowQmlTest, RowWhoseControllerIsFreedDrawsNothingAndLogsNothing)
{
    ASSERT_TRUE(window);
    // Rows mid-motion and hovered, so the flash, strike, collapse and hover bindings are all live.
    rows[0]->tapCheck();
    rows[2]->setHovered(true);
    QTest::qWait(50);
    // Guarded pointers, because the window may delete these items once their controllers are gone.
    QPointer<QQuickItem> completing = item(QStringLiteral("taskRow_t1"));
    QPointer<QQuickItem> hovered = item(QStringLiteral("taskRow_t3"));
    ASSERT_TRUE(completing && hovered);

    // Starts only now, so that just the warnings caused by freeing the controllers are collected.
    WarningLog warnings;
    // The vector keeps an empty slot, so the other rows stay at their indexes.
    rows[0].reset();
    rows[2].reset();
    // Gives bindings and delayed deletions time to run while warnings are still being collected.
    QTest::qWait(100);
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join('\n').toStdString();
    for (const auto &leaving : {completing, hovered}) {
        // Both outcomes are accepted: the item has been deleted, or it is still there but
        // invisible.
        if (leaving) {
            EXPECT_FALSE(leaving->isVisible()) << "a row without its controller draws nothing";
        }
    }
    EXPECT_TRUE(item(QStringLiteral("taskRow_t2"))->isVisible()) << "the other rows stay";
}

TEST_F(TaskRowQmlTest, ScreenshotsInLightAndDark)
{
    ASSERT_TRUE(window);
    // The third row is hovered on purpose to show its buttons; the first two are at rest.
    rows[2]->setHovered(true);
    // Waits in real time for the hover buttons to open before the first picture is taken.
    QTest::qWait(200);
    EXPECT_FALSE(rows[0]->hovered());
    saveScreenshot(QStringLiteral("task_rows_light.png"));
    // The same window is switched over, so the second picture also shows that the rows follow a
    // theme change while they are open. The pictures are only saved; the test does not compare
    // them with a reference.
    theme.setDark(true);
    saveScreenshot(QStringLiteral("task_rows_dark.png"));
}

} // namespace
} // namespace quellory::testing
