// Areas, projects and sections made while offline wait in the real outbox and reach the stand-in
// service over loopback HTTP in the order they were made, each under the identifier the device gave it.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/replay/queue_replay_outbox.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/project_mutations.h"
#include "features/organisation/public/sections.h"
#include "tests/features/organisation/organisation_service_fixture.h"

namespace quellory::testing {
namespace {

// Connectivity set by hand: only the online flag decides the status, and it starts as offline. The
// mark functions do nothing, so the outcome of a request cannot switch it.
class SwitchableConnectivity final : public ConnectivityView {
public:
    bool online = false;
    ConnectivityStatus effectiveStatus() const override
    {
        return online ? ConnectivityStatus::online : ConnectivityStatus::offline;
    }
    void markReachable() override {}
    void markUnreachable() override {}
};

// Returns true without waiting for the duration it is given, so a pause the replay asks for
// through it costs no time.
QCoro::Task<bool> replayAtOnce(Duration)
{
    co_return true;
}

// Sets up two clients: m_client, which the providers use and which hands writes to the queue while
// offline, and m_replayClient, which sends them later. Nothing is seeded, so what the service
// holds at the end came from the replay.
class OfflineReplayTest : public OrganisationServiceTest {
protected:
    OfflineReplayTest()
    {
        // Plain pointers to members of the base class; the destructor disposes of the queue while
        // both still exist.
        OfflineQueueOptions options;
        options.cache = m_cache.get();
        options.clock = &m_scheduler.clock();
        m_queue = std::make_shared<OfflineQueueService>(options);
        runToEnd(m_queue->loadOutbox());
        // Has the same options but is given no outbox interceptor, so a replayed write does not
        // land in the queue again.
        m_replayClient = std::make_shared<HttpClient>(std::make_shared<NetworkTransport>(), m_client->options());
        m_client->addInterceptor(std::make_shared<OfflineQueueInterceptor>(
            m_connectivity, std::make_shared<OutboxHandOff>(m_queue)));
        std::vector<Override> overrides{apiClientProvider.overrideWithValue(m_client),
                                        collectionReadContextProvider.overrideWithValue(readContext())};
        for (auto &override : organisationOverrides())
            overrides.push_back(std::move(override));
        m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    }
    ~OfflineReplayTest() override
    {
        // The container goes first, so no provider is left to hand over a write once the queue is
        // disposed of.
        m_container.reset();
        m_queue->dispose();
    }

    std::shared_ptr<SwitchableConnectivity> m_connectivity = std::make_shared<SwitchableConnectivity>();
    std::shared_ptr<OfflineQueueService> m_queue;
    std::shared_ptr<HttpClient> m_replayClient;
};

TEST_F(OfflineReplayTest, AreasProjectsAndSectionsMadeOfflineReplayInOrder)
{
    auto &areas = container().notifier(areaMutationsProvider);
    auto &projects = container().notifier(projectMutationsProvider);
    auto &sections = container().notifier(sectionMutationsProvider);

    // Offline: each create answers from the device and waits in the outbox.
    EXPECT_FALSE(runToEnd(areas.create({std::nullopt, QStringLiteral("Garden"), QStringLiteral("#587C5F"), std::nullopt})));
    // The result of create carries no identifier, so the new area's is read from the tree.
    const auto tree = container().read(areasWithProjectsProvider);
    ASSERT_TRUE(tree.hasValue());
    ASSERT_EQ(tree.value().size(), 1u);
    const QString areaId = tree.value()[0]->id;
    CreateProjectRequest project;
    project.name = QStringLiteral("Beds");
    // The project points to the area, and the section to the project, by identifiers the service
    // has not seen yet. This is why the replay order matters: area, project, section.
    project.areaId = areaId;
    const Project localProject = runToEnd(projects.create(project));
    const Section localSection =
        runToEnd(sections.createSection({std::nullopt, QStringLiteral("Spring"), localProject.id}));
    EXPECT_EQ(localSection.sortOrder, kLocalSectionSortOrder);
    EXPECT_TRUE(writesSent().isEmpty());
    EXPECT_EQ(m_queue->queue().size(), 3u);

    // Back online, as a sync cycle replays it.
    m_connectivity->online = true;
    QueueReplayOutbox outbox(
        *m_queue, [this] { return m_replayClient; }, &m_scheduler.clock());
    runToEnd(outbox.replay(replayAtOnce));
    EXPECT_TRUE(m_queue->queue().empty());

    const QStringList writes = writesSent();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(writes.size(), 3);
    EXPECT_TRUE(writes[0].startsWith(QStringLiteral("POST /areas {\"id\":\"") + areaId)) << writes[0].toStdString();
    EXPECT_TRUE(writes[1].startsWith(QStringLiteral("POST /projects {\"id\":\"") + localProject.id))
        << writes[1].toStdString();
    EXPECT_TRUE(writes[2].startsWith(QStringLiteral("POST /sections {\"id\":\"") + localSection.id))
        << writes[2].toStdString();
    const auto stored = [&](const char *kind, const QString &id) {
        return m_service.entities().get(QString::fromLatin1(kind), m_userId, id);
    };
    EXPECT_EQ(stored("areas", areaId).at("name"), "Garden");
    // The references fit without rewriting, because the service stored each row under the
    // identifier the device gave it.
    EXPECT_EQ(stored("projects", localProject.id).at("area_id"), areaId.toStdString());
    EXPECT_EQ(stored("sections", localSection.id).at("project_id"), localProject.id.toStdString());
}

} // namespace
} // namespace quellory::testing
