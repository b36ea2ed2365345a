// Areas, projects, sections and favourites changed against the stand-in service: what is sent, what the
// lists show meanwhile, and what a refusal or an offline hand-off leaves behind.

#include "core/store/entity_cache.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/project_lists.h"
#include "features/organisation/public/project_mutations.h"
#include "features/organisation/public/project_repository.h"
#include "features/organisation/public/sections.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"

#include <limits>

namespace quellory::testing {
namespace {

// Drives changes through notifiers and repositories, then compares the tree, the project list and
// the recorded requests. The constructor puts the outbox interceptor on the client, builds a
// container and seeds the service, but loads no list. Tests start a change, look at the lists
// while it is under way, run it to its end and look again.
class OrganisationMutationsTest : public OrganisationServiceTest {
protected:
    OrganisationMutationsTest()
    {
        m_client->addInterceptor(m_queue);
        startContainer();
        add("areas", {{"id", "a1"}, {"name", "Work"}, {"sort_order", 0}});
        add("areas", {{"id", "a2"}, {"name", "Home"}, {"sort_order", 1}});
        // Orders 0, 1 and 2 give the expected "p1 p2 p3". All three sit in a1, so a project
        // created in the empty a2 stands there alone.
        for (const auto &[id, order] : {std::pair{"p1", 0}, std::pair{"p2", 1}, std::pair{"p3", 2}})
            add("projects", {{"id", id}, {"name", id}, {"area_id", "a1"}, {"sort_order", order}, {"archived_at", nullptr}});
        // Shares sort order 0 with p1 but names it as parent: the tree shows it as "p1/c1", while
        // the project list has it as a row of its own.
        add("projects", {{"id", "c1"}, {"name", "c1"}, {"area_id", "a1"}, {"parent_project_id", "p1"}, {"sort_order", 0}});
    }

    // A fresh container over the same service and cache (a restart of the window).
    void startContainer()
    {
        // The subscriptions were taken from the old container, so they go before it, and it goes
        // before its successor is built.
        m_watchTree.reset();
        m_watchProjects.reset();
        m_container.reset();
        std::vector<Override> overrides{apiClientProvider.overrideWithValue(m_client),
                                        collectionReadContextProvider.overrideWithValue(readContext())};
        for (auto &override : organisationOverrides())
            overrides.push_back(std::move(override));
        m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    }

    AreasWithProjectsNotifier &tree() { return container().notifier(areasWithProjectsNotifierProvider); }
    ProjectsNotifier &projects() { return container().notifier(projectsProvider); }

    // Waits until both lists have a value, then empties the request log, so that writesSent()
    // holds only what the test does afterwards. Call it before a gate on list answers is closed,
    // or its own load would be held.
    void loadLists()
    {
        m_watchTree.emplace(container().listen(areasWithProjectsProvider, [](const auto &, const auto &) {}));
        m_watchProjects.emplace(container().listen(projectsProvider, [](const auto &, const auto &) {}));
        ASSERT_TRUE(settle([&] { return tree().state().hasValue() && projects().state().hasValue(); }));
        m_service.clearRequestLog();
    }

    // "a1[p1/c1 p2 p3]" for each area.
    QStringList treeShape()
    {
        // Keeps the order of the lists, so comparing shapes checks order as well as nesting. An
        // area without projects gives "a2[]". The tree must already have a value.
        QStringList shape;
        for (const auto &area : tree().state().value()) {
            QStringList nodes;
            for (const auto &node : area->projects) {
                QString text = node->id;
                for (const auto &sub : node->subprojects)
                    text += u'/' + sub->id;
                nodes << text;
            }
            shape << area->id + u'[' + nodes.join(u' ') + u']';
        }
        return shape;
    }

    // Gives -1 for a project that is not listed; the seeded orders start at 0.
    qint64 sortOrderOf(const QString &id)
    {
        for (const auto &project : projects().state().value()) {
            if (project->id == id)
                return project->sortOrder;
        }
        return -1;
    }

    // Setting armed keeps the next write in the outbox. It lasts for one write: in the sections
    // test the write after an armed one reaches the service.
    std::shared_ptr<OutboxNextWrite> m_queue = std::make_shared<OutboxNextWrite>();
    std::optional<ProviderSubscription<AsyncValue<AreaWithProjectsList>>> m_watchTree;
    std::optional<ProviderSubscription<AsyncValue<DecodedList<Project>>>> m_watchProjects;
};

// The tree and the project list are separate providers, so a project change has to be carried into
// both. Checks made before runToEnd see only what happened inside the call itself.
TEST_F(OrganisationMutationsTest, ProjectListChangesReachTheTreeInTheSameEvent)
{
    loadLists();
    EXPECT_EQ(treeShape(), (QStringList{"a1[p1/c1 p2 p3]", "a2[]"}));
    CreateProjectRequest request;
    request.name = QStringLiteral("New");
    request.areaId = QStringLiteral("a2");
    // A QCoro::Task starts running when the function is called, so the local row is in place once
    // create returns. Running it to its end first would let the answer in and hide a late update.
    auto creating = container().notifier(projectMutationsProvider).create(request);
    // Before any answer: the local copy is in the list and under its area.
    ASSERT_EQ(tree().state().value()[1]->projects.size(), 1u);
    EXPECT_EQ(tree().state().value()[1]->projects[0]->name, QStringLiteral("New"));
    runToEnd(std::move(creating));

    UpdateProjectRequest archive;
    archive.archived = true;
    auto archiving = container().notifier(projectMutationsProvider).updateProject(QStringLiteral("p1"), archive);
    // c1 leaves together with its parent, although only p1 was archived.
    EXPECT_EQ(treeShape()[0], QStringLiteral("a1[p2 p3]"));
    runToEnd(std::move(archiving));
    // The request set only archived; the version is added on the way out, 1 because p1 is
    // unchanged since it was seeded.
    EXPECT_EQ(writesSent().last(), QStringLiteral(R"(PUT /projects/p1 {"archived":true,"expected_version":1})"));
}

TEST_F(OrganisationMutationsTest, ACreatedProjectKeepsTheRowsIdentifierAndARefusalLeavesTheListAsItWas)
{
    const auto ids = [&] {
        QStringList shown;
        for (const auto &project : projects().state().value())
            shown << project->id;
        return shown;
    };
    // The list has not loaded yet: the new row is all it shows.
    CreateProjectRequest request;
    request.name = QStringLiteral("Garden");
    request.areaId = QStringLiteral("a2");
    auto early = container().notifier(projectMutationsProvider).create(request);
    ASSERT_TRUE(projects().state().hasValue());
    ASSERT_EQ(projects().state().value().size(), 1u);
    EXPECT_EQ(projects().state().value()[0]->name, QStringLiteral("Garden"));
    runToEnd(std::move(early));

    loadLists();
    request.name = QStringLiteral("Shed");
    auto creating = container().notifier(projectMutationsProvider).create(request);
    // Read while the create is still under way, so this is the identifier made on the device; the
    // new row stands last.
    const QString rowId = ids().last();
    const Project created = runToEnd(std::move(creating));
    EXPECT_EQ(created.id, rowId);
    // Sent under the row's identifier, without "archived" the request left unset.
    ASSERT_EQ(writesSent().size(), 1);
    EXPECT_TRUE(writesSent()[0].startsWith(QStringLiteral(R"(POST /projects {"id":")") + rowId + u'"'))
        << writesSent()[0].toStdString();
    EXPECT_FALSE(writesSent()[0].contains(QStringLiteral("archived")));
    // One occurrence means the answer took the place of the local row and was not added beside it.
    EXPECT_EQ(ids().count(rowId), 1);
    EXPECT_EQ(ids().last(), rowId);

    const QStringList before = ids();
    FaultRule refuse;
    refuse.kind = FaultKind::BadRequest;
    refuse.method = QStringLiteral("POST");
    refuse.path = QStringLiteral("/projects");
    m_service.faults().arm(refuse);
    request.name = QStringLiteral("Refused");
    const ApiError error = apiFailureOf(container().notifier(projectMutationsProvider).create(request));
    EXPECT_EQ(error.statusCode, 400);
    EXPECT_EQ(ids(), before);
}

// Holds the service's answers to GET of a path ending in `suffix` until released (at most `atMost` of
// them; later ones pass): each held answer stands as the service gave it before whatever happens
// meanwhile.
class HoldListAnswers final : public Interceptor {
public:
    // Matches the end of the path: "/projects" holds the project list but lets
    // "/areas/with-projects" pass, since that ends in "-projects".
    explicit HoldListAnswers(QString suffix, int atMost = std::numeric_limits<int>::max())
        : m_suffix(std::move(suffix)), m_atMost(atMost)
    {
    }

    // Answers held since the last hold(). Once it exceeds 0, the service has answered but the
    // caller has not seen it.
    int held = 0;

    QCoro::Task<ResponseResult> onResponse(Response response) override
    {
        // Without a gate everything passes. With atMost 1 the first match raises held to 1; for
        // the next, 1 < 1 is false and it goes straight through.
        if (m_gate && held < m_atMost && response.request.method == HttpMethod::get &&
            response.request.path.endsWith(m_suffix)) {
            ++held;
            // Kept locally because release() empties m_gate while this coroutine is suspended.
            SharedFuture<> gate = m_gate->future();
            co_await gate.task();
        }
        ResponseResult pass = Next<Response>{std::move(response)};
        co_return pass;
    }

    void hold()
    {
        // Starts the count afresh, so atMost applies to each round and held > 0 cannot be left
        // over from an earlier one.
        held = 0;
        m_gate = std::make_shared<Completer<>>();
    }
    void release()
    {
        // m_gate is emptied before complete(), so whatever runs as a result finds no gate. A
        // second release() does nothing.
        if (const auto gate = std::exchange(m_gate, nullptr))
            gate->complete();
    }

private:
    QString m_suffix;
    int m_atMost;
    std::shared_ptr<Completer<>> m_gate;
};

// The held answer was made before the create, so it lacks the new project. Taken as the whole list
// it would drop the row; a row not matched to its created project would show twice. The final
// count of 1 rules out both.
TEST_F(OrganisationMutationsTest, AProjectListAnswerFromBeforeACreateKeepsTheNewProject)
{
    const auto names = [&] {
        QStringList shown;
        for (const auto &project : projects().state().value())
            shown << project->name;
        return shown;
    };
    // The first load (over an empty cache) and later silent refreshes, each answered only after the
    // create finished; the create sent, or kept in the outbox.
    auto hold = std::make_shared<HoldListAnswers>(QStringLiteral("/projects"));
    m_client->addInterceptor(hold);
    for (const auto &[firstLoad, offline] : {std::pair{true, false}, std::pair{false, false}, std::pair{false, true}}) {
        SCOPED_TRACE(::testing::Message() << "first load " << firstLoad << ", offline " << offline);
        startContainer();
        std::optional<QCoro::Task<bool>> refreshing;
        if (firstLoad) {
            hold->hold();
            m_watchProjects.emplace(container().listen(projectsProvider, [](const auto &, const auto &) {}));
        } else {
            loadLists();
            // Closed only after the lists have loaded, so that the answer held is the one to
            // silentRefresh.
            hold->hold();
            refreshing.emplace(projects().silentRefresh());
        }
        ASSERT_TRUE(settle([&] { return hold->held > 0; }));

        CreateProjectRequest request;
        // Gives Garden2, Garden0 and Garden1. The names must differ because the service keeps the
        // projects of earlier rounds.
        request.name = QStringLiteral("Garden") + QString::number(int(firstLoad) * 2 + int(offline));
        request.areaId = QStringLiteral("a2");
        m_queue->armed = offline;
        runToEnd(container().notifier(projectMutationsProvider).create(request));
        ASSERT_TRUE(names().contains(request.name));

        hold->release();
        if (refreshing)
            EXPECT_TRUE(runToEnd(std::move(*refreshing)));
        // In the first-load round p3 marks the arrival of the held answer; the created project
        // alone already gives the list a value.
        ASSERT_TRUE(settle([&] { return projects().state().hasValue() && names().contains(QStringLiteral("p3")); }));
        // The condition is never true, so this just lets events run for 100 ms; a late refresh
        // that lost or doubled the row would then show in the count.
        settle([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(names().count(request.name), 1) << names().join(u',').toStdString();
    }
}

// The same race as for the project list, here in the tree, with renames as well as creates and
// with a reload as well as a silent refresh.
TEST_F(OrganisationMutationsTest, AnAreaTreeAnswerFromBeforeALocalChangeKeepsIt)
{
    const auto areaNames = [&] {
        QStringList shown;
        for (const auto &area : tree().state().value())
            shown << area->name;
        return shown;
    };
    // Only the load begun before the change is held; the quiet refetch after a sent change passes.
    auto hold = std::make_shared<HoldListAnswers>(QStringLiteral("/areas/with-projects"), 1);
    m_client->addInterceptor(hold);
    enum class Load { first, silent, reload };
    // Each row picks the load under way and the change made during it. With offline set, the
    // service never learns of the change, so no later answer could bring back a lost row.
    const struct {
        const char *name;
        Load load;
        bool rename;
        bool offline;
    } cases[] = {
        // The first load only goes to the service while the cache is empty: it comes first.
        {"first load, create kept in the outbox", Load::first, false, true},
        {"silent refresh, create", Load::silent, false, false},
        {"silent refresh, create kept in the outbox", Load::silent, false, true},
        {"silent refresh, rename kept in the outbox", Load::silent, true, true},
        {"reload, create", Load::reload, false, false},
        {"reload, rename", Load::reload, true, false},
        {"reload, rename kept in the outbox", Load::reload, true, true},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startContainer();
        std::optional<QCoro::Task<bool>> refreshing;
        std::optional<QCoro::Task<>> reloading;
        if (c.load == Load::first) {
            hold->hold();
            m_watchTree.emplace(container().listen(areasWithProjectsProvider, [](const auto &, const auto &) {}));
        } else {
            loadLists();
            hold->hold();
            if (c.load == Load::silent)
                refreshing.emplace(tree().silentRefresh());
            else
                reloading.emplace(tree().refresh());
        }
        ASSERT_TRUE(settle([&] { return hold->held > 0; }));

        // Area 1 to Area 7, one per round: areas created earlier stay, so a repeated name could
        // upset the count of 1.
        const QString name = QStringLiteral("Area ") + QString::number(++round);
        m_queue->armed = c.offline;
        if (c.rename) {
            UpdateAreaRequest request;
            request.name = name;
            // Renames a2 and leaves a1 as "Work", the name the wait further down looks for.
            runToEnd(container().notifier(areaMutationsProvider).updateArea(QStringLiteral("a2"), request));
        } else {
            CreateAreaRequest request;
            request.name = name;
            runToEnd(container().notifier(areaMutationsProvider).create(request));
        }
        ASSERT_TRUE(areaNames().contains(name));

        hold->release();
        if (refreshing)
            EXPECT_TRUE(runToEnd(std::move(*refreshing)));
        if (reloading)
            runToEnd(std::move(*reloading));
        // The local change alone already gives the tree a value: the held answer has come in once
        // the service's own area shows.
        ASSERT_TRUE(settle([&] {
            return tree().state().hasValue() && !tree().state().isLoading() &&
                   areaNames().contains(QStringLiteral("Work"));
        })) << areaNames().join(u',').toStdString();
        settle([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(areaNames().count(name), 1) << areaNames().join(u',').toStdString();
    }
}

TEST_F(OrganisationMutationsTest, DerivedProjectListsFollowTheProjectList)
{
    const auto ids = [](const DecodedList<Project> &projects) {
        QStringList text;
        for (const auto &project : projects)
            text << project->id;
        return text;
    };
    // While the project list loads, the derived lists are empty and the view mode is "list".
    EXPECT_TRUE(container().read(projectsByAreaProvider(QStringLiteral("a1"))).empty());
    EXPECT_EQ(container().read(projectViewModeProvider(QStringLiteral("p1"))), QStringLiteral("list"));
    loadLists();
    // Returns a copy, so the edits below reach the list only through replaceProject. An unknown id
    // gives an empty Project.
    const auto byId = [&](const char *id) {
        for (const auto &project : projects().state().value()) {
            if (project->id == QLatin1String(id))
                return *project;
        }
        return Project{};
    };
    // By sort order; c1 and p1 share 0 and keep the list's order.
    EXPECT_EQ(ids(container().read(projectsByAreaProvider(QStringLiteral("a1")))).mid(2), (QStringList{"p2", "p3"}));
    Project archived = byId("p2");
    archived.archivedAt = DateTime::utc(2026, 2, 1);
    Project board = byId("p1");
    board.viewMode = QStringLiteral("board");
    board.archivedAt = DateTime::utc(2026, 3, 1);
    projects().replaceProject(archived);
    projects().replaceProject(board);
    // Read straight after the change, with no wait. The archived p1 and p2 drop out, but c1 stays
    // although its parent is archived, as its own row is not.
    EXPECT_EQ(ids(container().read(projectsByAreaProvider(QStringLiteral("a1")))), (QStringList{"c1", "p3"}));
    EXPECT_EQ(ids(container().read(archivedProjectsProvider)), (QStringList{"p1", "p2"}));
    EXPECT_EQ(container().read(projectViewModeProvider(QStringLiteral("p1"))), QStringLiteral("board"));
}

// Only the project list is listened to. Removing a row must neither create the tree nor be
// remembered for a tree made later.
TEST_F(OrganisationMutationsTest, AProjectListWrittenWithoutALiveTreeLeavesNoTrace)
{
    m_watchProjects.emplace(container().listen(projectsProvider, [](const auto &, const auto &) {}));
    ASSERT_TRUE(settle([&] { return projects().state().hasValue(); }));
    // Takes p2 off the shown list only; the service still has it, as the tree's shape at the end
    // shows.
    projects().removeProject(QStringLiteral("p2"));
    // Asks the container and not tree(), which would have to create the notifier to return it.
    EXPECT_FALSE(container().exists(areasWithProjectsNotifierProvider));
    // The tree read afterwards comes from the service as it is.
    m_watchTree.emplace(container().listen(areasWithProjectsProvider, [](const auto &, const auto &) {}));
    ASSERT_TRUE(settle([&] { return tree().state().hasValue(); }));
    EXPECT_EQ(treeShape()[0], QStringLiteral("a1[p1/c1 p2 p3]"));
}

// The tree already shows the dropped order when reorderProjects begins, so going back to the tree
// of that moment would keep the wrong order. After a refusal both lists must show the order from
// before the drag.
TEST_F(OrganisationMutationsTest, ARefusedProjectReorderRestoresTheListAndTheTree)
{
    loadLists();
    // The sidebar moves the row in the tree first, then asks for the reorder.
    AreaWithProjectsList dropped = tree().state().value();
    // The list holds its areas through pointers to const, so a1 is copied, changed and put back as
    // a new object; the shown tree stays as it is until setAll.
    AreaWithProjects work = *dropped[0];
    // Makes the element at index 2 the first: p1 p2 p3 becomes p3 p1 p2, with c1 moving inside p1.
    std::rotate(work.projects.begin(), work.projects.begin() + 2, work.projects.end());
    dropped[0] = std::make_shared<const AreaWithProjects>(work);
    tree().setAll(dropped);
    ASSERT_EQ(treeShape()[0], QStringLiteral("a1[p3 p1/c1 p2]"));

    failNext("POST", "/projects/reorder");
    const ApiError error = apiFailureOf(container().notifier(projectMutationsProvider)
                                            .reorderProjects({"p3", "p1", "p2"}, QStringLiteral("a1"), std::nullopt));
    EXPECT_EQ(error.statusCode, 503);
    EXPECT_EQ(writesSent(), QStringList{R"(POST /projects/reorder {"area_id":"a1","project_ids":["p3","p1","p2"]})"});
    EXPECT_EQ(sortOrderOf(QStringLiteral("p3")), 2);
    EXPECT_EQ(treeShape()[0], QStringLiteral("a1[p1/c1 p2 p3]"));

    // Accepted: the service's order comes back through both lists.
    runToEnd(container().notifier(projectMutationsProvider).reorderProjects({"p3", "p1", "p2"}, QStringLiteral("a1"),
                                                                            std::nullopt));
    EXPECT_EQ(sortOrderOf(QStringLiteral("p3")), 0);
    EXPECT_EQ(treeShape()[0], QStringLiteral("a1[p3 p1/c1 p2]"));
}

// Sent together, the two orders could be handled in either turn and the older one might be kept.
// So each shows at once but is sent only after the one before it has its answer.
TEST_F(OrganisationMutationsTest, QuickReordersOfOneListAreSentOneAfterAnother)
{
    loadLists();
    auto hold = std::make_shared<HoldWrites>();
    hold->path = QStringLiteral("/areas/reorder");
    m_client->addInterceptor(hold);
    auto &mutations = container().notifier(areaMutationsProvider);
    auto first = mutations.reorderAreas({QStringLiteral("a2"), QStringLiteral("a1")});
    auto second = mutations.reorderAreas({QStringLiteral("a1"), QStringLiteral("a2")});
    // Both orders show at once; the second is not sent while the first waits for its answer.
    EXPECT_EQ(tree().state().value()[0]->id, QStringLiteral("a1"));
    // Gives a second write 300 ms in which to appear. The result is not used, since running out of
    // time is the expected case; the next line holds the check.
    settle([&] { return hold->issued.size() > 1; }, std::chrono::milliseconds(300));
    EXPECT_EQ(hold->issued, QStringList{R"({"area_ids":["a2","a1"]})"});
    hold->release();
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    EXPECT_EQ(hold->issued, (QStringList{R"({"area_ids":["a2","a1"]})", R"({"area_ids":["a1","a2"]})"}));
    // The last order the user chose is the one stored.
    EXPECT_EQ(m_service.entities().get(QStringLiteral("areas"), m_userId, QStringLiteral("a1")).at("sort_order"), 0);
}

// Each update names the version it expects. Sent together, both would carry 1, and the second
// would be refused once the first had raised it to 2.
TEST_F(OrganisationMutationsTest, ViewModeChangesOfOneProjectGoOneAfterAnother)
{
    loadLists();
    auto hold = std::make_shared<HoldWrites>();
    hold->path = QStringLiteral("/projects/p1");
    m_client->addInterceptor(hold);
    auto &mutations = container().notifier(projectMutationsProvider);
    UpdateProjectRequest board;
    board.viewMode = QStringLiteral("board");
    UpdateProjectRequest list;
    list.viewMode = QStringLiteral("list");
    auto first = mutations.patchProject(QStringLiteral("p1"), board);
    EXPECT_EQ(container().read(projectViewModeProvider(QStringLiteral("p1"))), QStringLiteral("board"));
    auto second = mutations.patchProject(QStringLiteral("p1"), list);
    settle([&] { return hold->issued.size() > 1; }, std::chrono::milliseconds(300));
    EXPECT_EQ(hold->issued, QStringList{R"({"view_mode":"board","expected_version":1})"});
    hold->release();
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    // The second carries the version the first one's answer stored.
    EXPECT_EQ(hold->issued.last(), QStringLiteral(R"({"view_mode":"list","expected_version":2})"));
    EXPECT_EQ(container().read(projectViewModeProvider(QStringLiteral("p1"))), QStringLiteral("list"));

    // Refused: only the patched key goes back.
    failNext("PUT", "/projects/p2");
    UpdateProjectRequest tab;
    tab.defaultTab = QStringLiteral("notes");
    EXPECT_EQ(apiFailureOf(mutations.patchProject(QStringLiteral("p2"), tab)).statusCode, 503);
    // No seed sets default_tab, so "tasks" is what the row had before the patch to "notes".
    for (const auto &project : projects().state().value()) {
        if (project->id == QStringLiteral("p2"))
            EXPECT_EQ(project->defaultTab, QStringLiteral("tasks"));
    }
}

// Shows where expected_version comes from when the request sets none: the cached area row, then
// the cached tree row, else the key is left out. Versions 4 and 6 tell the sources apart, and 4
// winning shows that the choice goes by source and not by the higher number.
TEST_F(OrganisationMutationsTest, AnAreaUpdateCarriesTheStoredVersion)
{
    const struct {
        const char *name;
        std::optional<int> areaRow;
        std::optional<int> treeRow;
        const char *body;
    } cases[] = {
        {"the area row first", 4, 6, R"({"name":"Job","expected_version":4})"},
        {"else the tree row", std::nullopt, 6, R"({"name":"Job","expected_version":6})"},
        {"else none", std::nullopt, std::nullopt, R"({"name":"Job"})"},
    };
    auto repository = container().read(areaRepositoryProvider);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows go first, or a round without one would find what the round before left.
        m_cache->removeRow(QStringLiteral("area"), QStringLiteral("a2"));
        m_cache->removeRow(QStringLiteral("area_with_projects"), QStringLiteral("a2"));
        if (c.areaRow)
            m_cache->putOne(QStringLiteral("area"), QStringLiteral("a2"), Json{{"id", "a2"}, {"version", *c.areaRow}});
        if (c.treeRow)
            m_cache->putOne(QStringLiteral("area_with_projects"), QStringLiteral("a2"),
                            Json{{"id", "a2"}, {"version", *c.treeRow}});
        m_service.clearRequestLog();
        UpdateAreaRequest request;
        request.name = QStringLiteral("Job");
        try {
            runToEnd(repository->updateArea(QStringLiteral("a2"), request));
        } catch (const ApiError &) {
            // A version the service does not hold is refused; what was sent is the point here.
        }
        EXPECT_EQ(writesSent(), QStringList{QStringLiteral("PUT /areas/a2 ") + QString::fromLatin1(c.body)});
    }
}

// Takes one project's sections through an accepted reorder, a create kept in the outbox and a
// refused reorder. Each stage starts from what the one before left.
TEST_F(OrganisationMutationsTest, SectionsShowAtOnceAndTakeTheirOrderInStepsOfAThousand)
{
    add("sections", {{"id", "A"}, {"project_id", "p1"}, {"name", "A"}, {"sort_order", 0}});
    add("sections", {{"id", "B"}, {"project_id", "p1"}, {"name", "B"}, {"sort_order", 1000}});
    add("sections", {{"id", "C"}, {"project_id", "p1"}, {"name", "C"}, {"sort_order", 2000}});
    // Belongs to p2, and its order is no multiple of 1000, so a renumbering that reached it would
    // show at the end.
    add("sections", {{"id", "X"}, {"project_id", "p2"}, {"name", "X"}, {"sort_order", 5}});
    auto watch = container().listen(projectSectionsProvider(QStringLiteral("p1")), [](const auto &, const auto &) {});
    ASSERT_TRUE(settle([&] { return container().read(projectSectionsProvider(QStringLiteral("p1"))).hasValue(); }));
    const auto names = [&] {
        QStringList text;
        // Held in a variable so that what value() refers to outlives the loop; a temporary inside
        // the range expression need not last that long.
        const AsyncValue<SectionList> own = container().read(projectSectionsProvider(QStringLiteral("p1")));
        for (const auto &section : own.value())
            text << section->id + u':' + QString::number(section->sortOrder);
        return text;
    };
    EXPECT_EQ(names(), (QStringList{"A:0", "B:1000", "C:2000"}));

    auto &sections = container().notifier(sectionMutationsProvider);
    // The new order is position times 1000: C at 0 gets 0, A at 1 gets 1000, B at 2 gets 2000.
    runToEnd(sections.reorderSections(QStringLiteral("p1"), {"C", "A", "B"}));
    EXPECT_EQ(names(), (QStringList{"C:0", "A:1000", "B:2000"}));
    const auto stored = runToEnd(m_cache->readOne(QStringLiteral("section"), QStringLiteral("B")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("sort_order"), 2000);

    // Kept in the outbox: the new section shows last and stays.
    m_queue->armed = true;
    // With no answer from the service the section takes the fixed local order 999999, which puts
    // it behind B at 2000.
    const Section local = runToEnd(sections.createSection({std::nullopt, QStringLiteral("Later"), QStringLiteral("p1")}));
    EXPECT_EQ(local.sortOrder, kLocalSectionSortOrder);
    EXPECT_EQ(names().last(), local.id + QStringLiteral(":999999"));

    // Refused: the previous order returns; sections of other projects never moved.
    failNext("POST", "/sections/reorder");
    // The create used up armed, so this reorder does reach the service. It leaves out the local
    // section, which is why only the first three names are compared.
    EXPECT_EQ(apiFailureOf(sections.reorderSections(QStringLiteral("p1"), {"B", "C", "A"})).statusCode, 503);
    EXPECT_EQ(names().mid(0, 3), (QStringList{"C:0", "A:1000", "B:2000"}));
    const AsyncValue<SectionList> all = container().read(sectionsProvider);
    for (const auto &section : all.value()) {
        if (section->id == QStringLiteral("X"))
            EXPECT_EQ(section->sortOrder, 5);
    }
}

// Two cases: a conflict over a row that is archived by now, so the section must leave both list
// and cache, and a restore whose order has a single entry.
TEST_F(OrganisationMutationsTest, ASectionArchivedElsewhereLeavesOnAConflictAndARestoreOfOneSendsNoReorder)
{
    add("sections", {{"id", "A"}, {"project_id", "p1"}, {"name", "A"}, {"sort_order", 0}});
    auto watch = container().listen(sectionsProvider, [](const auto &, const auto &) {});
    ASSERT_TRUE(settle([&] { return container().read(sectionsProvider).hasValue(); }));
    // Another device archives it meanwhile: the rename meets a newer version.
    m_service.entities().update(QStringLiteral("sections"), m_userId, QStringLiteral("A"),
                                {{"archived_at", "2026-01-01T00:00:00.000Z"}});
    auto &sections = container().notifier(sectionMutationsProvider);
    UpdateSectionRequest rename;
    rename.name = QStringLiteral("Renamed");
    // The version A was seeded with. The update made directly in the service has moved it on,
    // hence the 409.
    rename.expectedVersion = 1;
    EXPECT_EQ(apiFailureOf(sections.updateSection(QStringLiteral("A"), rename)).statusCode, 409);
    EXPECT_TRUE(container().read(sectionsProvider).value().empty());
    EXPECT_FALSE(runToEnd(m_cache->readOne(QStringLiteral("section"), QStringLiteral("A"))));

    Section deleted;
    // The service has never held B, so the restore has to create it, under the identifier it had.
    deleted.id = QStringLiteral("B");
    deleted.projectId = QStringLiteral("p1");
    deleted.name = QStringLiteral("Back");
    m_service.clearRequestLog();
    // The order names only B itself; there is nothing to arrange, so the create is the only write.
    runToEnd(sections.restoreDeletedSection(deleted, {}, {"B"}));
    EXPECT_EQ(writesSent(), QStringList{R"(POST /sections {"id":"B","name":"Back","project_id":"p1"})"});
}

// Adds a recorder for favourites. serve stores some, starts listening and waits for the first
// load; after that each notice leaves its kind in m_seen and, if it has a value, the list of that
// moment in m_published. Tests clear the one they compare just before the change.
class FavoritesOfflineTest : public OrganisationMutationsTest {
protected:
    FavoritesNotifier &favorites() { return container().notifier(favoritesProvider); }

    QStringList shown()
    {
        QStringList pairs;
        for (const Favorite &favorite : favorites().currentList())
            pairs << favorite.entityId + u':' + QString::number(favorite.sortOrder);
        return pairs;
    }

    void serve(std::initializer_list<const char *> ids)
    {
        // Writes to the service before anything listens, so the first load finds the favourites.
        // Added in turn, they get orders 1000, 2000 and so on.
        FavoriteRepository repository(m_client);
        for (const char *id : ids)
            runToEnd(repository.addFavorite(QString::fromLatin1(id), FavoriteType::project));
        m_watch.emplace(container().listen(favoritesProvider, [this](const auto &, const auto &next) {
            // Loading is asked first, so a reload that still carries the old value counts as
            // "loading".
            m_seen << (next.isLoading() ? QStringLiteral("loading") : next.hasError() ? QStringLiteral("error")
                                                                                     : QStringLiteral("value"));
            if (next.hasValue())
                m_published.push_back(shown());
        }));
        ASSERT_TRUE(settle([&] { return !container().read(favoritesProvider).isLoading(); }));
        // Clears only the kinds; m_published keeps the lists of the first load until a test
        // empties it.
        m_seen.clear();
    }

    std::optional<ProviderSubscription<FavoritesNotifier::State>> m_watch;
    QStringList m_seen;
    std::vector<QStringList> m_published;
};

// The cases build on each other, each starting from the list the one before left. Exactly one
// "value" per change means the local write was the only notice and no reload followed.
TEST_F(FavoritesOfflineTest, AWriteKeptInTheOutboxStandsWithoutAReload)
{
    serve({"p1", "p2"});
    const struct {
        const char *name;
        std::function<QCoro::Task<>(FavoritesNotifier &)> change;
        QStringList shown;
    } cases[] = {
        {"add", [](FavoritesNotifier &n) { return n.addFavorite(QStringLiteral("p3"), FavoriteType::project); },
         {"p1:1000", "p2:2000", "p3:3000"}},
        {"remove", [](FavoritesNotifier &n) { return n.removeFavorite(QStringLiteral("p1"), FavoriteType::project); },
         {"p2:2000", "p3:3000"}},
        {"reorder",
         [](FavoritesNotifier &n) {
             // p2 p3 reversed is p3 p2, numbered anew from 0 in steps of 1000. The add, by
             // contrast, went 1000 past the last order (2000 to 3000), and the remove left the
             // other numbers alone.
             FavoriteList list = n.currentList();
             std::reverse(list.begin(), list.end());
             return n.reorder(list);
         },
         {"p3:0", "p2:1000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_seen.clear();
        m_queue->armed = true;
        EXPECT_NO_THROW(runToEnd(c.change(favorites())));
        EXPECT_EQ(m_seen, QStringList{"value"});
        EXPECT_EQ(shown(), c.shown);
    }
}

// The undo shows in two steps, an add at the end and a reorder, and the list published at each is
// checked, not only the final one.
TEST_F(FavoritesOfflineTest, UndoPutsARemovedFavouriteBackInItsPlace)
{
    serve({"p1", "p2", "p3", "p4", "p5"});
    // The 1 is p2's place counted from 0, needed because an add by itself puts a favourite last.
    runToEnd(removeFavoriteWithUndo(&container(), QStringLiteral("p2"), FavoriteType::project, 1));
    EXPECT_EQ(shown(), (QStringList{"p1:1000", "p3:3000", "p4:4000", "p5:5000"}));
    auto &toasts = container().notifier(toastControllerProvider);
    ASSERT_TRUE(toasts.current());
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Removed from favorites"));
    EXPECT_EQ(toasts.current()->duration, std::chrono::seconds(6));
    m_published.clear();
    EXPECT_TRUE(toasts.runUndoShortcut());
    ASSERT_TRUE(settle([&] { return m_published.size() >= 4; }));
    // Back at the end first, then in its place with the whole list renumbered, before the service answers.
    EXPECT_EQ(m_published[0], (QStringList{"p1:1000", "p3:3000", "p4:4000", "p5:5000", "p2:6000"}));
    // p2 is back at index 1 and gets 1000; those behind it take 2000, 3000 and 4000.
    EXPECT_EQ(m_published[2], (QStringList{"p1:0", "p2:1000", "p3:2000", "p4:3000", "p5:4000"}));
    // Split at spaces, fields 0 and 1 are the method and the path, so the body is left out of the
    // comparison.
    EXPECT_EQ(writesSent().last().section(u' ', 0, 1), QStringLiteral("PUT /favorites/reorder"));
}

} // namespace
} // namespace quellory::testing
