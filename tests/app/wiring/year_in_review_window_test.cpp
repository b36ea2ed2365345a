// The main window over the stand-in service: the statistics header's "Year in Review" opens the
// year's summary with its top projects, another year from the menu, a failed load and "Try again",
// and the way back; the Rhythm section on the statistics page; the profile's "Your activity"
// counts; and the calendar's year view shading a day after a completion.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "tools/stand-in-service/fault_injection.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Scrolls the statistics page until the item stands at its top.
void scrollToTop(StandInWindow &window, const QString &name)
{
    QQuickItem *item = window.shownItem(name);
    QQuickItem *body = window.shownItem(QStringLiteral("statisticsBody"));
    if (!item || !body)
        return;
    body->setProperty("contentY",
                      body->property("contentY").toReal() + item->mapToItem(body, QPointF(0, 0)).y() - 12);
}

QString yearCompleted(StandInWindow &window)
{
    QQuickItem *item = window.shownItem(QStringLiteral("yearCompleted"));
    return item ? item->property("value").toString() : QString();
}

QStringList namesOf(const TabWalk &walk)
{
    QStringList names;
    for (QQuickItem *item : walk.visited)
        names << auditName(item);
    return names;
}

class YearInReviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &entities = window.service.entities();
        const QString done = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", "garden"}, {"name", "Garden"}, {"sort_order", 0}});
        for (const char *id : {"t1", "t2", "t3"})
            entities.create(
                QStringLiteral("tasks"), window.adaId,
                {{"id", id},
                 {"title", id},
                 {"project_id", "garden"},
                 {"completed_at", std::string(id) == "t3" ? nlohmann::ordered_json()
                                                          : nlohmann::ordered_json(done.toStdString())}});
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
    }
    int summaryRequests(const QString &query)
    {
        int count = 0;
        for (const auto &request : window.service.requestLog())
            count += request.path == u"/analytics/yearly-summary" && request.query == query ? 1 : 0;
        return count;
    }

    StandInWindow window;
    const int thisYear = QDate::currentDate().year();
};

TEST_F(YearInReviewWindowTest, TheHeaderButtonOpensTheYearItsMenuOtherYearsAFailureAndBack)
{
    window.context->router()->go(QStringLiteral("/statistics"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("rhythmBlock")) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("rhythmMatrix"))) << "two completions make rhythm cells";
    QQuickItem *plot = window.shownItem(QStringLiteral("rhythmPlot"));
    ASSERT_TRUE(plot);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(plot)
                    ->text(QAccessible::Name)
                    .endsWith(QStringLiteral(", 2 completed.")));
    EXPECT_EQ(shownText(window, QStringLiteral("rhythmPeak")), QStringLiteral("Peak 2 in an hour"));
    saveThemeShots(window, QStringLiteral("statistics_rhythm"), 1280,
                   [&] { scrollToTop(window, QStringLiteral("rhythmBlock")); });
    saveThemeShots(window, QStringLiteral("statistics_rhythm"), 480,
                   [&] { scrollToTop(window, QStringLiteral("rhythmBlock")); });
    window.context->window()->resize(1280, 800);
    QTest::qWait(500); // the header's wide layout replaces the narrow one

    QQuickItem *button = window.shownItem(QStringLiteral("yearInReviewButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("label").toString(), QStringLiteral("Year in Review"));
    EXPECT_TRUE(focusMarkShows(window, button));
    window.press(Qt::Key_Return); // the button has the keys
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/analytics/yearly"); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("yearHeroCard")) != nullptr; }));
    EXPECT_EQ(summaryRequests(QStringLiteral("year=%1").arg(thisYear)), 1);
    EXPECT_EQ(shownText(window, QStringLiteral("yearHeroCompleted")), QStringLiteral("2"));
    QQuickItem *project = window.shownItem(QStringLiteral("yearTopProject_1"));
    ASSERT_TRUE(project);
    EXPECT_EQ(project->property("label").toString(), QStringLiteral("Number 1, Garden, 2 tasks completed"));
    // The name and the count share the row: the count at its end, the name whole before it.
    QQuickItem *name = StandInWindow::shownItem(project, QStringLiteral("reviewProjectName"));
    QQuickItem *count = StandInWindow::shownItem(project, QStringLiteral("reviewProjectCount"));
    ASSERT_TRUE(name && count);
    EXPECT_FALSE(name->property("truncated").toBool());
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Garden"));
    EXPECT_LE(name->mapToItem(project, QPointF(name->width(), 0)).x(), count->mapToItem(project, QPointF(0, 0)).x() + 0.5);
    EXPECT_NEAR(count->mapToItem(project, QPointF(count->width(), 0)).x(), project->width() - 12, 0.5);
    EXPECT_TRUE(unnamedControls(window.shownItem(QStringLiteral("yearInReviewPage"))).isEmpty());
    saveThemeShots(window, QStringLiteral("year_in_review"), 1280);
    saveThemeShots(window, QStringLiteral("year_in_review"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(500); // the header's wide layout replaces the narrow one

    // Tab walks the header's controls, then the top project, in that order.
    window.shownItem(QStringLiteral("yearInReviewBack"))->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, window.context->window()->contentItem());
    const QStringList names = namesOf(walk);
    const qsizetype menu = names.indexOf(QStringLiteral("yearMenuButton"));
    EXPECT_GE(menu, 0) << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_LT(menu, names.indexOf(QStringLiteral("yearTopProject_1")))
        << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(walk.unnamed.isEmpty()) << walk.unnamed.join(QLatin1Char(' ')).toStdString();

    // The menu offers this year and the four before it; last year has nothing.
    window.click(window.shownItem(QStringLiteral("yearMenuButton")));
    const QString lastYear = QStringLiteral("choiceMenuRow_") + QString::number(thisYear - 1);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(lastYear) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_") + QString::number(thisYear - 4)));
    EXPECT_FALSE(window.shownItem(QStringLiteral("choiceMenuRow_") + QString::number(thisYear - 5)));
    EXPECT_FALSE(window.shownItem(QStringLiteral("choiceMenuRow_") + QString::number(thisYear + 1)));
    window.click(window.shownItem(lastYear));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("yearInReviewEmpty")) != nullptr; }));
    EXPECT_EQ(shownText(window, QStringLiteral("yearInReviewEmptyTitle")),
              QStringLiteral("No data for %1 yet").arg(thisYear - 1));
    saveThemeShots(window, QStringLiteral("year_in_review_empty"), 1280);
    saveThemeShots(window, QStringLiteral("year_in_review_empty"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(500);

    // A refused request for one year offers "Try again", which loads it. (A refusal is not tried
    // again by the client, and leaves the service's circuit closed.)
    FaultRule rule;
    rule.kind = FaultKind::BadRequest;
    rule.path = QStringLiteral("/analytics/yearly-summary");
    window.service.faults().arm(rule);
    window.click(window.shownItem(QStringLiteral("yearMenuButton")));
    const QString thisEntry = QStringLiteral("choiceMenuRow_") + QString::number(thisYear);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(thisEntry) != nullptr; }));
    window.click(window.shownItem(thisEntry));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("yearInReviewError")) != nullptr; }));
    saveThemeShots(window, QStringLiteral("year_in_review_error"), 1280);
    saveThemeShots(window, QStringLiteral("year_in_review_error"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(500);
    window.click(window.shownItem(QStringLiteral("yearInReviewRetry")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("yearTopProject_1")) != nullptr; }));

    // A top project opens its page over the year; back returns to it, and back again to the statistics.
    window.click(window.shownItem(QStringLiteral("yearTopProject_1")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/projects/garden"); }))
        << window.location().toStdString();
    ASSERT_TRUE(window.context->router()->pop());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("yearHeroCard")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("yearInReviewBack")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/statistics"); }));
}

TEST_F(YearInReviewWindowTest, TheProfileCountsTheUsersActivity)
{
    window.context->router()->go(QStringLiteral("/profile"));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("activityValue_Completed")) != nullptr; }));
    EXPECT_EQ(shownText(window, QStringLiteral("activityValue_Completed")), QStringLiteral("2"));
    EXPECT_EQ(shownText(window, QStringLiteral("activityValue_Tasks created")), QStringLiteral("3"));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("activityValue_Knowledge")) != nullptr; }));
    EXPECT_EQ(shownText(window, QStringLiteral("activityValue_Knowledge")), QStringLiteral("0"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("activityCardError")));
    saveThemeShots(window, QStringLiteral("profile_activity"), 1280);
    saveThemeShots(window, QStringLiteral("profile_activity"), 480);
}

TEST_F(YearInReviewWindowTest, TheCalendarYearShadesTodayAfterACompletion)
{
    window.seedTask(QStringLiteral("walk"), QStringLiteral("Walk the dog"));
    window.context->router()->go(QStringLiteral("/calendar"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("calendarHeader")) != nullptr; }));
    window.press(Qt::Key_Y);
    const QString today = QStringLiteral("yearDay_") + QDate::currentDate().toString(Qt::ISODate);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(today) != nullptr; }));
    const auto shade = [&] { return window.shownItem(today)->property("color").value<QColor>(); };
    const QColor before = shade();
    EXPECT_EQ(yearCompleted(window), QStringLiteral("2"));

    // Completing the task due today asks for the year's counts again.
    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_walk")) != nullptr; }));
    window.click(
        window.shownItem(window.shownItem(QStringLiteral("taskRow_walk")), QStringLiteral("checkArea")));
    ASSERT_TRUE(waitUntil(
        [&] { return window.storedTaskText(QStringLiteral("walk"), "completed_at") != QString(); }));
    window.context->router()->go(QStringLiteral("/calendar"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(today) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return yearCompleted(window) == QStringLiteral("3"); }))
        << yearCompleted(window).toStdString();
    EXPECT_NE(shade(), before) << "today's cell darkens with the third completion";
}

} // namespace
} // namespace quellory
