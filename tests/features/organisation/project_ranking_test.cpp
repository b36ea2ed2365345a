// The project ranking: reading the service's reply, the request's failures, the picker's 300 ms
// wait in virtual time, and the stand-in service's ranking over HTTP.

#include "features/organisation/public/project_ranking.h"
#include "platform/http/fake_transport.h"
#include "tests/features/organisation/organisation_service_fixture.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using Answer = FakeTransport::Answer;

TEST(ProjectRankingReadTest, MembersOfTheWrongKindCountAsEmptyAndTheSuggestionMustBeListed)
{
    // Reading is lenient per member: a malformed entry is skipped and the rest of the reply is
    // kept. The entry with the numeric id 7 and the bare string "p3" are dropped, which leaves
    // three of the five projects.
    const ProjectRanking read = readProjectRanking(Json::parse(R"({"available": true,
        "projects": [{"project_id": "p1", "nearby": [{"title": "A"}, {"title": 5}, "B"], "nearby_count": 0},
                     {"project_id": 7}, "p3",
                     {"project_id": "p4", "nearby": "x", "nearby_count": 7.9},
                     {"project_id": "p5", "nearby": [{"title": "C", "entity_type": "note"}, {"title": "D"}],
                      "nearby_count": "7"}],
        "suggested_project_id": "p2"})"));
    EXPECT_TRUE(read.available);
    ASSERT_EQ(read.projects.size(), 3u);
    // Of the three nearby entries only "A" has a text title. The count sent is 0, but it is raised
    // to 1 so that it is not below the number of items listed.
    EXPECT_EQ(read.projects[0], (RankedProject{QStringLiteral("p1"), {{QStringLiteral("A")}}, 1}));
    // A nearby member that is not a list reads as empty, and the fractional count 7.9 is cut down
    // to 7 rather than rounded to 8.
    EXPECT_EQ(read.projects[1], (RankedProject{QStringLiteral("p4"), {}, 7}));
    // The count is the text "7", which is not taken as a number, so the two listed items decide
    // it.
    EXPECT_EQ(read.projects[2].nearbyCount, 2);
    // The reply suggests p2, which is not among its projects, so the suggestion is dropped and the
    // picker is not pointed at a project it does not list.
    EXPECT_FALSE(read.suggestedProjectId);

    struct Case {
        const char *reply;
        bool available;
        std::optional<QString> suggested;
    };
    // Only a real JSON true makes a ranking available; the text "true" and the number 1 do not. In
    // the third row projects is an object, so it counts as an empty list and p1 is no longer a
    // listed suggestion.
    const Case cases[] = {
        {R"({"available": "true", "projects": []})", false, std::nullopt},
        {R"({"available": 1})", false, std::nullopt},
        {R"({"available": true, "projects": {"project_id": "p1"}, "suggested_project_id": "p1"})", true,
         std::nullopt},
        {R"({"available": true, "projects": [{"project_id": "p1"}], "suggested_project_id": "p1"})", true,
         QStringLiteral("p1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        const ProjectRanking ranking = readProjectRanking(Json::parse(c.reply));
        EXPECT_EQ(ranking.available, c.available);
        EXPECT_EQ(ranking.suggestedProjectId, c.suggested);
    }
}

TEST(ProjectRankingRequestTest, OnlyAnItemWithoutAProjectAsksForARanking)
{
    // The same task is asked about before and after it gets a project, so the project id alone
    // turns the request off. The entity type follows from the argument's type, as the note below
    // shows.
    Task task;
    task.id = QStringLiteral("t1");
    EXPECT_EQ(projectRankingRequestFor(task), (ProjectRankingRequest{QStringLiteral("task"), QStringLiteral("t1")}));
    task.projectId = QStringLiteral("p1");
    EXPECT_FALSE(projectRankingRequestFor(task));
    Note note;
    note.id = QStringLiteral("n1");
    EXPECT_EQ(projectRankingRequestFor(note), (ProjectRankingRequest{QStringLiteral("note"), QStringLiteral("n1")}));
}

// Members are built in declaration order, and the container's overrides use the client and
// rankingsOn, so both have to stay above it. Tests derive from this to run the providers against
// canned replies with a clock they move themselves.
class ProjectRankingClientTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
    LogCapture log;
    // The override reads this flag whenever the provider is evaluated. A test that changes it
    // later must also invalidate canRankProjectsProvider, or a value already computed could remain
    // in use.
    bool rankingsOn = true;
    ProviderContainer container{scheduler,
                                {apiClientProvider.overrideWithValue(client),
                                 canRankProjectsProvider.overrideWith([this](Ref &) { return rankingsOn; })}};
    const ProjectRankingRequest request{QStringLiteral("task"), QStringLiteral("t1")};

    // Each round runs the scheduler's microtasks and then gives Qt's event loop up to 2 ms, since
    // a reply can need both to get through. It stops after 500 rounds and does not advance virtual
    // time, so timers do not fire here. A predicate that stays false simply runs all the rounds.
    template <typename Done> bool settle(Done done)
    {
        for (int i = 0; i < 500 && !done(); ++i) {
            scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        return done();
    }

    // The provider's settled answer for the request.
    std::optional<ProjectRanking> answer()
    {
        // The watch is a local variable, so it lasts until the answer has been read and ends when
        // this function returns.
        auto watching = container.watch(projectRankingProvider(request));
        settle([&] { return !watching.read().isLoading(); });
        // There are two layers: the provider must settle with a value, and that value may itself
        // be empty. A failed request is expected to arrive as an empty ranking, not as a provider
        // error.
        const auto value = watching.read();
        EXPECT_TRUE(value.hasValue()) << value.errorMessage().toStdString();
        return value.hasValue() ? value.value() : std::nullopt;
    }
};

// The projects and the suggestion are the same either way, so available alone decides whether the
// reply counts as a ranking.
Json ranked(bool available)
{
    Json reply = Json::parse(R"({"projects": [{"project_id": "p1", "nearby_count": 2}], "suggested_project_id": "p1"})");
    reply["available"] = available;
    return reply;
}

TEST_F(ProjectRankingClientTest, FailuresAndUnavailableRankingsAnswerNoneWithTheirLogLine)
{
    struct Case {
        const char *name;
        Answer answer;
        bool ranked;
        const char *logged;
    };
    // An unavailable ranking is a normal answer and logs nothing. The two log texts separate a
    // reply that came but could not be read from a request that failed, whether by status 500 or
    // by a lost connection.
    const std::vector<Case> cases{
        {"ranked", Answer::json(ranked(true)), true, nullptr},
        {"not available", Answer::json(ranked(false)), false, nullptr},
        {"a list", Answer::json(Json::array({ranked(true)})), false, "[LinkRepository] unreadable project ranking: "},
        {"a server error", Answer::json(Json{{"message", "down"}}, 500), false, "[LinkRepository] no project ranking: "},
        {"no connection", Answer::fail(HttpErrorKind::connectionError, QStringLiteral("refused")), false,
         "[LinkRepository] no project ranking: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per row keeps an earlier row's line from satisfying the check, or from breaking
        // the rows that expect an empty log.
        log.clear();
        transport->once(HttpMethod::get, QStringLiteral("/graph/project-ranking"), c.answer);
        const std::optional<ProjectRanking> ranking = answer();
        EXPECT_EQ(ranking.has_value(), c.ranked);
        if (c.logged)
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.lines().join(u'\n').toStdString();
        else
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
        // The predicate never holds, so all rounds run and work left over from this row's watch
        // can finish before the next row queues its answer.
        settle([] { return false; });
    }
    const QueryParameters &sent = transport->lastRequest().query;
    EXPECT_EQ(sent.value(QStringLiteral("entity_type")), QStringLiteral("task"));
    EXPECT_EQ(sent.value(QStringLiteral("entity_id")), QStringLiteral("t1"));
}

TEST_F(ProjectRankingClientTest, ThePickerShowsARankingThatArrivesWithin300MillisecondsOnly)
{
    // The two delays lie one millisecond either side of the 300 ms limit. At 299 the reply is
    // shown with one rebuild; at 301 the wait is already over, so the late reply is ignored and no
    // rebuild happens.
    for (const int delay : {299, 301}) {
        SCOPED_TRACE(delay);
        // Without this the second round could find the first round's ranking and show it at once,
        // with no wait to measure.
        container.invalidate(projectRankingProvider);
        // The reply is held back until releaseAll, so the clock can move while the request is
        // still under way.
        transport->once(HttpMethod::get, QStringLiteral("/graph/project-ranking"),
                        Answer::json(ranked(true)).held());
        int rebuilt = 0;
        ProjectRankingWait wait(container, request, [&] { ++rebuilt; });
        // The request has to reach the transport before the clock moves, otherwise releaseAll
        // would have nothing to release.
        settle([&] { return transport->heldCount() == 1; });
        EXPECT_TRUE(wait.waiting());
        scheduler.advance(std::chrono::milliseconds(delay));
        transport->releaseAll();
        // At 301 this condition is not expected to come true, so the loop runs to its limit and
        // gives a late reply every chance to cause an unwanted rebuild.
        settle([&] { return rebuilt > 0; });
        scheduler.runMicrotasks();
        EXPECT_EQ(wait.ranking().has_value(), delay < 300);
        EXPECT_EQ(rebuilt, delay < 300 ? 1 : 0);
        EXPECT_FALSE(wait.waiting());
    }
}

TEST_F(ProjectRankingClientTest, AHeldRankingShowsAtOnceAndNoRequestWithoutOneOrWithRankingsOff)
{
    transport->on(HttpMethod::get, QStringLiteral("/graph/project-ranking"), Answer::json(ranked(true)));
    // The watch stays alive for the rest of the test, so the ranking is already there when the
    // picker opens and no wait begins.
    auto keep = container.watch(projectRankingProvider(request));
    settle([&] { return keep.read().hasValue(); });
    ProjectRankingWait opened(container, request);
    EXPECT_TRUE(opened.ranking());
    EXPECT_FALSE(opened.waiting());

    // The first request is cleared so that the final check covers only what the next two waits
    // might send.
    transport->clearRequests();
    ProjectRankingWait filed(container, std::nullopt);
    rankingsOn = false;
    container.invalidate(canRankProjectsProvider);
    // This asks about a different item from the ranking already loaded, so an empty result comes
    // from the switch and not from a mismatch with the held one.
    ProjectRankingWait switchedOff(container, ProjectRankingRequest{QStringLiteral("note"), QStringLiteral("n1")});
    // All rounds run first, because a stray request would go out only once the event loop turns.
    settle([] { return false; });
    EXPECT_FALSE(filed.waiting() || switchedOff.waiting() || filed.ranking() || switchedOff.ranking());
    EXPECT_TRUE(transport->requests().empty());
}

class ProjectRankingServiceTest : public OrganisationServiceTest {};

TEST_F(ProjectRankingServiceTest, TheServiceRanksProjectsByItemsSharingTitleWords)
{
    add("projects", {{"id", "p-launch"}, {"name", "Launch"}});
    add("projects", {{"id", "p-home"}, {"name", "Home"}});
    add("projects", {{"id", "p-old"}, {"name", "Old"}, {"is_archived", true}});
    // The new task shares "launch" or "venue" with the items below. In p-launch the budget task
    // and the venue note match, which makes 2; in p-home only the party task does. The archived
    // p-old also has a match, yet it is left out, so two projects remain.
    add("tasks", {{"id", "t-new"}, {"title", "Book the launch venue"}});
    add("tasks", {{"id", "t1"}, {"title", "Launch budget"}, {"project_id", "p-launch"}});
    add("notes", {{"id", "n1"}, {"title", "Venue ideas"}, {"project_id", "p-launch"}});
    add("tasks", {{"id", "t2"}, {"title", "Venue for the party"}, {"project_id", "p-home"}});
    add("tasks", {{"id", "t3"}, {"title", "Launch retro"}, {"project_id", "p-old"}});
    const std::optional<ProjectRanking> ranking = runToEnd(
        fetchProjectRanking(m_client, QStringLiteral("task"), QStringLiteral("t-new"), CancelToken()));
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->projects.size(), 2u);
    EXPECT_EQ(ranking->projects[0].projectId, QStringLiteral("p-launch"));
    EXPECT_EQ(ranking->projects[0].nearbyCount, 2);
    // Notes count as well as tasks, and the list carries their titles, with the task first.
    EXPECT_EQ(ranking->projects[0].nearby,
              (std::vector<RankingNearbyItem>{{QStringLiteral("Launch budget")}, {QStringLiteral("Venue ideas")}}));
    EXPECT_EQ(ranking->projects[1].projectId, QStringLiteral("p-home"));
    EXPECT_EQ(ranking->suggestedProjectId, QStringLiteral("p-launch"));

    // The capture starts only now, so the line it finds belongs to this second call. An unknown
    // item gives no ranking and a log line instead of an error for the caller to handle.
    LogCapture log;
    EXPECT_FALSE(runToEnd(fetchProjectRanking(m_client, QStringLiteral("task"), QStringLiteral("gone"), CancelToken())));
    EXPECT_TRUE(log.contains(QStringLiteral("[LinkRepository] no project ranking: ")));
}

} // namespace
} // namespace quellory::testing
