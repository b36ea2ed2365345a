// Google Calendar in a real main window over the stand-in: an account connected from the settings'
// Integrations block through the browser and the callback link, its calendars shown and one turned
// off, and today's events of the visible calendar on Today, one of them dismissed.

#include "tests/app/wiring/stand_in_window.h"

#include "tests/support/calendar_consent.h"
#include "tests/support/recording_url_launcher.h"
#include "ui/links/external_link.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using nlohmann::ordered_json;

ordered_json todayEvent(const char *id, const char *summary, int hour)
{
    // The end has the same hour as the start with 45 minutes, so an event at 9 runs from 9:00 to
    // 9:45.
    return todayCalendarEvent(id, summary, hour, hour, 45);
}

// Unlike a fixture that connects in advance, this one stops at a signed-in window with no account
// connected, as connecting is what the test goes through.
class CalendarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The launcher is put in before boot() so that the window starts with it. Addresses meant
        // for the browser are then recorded in `opener`, where the test picks them up.
        window.shellServices.urlLauncher = opener;
        const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        // The account is prepared for the consent that the test follows later. The all-day event
        // has dates in place of times, and its end date is exclusive: from today to tomorrow
        // covers today only.
        calendarControl(window.service, "next-account",
                        {{"email", "ada.work@gmail.example"},
                         {"calendars",
                          {{{"id", "personal"}, {"summary", "Personal"}, {"background_color", "#7A8560"},
                            {"access_role", "owner"}, {"primary", true}, {"time_zone", zone.toStdString()}},
                           {{"id", "team"}, {"summary", "Team"}, {"background_color", "#C79472"},
                            {"access_role", "reader"}, {"time_zone", zone.toStdString()}}}},
                         {"events",
                          {{"personal",
                            {todayEvent("standup", "Stand-up", 9),
                             {{"id", "holiday"}, {"summary", "Office closed"},
                              {"start", {{"date", QDate::currentDate().toString(Qt::ISODate).toStdString()}}},
                              {"end", {{"date", QDate::currentDate().addDays(1).toString(Qt::ISODate).toStdString()}}}},
                             todayEvent("review", "Design review", 15)}},
                           {"team", {todayEvent("allhands", "All hands", 11)}}}}});
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
    }

    QQuickItem *shown(const QString &name) { return window.shownItem(name); }
    bool waitShown(const QString &name) { return waitUntil([&] { return shown(name) != nullptr; }); }
    QString toast()
    {
        const auto current = window.context->providers().notifier(toastControllerProvider).current();
        return current ? current->message : QString();
    }
    // Scrolls the settings list until the item is inside the window.
    void reveal(QQuickItem *item)
    {
        auto *list = shown(QStringLiteral("settingsHomeList"));
        ASSERT_TRUE(list);
        // The position is relative to the visible part of the list, so the current contentY is
        // added to get the place in the content. With contentY 200 and an item at 700, the list
        // moves to 800 and the item stands 100 below its top.
        const QPointF inList = item->mapToItem(list, QPointF(0, 0));
        list->setProperty("contentY", std::max(0.0, list->property("contentY").toDouble() + inList.y() - 100));
        QTest::qWait(100);
    }
    int requests(const char *method, const char *path)
    {
        // The count covers the whole log since the window started, so the test can expect exact
        // totals such as 0 or 1.
        int count = 0;
        for (const auto &request : window.service.requestLog())
            count += request.method == QLatin1String(method) && request.path == QLatin1String(path) ? 1 : 0;
        return count;
    }

    // Declared before the window, so it is created first and destroyed last. The fixture shares it
    // with the window to read what was opened.
    std::shared_ptr<RecordingUrlLauncher> opener = std::make_shared<RecordingUrlLauncher>();
    StandInWindow window;
    const QString shots = QStringLiteral("/work/shots/s17-calendar");
};

TEST_F(CalendarWindowTest, ConnectAnAccountChooseItsCalendarsAndSeeTodaysEvents)
{
    QDir().mkpath(shots);
    window.context->router()->go(QStringLiteral("/settings"));
    ASSERT_TRUE(waitShown(QStringLiteral("addGoogleAccount")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("calendarStatus"))->property("text").toString() == u"Not connected."; }));
    EXPECT_EQ(shown(QStringLiteral("calendarAccounts")), nullptr) << "no accounts section without accounts";

    QQuickItem *add = shown(QStringLiteral("addGoogleAccount"));
    reveal(add);
    window.click(add);
    ASSERT_TRUE(waitShown(QStringLiteral("fullAccess")));
    window.click(shown(QStringLiteral("fullAccess")));
    // Choosing the access starts the connection, and the consent address reaches the launcher only
    // after the service has answered, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return opener->opened.size() == 1; }));
    EXPECT_EQ(toast(), QStringLiteral("Finish signing in, we'll bring you back automatically."));

    // A stray callback with another state completes nothing.
    window.context->openLink(QUrl(QStringLiteral("quellory://calendar/google/callback?code=x&state=forged")));
    // Nothing should follow, so a fixed wait stands in for a condition. The state does not match
    // the one of the started connection, and no request to complete it may leave the application.
    QTest::qWait(200);
    EXPECT_EQ(requests("POST", "/calendar/google/complete"), 0);

    // The browser follows Google's page back to the application.
    const QUrl callback = followCalendarConsent(window.service, QUrl(opener->opened[0]));
    // The address must carry the application's own scheme; that is what brings the browser's last
    // redirect back to the window through openLink().
    ASSERT_EQ(callback.scheme(), QStringLiteral("quellory"));
    window.context->openLink(callback);
    ASSERT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Google Calendar connected."); }));
    // The status text and the calendar rows are awaited together, as the next steps need both.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *status = shown(QStringLiteral("calendarStatus"));
        return status && status->property("text").toString() == u"1 account connected." && shown(QStringLiteral("calendarVisible"));
    }));
    EXPECT_EQ(shown(QStringLiteral("googleAccountEmail"))->property("text").toString(), QStringLiteral("ada.work@gmail.example"));

    // Turn the Team calendar off.
    ASSERT_TRUE(waitShown(QStringLiteral("calendarRow_team")));
    // Every calendar row has a box of this name, so the search starts at the Team row. A search of
    // the whole window could return the box of another calendar.
    QQuickItem *teamBox = StandInWindow::shownItem(shown(QStringLiteral("calendarRow_team")), QStringLiteral("calendarVisible"));
    ASSERT_TRUE(teamBox);
    reveal(teamBox);
    window.click(teamBox);
    ASSERT_TRUE(waitUntil([&] { return requests("PUT", "/calendar/preferences") == 1; }));
    // The rows are drawn again from the changed list.
    EXPECT_TRUE(waitUntil([&] {
        // The row and its box are looked up again on each poll, because the box that was clicked
        // may be gone once the rows are redrawn.
        QQuickItem *row = shown(QStringLiteral("calendarRow_team"));
        QQuickItem *box = row ? StandInWindow::shownItem(row, QStringLiteral("calendarVisible")) : nullptr;
        return box && !box->property("checked").toBool();
    }));
    reveal(shown(QStringLiteral("integrationsSection")));
    window.photograph(shots, QStringLiteral("calendar_settings"));

    // Today shows the visible calendar's events, the all-day one first.
    window.context->router()->go(QStringLiteral("/tasks/today"));
    // Both rows of the visible calendar are awaited first. Only with the events loaded does the
    // missing row of the hidden calendar mean anything.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("eventRow_standup")) && shown(QStringLiteral("eventRow_holiday")); }))
        << window.location().toStdString();
    EXPECT_EQ(shown(QStringLiteral("eventRow_allhands")), nullptr) << "the hidden calendar's event";
    QQuickItem *holiday = shown(QStringLiteral("eventRow_holiday"));
    QQuickItem *standup = shown(QStringLiteral("eventRow_standup"));
    // A smaller y is higher on the page, so the all-day event stands above the one at 9:00.
    EXPECT_LT(holiday->mapToScene({0, 0}).y(), standup->mapToScene({0, 0}).y());

    QObject *section = shown(QStringLiteral("dayEvents"))->property("section").value<QObject *>();
    ASSERT_TRUE(section);
    // The event is dismissed by calling the section's method by name, without a click. The restore
    // item that then appears shows that the dismissal can be undone.
    QMetaObject::invokeMethod(section, "dismiss", Q_ARG(QString, QStringLiteral("review")));
    ASSERT_TRUE(waitShown(QStringLiteral("eventRestore_review")));
    window.photograph(shots, QStringLiteral("today_events"));
}

} // namespace
} // namespace quellory
