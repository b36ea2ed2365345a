// The statistics figures and the gamification progress over the stand-in service (real HTTP): what
// each request carries, how the range drives the figures, and how failures arrive.

#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "features/statistics/data/analytics_repository.h"
#include "features/statistics/data/statistics_providers.h"
#include "features/tasks/public/task_repository.h"
#include "platform/json/json.h"
#include "tests/features/organisation/organisation_service_fixture.h"

#include <QUrlQuery>

namespace quellory::testing {
namespace {

class StatisticsServiceTest : public OrganisationServiceTest {
protected:
    void addTask(const char *id, const char *projectId = nullptr)
    {
        // The id doubles as the title. Without a project the key is left out altogether, not sent
        // as null.
        Json row{{"id", id}, {"user_id", m_userId.toStdString()}, {"title", id}};
        if (projectId)
            row["project_id"] = projectId;
        add("tasks", row);
    }
    // POST /tasks/:id/complete as the client sends it; answers the reply's award.
    std::optional<XpAwardResult> complete(const char *id)
    {
        RequestOptions options = apiRequest(HttpMethod::post, QStringLiteral("/tasks/%1/complete").arg(id));
        const Json answer = runToEnd(sendApiRequestForJson(m_client, std::move(options)));
        // A reply without a "gamification" part is passed on as JSON null, which parses to no
        // award, so a missing award is an empty result and not an exception.
        return tryParseXpAward(answer.contains("gamification") ? answer.at("gamification") : Json());
    }
    void control(const char *method, const char *path, const Json &body)
    {
        // PUT is the one method told apart; whatever else is passed goes out as POST.
        RequestOptions options = apiRequest(QString::fromLatin1(method) == u"PUT" ? HttpMethod::put : HttpMethod::post,
                                            QString::fromLatin1(path), body);
        // Control requests carry the running service's own secret in a header, on top of what
        // apiRequest() sets for ordinary ones.
        options.headers.set(QString::fromLatin1(StandInService::kControlSecretHeader),
                            QString::fromLatin1(m_service.controlSecret()));
        runToEnd(sendApiRequest(m_client, std::move(options)));
    }

    // Watches the page data and waits for it to settle.
    AsyncValue<AnalyticsPageData> loadPage()
    {
        // Subscribed on the first call and kept until the test ends, so later calls look at the
        // same watched page and add no second listener. The callback does nothing; the state is
        // read directly.
        if (!m_page)
            m_page.emplace(container().listen(analyticsPageDataProvider, [](const auto &, const auto &) {}));
        // EXPECT and not ASSERT, since gtest's ASSERT returns without a value and cannot be used
        // in a function that returns one. Settled means no longer loading, so the result may be a
        // value or an error and the caller must check which.
        EXPECT_TRUE(settle([&] {
            const auto page = container().read(analyticsPageDataProvider);
            return !page.isLoading();
        }));
        return container().read(analyticsPageDataProvider);
    }
    // This only changes the choice; a test calls loadPage() afterwards to wait for the new
    // figures.
    void chooseRange(StatsRange range) { container().notifier(selectedStatsRangeProvider).set(range); }

    // The query strings sent to `path`, oldest first.
    QStringList queriesTo(const char *path) const
    {
        // Repeated queries are kept, so the list shows a request that was made twice as well as
        // one that was never made.
        QStringList queries;
        for (const auto &request : m_service.requestLog()) {
            if (request.method == u"GET" && request.path == QLatin1String(path))
                queries << request.query;
        }
        return queries;
    }

    // Empty until the first loadPage(), so tests that talk to a repository directly start no page
    // requests.
    std::optional<ProviderSubscription<AsyncValue<AnalyticsPageData>>> m_page;
};

TEST_F(StatisticsServiceTest, ThePageGathersTheSixFiguresOfTheRangeFromWhatWasDone)
{
    add("projects", Json{{"id", "p1"}, {"user_id", m_userId.toStdString()}, {"name", "Garden"}});
    addTask("t1", "p1");
    addTask("t2", "p1");
    // Left open and outside any project: it raises the created count to 3 but must not touch the
    // completed count or Garden's figures.
    addTask("t3");
    complete("t1");
    complete("t2");

    const auto page = loadPage();
    ASSERT_TRUE(page.hasValue());
    const AnalyticsPageData &data = page.value();
    EXPECT_EQ(data.stats.tasks.created, 3);
    EXPECT_EQ(data.stats.tasks.completed, 2);
    // Both completions fall on one day, so they make one active day and a streak of 1, while the
    // best day counts 2.
    EXPECT_EQ(data.stats.engagement.activeDays, 1);
    EXPECT_EQ(data.streaks.dailyCompletion.current, 1);
    EXPECT_EQ(data.streaks.dailyCompletion.longest, 1);
    EXPECT_EQ(data.streaks.bestDayCount, 2);
    EXPECT_TRUE(data.streaks.bestDayDate.has_value());
    // No range was chosen, so this is the default week: one point for each day, including those
    // without activity.
    EXPECT_EQ(data.history.data.size(), 7u);
    // The days run from oldest to newest, so today's completions are in the last one.
    EXPECT_EQ(data.history.data.back()->completed, 2);
    // Hours and weekdays come complete, with the empty ones included.
    EXPECT_EQ(data.timePatterns.hourly.size(), 24u);
    EXPECT_EQ(data.timePatterns.daily.size(), 7u);
    EXPECT_TRUE(data.timePatterns.mostProductiveHour.has_value());
    ASSERT_EQ(data.projects.totalProjects, 1);
    EXPECT_EQ(data.projects.projects.front()->projectName, QStringLiteral("Garden"));
    EXPECT_EQ(data.projects.projects.front()->tasksCompleted, 2);
    EXPECT_EQ(data.areas.totalAreas, 0);
}

TEST_F(StatisticsServiceTest, EachRangeIsRequestedAnewWhileTheStreaksAreRequestedOnce)
{
    ASSERT_TRUE(loadPage().hasValue());
    chooseRange(StatsRange::month);
    ASSERT_TRUE(loadPage().hasValue());
    EXPECT_EQ(container().read(analyticsPageDataProvider).value().history.data.size(), 30u);
    // Going back to a range seen before must ask the service again. That is why week stands twice
    // in the expected queries; an earlier answer kept for reuse would leave three.
    chooseRange(StatsRange::week);
    ASSERT_TRUE(loadPage().hasValue());
    chooseRange(StatsRange::all);
    ASSERT_TRUE(loadPage().hasValue());

    const QStringList ranges{"range=week", "range=month", "range=week", "range=all"};
    // The order is compared within each path only, because the page's requests have no fixed order
    // among themselves.
    for (const char *path : {"/analytics/stats", "/analytics/time-patterns", "/analytics/projects", "/analytics/areas"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(queriesTo(path), ranges);
    }
    // The history takes a number of days in place of the range name, so each range has to be
    // turned into one; "all" becomes 1826 days.
    EXPECT_EQ(queriesTo("/analytics/history/tasks"), (QStringList{"days=7", "days=30", "days=7", "days=1826"}));
    EXPECT_EQ(queriesTo("/analytics/streaks").size(), 1) << "the streaks do not depend on the range";
}

TEST_F(StatisticsServiceTest, OneFailingFigureFailsTheWholePageWithItsApiError)
{
    // Meant for one request: the reload at the end of the test gets a normal answer on the same
    // path.
    failNext("GET", "/analytics/areas");
    const auto page = loadPage();
    ASSERT_TRUE(page.hasError());
    EXPECT_FALSE(page.hasValue()) << "no partial page";
    try {
        // The provider keeps the failure as an exception pointer, so its type can only be seen by
        // throwing it again. The second handler turns any other type into a test failure with a
        // clear message.
        std::rethrow_exception(page.error());
    } catch (const ApiError &error) {
        EXPECT_EQ(error.statusCode, 503);
    } catch (...) {
        ADD_FAILURE() << "not converted to an ApiError";
    }
    EXPECT_TRUE(container().read(streaksDataProvider).hasValue()) << "the other figures arrived";

    // The page is put together from separate providers. The areas provider holds the failure
    // itself, so it is dropped along with the page; the figures that did arrive need no new
    // request.
    container().invalidate(analyticsPageDataProvider);
    container().invalidate(areasAnalyticsProvider);
    EXPECT_TRUE(loadPage().hasValue()) << "a retry loads the page";
}

TEST_F(StatisticsServiceTest, TheAllTimeStatsIgnoreTheChosenRange)
{
    // Held in a variable so the subscription lasts to the end of the test.
    auto watch = container().listen(allTimeStatsProvider, [](const auto &, const auto &) {});
    // Chosen before the figures have arrived, the moment at which a dependence on the range would
    // show as a second request or a "range=month".
    chooseRange(StatsRange::month);
    ASSERT_TRUE(settle([&] { return container().read(allTimeStatsProvider).hasValue(); }));
    // Comparing the whole list also proves that there was exactly one request.
    EXPECT_EQ(queriesTo("/analytics/stats"), QStringList{"range=all"});
}

TEST_F(StatisticsServiceTest, ACompletionCarriesTheAwardTheServiceGrantsAndTheProgressFollowsIt)
{
    addTask("t1");
    addTask("t2");
    // Sets what the next completion earns. It has to come before complete("t1"), and it is used up
    // by it, as the plain award for t2 shows.
    control("POST", "/test-control/gamification/next-award",
            Json{{"xp_earned", 25}, {"leveled_up", true}, {"achievements", {"first_task", "early_bird"}}});
    const auto first = complete("t1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->xpEarned, 25);
    EXPECT_TRUE(first->leveledUp);
    EXPECT_EQ(first->level, 2);
    // Asserted before front() is used, which needs an element.
    ASSERT_EQ(first->newAchievements.size(), 2u);
    EXPECT_EQ(first->newAchievements.front()->key, QStringLiteral("first_task"));
    EXPECT_TRUE(first->newAchievements.front()->earnedAt.has_value());

    const auto plain = complete("t2");
    // There is still an award, but one without a level-up or achievements: an ordinary completion
    // is not the same as no award.
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->leveledUp);
    EXPECT_TRUE(plain->newAchievements.empty());

    const auto repository = std::make_shared<ServiceGamificationRepository>(m_client);
    const GamificationProgress progress = runToEnd(repository->progress());
    EXPECT_EQ(progress.level, 2);
    // Taken from the two awards instead of a fixed number, because what an ordinary completion
    // earns is up to the service. The sum shows that the progress counts both completions once.
    EXPECT_EQ(progress.totalXp, first->totalXp + plain->xpEarned);
    // XP within the level is measured from where the level starts, so the three figures must agree
    // whatever the total.
    EXPECT_EQ(progress.xpProgressInLevel, progress.totalXp - progress.xpForCurrentLevel);
    ASSERT_FALSE(progress.achievements.empty());
    EXPECT_EQ(progress.stats.achievementsEarned, 2);

    // Puts the user far up the scale. The progress is then fetched again, as the object read
    // before is only a snapshot.
    control("PUT", "/test-control/gamification/progress", Json{{"total_xp", 100000}});
    const GamificationProgress top = runToEnd(repository->progress());
    EXPECT_FALSE(top.xpForNextLevel.has_value()) << "the highest level has no next one";
}

TEST_F(StatisticsServiceTest, StatusFailuresArriveAsApiErrors)
{
    const AnalyticsRepository analytics(m_client);
    failNext("GET", "/analytics/stats");
    // The failure is armed just before the call it is for, and the error must carry the service's
    // status, not merely be some exception.
    EXPECT_EQ(apiFailureOf(analytics.fetchStats(StatsRange::week)).statusCode, 503);
    failNext("GET", "/gamification/progress");
    // The temporary repository lives until the end of the whole expression, so it is still there
    // while the call runs.
    EXPECT_EQ(apiFailureOf(ServiceGamificationRepository(m_client).progress()).statusCode, 503);
}

TEST_F(StatisticsServiceTest, TheYearlySummaryAsksForItsYearAndANullAnswerIsNoSummary)
{
    const AnalyticsRepository analytics(m_client);
    // Taken in UTC, so the expected year does not shift with the time zone of the machine running
    // the test.
    const int thisYear = QDateTime::currentDateTimeUtc().date().year();
    EXPECT_FALSE(runToEnd(analytics.fetchYearlySummary(std::nullopt)).has_value())
        << "nothing done this year yet";
    // A list with one entry: the request was made once and its query was empty, so the choice of
    // year was left to the service.
    EXPECT_EQ(queriesTo("/analytics/yearly-summary"), QStringList{QString()})
        << "no year sends no query at all";

    add("projects", Json{{"id", "p1"}, {"user_id", m_userId.toStdString()}, {"name", "Garden"}});
    addTask("t1", "p1");
    addTask("t2", "p1");
    complete("t1");
    complete("t2");
    const std::optional<YearlySummaryData> summary = runToEnd(analytics.fetchYearlySummary(thisYear));
    ASSERT_TRUE(summary.has_value());
    // The year was named in the request this time, and the reply has to confirm it.
    EXPECT_EQ(summary->year, thisYear);
    EXPECT_EQ(summary->totalTasksCompleted, 2);
    ASSERT_EQ(summary->topProjects.size(), 1u);
    EXPECT_EQ(summary->topProjects.front()->projectName, QStringLiteral("Garden"));
    EXPECT_EQ(summary->topProjects.front()->tasksCompleted, 2);
    // Only the last entry is compared, since the request without a year is still in the log.
    EXPECT_EQ(queriesTo("/analytics/yearly-summary").last(), QStringLiteral("year=%1").arg(thisYear));
    // The completions all belong to this year, so the year before has no summary, and that is an
    // empty result and not an error.
    EXPECT_FALSE(runToEnd(analytics.fetchYearlySummary(thisYear - 1)).has_value());

    // The family keeps one member per year; a failed year leaves the others alone.
    failNext("GET", "/analytics/yearly-summary");
    // Listening starts the load, so the failure has to be armed before this line; otherwise the
    // request would get a normal answer.
    auto failed = container().listen(yearlySummaryProvider(thisYear - 2), [](const auto &, const auto &) {});
    ASSERT_TRUE(settle([&] { return !container().read(yearlySummaryProvider(thisYear - 2)).isLoading(); }));
    EXPECT_TRUE(container().read(yearlySummaryProvider(thisYear - 2)).hasError());
    // Drops this one year's result. The armed failure was used up by the first load, so the next
    // one succeeds.
    container().invalidate(yearlySummaryProvider(thisYear - 2));
    ASSERT_TRUE(settle([&] { return !container().read(yearlySummaryProvider(thisYear - 2)).isLoading(); }));
    // Nothing was done in that year, so the loaded value is an empty summary; the check is for the
    // absence of an error, not for figures.
    EXPECT_FALSE(container().read(yearlySummaryProvider(thisYear - 2)).hasError()) << "asked again, it loads";
    auto shown = container().listen(yearlySummaryProvider(thisYear), [](const auto &, const auto &) {});
    ASSERT_TRUE(settle([&] { return !container().read(yearlySummaryProvider(thisYear)).isLoading(); }));
    const auto current = container().read(yearlySummaryProvider(thisYear));
    ASSERT_TRUE(current.hasValue());
    // value() is itself optional, as a year may have no summary, hence the arrow.
    EXPECT_EQ(current.value()->totalTasksCompleted, 2);
}

TEST_F(StatisticsServiceTest, CompletionCountsComeByDayForTheYearAsked)
{
    addTask("t1");
    addTask("t2");
    // Never completed, so it must not appear in the counts.
    addTask("t3");
    complete("t1");
    complete("t2");
    const TaskRepository &tasks = *container().read(taskRepositoryProvider);
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const std::map<QString, qint64> counts = runToEnd(tasks.completionCounts(today.year()));
    // The key is the day as an ISO date. Comparing the whole map shows that days without
    // completions are left out and not listed with 0.
    EXPECT_EQ(counts, (std::map<QString, qint64>{{today.toString(Qt::ISODate), 2}}));
    EXPECT_TRUE(runToEnd(tasks.completionCounts(today.year() - 1)).empty());
    // A year with nothing in it was still asked for; its empty map came from the service.
    EXPECT_EQ(queriesTo("/tasks/completion-counts"),
              (QStringList{QStringLiteral("year=%1").arg(today.year()),
                           QStringLiteral("year=%1").arg(today.year() - 1)}));
    failNext("GET", "/tasks/completion-counts");
    EXPECT_EQ(apiFailureOf(tasks.completionCounts(today.year())).statusCode, 503);
}

TEST(StatisticsRecords, RepliesAreReadByTheirRules)
{
    const Json period{{"start", "2026-03-01T00:00:00Z"}, {"end", "2026-03-08T00:00:00Z"}};
    // The whole number is written as 12.0 on purpose: JSON has one number type, and a count sent
    // that way must still be read, while the text "12" in a later case must not.
    const Json streak{{"current", 12.0}, {"longest", 30}};
    struct Case {
        const char *name;
        // The readers capture by reference and run in the loop below, inside the same function, so
        // the shared period and streak are still alive.
        std::function<void()> read;
        // True means that reading must throw; otherwise the reader makes its own checks on the
        // result and must not throw.
        bool fails;
    };
    const Case cases[] = {
        {"best day absent reads as 0 and no date",
         [&] {
             // Only the streak is given, so the best day's count and date both fall back to their
             // defaults.
             const auto data = fromJson<StreaksData>(Json{{"daily_completion", streak}});
             EXPECT_EQ(data.bestDayCount, 0);
             EXPECT_FALSE(data.bestDayDate);
             EXPECT_EQ(data.dailyCompletion.current, 12) << "12.0 reads as 12";
         },
         false},
        {"best day count null reads as 0",
         [&] { EXPECT_EQ(fromJson<StreaksData>(Json{{"daily_completion", streak}, {"best_day_count", nullptr}}).bestDayCount, 0); },
         false},
        {"a count sent as text fails",
         [&] { fromJson<StreaksData>(Json{{"daily_completion", {{"current", "12"}, {"longest", 30}}}}); }, true},
        {"rhythm absent or null is empty",
         [&] {
             // The hourly and daily lists are present but empty, which is allowed, so the rhythm
             // is the only thing that varies. The case after this one shows that leaving out
             // "hourly" is an error.
             const Json base{{"period", period}, {"hourly", Json::array()}, {"daily", Json::array()}};
             EXPECT_TRUE(fromJson<TimePatternsData>(base).rhythm.empty());
             // A copy with the key present and null, since a missing key and a null one are
             // different inputs that must give the same result.
             Json nulled = base;
             nulled["rhythm"] = nullptr;
             EXPECT_TRUE(fromJson<TimePatternsData>(nulled).rhythm.empty());
         },
         false},
        {"hourly missing fails",
         [&] { fromJson<TimePatternsData>(Json{{"period", period}, {"daily", Json::array()}}); }, true},
        {"a reply that is no object fails", [&] { fromJson<AnalyticsStats>(Json::array()); }, true},
        {"next level null reads as none, earned_at absent as no date",
         [&] {
             // The achievement stands in an extra pair of braces because the field is a list, here
             // with a single object. It has no "earned_at" key, while the next level's key is
             // present and null, so both ways of saying "none" are covered.
             const auto progress = fromJson<GamificationProgress>(
                 Json{{"total_xp", 9000}, {"level", 8}, {"level_name", "Top"}, {"xp_for_current_level", 8000},
                      {"xp_for_next_level", nullptr}, {"xp_progress_in_level", 1000},
                      {"achievements", {{{"key", "k"}, {"name", "n"}, {"description", "d"}, {"category", "c"},
                                         {"icon", "star"}, {"earned", false}}}},
                      {"stats", {{"current_streak", 0}, {"tasks_completed", 0}, {"on_time_rate", 0.5},
                                 {"achievements_earned", 0}, {"achievements_total", 1}}}});
             EXPECT_FALSE(progress.xpForNextLevel);
             EXPECT_FALSE(progress.achievements.front()->earnedAt);
         },
         false},
        {"an award that is no object is no award",
         [&] {
             // Unlike fromJson, which throws on a reply of the wrong shape, this gives an empty
             // result. complete() depends on that when a reply has no award.
             EXPECT_FALSE(tryParseXpAward(Json()));
             EXPECT_FALSE(tryParseXpAward(Json("xp")));
         },
         false},
    };
    for (const auto &c : cases) {
        // Adds the case's name to any failure inside it, including the checks made by the reader
        // itself.
        SCOPED_TRACE(c.name);
        // Any type of exception counts as a refusal here; how failures become an ApiError is
        // tested against the service above.
        if (c.fails)
            EXPECT_ANY_THROW(c.read());
        else
            EXPECT_NO_THROW(c.read());
    }
}

} // namespace
} // namespace quellory::testing
