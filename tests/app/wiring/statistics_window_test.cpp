// The main window over the stand-in service: completing a task on Today that levels up and earns an
// achievement shows the level-up toast once the completion's own toast has gone, its "View" and the
// sidebar open the statistics page, whose overview, level card, streaks and achievements follow what
// the service holds; the range chips fetch the chosen range.

#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/statistics/data/statistics_providers.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"


#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// The next completion of Ada's levels her up and earns two achievements.
void primeAward(StandInWindow &window)
{
    // Puts the request into the service by a direct call to handle(), with no socket and no window
    // involved. The award waits for the next completion, so call this right before that
    // completion. A failed ASSERT_EQ returns from this helper only; the calling test runs on.
    StandInService &service = window.service;
    const QString token = service.accounts().signIn(kAdaEmail, kAdaPassword).accessToken;
    ServiceRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/test-control/gamification/next-award");
    request.headers.append(qMakePair(QByteArray("Authorization"), (QStringLiteral("Bearer ") + token).toUtf8()));
    // The bearer token says whose award it is, and the control secret goes with the test-control
    // path. Paths that need that secret are left out of checkRequestsAgainstContract.
    request.headers.append(qMakePair(QByteArray(StandInService::kControlSecretHeader), service.controlSecret()));
    request.body = R"({"leveled_up": true, "achievements": ["first_task", "early_bird"]})";
    ASSERT_EQ(service.handle(request).status, 204);
}

// Scrolls the statistics page until the row stands in the middle of the window (rows near its
// bottom edge sit under the window's floating controls).
QQuickItem *rowInMiddle(StandInWindow &window, const QString &name)
{
    // Row and body must both be shown already, so wait for the row before calling. The row is
    // looked up by name on each call, as one found before a page change may be gone.
    QQuickItem *row = window.shownItem(name);
    QQuickItem *body = window.shownItem(QStringLiteral("statisticsBody"));
    // The centre is measured from the body's visible top, so the current scroll is already taken
    // off. With contentY 100, a centre at 700 and a body 600 high, the new contentY is 100 + 700 -
    // 300 = 500, and the centre then stands at 300.
    const qreal centre = row->mapToItem(body, QPointF(0, row->height() / 2)).y();
    body->setProperty("contentY", body->property("contentY").toReal() + centre - body->height() / 2);
    // Turns the event loop so the moved rows are laid out before a click point is worked out from
    // them.
    QTest::qWait(50);
    return row;
}

// Counts over the whole log since the service started, so an expected number includes requests
// from earlier steps. The query must match in full: "range=month" with a further parameter would
// not count.
int statsRequests(StandInWindow &window, const QString &query)
{
    int count = 0;
    for (const auto &request : window.service.requestLog())
        count += request.path == u"/analytics/stats" && request.query == query ? 1 : 0;
    return count;
}

TEST(StatisticsWindowTest, ALevelUpOnTodayShowsItsToastAndTheStatisticsPageShowsTheProgress)
{
    StandInWindow window;
    // Sets onboarding_completed again beside item_statistics, so the welcome stays passed. It is
    // written before the boot, to be in place when the window signs in.
    window.service.preferences().setDocument(
        window.adaId, {{"sidebar_config", {{"onboarding_completed", true}, {"item_statistics", true}}}});
    // Both tasks are due today by seedTask's default, which puts them on Today. Only "water" gets
    // completed, hence the "1 task" in the insight below.
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    window.seedTask(QStringLiteral("milk"), QStringLiteral("Buy milk"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // Searches afresh on every call and gives null while the row is not shown, so a wait can poll
    // it and no pointer to a rebuilt row is kept.
    const auto row = [&](const char *id) { return window.shownItem(QStringLiteral("taskRow_") + QLatin1String(id)); };
    ASSERT_TRUE(waitUntil([&] { return row("water") && row("milk"); }));
    ASSERT_TRUE(window.shownItem(QStringLiteral("gamificationToastHost")));

    primeAward(window);
    ProviderContainer &providers = window.context->providers();
    // Reads the toast from its controller, not from the drawn item. No toast reads as an empty
    // text, so the wait below can poll through the completion's toast and any gap after it.
    const auto toastText = [&] {
        const auto toast = providers.read(toastControllerProvider);
        return toast ? toast->message : QString();
    };
    // The search starts at the "water" row; one over the whole window would return the first
    // checkArea it met, whichever task it belonged to.
    window.click(window.shownItem(row("water"), QStringLiteral("checkArea")));
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("Level up! You're now Dough Roller"); },
                          std::chrono::seconds(15)))
        << "the level-up follows the completion's own toast; shown: " << toastText().toStdString();
    // A copy, so the label and the callback stay usable whatever the controller does with its
    // toast meanwhile.
    const auto toast = *providers.read(toastControllerProvider);
    ASSERT_TRUE(std::holds_alternative<ToastLabelledAction>(toast.action));
    EXPECT_EQ(std::get<ToastLabelledAction>(toast.action).label, QStringLiteral("View"));
    // Runs the action itself without a click on the drawn button, so this covers where "View"
    // leads, not how it is hit.
    std::get<ToastLabelledAction>(toast.action).callback();
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/statistics"); }));
    // Takes the toast down so it is not still up during the clicks and screenshots that follow.
    providers.notifier(toastControllerProvider).clear();

    // Back on Today, the sidebar leads to the page again.
    window.context->router()->go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("navRow_statistics")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("navRow_statistics")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/statistics"); }));
    // The location changes as soon as the route does, while the figures still have to load, so the
    // overview gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("statisticsOverview")) != nullptr; }));
    EXPECT_EQ(shownText(window, QStringLiteral("statisticsInsight")), QStringLiteral("You completed 1 task in the past 7 days."))
        << "one completion is too few for a busiest hour and weekday";
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("levelCard")) != nullptr; }));
    EXPECT_EQ(shownText(window, QStringLiteral("levelName")), QStringLiteral("Dough Roller"));
    EXPECT_EQ(shownText(window, QStringLiteral("levelCaption")), QStringLiteral("150 XP to Filling Mixer"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("achievementsSection")) != nullptr; }));
    // Tiles are named by the achievement's title, not its id: the primed "first_task" shows as
    // "First Step" and "early_bird" as "Early Bird".
    EXPECT_TRUE(window.shownItem(QStringLiteral("achievementTile_First Step")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("achievementTile_Early Bird")));
    EXPECT_EQ(shownText(window, QStringLiteral("achievementsFooter")), QStringLiteral("4 more to discover"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("streakSummary")));
    // Neither seeded task has an area or project and no goal was made, so these sections show
    // their own empty texts while the one completion keeps the rest of the page filled.
    EXPECT_EQ(shownText(window, QStringLiteral("areasMessage")), QStringLiteral("No areas yet."));
    EXPECT_EQ(shownText(window, QStringLiteral("goalsEmpty")), QStringLiteral("No goals yet."));
    EXPECT_EQ(shownText(window, QStringLiteral("projectsMessage")), QStringLiteral("No projects yet."));

    saveThemeShots(window, QStringLiteral("statistics"), 1280);
    saveThemeShots(window, QStringLiteral("statistics"), 480);
    QQuickItem *body = window.shownItem(QStringLiteral("statisticsBody"));
    // The furthest scroll: content 2000 high in a body of 800 gives 1200, which shows the last
    // 800.
    body->setProperty("contentY", body->property("contentHeight").toReal() - body->height());
    saveThemeShots(window, QStringLiteral("statistics_end"), 1280);
    body->setProperty("contentY", 0);
    window.context->window()->resize(1280, 800);

    // A range chip asks for that range; the week's figures are asked again when it comes back.
    window.click(window.shownItem(QStringLiteral("rangeChip_1")));
    EXPECT_TRUE(waitUntil([&] { return statsRequests(window, QStringLiteral("range=month")) == 1; }));
    window.click(window.shownItem(QStringLiteral("rangeChip_0")));
    // The count takes in the week asked for before the month was chosen, not just the request this
    // chip causes.
    EXPECT_TRUE(waitUntil([&] { return statsRequests(window, QStringLiteral("range=week")) == 2; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("statisticsOverview")));
}

// Ada has no tasks here, so once the load succeeds the page has nothing to show but its empty
// state.
TEST(StatisticsWindowTest, AFailedLoadOffersTryAgainAndNothingDoneShowsTheEmptyPage)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    FaultRule rule;
    rule.kind = FaultKind::Unavailable;
    // Only the streaks call fails; that alone must be enough to bring up the error instead of a
    // half-filled page.
    rule.path = QStringLiteral("/analytics/streaks");
    rule.count = 0; // the client's own retries meet it too
    window.service.faults().arm(rule);
    window.context->router()->go(QStringLiteral("/statistics"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("statisticsError")) != nullptr; }));
    // A rule with count 0 does not run out, so it has to be cleared before the retry or the retry
    // would fail as well.
    window.service.faults().clear();
    window.click(window.shownItem(QStringLiteral("statisticsRetry")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("statisticsEmpty")) != nullptr; }))
        << "nothing done yet: nothing to measure";
    window.click(window.shownItem(QStringLiteral("statisticsGoToToday")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
}

TEST(StatisticsWindowTest, ProjectAndAreaRowsShowWhatWasDoneAndOpenTheirPages)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    // Completed just now, so the tasks fall inside the range the page opens with.
    const QString done = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "home"}, {"name", "Home"}, {"color", "#587C5F"}, {"sort_order", 0}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "garden"}, {"name", "Garden"}, {"area_id", "home"}, {"sort_order", 0}});
    const std::string longName(120, 'w');
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "long"}, {"name", longName}, {"area_id", "home"}, {"sort_order", 1}});
    // t1 and t2 are completed and t3 gets a null completed_at, which makes Garden's "2 of 3".
    for (const char *id : {"t1", "t2", "t3"})
        entities.create(QStringLiteral("tasks"), window.adaId,
                        {{"id", id}, {"title", id}, {"project_id", "garden"}, {"area_id", "home"},
                         {"completed_at", std::string(id) == "t3" ? nlohmann::ordered_json() : nlohmann::ordered_json(done.toStdString())}});
    // Left open, so it gives the long-named project a task without adding to Home's completions.
    entities.create(QStringLiteral("tasks"), window.adaId,
                    {{"id", "t4"}, {"title", "t4"}, {"project_id", "long"}, {"area_id", "home"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/statistics"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("projectRow_Garden")) != nullptr; }));
    QQuickItem *project = window.shownItem(QStringLiteral("projectRow_Garden"));
    EXPECT_EQ(project->property("label").toString(), QStringLiteral("Garden, 2 of 3 tasks completed"));

    // A name too long for its row gives way: the counts stay whole at the row's end, the name ends
    // before them.
    QQuickItem *longRow = window.shownItem(QStringLiteral("projectRow_") + QString::fromStdString(longName));
    ASSERT_TRUE(longRow);
    // Searched inside the long row only, since Garden's row comes first and a search over the
    // window could end there.
    QQuickItem *name = StandInWindow::shownItem(longRow, QStringLiteral("projectRowName"));
    QQuickItem *meta = StandInWindow::shownItem(longRow, QStringLiteral("projectRowMeta"));
    ASSERT_TRUE(name && meta);
    // Both boxes are mapped into the row's coordinates, so their edges can be compared with each
    // other and with the row's width.
    const QRectF nameBox = name->mapRectToItem(longRow, QRectF(0, 0, name->width(), name->height()));
    const QRectF metaBox = meta->mapRectToItem(longRow, QRectF(0, 0, meta->width(), meta->height()));
    EXPECT_TRUE(name->property("truncated").toBool());
    // A width equal to the implicit width means the counts were not squeezed; the half pixel
    // allowed below absorbs rounding in the layout.
    EXPECT_DOUBLE_EQ(meta->width(), meta->implicitWidth());
    EXPECT_LE(nameBox.right(), metaBox.left() + 0.5);
    EXPECT_NEAR(metaBox.right(), longRow->width(), 0.5);
    QQuickItem *area = window.shownItem(QStringLiteral("areaRow_Home"));
    ASSERT_TRUE(area);
    // Both completions, t1 and t2, lie in Home: 2 of 2 is 100 percent. The open t3 and t4 do not
    // count.
    EXPECT_EQ(area->property("label").toString(), QStringLiteral("Home, 2 completed, 100 percent of all completions"));
    EXPECT_TRUE(shownText(window, QStringLiteral("statisticsInsight")).startsWith(QStringLiteral("You completed 2 tasks ")))
        << "two completions are too few for a busiest time";

    window.click(rowInMiddle(window, QStringLiteral("projectRow_Garden")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/projects/garden"); }))
        << window.location().toStdString();
    // The row opened the project on top of the statistics page, so a pop has a page to return to.
    ASSERT_TRUE(window.context->router()->pop());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("areaRow_Home")) != nullptr; }))
        << "back returns to the statistics page";
    window.click(rowInMiddle(window, QStringLiteral("areaRow_Home")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/areas/home"); }));
}

} // namespace
} // namespace quellory
