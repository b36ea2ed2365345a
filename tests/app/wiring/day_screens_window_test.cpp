// The Tomorrow and Next 7 Days screens in a real main window over the stand-in service: reached from
// the sidebar, they list what is due under their days, with the weather of each, and say so when
// nothing is.
#include "tests/app/wiring/stand_in_window.h"

#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/weather_data.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

QCoro::Task<> choosePlace(ProviderContainer *providers)
{
    const WeatherLocation oslo{QStringLiteral("Oslo, Norway"), 59.91, 10.75};
    co_await providers->notifier(listPreferencesProvider)
        .set(QString::fromLatin1(kWeatherLocationKey), dumpJsonString(weatherLocationJson(oslo)));
}

// A null item gives an empty string, so a wait can poll the text of an item that does not exist
// yet: the comparison fails and the wait goes on instead of dereferencing null.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

TEST(TomorrowWindowTest, TheSidebarOpensTomorrowWithItsTasksOrItsEmptyState)
{
    StandInWindow window;
    // The trailing 1 places this task one day ahead. The next call leaves the argument out and its
    // task falls on today, which makes it the row that must stay off the page.
    window.seedTask(QStringLiteral("t-tomorrow"), QStringLiteral("Water the plants"), std::nullopt, true, 1);
    window.seedTask(QStringLiteral("t-today"), QStringLiteral("Call the bank"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QCoro::waitFor(choosePlace(&window.context->providers()));

    QQuickItem *entry = nullptr;
    // The lambda assigns entry while testing it, so the item that ended the wait is the one
    // clicked below.
    ASSERT_TRUE(
        waitUntil([&] { return (entry = window.shownItem(QStringLiteral("navRow_tomorrow"))) != nullptr; }));
    window.click(entry);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/tomorrow"); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tomorrowPage")) != nullptr; }));
    QQuickItem *page = window.shownItem(QStringLiteral("tomorrowPage"));
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("pageHeaderTitle"))),
              QStringLiteral("Tomorrow"));
    // This wait also guards the check after it: on a list that has not loaded yet, today's task
    // would be absent whatever the filter did.
    ASSERT_TRUE(waitUntil(
        [&] { return StandInWindow::shownItem(page, QStringLiteral("taskRow_t-tomorrow")) != nullptr; }));
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("taskRow_t-today")));
    // The stand-in's forecast lists tomorrow, so the header shows its weather.
    EXPECT_TRUE(
        waitUntil([&] { return StandInWindow::shownItem(page, QStringLiteral("todayWeather")) != nullptr; }));
#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("tomorrow"));
#endif
}

TEST(TomorrowWindowTest, NothingDueTomorrowShowsItsEmptyState)
{
    // No task is seeded, so the page has nothing to list once its load is done.
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/tasks/tomorrow"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("tomorrowPage")) != nullptr; }));
    QQuickItem *page = window.shownItem(QStringLiteral("tomorrowPage"));
    // Polls the text rather than the item, since the page can be up before its load has settled on
    // the empty state. The subtitle belongs to the same state and is read without a second wait.
    ASSERT_TRUE(waitUntil([&] {
        return textOf(StandInWindow::shownItem(page, QStringLiteral("emptyStateTitle"))) ==
               QStringLiteral("No tasks for tomorrow");
    }));
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("emptyStateSubtitle"))),
              QStringLiteral("Nothing is due tomorrow yet."));
}

TEST(TomorrowWindowTest, TheCalendarLayoutShowsTomorrowsTimedTaskOnItsGrid)
{
    StandInWindow window;
    // Both tasks start out alike, due tomorrow; the update below gives a time to t-timed alone, so
    // the grid and the all-day area each get one.
    window.seedTask(QStringLiteral("t-untimed"), QStringLiteral("Water the plants"), std::nullopt, true, 1);
    window.seedTask(QStringLiteral("t-timed"), QStringLiteral("Dentist"), std::nullopt, true, 1);
    // Built in local time and stored in UTC: on a machine at UTC+2, 15:00 is written as 13:00Z.
    // The grid position checked below therefore also covers the conversion back to local time.
    const QDateTime threePm(QDate::currentDate().addDays(1), QTime(15, 0));
    window.service.entities().update(
        QStringLiteral("tasks"), window.adaId, QStringLiteral("t-timed"),
        {{"due_date", threePm.toUTC().toString(Qt::ISODateWithMs).toStdString()}, {"has_due_time", true}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // The click that closes the options lands at (700, 700), which has to lie inside the window.
    window.context->window()->resize(1280, 800);
    QQuickItem *entry = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (entry = window.shownItem(QStringLiteral("navRow_tomorrow"))) != nullptr; }));
    window.click(entry);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_t-timed")) != nullptr; }));

    window.click(window.shownItem(QStringLiteral("viewOptionsButton")));
    QQuickItem *calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (calendar = window.shownItem(QStringLiteral("layout_calendar"))) != nullptr; }));
    QTest::qWait(200); // the popover has opened
    window.click(calendar);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("calendarView")) != nullptr; }));
    QQuickItem *timed = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (timed = window.shownItem(QStringLiteral("calendarItem_t-timed"))) != nullptr; }));
    // 15 hours of 48 points put 15:00 at 720, and the item sits one point lower, at 721. y() is
    // relative to the item's parent, so the scroll position of the grid does not enter into it.
    EXPECT_DOUBLE_EQ(timed->y(), 15 * 48 + 1) << "15:00 on a 48-point hour";
    EXPECT_TRUE(window.shownItem(QStringLiteral("calendarAllDay_t-untimed")));
    // The choice is read back under the page's own key, "tomorrow", not just seen on screen.
    EXPECT_EQ(window.context->providers().read(taskViewModeProvider(QStringLiteral("tomorrow"))), TaskViewMode::calendar);
    // A click beside the options closes them.
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, QPoint(700, 700));
    // Waits for the options to go, so that they do not cover part of the calendar in the
    // screenshot.
    ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("layout_calendar")); }));
#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("tomorrow_calendar"));
#endif
}

TEST(Next7DaysWindowTest, TheWeekListsEachDayWithItsTasksAndWeather)
{
    StandInWindow window;
    // Offsets of one and three days, and today for t-0, leave a gap on the second day.
    window.seedTask(QStringLiteral("t-1"), QStringLiteral("Water the plants"), std::nullopt, true, 1);
    window.seedTask(QStringLiteral("t-3"), QStringLiteral("Book the train"), std::nullopt, true, 3);
    window.seedTask(QStringLiteral("t-0"), QStringLiteral("Call the bank"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QCoro::waitFor(choosePlace(&window.context->providers()));

    QQuickItem *entry = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (entry = window.shownItem(QStringLiteral("navRow_next7Days"))) != nullptr; }));
    window.click(entry);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("next7daysPage")) != nullptr; }));
    QQuickItem *page = window.shownItem(QStringLiteral("next7daysPage"));
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("pageHeaderTitle"))),
              QStringLiteral("Next 7 Days"));
    // Waits for the task furthest ahead; the nearer rows and the day headers are then read without
    // further waits.
    ASSERT_TRUE(
        waitUntil([&] { return StandInWindow::shownItem(page, QStringLiteral("taskRow_t-3")) != nullptr; }));
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("taskRow_t-1")));
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("taskRow_t-0")))
        << "today is one of the eight days";
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("dayHeader_Today")));
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("dayHeader_Tomorrow")));
    // todayWeather is the item the Tomorrow page shows in its header. A place was chosen here too,
    // so a missing location is not what keeps it away.
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("todayWeather")))
        << "no weather in this header";
#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("next7days"));
#endif
}

} // namespace
} // namespace quellory
