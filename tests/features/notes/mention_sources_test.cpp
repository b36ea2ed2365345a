// What a window's editors offer after "@" and how their chips read: every mentionable kind of the
// local lists is a candidate (archived people and organisations marked, so never offered), habits
// are left out while habit tracking is off, and area, goal and habit chips follow their items.

#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "features/editor/public/mention_candidates.h"
#include "features/goals/public/goal_providers.h"
#include "features/notes/public/mention_sources.h"
#include "core/items/organisation/organisation_data.h"
#include "features/people/public/people_lists.h"
#include "features/tasks/public/habits_today.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/providers/provider_container.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The providers' lists hold shared pointers to constant records, so each plain value is moved into
// one.
template <typename T> std::shared_ptr<const T> record(T value)
{
    return std::make_shared<const T>(std::move(value));
}

// Fills the local lists with one item of most mentionable kinds, plus an archived person and an
// archived organisation. The lists are given as loaded data, so only items that are not in them
// need the fake transport.
class MentionSourcesTest : public ::testing::Test {
protected:
    MentionSourcesTest()
    {
        // One time serves both as the archive date and as the task's completion date. The two have
        // different effects: archived items are not offered, while a completed task still is and
        // says so in its subtitle.
        const DateTime archived = DateTime::utc(2026, 1, 2);
        PersonWithOrg ann{.id = "p1", .name = "Ann", .organizationName = QStringLiteral("Acme")};
        PersonWithOrg former{.id = "p2", .name = "Anton", .email = QStringLiteral("anton@example.com")};
        former.archivedAt = archived;
        Organization acme;
        acme.id = QStringLiteral("o1");
        acme.name = QStringLiteral("Anvil Works");
        acme.archivedAt = archived;
        Task task;
        task.id = QStringLiteral("t1");
        task.title = QStringLiteral("Plan anniversary");
        task.completedAt = archived;
        Project project;
        project.id = QStringLiteral("pr1");
        project.name = QStringLiteral("Android app");
        const AreaWithProjects area{.id = "a1", .name = "Animals"};
        Goal goal;
        goal.id = QStringLiteral("g1");
        goal.title = QStringLiteral("Annual review");
        Habit habit;
        habit.id = QStringLiteral("h1");
        habit.title = QStringLiteral("Anki cards");
        m_client = std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        // Overriding each list with finished data makes the candidates available at once, without
        // any waiting in the tests. The notes list is empty, so no note can appear among the
        // results.
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{
                fakeAuthOverride(), apiClientProvider.overrideWithValue(m_client),
                peopleProvider.overrideWithValue(AsyncValue<DecodedList<PersonWithOrg>>::data({record(ann), record(former)})),
                organizationsProvider.overrideWithValue(AsyncValue<DecodedList<Organization>>::data({record(acme)})),
                notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({})),
                tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data({record(task)})),
                projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({record(project)})),
                areasWithProjectsProvider.overrideWithValue(AsyncValue<AreaWithProjectsList>::data({record(area)})),
                goalsProvider.overrideWithValue(AsyncValue<DecodedList<Goal>>::data({record(goal)})),
                habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data({record(habit)}))});
    }

    // Returns "kind/id" strings in the order the menu would show them. The sources are built anew
    // on each call, while the query is applied by localMentionResults(), which also leaves out the
    // archived candidates.
    std::vector<QString> offered(const QString &query)
    {
        const MentionMenuSources sources = noteMentionMenuSources(*m_container, QString());
        std::vector<QString> shown;
        for (const SearchResult &result : localMentionResults(sources.candidates(), query))
            shown.push_back(result.entityType + QLatin1Char('/') + result.id);
        return shown;
    }

    // Members are destroyed in reverse order, so the container goes first, while the scheduler and
    // the client it was given still exist.
    VirtualScheduler m_scheduler;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client;
    std::unique_ptr<ProviderContainer> m_container;
};

TEST_F(MentionSourcesTest, EveryKindIsOfferedArchivedPeopleNeverAndHabitsOnlyWhileTracked)
{
    // The order is part of the check. All the names contain "an", and the task, "Plan
    // anniversary", the only one that does not begin with it, comes last. The archived p2 and o1
    // match as well but are absent.
    EXPECT_EQ(offered(QStringLiteral("an")),
              (std::vector<QString>{"person/p1", "project/pr1", "area/a1", "goal/g1", "habit/h1", "task/t1"}));
    // Kept until after habit tracking is switched off, to show that an existing object follows the
    // setting.
    const MentionMenuSources sources = noteMentionMenuSources(*m_container, QString());
    EXPECT_TRUE(sources.excludedKinds().isEmpty());
    // The candidates still include archived items, marked as such; leaving them out happens later,
    // when the query is applied. A person's subtitle is the organisation's name, as for p1, or the
    // email address when there is none, as for p2.
    for (const SearchResult &candidate : sources.candidates()) {
        if (candidate.id == u"p1")
            EXPECT_EQ(candidate.subtitle, QStringLiteral("Acme"));
        if (candidate.id == u"p2") {
            EXPECT_TRUE(candidate.archived);
            EXPECT_EQ(candidate.subtitle, QStringLiteral("anton@example.com"));
        }
        if (candidate.id == u"o1")
            EXPECT_TRUE(candidate.archived);
        if (candidate.id == u"t1")
            EXPECT_EQ(candidate.subtitle, QStringLiteral("Completed"));
    }

    m_container->notifier(habitTrackingProvider).set(false);
    EXPECT_EQ(offered(QStringLiteral("an")),
              (std::vector<QString>{"person/p1", "project/pr1", "area/a1", "goal/g1", "task/t1"}));
    // These sources were made while tracking was on and reported no excluded kind then, so the
    // setting is read at each call and not copied at creation.
    EXPECT_EQ(sources.excludedKinds(), QStringList{QStringLiteral("habit")});
}

TEST_F(MentionSourcesTest, AreaGoalAndHabitChipsShowTheirCurrentNameAndTheirDeletion)
{
    // This goal is not in the local list, so its chip can learn its state only from the service,
    // which answers 404.
    m_transport->on(HttpMethod::get, "/goals/g9", FakeTransport::Answer::empty(404));
    EditorMentionLooks looks(*m_container);
    struct Case {
        const char *kind;
        const char *id;
        MentionTarget::State state;
        QString name;
    };
    // These three are in the local lists, so the first call already returns the name, with no
    // request to wait for.
    for (const Case &c : {Case{"area", "a1", MentionTarget::State::named, "Animals"},
                          Case{"goal", "g1", MentionTarget::State::named, "Annual review"},
                          Case{"habit", "h1", MentionTarget::State::named, "Anki cards"}}) {
        SCOPED_TRACE(c.kind);
        const MentionTarget target = looks.target(QString::fromUtf8(c.kind), QString::fromUtf8(c.id));
        EXPECT_EQ(target.state, c.state);
        EXPECT_EQ(target.name, c.name);
    }

    // The first call starts the lookup and its result is ignored. The wait then asks again until
    // the 404 has arrived and turned the state into notFound.
    looks.target(QStringLiteral("goal"), QStringLiteral("g9"));
    ASSERT_TRUE(waitUntil([&] {
        return looks.target(QStringLiteral("goal"), QStringLiteral("g9")).state == MentionTarget::State::notFound;
    })) << "a goal the service no longer has is struck";

    // The habit is still in the list and was named a moment ago; switching tracking off alone
    // makes its chip unavailable.
    m_container->notifier(habitTrackingProvider).set(false);
    EXPECT_EQ(looks.target(QStringLiteral("habit"), QStringLiteral("h1")).state, MentionTarget::State::unavailable);
    // This habit is not in the list, so like the goal above it would need a request to the
    // service. While tracking is off none may be sent.
    looks.target(QStringLiteral("habit"), QStringLiteral("h9"));
    // Gives a request 20 ms to reach the transport; checking straight away could pass before one
    // had been sent.
    pumpEventsFor(std::chrono::milliseconds(20));
    for (const RequestOptions &request : m_transport->requests())
        EXPECT_FALSE(request.path.startsWith(QStringLiteral("/habits/"))) << "habits are not asked for while off";
}

} // namespace
} // namespace quellory
