// The Today screen drawn offscreen from cached fixtures: the groups in order with their rows, a
// group collapsed by its header, the day sections in their places, the options popover, the empty
// state, Next 7 Days' events under their days, and screenshots in light and dark.
#include "tests/features/tasks/today/today_sections_fixtures.h"
#include "tests/support/qml_items.h"

#include "core/api/api_error.h"

#include "tests/features/tasks/row/row_test_support.h"

#include "ui/theme/theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Loads the day screen into a real window and checks what is drawn and how it answers input. The
// plugins imported here register the QML modules that the inline documents use. In the screen
// tests, show() builds a model over the test's fixture and hands it, with a theme, to the window;
// it has to run before any item is looked up. Tests then find items by name, compare their
// positions in the scene, and send clicks and keys. Changes made through the model need the
// fixture's scheduler and the event loop to run before the drawing is checked. The last test loads
// the find bar alone, without a model.
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_DaySectionsPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_RowPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_TodayPlugin)

namespace quellory::testing {
namespace {

// Both properties are required, so the window can only be created with the model and the theme
// passed as initial properties. The probe field needs no visible size, only the ability to take
// keyboard focus.
const char *const windowQml = R"(
import QtQuick
import Quellory.Tasks.Today

Window {
    id: window
    required property TodayScreenModel model
    required property QtObject screenTheme
    width: 720
    height: 560
    TodayScreen {
        anchors.fill: parent
        screen: window.model
        theme: window.screenTheme
    }
    // A text field elsewhere in the window, for the keyboard shortcuts.
    TextInput {
        objectName: "probeField"
        width: 1
        height: 1
    }
}
)";

class TodayScreenQml : public ::testing::Test {
protected:
    // A failed assertion in here returns from this helper alone, not from the calling test. A
    // caller that must not go on without a window wraps the call in ASSERT_NO_FATAL_FAILURE.
    void show(TodayFixture &fixture, DayScreenKind kind = DayScreenKind::today)
    {
        model = std::make_unique<TodayScreenModel>(fixture.container, nullptr, kind);
        // The QML modules are compiled into resources under this path; without it the import in
        // the inline document is not found.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The document comes from memory, so the URL serves only as its name in error messages and
        // as the base for relative paths.
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/today_screen_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Both objects are passed as plain QObject pointers, and the engine matches them to the
        // declared property types. The cast gives null if creation failed or the root is not a
        // window.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject *>(model.get()))},
             {QStringLiteral("screenTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Clicks and grabbed images need a window that is really on the screen, so the test does
        // not go on before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    // Clicks the middle of the item in scene coordinates, so the item must be inside the window
    // and not covered there. A missing or hidden item fails here with its name, not later as a
    // click without effect.
    void click(const QString &name)
    {
        QTest::qWait(20); // the positioners lay out what the last click showed
        QQuickItem *target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // The model's writes are not awaited: let them land and the list follow.
    void settle(TodayFixture &fixture)
    {
        // The order matters: the scheduler lands the write and rebuilds the list, the event loop
        // lets the view follow, and only then are the objects marked for deletion destroyed. Their
        // events are sent explicitly, not left to whenever the loop would get to them. The short
        // wait gives the layout time to settle.
        fixture.scheduler.runMicrotasks();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
    }

    // Gives -1 for an item that does not exist, so a caller has to rule that out before comparing:
    // a missing item would otherwise count as lying above everything else.
    double sceneY(const QString &name)
    {
        QQuickItem *found = item(name);
        return found ? found->mapToScene(QPointF(0, 0)).y() : -1;
    }

    void saveScreenshot(const QString &name)
    {
        // Lets pending changes, such as a theme switched just before, reach the items before the
        // window is grabbed.
        QCoreApplication::processEvents();
        const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
        QDir().mkpath(dir);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name));
    }

    // Declared in this order so that they are destroyed in reverse: the window with its items
    // first, then the engine, then the model and the theme that the items are bound to.
    Theme theme;
    std::unique_ptr<TodayScreenModel> model;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(TodayScreenQml, GroupsAndRowsAreDrawnInOrderAndAHeaderCollapsesItsGroup)
{
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday());
    show(fixture);
    EXPECT_EQ(item("pageHeaderTitle")->property("text").toString(), "Today");
    EXPECT_EQ(item("pageHeaderSubtitle")->property("text").toString(), "Wednesday, Mar 6");
    // Two overdue and three tasks of today are open and one is completed: 1 of 2 + 3 + 1.
    EXPECT_EQ(item("pageHeaderProgress")->property("text").toString(), "1 of 6");

    // Each group in the view's default sort, priority high to low.
    const QStringList order{"groupTitle_Overdue", "taskRow_o1",           "taskRow_o2",
                            "groupTitle_Today",   "taskRow_t2",           "taskRow_t3",
                            "taskRow_t1",         "groupTitle_Completed", "taskRow_c1"};
    // Starts below any accepted position, so the first name needs no special case. After that each
    // item must lie strictly lower than the one before it.
    double previous = -1;
    for (const auto &name : order) {
        SCOPED_TRACE(name.toStdString());
        const double y = sceneY(name);
        ASSERT_GE(y, 0) << "drawn";
        EXPECT_GT(y, previous);
        previous = y;
    }
    EXPECT_FALSE(item("taskRow_w1")) << "not due today";

    // Collapsing takes the rows away: their controllers go while the delegates leave.
    WarningLog warnings;
    // Warnings are collected from just before this click, so only messages caused by the collapse
    // can fail the test.
    QQuickItem *header = item("groupTitle_Overdue");
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint());
    QCoreApplication::processEvents();
    // Destroys the rows' controllers while their delegates may still be leaving. A binding that
    // still reads a destroyed controller would log a QML warning, which the check below catches.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(50);
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join('\n').toStdString();
    EXPECT_FALSE(item("taskRow_o1")) << "collapsed";
    EXPECT_TRUE(item("groupTitle_Overdue")) << "the header stays";
}

TEST_F(TodayScreenQml, DaySectionsSitAboveTheGroupsAndHabitsFollowToday)
{
    QStringList calls;
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday(), true, allSections(&calls));
    show(fixture);
    // Nine items, from the events down to the Completed header, have to be drawn together, which
    // needs more height than the default 560.
    window->resize(720, 900);
    settle(fixture);
    const QStringList order{"dayEvents",          "lookingBackBar",   "todayNoteCard",
                            "groupTitle_Overdue", "groupTitle_Today", "taskRow_t1",
                            "groupTitle_Habits",  "habitRow_h1",      "groupTitle_Completed"};
    double previous = -1;
    for (const auto &name : order) {
        SCOPED_TRACE(name.toStdString());
        QQuickItem *found = item(name);
        ASSERT_TRUE(found && found->isVisible()) << "drawn";
        const double y = found->mapToScene(QPointF(0, 0)).y();
        EXPECT_GT(y, previous);
        previous = y;
    }
    EXPECT_FALSE(item("habitRow_h2")) << "not expected today";
    saveScreenshot(QStringLiteral("today_sections_light.png"));
    theme.setDark(true);
    saveScreenshot(QStringLiteral("today_sections_dark.png"));
}

TEST_F(TodayScreenQml, TheOptionsPopoverFiltersByPriorityAndShowsCompleted)
{
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday(), false);
    show(fixture);
    EXPECT_FALSE(item("optionsDot")->property("showDot").toBool()) << "the view's defaults";
    // The popover may not have been created yet or may exist hidden; both count as closed, so a
    // null item must not be dereferenced.
    EXPECT_FALSE(item("optionsPopover") && item("optionsPopover")->isVisible());
    click("viewOptionsButton");
    ASSERT_TRUE(item("optionsPopover")->isVisible());
    EXPECT_EQ(item("completedCount")->property("text").toString(), "1");
    EXPECT_FALSE(item("priority_high")->isVisible()) << "the Filter row starts collapsed";

    click("filterRow");
    // The row opens with an animation, and its entries can be clicked reliably only once it is
    // fully open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("filterRow")->property("openness").toDouble() == 1; }, 1000));
    click("priority_high");
    // The choice travels through the stored preferences, so the list still shows the unfiltered
    // tasks until this has run.
    settle(fixture);
    EXPECT_EQ(model->priorityFilterText(), QStringLiteral("High"));
    EXPECT_TRUE(item("taskRow_o1")) << "high stays";
    EXPECT_FALSE(item("taskRow_t2")) << "medium leaves";
    EXPECT_FALSE(item("taskRow_o2")) << "no priority leaves";
    EXPECT_TRUE(item("optionsDot")->property("showDot").toBool());

    // The item is absent, not merely hidden, while completed tasks are not shown.
    EXPECT_FALSE(item("groupTitle_Completed"));
    click("showCompletedRow");
    settle(fixture);
    EXPECT_TRUE(model->showCompleted());
    ASSERT_TRUE(item("groupTitle_Completed"));
    EXPECT_TRUE(item("taskRow_c1"));

    saveScreenshot(QStringLiteral("today_options_light.png"));
    theme.setDark(true);
    saveScreenshot(QStringLiteral("today_options_dark.png"));

    click("sortRow");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("sortRow")->property("openness").toDouble() == 1; }, 1000));
    click("sort_dueDate");
    settle(fixture);
    EXPECT_EQ(model->sortLabel(), QStringLiteral("Due Date · Earliest first"));

    QQuickItem *popover = item("optionsPopover");
    // A point 10 px to the left of the popover and 10 px above the window's lower edge. The
    // assertion that follows proves it lies outside; without it, a moved popover could take the
    // click itself and the closing check would fail for the wrong reason.
    const QPointF outside(popover->x() - 10, window->height() - 10);
    ASSERT_FALSE(popover->contains(popover->mapFromScene(outside)));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, outside.toPoint());
    EXPECT_FALSE(item("optionsPopover")->isVisible()) << "a click outside closes it";
}

TEST_F(TodayScreenQml, QOpensTheComposerForTodayUnlessATextFieldHasFocus)
{
    std::vector<std::optional<QDate>> opened;
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday(), false,
                         {openQuickAddComposerProvider.overrideWithValue(OpenQuickAddComposer(
                             [&opened](std::optional<QDate> day, std::optional<QTime>) { opened.push_back(day); }))});
    show(fixture);
    // Keys and focus belong to the active window, and showing the window does not promise that it
    // is active.
    window->requestActivate();
    QTest::keyClick(window.get(), Qt::Key_Q);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], fixtureToday());

    QQuickItem *field = item("probeField");
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    // The same key must now go to the field: the composer count stays at 1 and the letter appears
    // as text. Once the field gives up focus below, the key opens the composer again.
    QTest::keyClick(window.get(), Qt::Key_Q);
    EXPECT_EQ(opened.size(), 1u) << "typed into the field instead";
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("q"));

    field->setFocus(false);
    QTest::keyClick(window.get(), Qt::Key_Q);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(TodayScreenQml, LoadingShowsTheSharedSkeletonAndAFailureTheSharedErrorState)
{
    {
        // The provider is fixed in its loading state, so the screen stays there for the whole
        // block however often the scheduler runs.
        TodayFixture fixture(
            {}, {}, true, {tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::loading())});
        ASSERT_NO_FATAL_FAILURE(show(fixture));
        ASSERT_TRUE(item(QStringLiteral("todayLoading"))->isVisible());
        // Looked up inside the loading item, so that a skeleton drawn elsewhere on the screen
        // cannot satisfy the check.
        QQuickItem *content = findItem(item(QStringLiteral("todayLoading")), QStringLiteral("skeletonContent"));
        ASSERT_TRUE(content);
        ASSERT_TRUE(item(QStringLiteral("skeletonRow0")) && item(QStringLiteral("skeletonRow1")));
        // Every row draws its title bar: half the content's width at most 320, every other one shorter.
        const double title = item(QStringLiteral("skeletonRow0"))->property("titleWidth").toDouble();
        EXPECT_GT(title, 100.0);
        EXPECT_LE(title, 320.0);
        // With a content width of 640 or more the first bar is 320 wide and the second 320 * 0.7 =
        // 224.
        EXPECT_DOUBLE_EQ(item(QStringLiteral("skeletonRow1"))->property("titleWidth").toDouble(), title * 0.7);
        // The skeleton is already laid out and its item visible, but fully transparent; that is
        // why opacity is checked here and not visibility.
        EXPECT_EQ(content->opacity(), 0.0) << "a fast load never flashes a placeholder";
        // The delay runs on the fixture's scheduler, so the test moves that clock by 150 ms and
        // does not wait in real time.
        fixture.scheduler.advance(std::chrono::milliseconds(150));
        QCoreApplication::processEvents();
        EXPECT_EQ(content->opacity(), 1.0);
        EXPECT_FALSE(item(QStringLiteral("todayError"))->isVisible());
        // The window goes before the model its items are bound to, and both go before the fixture,
        // whose container the model uses, leaves this block.
        window.reset();
        model.reset();
    }
    ApiError failure{QStringLiteral("The server had a problem.")};
    // The status has to be set before the error is wrapped below, because make_exception_ptr
    // stores a copy.
    failure.statusCode = 503;
    TodayFixture fixture({}, {}, true,
                         {tasksProvider.overrideWithValue(
                             AsyncValue<DecodedList<Task>>::fromError(std::make_exception_ptr(failure)))});
    ASSERT_NO_FATAL_FAILURE(show(fixture));
    ASSERT_TRUE(item(QStringLiteral("todayError"))->isVisible());
    EXPECT_EQ(item(QStringLiteral("errorStateMessage"))->property("text").toString(), "The server had a problem.");
    EXPECT_TRUE(item(QStringLiteral("cooldownRetryButton"))) << "a server error may be tried again";
    EXPECT_FALSE(item(QStringLiteral("todayLoading"))->isVisible());
    // Once loading has ended in an error the model no longer holds a skeleton, so nothing is left
    // to fade in over the error.
    EXPECT_EQ(model->loadingSkeleton(), nullptr);
    saveScreenshot(QStringLiteral("today_error_state_light.png"));
}

TEST_F(TodayScreenQml, NothingDueShowsTheEmptyStateFillingTheScreen)
{
    DecodedList<Task> later;
    // An open task exists but is due in three days, so the screen must judge emptiness by what is
    // due today and not by whether there are any tasks.
    later.push_back(
        std::make_shared<const Task>(fixtureTask("w1", "Plan the weekend", fixtureToday().addDays(3))));
    TodayFixture fixture(later, {});
    show(fixture);
    QQuickItem *title = item("emptyStateTitle");
    ASSERT_TRUE(title);
    QSet<QString> fresh;
    // The drawn index is not fixed in this test, so each of the four titles for a day with nothing
    // completed is accepted.
    for (int index = 0; index < 4; ++index)
        fresh << todayEmptyMessage(index, false).first;
    EXPECT_TRUE(fresh.contains(title->property("text").toString()));
    ASSERT_TRUE(item("emptyStateAddTask"));
    EXPECT_TRUE(item("emptyStateAddTask")->isVisible()) << "Add task on a wide window";
    saveScreenshot(QStringLiteral("today_empty_light.png"));
}

TEST_F(TodayScreenQml, ScreenshotsInLightAndDark)
{
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday());
    show(fixture);
    saveScreenshot(QStringLiteral("today_light.png"));
    theme.setDark(true);
    saveScreenshot(QStringLiteral("today_dark.png"));
}

TEST_F(TodayScreenQml, Next7DaysDrawsEachDaysEventsUnderItsHeader)
{
    // The fixture's today is Wednesday, March 6, which makes these Saturday the 9th and Monday the
    // 11th, the dates used in the events and in the headers' names.
    const QDate saturday = fixtureToday().addDays(3);
    const QDate monday = fixtureToday().addDays(5);
    // The first event has a date without a time and the second a start time; the calendar below
    // places them differently for that reason.
    const std::map<QDate, EventList> upcoming{
        {saturday, {fixtureEvent("e1", "Farmers market", std::nullopt, saturday.toString(Qt::ISODate))}},
        {monday, {fixtureEvent("e2", "Dentist", QStringLiteral("2024-03-11T15:00:00"))}}};
    TodayFixture fixture(fixtureOpenTasks(), {}, false, {upcomingEventsProvider.overrideWithValue(upcoming)});
    show(fixture, DayScreenKind::next7days);
    settle(fixture);
    // Saturday also has the task w1, so it shows the order of header, events and tasks within one
    // day.
    ASSERT_TRUE(item("dayHeader_Saturday") && item("eventRow_e1") && item("taskRow_w1"));
    EXPECT_LT(sceneY("dayHeader_Saturday"), sceneY("eventRow_e1"));
    EXPECT_LT(sceneY("eventRow_e1"), sceneY("taskRow_w1")) << "the events come before the day's tasks";
    ASSERT_TRUE(item("dayHeader_Monday")) << "a day with only an event is listed";
    EXPECT_LT(sceneY("dayHeader_Monday"), sceneY("eventRow_e2"));
    EXPECT_FALSE(item("eventsEmpty") && item("eventsEmpty")->isVisible()) << "no empty text in the week";
    QTest::qWait(600); // the rows have entered
    saveScreenshot(QStringLiteral("next7days_events_light.png"));
    theme.setDark(true);
    saveScreenshot(QStringLiteral("next7days_events_dark.png"));

    // Monday was listed for this event alone, so its header has to go with it. Saturday's event
    // stays and still offers no restore.
    fixture.container.notifier(dismissedEventsProvider).dismiss(QStringLiteral("e2"));
    settle(fixture);
    EXPECT_FALSE(item("dayHeader_Monday")) << "its only event is dismissed";
    EXPECT_FALSE(item("eventRestore_e1") && item("eventRestore_e1")->isVisible());

    // The calendar layout: the seven days after today, the events and tasks on their days.
    window->resize(1000, 700);
    model->chooseLayout(QStringLiteral("calendar"));
    settle(fixture);
    ASSERT_TRUE(item("calendarView") && item("calendarView")->isVisible());
    // The first and last of the seven columns: March 7 is the day after today and March 13 is
    // seven days after it.
    EXPECT_TRUE(item("calendarColumn_2024-03-07") && item("calendarColumn_2024-03-13"));
    EXPECT_FALSE(item("calendarColumn_2024-03-06")) << "today is not one of the seven";
    // The event without a time and the task without one both stand in the all-day strip.
    EXPECT_TRUE(item("calendarAllDay_e1") && item("calendarAllDay_w1"));
    // This event was dismissed above and not restored, yet the calendar layout still draws it:
    // dismissal takes it out of the day list only.
    EXPECT_TRUE(item("calendarItem_e2"));
    saveScreenshot(QStringLiteral("next7days_calendar_dark.png"));
}

TEST_F(TodayScreenQml, TheLayoutChoiceInViewOptionsShowsTheBoardColumnsSideBySide)
{
    TodayFixture fixture(
        fixtureOpenTasks(), fixtureCompletedToday(), true,
        {dayScreenCompletedByDateProvider.overrideWith([](Ref &, QString) {
            return std::map<QDate, TaskListSelection>{{fixtureToday(), TaskListSelection{fixtureCompletedToday()}}};
        })});
    show(fixture);
    window->resize(1000, 560);
    click("viewOptionsButton");
    ASSERT_TRUE(item("layoutChoice"));
    EXPECT_EQ(item("layoutChoice")->property("label").toString(), "Layout");
    click("layout_list"); // the current layout: reports nothing
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(model->layout(), QStringLiteral("list"));
    // The arrow key moves the choice only while this control has the focus, which the clicks
    // before do not promise.
    item("layoutChoice")->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Right);
    fixture.scheduler.runMicrotasks();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->layout(), QStringLiteral("board")) << "Right moves the choice to the next layout";
    click("pageHeaderTitle"); // outside the panel: closes it
    EXPECT_FALSE(item("optionsPopover")->isVisible());
    // The list item still exists under the board, so it is checked for being hidden, not for being
    // absent.
    EXPECT_FALSE(item("todayList")->isVisible());
    QQuickItem *overdue = item("boardColumn_Overdue");
    QQuickItem *today = item("boardColumn_Today");
    ASSERT_TRUE(overdue && today);
    const double overdueX = overdue->mapToScene(QPointF(0, 0)).x();
    const double todayX = today->mapToScene(QPointF(0, 0)).x();
    EXPECT_LT(overdueX, todayX) << "Overdue first";
    // Two comfortable columns on a board under 1100 px: (1000 - 32) / 2 - 12, held to 280.
    EXPECT_DOUBLE_EQ(today->width(), 280);
    // From one column's left edge to the next is one width and one gap: 280 + 12 = 292.
    EXPECT_DOUBLE_EQ(todayX - overdueX, 280 + 12);
    // One card of each sort: an overdue task, an open task of today and a completed one.
    for (const char *card : {"taskCard_o1", "taskCard_t2", "taskCard_c1"}) {
        QQuickItem *found = item(QString::fromLatin1(card));
        ASSERT_TRUE(found) << card;
        EXPECT_TRUE(found->isVisible()) << card;
    }
    saveScreenshot(QStringLiteral("today_board_light.png"));
    theme.setDark(true);
    saveScreenshot(QStringLiteral("today_board_dark.png"));

    model->chooseLayout(QStringLiteral("calendar"));
    fixture.scheduler.runMicrotasks();
    QCoreApplication::processEvents();
    ASSERT_TRUE(item("calendarView"));
    EXPECT_TRUE(item("calendarView")->isVisible());
    saveScreenshot(QStringLiteral("today_calendar_dark.png"));
    // Under the calendar the options offer only the layout.
    click("viewOptionsButton");
    ASSERT_TRUE(item("optionsPopover")->isVisible());
    EXPECT_TRUE(item("layoutChoice")->isVisible());
    // These rows stay in the popover as hidden items, so they can be looked up safely and must
    // only be invisible.
    for (const char *row : {"sortRow", "filterRow", "showCompletedRow"})
        EXPECT_FALSE(item(QString::fromLatin1(row))->isVisible()) << row;
}

TEST_F(TodayScreenQml, TheCalendarLayoutPlacesTimedTasksOnTheDaysGridAndAFreePlaceAddsATask)
{
    std::vector<std::optional<QDate>> composerDays;
    std::vector<std::optional<QTime>> composerTimes;
    std::vector<QString> opened;
    DecodedList<Task> tasks = fixtureOpenTasks();
    Task standup = fixtureTask("s1", "Stand-up", std::nullopt);
    // The due date carries the time, but the task counts as timed only with the flag set below; a
    // task without it goes to the all-day strip.
    standup.dueDate = DateTime::local(2024, 3, 6, 9, 30);
    standup.hasDueTime = true;
    standup.extras.edit().durationMinutes = 60;
    tasks.push_back(std::make_shared<const Task>(std::move(standup)));
    TodayFixture fixture(std::move(tasks), {}, false,
                         {openQuickAddComposerProvider.overrideWithValue(
                              OpenQuickAddComposer([&](std::optional<QDate> day, std::optional<QTime> at) {
                                  composerDays.push_back(day);
                                  composerTimes.push_back(at);
                              })),
                          openTaskProvider.overrideWithValue(
                              OpenTask([&](const QString &id) { opened.push_back(id); }))});
    show(fixture);
    window->resize(900, 700);
    model->chooseLayout(QStringLiteral("calendar"));
    settle(fixture);
    ASSERT_TRUE(item("calendarView") && item("calendarView")->isVisible());
    QQuickItem *standupBox = item("calendarItem_s1");
    ASSERT_TRUE(standupBox);
    // 9.5 * 48 = 456, and the box starts 1 point lower, at 457. Its hour is 48 points high, less 1
    // at each end, which leaves 46.
    EXPECT_DOUBLE_EQ(standupBox->y(), 9.5 * 48 + 1) << "9:30 on a 48-point hour";
    EXPECT_DOUBLE_EQ(standupBox->height(), 48 - 2) << "an hour long";
    ASSERT_TRUE(item("calendarAllDay_t1")) << "an untimed task stands in the all-day strip";
    EXPECT_FALSE(item("calendarAllDay_o1")) << "overdue tasks are not on today's grid";
    saveScreenshot(QStringLiteral("today_calendar_grid_light.png"));
    theme.setDark(true);
    saveScreenshot(QStringLiteral("today_calendar_grid_dark.png"));

    // Clicking the box opens the task and must not reach the free grid behind it: the composer
    // count below would otherwise be 2.
    click(QStringLiteral("calendarItem_s1"));
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("s1")});
    // A free place low on the day's grid.
    QQuickItem *grid = item("calendarGrid");
    ASSERT_TRUE(grid);
    // The point is 40 in from the right and 20 up from the bottom, clear of the morning's box.
    // Only the day is checked for it; the time is checked with the next click.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      grid->mapToScene(QPointF(grid->width() - 40, grid->height() - 20)).toPoint());
    ASSERT_EQ(composerDays.size(), 1u);
    EXPECT_EQ(composerDays[0], fixtureToday());
    // A free place a little after 2:30 pm: the composer starts at that quarter hour.
    QQuickItem *day = item("calendarAdd_2024-03-06");
    ASSERT_TRUE(day);
    // 14.5 * 48 + 5 puts the click 5 points past 2:30. A quarter hour is 12 points high, so the
    // click still lies in the quarter that begins at 2:30, and the time is rounded down to it.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, day->mapToScene(QPointF(day->width() - 40, 14.5 * 48 + 5)).toPoint());
    ASSERT_EQ(composerTimes.size(), 2u);
    EXPECT_EQ(composerTimes[1], QTime(14, 30));
}

TEST_F(TodayScreenQml, ABrandNewAccountPicksAStartAndNarrowWindowsHideTheAddButtons)
{
    QStringList chosen;
    // No open tasks and a completed list that has loaded as empty: together they make the account
    // count as brand new, so the start picker shows in place of the usual message.
    TodayFixture fixture(
        DecodedList<Task>(), {}, false,
        {completedTasksProvider.overrideWithValue(AsyncValue<std::vector<TaskRef>>::data({})),
         recordStartChosenProvider.overrideWithValue(RecordStartChosen(
             [&chosen](StartingPoint start, StartSurface) { chosen << enumName(start); }))});
    show(fixture);
    EXPECT_TRUE(item("headerAddTask")->isVisible());
    EXPECT_EQ(item("statusTitle")->property("text").toString(), QStringLiteral("Start with one thing."));
    EXPECT_FALSE(item("emptyStateAddTask")) << "the picker stands in for Add task";
    QQuickItem *organize = item("startChoice_organize");
    ASSERT_TRUE(organize);
    EXPECT_TRUE(organize->isVisible());
    saveScreenshot(QStringLiteral("today_start_light.png"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      organize->mapToScene(QPointF(organize->width() / 2, organize->height() / 2)).toPoint());
    // Only the recording seam is replaced here, so this shows that a real click on the picker
    // reaches the model's start choice.
    EXPECT_EQ(chosen, QStringList{"organize"});

    window->resize(420, 560);
    // The new width reaches the model through the window itself; the test does not call
    // setNarrowWindow, so this also checks that the screen reports its width.
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->narrowWindow());
    EXPECT_FALSE(item("headerAddTask")->isVisible());
}


// The find bar: its status follows the page's counts, Enter asks for the next match and Shift+Enter
// for the previous one, Escape closes, and Previous and Next take no input without matches.
TEST(FindInListQml, KeysStatusAndButtonsFollowThePagesFindState)
{
    // The bar is given fixed counts and a current index, and the window's counters record its
    // three signals, so the test needs neither a list nor a search.
    const char *const barQml = R"(
import QtQuick
import Quellory.Tasks.Today

Window {
    id: window
    required property QtObject screenTheme
    property int nexts: 0
    property int previouses: 0
    property int closes: 0
    width: 600
    height: 80
    FindInList {
        objectName: "bar"
        x: 16
        width: 568
        theme: window.screenTheme
        matchCount: 5
        currentIndex: 1
        onNext: window.nexts++
        onPrevious: window.previouses++
        onClose: window.closes++
    }
}
)";
    // Declared ahead of the engine and the window, so it outlives the items that are bound to it.
    Theme theme;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(barQml, QUrl(QStringLiteral("qrc:/find_in_list_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("screenTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QQuickItem *bar = findItem(window->contentItem(), QStringLiteral("bar"));
    QQuickItem *field = findItem(bar, QStringLiteral("findQuery"));
    QQuickItem *status = findItem(bar, QStringLiteral("findStatus"));
    ASSERT_TRUE(field && status);
    field->forceActiveFocus();
    // Sends one key press per character through the window, so the text reaches whichever item has
    // focus. toLatin1 limits this to Latin-1 text.
    const auto type = [&](const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    };
    type(QStringLiteral("  "));
    EXPECT_EQ(status->property("text").toString(), QString()) << "spaces show no status";
    type(QStringLiteral("milk"));
    // The index counts from 0, so currentIndex 1 of 5 matches reads "2 of 5". The two spaces typed
    // before are still in the field and do not suppress the status.
    EXPECT_EQ(status->property("text").toString(), QStringLiteral("2 of 5"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Each counter must be exactly 1: Enter with Shift may not also count as a plain Enter, and
    // Escape may not trigger a search step.
    EXPECT_EQ(window->property("nexts").toInt(), 1);
    EXPECT_EQ(window->property("previouses").toInt(), 1);
    EXPECT_EQ(window->property("closes").toInt(), 1);

    // The current index is still 1, so the status has to test for zero matches first and not read
    // "2 of 0". Close stays enabled, since leaving the bar does not depend on a match.
    bar->setProperty("matchCount", 0);
    EXPECT_EQ(status->property("text").toString(), QStringLiteral("No results"));
    EXPECT_FALSE(findItem(bar, QStringLiteral("findNext"))->isEnabled());
    EXPECT_FALSE(findItem(bar, QStringLiteral("findPrevious"))->isEnabled());
    EXPECT_TRUE(findItem(bar, QStringLiteral("findClose"))->isEnabled());
}

} // namespace
} // namespace quellory::testing
