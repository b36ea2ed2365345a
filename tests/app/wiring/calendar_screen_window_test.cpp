// The calendar screen in a real main window over the stand-in: moving between views and periods
// with the header, the "View" keys and the day stepper, the year's cards, an event dragged to a new
// time (the edit reaches the service), a read-only calendar's event held in place, and a task of
// the day dropped on a time.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/page_wheel.h"
#include "tests/app/wiring/window_shots.h"
#include "tools/stand-in-service/fault_injection.h"

#include "core/time/date_labels.h"
#include "features/calendar/calendar_providers.h"
#include "features/calendar/google_calendar_repository.h"
#include "features/calendar/screen/calendar_view_state.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "core/items/lists/task_list_providers.h"
#include "tests/support/calendar_consent.h"
#include "tests/support/run_task.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using nlohmann::ordered_json;


// A weekly retrospective, today's occurrence of its series.
ordered_json retro()
{
    // The occurrence has its own id, "retro-today", while recurringEventId names the series
    // "retro". That link is what makes a drag of this event ask about the series, so the
    // repeating-event test depends on it. The block on screen is still looked up by the
    // occurrence's id.
    ordered_json event = todayCalendarEvent("retro-today", "Retro", 15, 16);
    event["recurringEventId"] = "retro";
    return event;
}

// GoogleTest builds a new fixture object for each test, so each starts with its own window,
// service and request log. SetUp leaves a signed-in window with one connected account and one
// seeded task. The tests then find items by object name and poll for them, because views and data
// arrive after the key, click or route change that asked for them.
class CalendarScreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both calendars are given the machine's own time zone, because the tests state their
        // expected hours in local time.
        const std::string zone = QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString();
        // This only prepares the account; connectAccount() at the end of SetUp goes through the
        // consent that hands it out, so the order matters. The access roles carry the drag tests:
        // "owner" lets the personal events be moved and resized, "reader" keeps the team event
        // fixed.
        calendarControl(window.service, "next-account",
                        {{"email", "ada.work@gmail.example"},
                         {"calendars",
                          {{{"id", "personal"}, {"summary", "Personal"}, {"background_color", "#7A8560"},
                            {"access_role", "owner"}, {"primary", true}, {"time_zone", zone}},
                           {{"id", "team"}, {"summary", "Team"}, {"background_color", "#C79472"},
                            {"access_role", "reader"}, {"time_zone", zone}}}},
                         {"events",
                          {{"personal", {todayCalendarEvent("standup", "Stand-up", 9, 10), retro()}},
                           {"team", {todayCalendarEvent("allhands", "All hands", 12, 13)}}}}});
        // The task starts without a due time, so the day view shows it as an all-day chip. The
        // drop test waits for has_due_time to turn true, which would prove nothing if the seed
        // already had a time.
        window.seedTask(QStringLiteral("t-plan"), QStringLiteral("Plan the sprint"));
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs against a window that did not start or sign in.
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 900);
        ASSERT_TRUE(window.signIn());
        connectAccount();
    }

    // Connects the prepared account as the browser round trip would.
    void connectAccount()
    {
        // The steps are the real ones without a browser: the repository returns the consent
        // address, the helper follows it to the callback, and the code and state from that
        // callback complete the connection.
        ProviderContainer &providers = window.context->providers();
        const auto repository = providers.read(googleCalendarRepositoryProvider);
        const QString consent = runToEnd(repository->startConnect(false, false));
        const QUrl callback = followCalendarConsent(window.service, QUrl(consent));
        const QUrlQuery query(callback);
        // The state has to come from the callback of this same startConnect call, since it ties
        // the answer to the request that was begun.
        runToEnd(repository->completeConnect(query.queryItemValue(QStringLiteral("code")),
                                             query.queryItemValue(QStringLiteral("state"))));
        // The connection was completed on the repository directly, not through a link opened in
        // the window, so the providers behind the screen are refreshed by hand.
        refreshCalendarConnections(providers);
    }

    QQuickItem *shown(const QString &name) { return window.shownItem(name); }
    // The first visible item whose name starts with `prefix` and ends with `suffix`.
    static QQuickItem *named(QQuickItem *item, const QString &prefix, const QString &suffix)
    {
        // An invisible item ends the search of its whole branch. Nothing is lost by that, since in
        // Qt Quick the children of an invisible item count as invisible too.
        if (!item || !item->isVisible())
            return nullptr;
        // The middle of the name is left open. For example, "event-" with "|personal|standup"
        // finds the block of that event, and "resize-" with the same ending finds its handle.
        if (item->objectName().startsWith(prefix) && item->objectName().endsWith(suffix))
            return item;
        // The search goes depth first and tests a parent before its children, so the outermost
        // match on the earliest branch wins.
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = named(child, prefix, suffix))
                return found;
        }
        return nullptr;
    }
    QQuickItem *named(const QString &prefix, const QString &suffix)
    {
        // The result is null when nothing matches. Look the item up again after a change to the
        // view instead of keeping the pointer, as a rebuilt view can replace its items.
        return named(window.context->window()->contentItem(), prefix, suffix);
    }
    bool waitShown(const QString &name) { return waitUntil([&] { return shown(name) != nullptr; }); }
    QString toast()
    {
        // No toast and a toast with an empty message both give an empty string.
        const auto current = window.context->providers().notifier(toastControllerProvider).current();
        return current ? current->message : QString();
    }
    // The header must already be on screen, because its item is used without a null check. Wait
    // for a calendar view first.
    QString subtitle() { return shown(QStringLiteral("calendarHeader"))->property("subtitle").toString(); }
    std::vector<LoggedRequest> requestsTo(const char *method, const QString &path)
    {
        // The entries are copies in the order of the log, so front() is the earliest match and
        // later requests do not alter a result already taken. The log runs from the start of the
        // test, which is why some tests compare counts before and after a click.
        std::vector<LoggedRequest> found;
        for (const auto &request : window.service.requestLog()) {
            if (request.method == QLatin1String(method) && request.path == path)
                found.push_back(request);
        }
        return found;
    }
    // Shows the item inside the timeline's grid, once the grid's own scroll to the current hour is done.
    void revealInGrid(const std::function<QQuickItem *()> &item)
    {
        // A position set before the grid's own scroll has finished would be overwritten by it. The
        // item is passed as a function so that it is looked up after this wait, not before.
        QTest::qWait(400);
        QQuickItem *grid = shown(QStringLiteral("timelineGrid"));
        // A fatal assertion in a helper returns from the helper only. The calling test goes on,
        // with the failure recorded.
        ASSERT_TRUE(grid && item());
        // The item ends up 80 pixels below the top of the grid. For an item near midnight, say at
        // y 50, the difference is -30 and is held at 0, so the grid is not pushed above its start.
        grid->setProperty("contentY", std::max(0.0, item()->y() - 80));
        // Gives the grid time to settle at the new position before the caller maps the item to
        // window coordinates.
        QTest::qWait(100);
    }
    // Presses at `from`, moves in steps and releases at `to` (window coordinates).
    void drag(QPointF from, QPointF to)
    {
        QQuickWindow *view = window.context->window();
        QTest::mousePress(view, Qt::LeftButton, {}, from.toPoint());
        // A drag begins only after the pressed pointer has moved past a threshold, so the way is
        // covered in eight moves. A 60 pixel drag advances 7.5 pixels at a time, and the eighth
        // move lands exactly on `to`.
        for (int step = 1; step <= 8; ++step) {
            // The divisor is a floating-point 8.0; with whole numbers every step before the last
            // would give 0 and the pointer would jump at the end.
            const QPointF at = from + (to - from) * (step / 8.0);
            QTest::mouseMove(view, at.toPoint(), 10);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, to.toPoint(), 10);
    }
    // Scene coordinates are the window's coordinates, which is what drag() expects.
    QPointF centreOf(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }
    void openDayView()
    {
        // The route opens on the month, so the header is awaited before D is pressed; the key
        // needs the calendar to be on screen. With no other day chosen, the timeline shows today.
        window.context->router()->go(QStringLiteral("/calendar"));
        ASSERT_TRUE(waitShown(QStringLiteral("calendarHeader")));
        window.press(Qt::Key_D);
        ASSERT_TRUE(waitShown(QStringLiteral("calendarTimeline")));
    }

    StandInWindow window;
    const QString shots = QStringLiteral("/work/shots/s19-calendar");
    // Read once per test, so that all dates derived from it agree with one another.
    const QDate today = QDate::currentDate();
};

TEST_F(CalendarScreenWindowTest, TheHeaderKeysAndStepperMoveBetweenViewsAndPeriods)
{
    // The steps of this test build on each other: each one starts from the view, day and day count
    // that the one before left behind.
    QDir().mkpath(shots);
    window.context->router()->go(QStringLiteral("/calendar"));
    ASSERT_TRUE(waitShown(QStringLiteral("calendarMonthGrid")));
    const QString month = monthName(today.month()) + QLatin1Char(' ') + QString::number(today.year());
    EXPECT_EQ(subtitle(), month);
    EXPECT_EQ(shown(QStringLiteral("calendarTodayPill")), nullptr) << "today is in the shown month";
    // The grid can appear before the tasks are loaded, so the row is awaited separately. Its
    // presence also shows that today is the day chosen at the start.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("agendaRow_t:t-plan")) != nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("dayPanelTitle"))->property("text").toString(), formatWeekdayMonthDay(today));
    window.photograph(shots, QStringLiteral("calendar_month"));

    // A first click on another day selects it, a second opens its one-day timeline.
    const QDate other = today.day() == 15 ? today.addDays(1) : QDate(today.year(), today.month(), 15);
    // The other day has to differ from today and lie in the same month, or its cell might not be
    // there. On the 15th it is the 16th, on all other days the 15th, and every month has both.
    const QString cell = QStringLiteral("monthDay_") + other.toString(Qt::ISODate);
    ASSERT_TRUE(shown(cell));
    window.click(shown(cell));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("dayPanelTitle"))->property("text").toString() == formatWeekdayMonthDay(other); }));
    // The cell is looked up again after the selection. Its tooltip now announces what the second
    // click will do.
    EXPECT_EQ(shown(cell)->property("tooltip").toString(), QStringLiteral("Open day"));
    window.click(shown(cell));
    ASSERT_TRUE(waitShown(QStringLiteral("calendarTimeline")));
    EXPECT_EQ(subtitle(), formatWeekdayMonthDay(other));
    EXPECT_EQ(shown(QStringLiteral("calendarDayCount"))->property("text").toString(), QStringLiteral("1d"));
    // One day is the lower limit of the stepper, so the button for fewer days is disabled here.
    EXPECT_FALSE(shown(QStringLiteral("calendarFewerDays"))->isEnabled());

    // T goes back to today; W shows three days; the stepper makes it a week; Next moves a week.
    window.press(Qt::Key_T);
    ASSERT_TRUE(waitUntil([&] { return subtitle() == formatWeekdayMonthDay(today); }));
    window.press(Qt::Key_W);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("calendarDayCount"))->property("text").toString() == u"3d"; }));
    // Each click adds one day: 3 + 4 = 7.
    for (int i = 0; i < 4; ++i)
        window.click(shown(QStringLiteral("calendarMoreDays")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("calendarDayCount"))->property("text").toString() == u"7d"; }));
    window.photograph(shots, QStringLiteral("calendar_week"));
    window.click(shown(QStringLiteral("calendarNext")));
    // The expected title is built by the application's own function from the expected state, so
    // this checks which period is shown and not how a title is worded.
    const CalendarViewState week{QDate(), today.addDays(7), CalendarViewMode::timeline, 7};
    ASSERT_TRUE(waitUntil([&] { return subtitle() == calendarPeriodTitle(week); })) << subtitle().toStdString();
    ASSERT_TRUE(waitShown(QStringLiteral("calendarTodayPill")));
    // Seven days from today + 7 end at today + 13. Finding that last column shows that the period
    // starts at the moved day itself and not at the start of its calendar week.
    EXPECT_TRUE(shown(QStringLiteral("timelineDay_") + today.addDays(13).toString(Qt::ISODate)));
    window.click(shown(QStringLiteral("calendarTodayPill")));
    // The pill goes away as soon as the shown period contains today, so its absence is the sign
    // that the jump is done.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("calendarTodayPill")) == nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("calendarDayCount"))->property("text").toString(), QStringLiteral("7d"))
        << "going to today keeps the day count";

    // Y shows the year's cards; a day of a wide card opens that day, the rest of the card its month.
    window.press(Qt::Key_Y);
    ASSERT_TRUE(waitShown(QStringLiteral("yearMonth_3")));
    EXPECT_EQ(subtitle(), QString::number(today.year()));
    window.photograph(shots, QStringLiteral("calendar_year"));
    // A fixed date in March keeps the test independent of the current month; the 18th exists every
    // year.
    const QDate marchDay(today.year(), 3, 18);
    window.click(shown(QStringLiteral("yearDay_") + marchDay.toString(Qt::ISODate)));
    ASSERT_TRUE(waitShown(QStringLiteral("calendarTimeline")));
    EXPECT_EQ(subtitle(), formatWeekdayMonthDay(marchDay));
    window.press(Qt::Key_Y);
    ASSERT_TRUE(waitShown(QStringLiteral("yearMonth_3")));
    QQuickItem *march = shown(QStringLiteral("yearMonth_3"));
    // The click below uses coordinates taken from the card, so the pending frame is drawn first to
    // have the card in its final place.
    window.drawPendingFrame();
    // The point lies 10 pixels below the card's top edge, away from its day cells. A click on a
    // day would open the timeline, as just shown, instead of the month.
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {},
                      march->mapToScene(QPointF(march->width() / 2, 10)).toPoint());
    ASSERT_TRUE(waitShown(QStringLiteral("calendarMonthGrid")));
    EXPECT_EQ(subtitle(), monthName(3) + QLatin1Char(' ') + QString::number(today.year()));
    // A modifier keeps the key from the calendar.
    window.press(Qt::Key_Y, Qt::ControlModifier);
    // The test expects nothing to happen, so there is no condition to poll for and a fixed wait
    // has to do. Had the calendar taken the key, the year would have replaced the month grid.
    QTest::qWait(100);
    EXPECT_TRUE(shown(QStringLiteral("calendarMonthGrid")));
}

// The calendar stands in the page scaffold: the wheel over the empty stretch beside the View bar
// scrolls the shown view's list, the year's cards or the timeline's hours.
TEST_F(CalendarScreenWindowTest, TheWheelBesideTheViewBarScrollsTheShownView)
{
    window.context->router()->go(QStringLiteral("/calendar"));
    ASSERT_TRUE(waitShown(QStringLiteral("calendarMonthGrid")));
    struct Case {
        Qt::Key key;
        const char *list;
    };
    // Both views are checked in one window, so the second round starts from the year view that the
    // first one left scrolled.
    for (const Case &c : {Case{Qt::Key_Y, "calendarYearView"}, Case{Qt::Key_W, "timelineGrid"}}) {
        SCOPED_TRACE(c.list);
        window.press(c.key);
        QQuickItem *list = nullptr;
        // The list is found again on every poll and kept for the steps below. It must have more
        // than 200 pixels to scroll, so that from either half at least 100 remain in the chosen
        // direction, which is enough for the 50 required at the end.
        ASSERT_TRUE(waitUntil([&] {
            list = shown(QString::fromLatin1(c.list));
            return list && list->property("contentHeight").toReal() > list->height() + 200;
        }));
        window.waitUntilStill();
        QTest::qWait(400); // the timeline's own scroll to the current hour
        const qreal before = list->property("contentY").toReal();
        // This is the largest contentY the list can reach. With content of 1000 and a height of
        // 600 it is 400, so a list at 150 is in the top half and is scrolled down. A negative
        // wheel delta scrolls down, which raises contentY.
        const qreal end = list->property("contentHeight").toReal() - list->height();
        // Down from the top half, up from the bottom half.
        const int delta = before < end / 2 ? -240 : 240;
        QQuickItem *bar = shown(QStringLiteral("calendarViewBar"));
        QQuickItem *calendar = shown(QStringLiteral("calendarShortcuts"));
        ASSERT_TRUE(bar && calendar);
        // The point is 40 pixels in from the right edge, at the height of the middle of the View
        // bar. The wheel therefore turns outside the list, and the list can move only if the page
        // passes the wheel on to it.
        const QPointF beside = calendar->mapToScene(
            QPointF(calendar->width() - 40, bar->mapToItem(calendar, QPointF(0, bar->height() / 2)).y()));
        turnWheel(window, beside, delta);
        EXPECT_TRUE(waitUntil([&] {
            const qreal now = list->property("contentY").toReal();
            return delta < 0 ? now > before + 50 : now < before - 50;
        })) << before << " -> " << list->property("contentY").toReal();
    }
}

// Missing events are explained where they would be: a refused events request offers "Try again",
// which loads the accounts and the events again; an account to reconnect names itself and leads to
// Settings.
// The task lists the shown month reads (its days' tasks, the chosen day's) stay made while it shows,
// so a rebuild of the screen (an event fetch ending, the minute's tick) does not make them again, and
// go with the page.
TEST_F(CalendarScreenWindowTest, TheShownMonthsTaskListsAreKeptWhileItShowsAndGoWithThePage)
{
    window.context->router()->go(QStringLiteral("/calendar"));
    ASSERT_TRUE(waitShown(QStringLiteral("calendarMonthGrid")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("agendaRow_t:t-plan")) != nullptr; }));
    ProviderContainer &providers = window.context->providers();
    // The month's tasks are keyed by the first day of the month, so the same date is needed here
    // to reach the entry the screen uses.
    const QDate month(today.year(), today.month(), 1);
    QTest::qWait(300); // unwatched providers are let go on a later turn
    // After the wait, only something that still watches these lists can have kept them, so finding
    // them shows that the screen holds on to them.
    EXPECT_TRUE(providers.exists(calendarTasksByMonthProvider(month)));
    EXPECT_TRUE(providers.exists(tasksForDateProvider(today)));

    // Leaving the page ends that hold. The release comes on a later turn, hence the polling.
    window.context->router()->go(QStringLiteral("/tasks/inbox"));
    EXPECT_TRUE(waitUntil([&] {
        return !providers.exists(calendarTasksByMonthProvider(month)) &&
               !providers.exists(tasksForDateProvider(today));
    }));
}

TEST_F(CalendarScreenWindowTest, TheBannerSaysWhyEventsAreMissingAndItsButtonActsOnIt)
{
    window.context->router()->go(QStringLiteral("/calendar"));
    ASSERT_TRUE(waitShown(QStringLiteral("calendarMonthGrid")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("agendaRow_t:t-plan")) != nullptr; }));
    // The banner is expected to be absent, so it is given time to appear before the check.
    QTest::qWait(300);
    EXPECT_EQ(shown(QStringLiteral("calendarSyncBanner")), nullptr) << "connected, and the events came";
    // Without a banner this yields an empty string, so it can be polled before the banner exists
    // and used in failure messages.
    const auto message = [&] {
        QQuickItem *text = shown(QStringLiteral("calendarSyncMessage"));
        return text ? text->property("text").toString() : QString();
    };

    // The next month was never loaded, so nothing cached stands in for it; its fetch fails on the
    // calendar preferences (refused events of one calendar only leave that calendar out).
    window.service.faults().arm(FaultRule{.kind = FaultKind::BadRequest,
                                          .count = 0,
                                          .method = QStringLiteral("GET"),
                                          .path = QStringLiteral("/calendar/preferences")});
    // The fault is already in place, so the fetch that this move starts is the one that fails.
    window.click(shown(QStringLiteral("calendarNext")));
    ASSERT_TRUE(waitUntil([&] { return message() == u"Your events could not be loaded."; }))
        << message().toStdString();
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("calendar_sync_banner_failed"), width);
    // The pictures end at a width of 480, so the window goes back to the size the remaining steps
    // work with.
    window.context->window()->resize(1280, 900);
    QTest::qWait(200);
    // The fault has to be gone before the click, or the retry would fail as well. The counts are
    // taken after that and before the click, as the baseline for the requests the button causes.
    window.service.faults().clear();
    const std::size_t accounts = requestsTo("GET", QStringLiteral("/calendar/google/accounts")).size();
    const std::size_t events = requestsTo("GET", QStringLiteral("/calendar/google/events")).size();
    QQuickItem *tryAgain = shown(QStringLiteral("calendarSyncAction"));
    ASSERT_TRUE(tryAgain);
    EXPECT_EQ(tryAgain->property("label").toString(), QStringLiteral("Try again"));
    window.click(tryAgain);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("calendarSyncBanner")) == nullptr; }));
    // Both counts must have grown. A retry that asked for the events alone would leave the
    // accounts count where it was.
    EXPECT_GT(requestsTo("GET", QStringLiteral("/calendar/google/accounts")).size(), accounts);
    EXPECT_GT(requestsTo("GET", QStringLiteral("/calendar/google/events")).size(), events);

    // Google stopped syncing the account.
    ProviderContainer &providers = window.context->providers();
    std::vector<GoogleAccount> connected;
    // The provider may still be loading after the refresh, so the accounts are copied out once a
    // value is there and the list is not empty.
    ASSERT_TRUE(waitUntil([&] {
        const auto accounts = providers.read(googleCalendarAccountsProvider);
        if (accounts.hasValue())
            connected = accounts.value();
        return !connected.empty();
    }));
    ASSERT_EQ(connected.size(), 1u);
    // The account is marked in the service by the id the application received for it. The service
    // answers 204 when it has taken the change.
    ASSERT_EQ(calendarControl(window.service, "account",
                              {{"account_id", connected.front().id.toStdString()}, {"needs_reauth", true}}),
              204);
    // The change was made in the service alone; the refresh makes the application read the account
    // again and find the mark.
    refreshCalendarConnections(providers);
    ASSERT_TRUE(waitUntil([&] {
        return message() ==
               u"Google stopped syncing ada.work@gmail.example. Reconnect to see those events again.";
    })) << message().toStdString();
    window.press(Qt::Key_D);
    ASSERT_TRUE(waitShown(QStringLiteral("calendarTimeline")));
    ASSERT_TRUE(waitShown(QStringLiteral("calendarSyncBanner")))
        << "the timeline heads its all-day area with it";
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("calendar_sync_banner_reconnect"), width);
    window.context->window()->resize(1280, 900);
    QTest::qWait(200);
    QQuickItem *reconnect = shown(QStringLiteral("calendarSyncAction"));
    ASSERT_TRUE(reconnect);
    EXPECT_EQ(reconnect->property("label").toString(), QStringLiteral("Reconnect"));
    window.click(reconnect);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings"); }))
        << window.location().toStdString();
}

TEST_F(CalendarScreenWindowTest, DraggingAnEventToAnotherHourSendsItsNewTime)
{
    openDayView();
    const QString standup = QStringLiteral("|personal|standup");
    ASSERT_TRUE(waitUntil([&] { return named(QStringLiteral("event-"), standup) != nullptr; }));
    revealInGrid([&] { return named(QStringLiteral("event-"), standup); });
    // The read-only calendar's event has no resize handle and stays where it is.
    EXPECT_TRUE(named(QStringLiteral("event-"), QStringLiteral("|team|allhands")));
    // The team event is found one line above, so a missing handle here means that it cannot be
    // resized and not that the event has yet to load.
    EXPECT_EQ(named(QStringLiteral("resize-"), QStringLiteral("|team|allhands")), nullptr);
    EXPECT_TRUE(named(QStringLiteral("resize-"), standup)) << "an event of the user's own calendar can be resized";

    QQuickItem *block = named(QStringLiteral("event-"), standup);
    // The block is grabbed 10 pixels below its top edge, at half its width, and moved straight
    // down, so the day stays the same.
    const QPointF from = block->mapToScene(QPointF(block->width() / 2, 10));
    // Sixty pixels are one hour on this grid. The event from 9 to 10 becomes 10 to 11, with its
    // length kept.
    drag(from, from + QPointF(0, 60));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("PATCH", QStringLiteral("/calendar/google/events")).empty(); }))
        << toast().toStdString();
    const QByteArray body = requestsTo("PATCH", QStringLiteral("/calendar/google/events")).front().body;
    const ordered_json sent = ordered_json::parse(body.toStdString());
    // The times are compared after parsing, so the way the request writes them does not matter.
    EXPECT_EQ(DateTime::parse(sent.at("start").at("date_time").get<std::string>()),
              DateTime::parse(localIsoToday(10)));
    EXPECT_EQ(DateTime::parse(sent.at("end").at("date_time").get<std::string>()), DateTime::parse(localIsoToday(11)));
    // The event belongs to no series, so the move is sent at once for this event alone, without a
    // question.
    EXPECT_EQ(sent.at("scope"), "instance");
    QDir().mkpath(shots);
    window.photograph(shots, QStringLiteral("calendar_day"));
}

// At a phone's width the period buttons share the header with the compact Search and Menu icons:
// none of the header's controls covers another, and each still works.
TEST_F(CalendarScreenWindowTest, AtACompactWidthTheHeaderControlsDoNotOverlap)
{
    window.context->window()->resize(480, 800);
    window.context->router()->go(QStringLiteral("/calendar"));
    ASSERT_TRUE(waitShown(QStringLiteral("calendarPrevious")));
    QTest::qWait(300);
    const auto rectOf = [&](const char *name) {
        QQuickItem *item = shown(QString::fromLatin1(name));
        // An item that is not shown gives an empty rectangle, which intersects nothing. That is
        // why each name is first checked for a non-empty one; otherwise a missing button would
        // pass as not overlapping.
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    };
    const char *names[] = {"calendarPrevious", "calendarNext", "headerMenuButton", "pageHeaderTitle"};
    for (const char *a : names) {
        EXPECT_FALSE(rectOf(a).isEmpty()) << a << " is not shown";
        for (const char *b : names) {
            if (a < b)
                EXPECT_FALSE(rectOf(a).intersects(rectOf(b))) << a << " overlaps " << b;
        }
    }
    saveThemeShots(window, QStringLiteral("calendar-header"), 480);
    saveThemeShots(window, QStringLiteral("calendar-header"), 1280);

    const QString before = subtitle();
    // The last picture was taken at 1280, so the narrow width is set again before the button is
    // tried.
    window.context->window()->resize(480, 800);
    QTest::qWait(300);
    window.click(shown(QStringLiteral("calendarNext")));
    EXPECT_TRUE(waitUntil([&] { return subtitle() != before; })) << "Next did not move the period";
}

TEST_F(CalendarScreenWindowTest, ATaskOfTheDayDroppedOnATimeGetsThatTime)
{
    openDayView();
    ASSERT_TRUE(waitShown(QStringLiteral("allDayChip_t:t-plan")));
    ASSERT_TRUE(waitUntil([&] { return named(QStringLiteral("event-"), QStringLiteral("|personal|standup")) != nullptr; }));
    // The number at the end is the slot's start in minutes after midnight: 14 * 60 = 840, which is
    // the 14:00 checked below.
    const QString slotName = QStringLiteral("timelineSlot_") + today.toString(Qt::ISODate) + QStringLiteral("_840");
    revealInGrid([&] { return shown(slotName); });
    QQuickItem *slot = shown(slotName);
    QQuickItem *chip = shown(QStringLiteral("allDayChip_t:t-plan"));
    // Two pixels below the slot's top edge is just inside it, so the drop belongs to 14:00 and not
    // to the slot before.
    const QPointF target = slot->mapToScene(QPointF(slot->width() / 2, 2));
    // The chip is held one pixel below its top edge: with a height of 24 the point is 11 above the
    // centre. The chip's top and the pointer then nearly coincide when it is dropped.
    drag(centreOf(chip) + QPointF(0, -chip->height() / 2 + 1), target);
    ASSERT_TRUE(waitUntil([&] {
        // This reads the task as the service holds it, so the wait ends only when the edit has
        // been saved there. A field that is absent counts as false.
        const auto task = window.storedTask(QStringLiteral("t-plan"));
        return task && task->value("has_due_time", false);
    }));
    const auto task = window.storedTask(QStringLiteral("t-plan"));
    // The stored time is turned into local time first, because the slot it was dropped on is a
    // local hour.
    const DateTime due = DateTime::parse(task->at("due_date").get<std::string>()).toLocal();
    EXPECT_EQ(due.hour(), 14);
    EXPECT_EQ(due.minute(), 0);
    EXPECT_EQ(due.day(), today.day());
}

TEST_F(CalendarScreenWindowTest, ARepeatingEventAsksWhetherTheSeriesMovesWithIt)
{
    openDayView();
    const QString retroKey = QStringLiteral("|personal|retro-today");
    ASSERT_TRUE(waitUntil([&] { return named(QStringLiteral("event-"), retroKey) != nullptr; }));
    revealInGrid([&] { return named(QStringLiteral("event-"), retroKey); });
    QQuickItem *block = named(QStringLiteral("event-"), retroKey);
    const QPointF from = block->mapToScene(QPointF(block->width() / 2, 10));

    // To the all-day strip: only this event can become an all-day one.
    drag(from, shown(QStringLiteral("timelineDay_") + today.toString(Qt::ISODate))->mapToScene(QPointF(40, 20)));
    ASSERT_TRUE(waitShown(QStringLiteral("dialogButton_thisEvent")));
    EXPECT_EQ(shown(QStringLiteral("dialogMessage"))->property("text").toString(),
              QStringLiteral("Only this event can switch between all day and a set time."));
    EXPECT_EQ(shown(QStringLiteral("dialogButton_allEvents")), nullptr);
    // The dialog has to be gone before the next drag, or it would take the mouse in place of the
    // timeline.
    window.click(shown(QStringLiteral("dialogButton_cancel")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("alertDialogBox")) == nullptr; }));
    // An empty log here also guarantees that the first PATCH read further down belongs to the
    // second drag.
    EXPECT_TRUE(requestsTo("PATCH", QStringLiteral("/calendar/google/events")).empty()) << "a cancelled move sends nothing";

    // An hour later, for the whole series.
    block = named(QStringLiteral("event-"), retroKey);
    const QPointF again = block->mapToScene(QPointF(block->width() / 2, 10));
    // One hour down, from 15 to 16. The event stays a timed one, so this time the whole series is
    // offered as well.
    drag(again, again + QPointF(0, 60));
    ASSERT_TRUE(waitShown(QStringLiteral("dialogButton_allEvents")));
    EXPECT_EQ(shown(QStringLiteral("dialogTitle"))->property("text").toString(), QStringLiteral("Change repeating event"));
    window.click(shown(QStringLiteral("dialogButton_allEvents")));
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("PATCH", QStringLiteral("/calendar/google/events")).empty(); }));
    const ordered_json sent =
        ordered_json::parse(requestsTo("PATCH", QStringLiteral("/calendar/google/events")).front().body.toStdString());
    EXPECT_EQ(sent.at("scope"), "series");
    // The start sent for the series is the new time of the dragged occurrence, today at 16.
    EXPECT_EQ(DateTime::parse(sent.at("start").at("date_time").get<std::string>()), DateTime::parse(localIsoToday(16)));
}

TEST_F(CalendarScreenWindowTest, ADayScreensOpenInCalendarShowsThatDay)
{
    const QDate day = today.addDays(3);
    // The provider gives a function, which is called with the day while the calendar is not yet
    // open. The chosen day is kept outside the screen, so it is there when the route is opened.
    window.context->providers().read(calendarOpenDayProvider)(day);
    EXPECT_EQ(window.context->providers().read(calendarProvider).selectedDay, day);
    window.context->router()->go(QStringLiteral("/calendar"));
    // The route opens straight on the timeline here, where without a chosen day it opens on the
    // month.
    ASSERT_TRUE(waitShown(QStringLiteral("calendarTimeline")));
    EXPECT_EQ(subtitle(), formatWeekdayMonthDay(day));
    EXPECT_TRUE(shown(QStringLiteral("timelineDay_") + day.toString(Qt::ISODate)));
}

} // namespace
} // namespace quellory
