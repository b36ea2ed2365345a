// The area tree: lenient rows, the reorder helpers, the notifier against the stand-in service, and the
// destination look-ups over the loaded lists.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/public/destination_lookups.h"
#include "features/organisation/public/optimistic_reorder.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/integration/organisation_refresh.h"

namespace quellory::testing {
namespace {

// Builds a complete project row whose name equals its id. The given members are written last, so
// they can replace a default as well as add a field.
Json projectRow(const std::string &id, Json members = Json::object())
{
    Json row{{"id", id},
             {"name", id},
             {"created_at", "2026-01-02T03:04:05.000Z"},
             {"updated_at", "2026-01-02T03:04:05.000Z"}};
    for (const auto &[key, value] : members.items())
        row[key] = value;
    return row;
}

// Flattens one level of nesting into strings: project p1 holding s1 gives "p1", "p1/s1". Order and
// parentage can then be compared in a single list.
QStringList namesOf(const AreaWithProjects &area)
{
    QStringList names;
    for (const auto &project : area.projects) {
        names << project->id;
        for (const auto &sub : project->subprojects)
            names << project->id + QLatin1Char('/') + sub->id;
    }
    return names;
}

// Damage is contained at the smallest level: an unreadable project or sub-project is left out and
// its readable neighbours and parent stay. The area's own fields get no such leniency.
TEST(AreaTreeRowTest, LenientReadingKeepsTheReadableProjects)
{
    // Differs from a readable row in one field, so its absence from the result can be put down to
    // the missing creation time.
    Json noCreated = projectRow("s2");
    noCreated.erase("created_at");
    const struct {
        const char *name;
        Json projects;
        QStringList kept;
    } cases[] = {
        {"all readable",
         Json::array({{{"id", "p1"}, {"name", "P1"}, {"subprojects", Json::array({projectRow("s1")})}}}),
         {"p1", "p1/s1"}},
        {"a project without a name is dropped",
         Json::array({{{"id", "p1"}}, {{"id", "p2"}, {"name", "P2"}}}),
         {"p2"}},
        {"a sub-project without a creation time is dropped, its parent stays",
         Json::array(
             {{{"id", "p1"}, {"name", "P1"}, {"subprojects", Json::array({projectRow("s1"), noCreated})}}}),
         {"p1", "p1/s1"}},
        {"elements that are not objects are dropped",
         Json::array({"p0", {{"id", "p1"}, {"name", "P1"}, {"subprojects", Json::array({1})}}}),
         {"p1"}},
        {"a sub-project that is not an object hides nothing else",
         Json::array(
             {{{"id", "p1"}, {"name", "P1"}, {"subprojects", Json::array({"s0", projectRow("s1")})}}}),
         {"p1", "p1/s1"}},
        {"null projects", nullptr, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fractional sort order is deliberate input: 2.9 must read as 2, cut rather than
        // rounded, and must not make the area unreadable.
        const Json row{{"id", "a1"}, {"name", "Area"}, {"sort_order", 2.9}, {"projects", c.projects}};
        const AreaWithProjects area = areaWithProjectsFromJsonLenient(row);
        EXPECT_EQ(area.id, QStringLiteral("a1"));
        EXPECT_EQ(area.sortOrder, 2);
        EXPECT_EQ(namesOf(area), c.kept);
    }
    // This area has no name. Dropping a child still leaves a usable area, but an area without its
    // own required field is an error for the caller.
    EXPECT_THROW(areaWithProjectsFromJsonLenient(Json{{"id", "a1"}, {"projects", Json::array()}}),
                 RecordReadError);
}

// An item's new number is its place in the requested order, counted with unknown ids included. For
// c, x, a that gives c 0 and a 2, with 1 left unused for x.
TEST(AreaTreeRowTest, ReorderedItemsFollowTheNamedOrderAndLeaveGapsInTheNumbering)
{
    struct Item {
        QString id;
        int sortOrder = -1;
        bool operator==(const Item &) const = default;
    };
    // Each item starts at 7, a number no position here can produce, so an item that kept its old
    // number is easy to tell from a renumbered one.
    const std::vector<Item> items{{"a", 7}, {"b", 7}, {"c", 7}, {"d", 7}};
    const std::function<QString(const Item &)> idOf = [](const Item &item) { return item.id; };
    const std::function<Item(const Item &, int)> renumber = [](const Item &item, int at) { return Item{item.id, at}; };
    const struct {
        const char *name;
        // Ids missing from this list go behind the named ones in their earlier relative order and
        // keep their number, as a, b and c do when d alone is named.
        QStringList order;
        std::vector<Item> expected;
    } cases[] = {
        {"every item named", {"d", "c", "b", "a"}, {{"d", 0}, {"c", 1}, {"b", 2}, {"a", 3}}},
        {"an unknown id is skipped and keeps its number", {"c", "x", "a"}, {{"c", 0}, {"a", 2}, {"b", 7}, {"d", 7}}},
        {"unnamed items follow, not renumbered", {"d"}, {{"d", 0}, {"a", 7}, {"b", 7}, {"c", 7}}},
        {"nothing named", {}, {{"a", 7}, {"b", 7}, {"c", 7}, {"d", 7}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reorderedItems<Item>(items, c.order, idOf, renumber), c.expected);
    }
}

// A slot is a gap between rows, 0 above the first and 4 below the last of four. The move's target
// is an index in the list after the dragged row has been taken out, so a downward drop lands one
// lower than its slot: a on slot 4 gives 0 to 3, b on slot 3 gives 1 to 2.
TEST(AreaTreeRowTest, DropMoveForGivesTheMoveOfADropOnAGap)
{
    const QStringList ids{"a", "b", "c", "d"};
    const struct {
        const char *name;
        QString dragged;
        int slot;
        // nullopt means that nothing moves. The gaps directly above and below a row, slots 1 and 2
        // for b, both leave it where it is, so no reorder should be sent.
        std::optional<ListMove> move;
    } cases[] = {
        {"first to the end", "a", 4, ListMove{0, 3}},
        {"last to the top", "d", 0, ListMove{3, 0}},
        {"down past one", "b", 3, ListMove{1, 2}},
        {"the gap above itself", "b", 1, std::nullopt},
        {"the gap below itself", "b", 2, std::nullopt},
        {"not in this list", "x", 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dropMoveFor(ids, c.dragged, c.slot), c.move);
    }
    // Applies the moves from the first two cases, which ties the two helpers to the same meaning
    // of the target index.
    EXPECT_EQ(moveListItem(ids, ListMove{0, 3}), (QStringList{"b", "c", "d", "a"}));
    EXPECT_EQ(moveListItem(ids, ListMove{3, 0}), (QStringList{"d", "a", "b", "c"}));
}

// Seeds the service with three areas and their projects and builds a container on the fixture's
// client and read context. Tests change the service with add() and then see whether the tree
// follows.
class AreaTreeServiceTest : public OrganisationServiceTest {
protected:
    AreaTreeServiceTest()
    {
        add("areas", {{"id", "a1"}, {"name", "Work"}, {"sort_order", 0}});
        add("areas", {{"id", "a2"}, {"name", "Home"}, {"sort_order", 1}});
        // A system area is listed like the others, and without projects it shows as "a3[]".
        add("areas", {{"id", "a3"}, {"name", "Journal"}, {"sort_order", 2}, {"is_system", true}});
        add("projects", {{"id", "p1"}, {"name", "Launch"}, {"area_id", "a1"}, {"sort_order", 0}});
        // The parent id puts this project under p1, so it appears as "p1/s1" and not as a project
        // of its own.
        add("projects", {{"id", "s1"}, {"name", "Copy"}, {"area_id", "a1"}, {"parent_project_id", "p1"}});
        // Archived, so it must be absent from the tree although it belongs to a1.
        add("projects",
            {{"id", "p2"}, {"name", "Old"}, {"area_id", "a1"}, {"archived_at", "2026-01-01T00:00:00Z"}});
        add("projects", {{"id", "p3"}, {"name", "Garden"}, {"area_id", "a2"}});
        // The lambda is called on the spot to assemble the override list: the shared organisation
        // ones plus this fixture's client and read context.
        m_container = std::make_unique<ProviderContainer>(m_scheduler, [this] {
            auto overrides = organisationOverrides();
            overrides.push_back(apiClientProvider.overrideWithValue(m_client));
            overrides.push_back(collectionReadContextProvider.overrideWithValue(readContext()));
            return overrides;
        }());
    }

    AreasWithProjectsNotifier &tree() { return container().notifier(areasWithProjectsNotifierProvider); }

    // Area ids of the seam the other features read, with their projects: "a1[p1 p1/s1]".
    QStringList seen()
    {
        // Without a value the result is an empty list, which loadTree() relies on to tell that the
        // tree has not arrived. During a reload the old value is still there and is returned.
        const auto state = container().read(areasWithProjectsProvider);
        QStringList areas;
        if (const auto *list = state.valueOrNull()) {
            for (const auto &area : *list)
                areas << area->id + QLatin1Char('[') + namesOf(*area).join(QLatin1Char(' ')) +
                             QLatin1Char(']');
        }
        return areas;
    }

    void loadTree()
    {
        // The subscription is held in a member so that it keeps recording state changes until the
        // test ends.
        m_watch.emplace(container().listen(areasWithProjectsProvider, [this](const auto &, const auto &next) {
            m_states << (next.isLoading() ? QStringLiteral("loading") : QStringLiteral("value"));
        }));
        ASSERT_TRUE(settle([&] { return !seen().isEmpty(); }));
        // Forgets the states of the first load, so each test sees just the changes it causes
        // itself.
        m_states.clear();
    }

    std::optional<ProviderSubscription<AsyncValue<AreaWithProjectsList>>> m_watch;
    QStringList m_states;
};

TEST_F(AreaTreeServiceTest, TheSeamShowsTheServiceTree)
{
    loadTree();
    EXPECT_EQ(seen(), (QStringList{"a1[p1 p1/s1]", "a2[p3]", "a3[]"}));

    // A reload shows loading over the old tree, then the service's new tree.
    add("projects", {{"id", "p4"}, {"name", "Fence"}, {"area_id", "a2"}, {"sort_order", 5}});
    // Starting the refresh already marks the state as refreshing, before the task is run to its
    // end. The next check depends on that order.
    auto reloading = tree().refresh();
    EXPECT_TRUE(container().read(areasWithProjectsProvider).isRefreshing());
    runToEnd(std::move(reloading));
    EXPECT_EQ(m_states, (QStringList{"loading", "value"}));
    // p4 has sort order 5 and so follows p3.
    EXPECT_EQ(seen(), (QStringList{"a1[p1 p1/s1]", "a2[p3 p4]", "a3[]"}));
}

// An area the service made on its own (a new user's journal area) is listed once the tree is
// reloaded; invalidating the seam alone keeps the tree as it was.
TEST_F(AreaTreeServiceTest, ReloadingTheTreeListsAnAreaTheServiceMade)
{
    loadTree();
    add("areas", {{"id", "a4"}, {"name", "Errands"}, {"sort_order", 3}});
    // The seam only passes on what the tree notifier holds, so invalidating it asks the service
    // for nothing new.
    container().invalidate(areasWithProjectsProvider);
    // A negative check has to sit out its time, which is why the wait is cut to 300 ms here.
    EXPECT_FALSE(
        settle([&] { return seen().contains(QStringLiteral("a4[]")); }, std::chrono::milliseconds(300)));
    reloadAreaTree(container());
    EXPECT_TRUE(settle([&] { return seen().contains(QStringLiteral("a4[]")); }))
        << seen().join(u',').toStdString();
}

// The areas group holds two refreshers, the tree's and the plain areas'. A refresher reports
// failure as false instead of throwing, so one failing list doesn't stop the other.
TEST_F(AreaTreeServiceTest, TheAreasGroupAlsoRefreshesThePlainAreasAndAFailureOnlyAnswersFalse)
{
    add("areas", {{"id", "a-plain"}, {"name", "Errands"}});
    RefreshRegistry registry;
    registerOrganisationLists(registry);
    const auto refreshGroup = [&] {
        std::vector<bool> results;
        // Each refresher runs to its end before the next starts, so the results line up with the
        // order in which the group lists them.
        for (const auto &refresher : registry.groupRefreshers(InvalidationGroup::areas))
            results.push_back(runToEnd(refresher(container(), RequestContext{})));
        return results;
    };
    EXPECT_EQ(refreshGroup(), (std::vector<bool>{true, true}));
    // Read from the cache rather than from a provider: the plain areas refresh has to have stored
    // the row.
    const std::optional<Json> stored =
        runToEnd(m_cache->readOne(QStringLiteral("area"), QStringLiteral("a-plain")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("name"), "Errands");

    // Capture begins before the failing refresh, since the message is logged while it runs.
    LogCapture log;
    // Affects the request for the plain areas alone; the tree's refresher comes first and still
    // answers true.
    failNext("GET", "/areas");
    EXPECT_EQ(refreshGroup(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.contains(QStringLiteral("[Sync] areas refresh failed: "))) << log.lines().join(u'\n').toStdString();
}

// Adds an interceptor to the client that can keep a write in the outbox. Until a test arms it,
// writes reach the service as usual.
class AreaReorderTest : public AreaTreeServiceTest {
protected:
    AreaReorderTest() { m_client->addInterceptor(m_queue); }

    std::shared_ptr<OutboxNextWrite> m_queue = std::make_shared<OutboxNextWrite>();

    QStringList areaIds()
    {
        QStringList ids;
        // Cuts each entry at its bracket, so "a1[p1 p1/s1]" becomes "a1".
        for (const QString &entry : seen())
            ids << entry.section(QLatin1Char('['), 0, 0);
        return ids;
    }
};

// The list is rearranged before the request is answered and then quietly fetched again. An id
// unknown to the list, x, is skipped on screen but is still sent as given.
TEST_F(AreaReorderTest, TheNewOrderShowsAtOnceAndTheServiceCopyFollows)
{
    loadTree();
    auto reordering = container().notifier(areaMutationsProvider).reorderAreas({QStringLiteral("a2"), QStringLiteral("x"), QStringLiteral("a1")});
    // Checked before the task is run to its end, so this order can't come from the service's
    // answer. a3 wasn't named and follows the named areas.
    EXPECT_EQ(areaIds(), (QStringList{"a2", "a1", "a3"}));
    runToEnd(std::move(reordering));
    EXPECT_EQ(writesSent(), QStringList{R"(POST /areas/reorder {"area_ids":["a2","x","a1"]})"});
    // The quiet refetch brings the service's sort orders.
    const auto areas = container().read(areasWithProjectsProvider).value();
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0]->id, QStringLiteral("a2"));
    EXPECT_EQ(areas[0]->sortOrder, 0);
    // a1 was third in the request after a2 and x, so its number is 2. The unknown id uses up 1, as
    // in reorderedItems().
    EXPECT_EQ(areas[1]->sortOrder, 2);
}

TEST_F(AreaReorderTest, AFailedReorderPutsThePreviousListBack)
{
    loadTree();
    // Taken before the reorder, as the value to compare with once the failure has been undone.
    const auto before = container().read(areasWithProjectsProvider).value();
    failNext("POST", "/areas/reorder");
    const ApiError error = apiFailureOf(container().notifier(areaMutationsProvider).reorderAreas({QStringLiteral("a3"), QStringLiteral("a1")}));
    EXPECT_EQ(error.statusCode, 503);
    // Two value states and no loading one: first the new order, then the old list put back. A
    // refetch that showed loading would appear here as a third kind of entry.
    EXPECT_EQ(m_states, (QStringList{"value", "value"}));
    EXPECT_EQ(container().read(areasWithProjectsProvider).value(), before);
}

TEST_F(AreaReorderTest, AReorderKeptInTheOutboxKeepsTheNewOrder)
{
    loadTree();
    // Armed after the tree has loaded, so it is the reorder that is kept back.
    m_queue->armed = true;
    // A queued write counts as success for the caller: the task ends without an error and nothing
    // is rolled back, even though no write was sent.
    runToEnd(container().notifier(areaMutationsProvider).reorderAreas({QStringLiteral("a3"), QStringLiteral("a1")}));
    EXPECT_EQ(areaIds(), (QStringList{"a3", "a1", "a2"}));
    EXPECT_TRUE(writesSent().isEmpty());
    // No refetch: the local entries keep their sort orders until the queued write is replayed.
    EXPECT_EQ(container().read(areasWithProjectsProvider).value()[0]->sortOrder, 2);
}

// Fills the local cache directly instead of the service, so the tests control exactly which areas
// and projects the look-ups can find.
class DestinationLookupTest : public OrganisationServiceTest {
protected:
    void loadStored(const Json &areas, const Json &projects)
    {
        runToEnd(
            m_cache->replaceCollection(QStringLiteral("area_with_projects"), {areas.begin(), areas.end()}));
        runToEnd(m_cache->replaceCollection(QStringLiteral("project"), {projects.begin(), projects.end()}));
        // Listening starts both providers and the members keep them in use while the look-ups read
        // from the container.
        m_areas.emplace(
            container().listen(areasWithProjectsNotifierProvider, [](const auto &, const auto &) {}));
        m_projects.emplace(container().listen(projectsProvider, [](const auto &, const auto &) {}));
        // Both lists need a value first; a look-up can contradict an id only on the strength of a
        // loaded list.
        ASSERT_TRUE(settle([&] {
            return container().read(areasWithProjectsNotifierProvider).hasValue() &&
                   container().read(projectsProvider).hasValue();
        }));
    }

    std::optional<ProviderSubscription<AreasWithProjectsNotifier::State>> m_areas;
    std::optional<ProviderSubscription<ProjectsNotifier::State>> m_projects;
};

// An id that was remembered from earlier may point to something deleted or archived since. The
// look-ups return it unchanged if the list confirms it and nullopt otherwise, so a new item isn't
// filed where nobody can see it.
TEST_F(DestinationLookupTest, IdsTheListsContradictAreDropped)
{
    loadStored(Json::array({{{"id", "a1"}, {"name", "Work"}}}),
               Json::array({projectRow("p1"), projectRow("p2", {{"archived_at", "2026-01-01T00:00:00Z"}})}));
    using Lookup = std::optional<QString> (*)(ProviderContainer &, const std::optional<QString> &);
    // The area and project look-ups share one signature, which lets a function pointer in each row
    // choose between them.
    const struct {
        const char *name;
        Lookup lookup;
        std::optional<QString> id;
        std::optional<QString> expected;
    } cases[] = {
        {"no area", validAreaIdOrNull, std::nullopt, std::nullopt},
        {"listed area", validAreaIdOrNull, QStringLiteral("a1"), QStringLiteral("a1")},
        {"deleted area", validAreaIdOrNull, QStringLiteral("a9"), std::nullopt},
        {"no project", validProjectIdOrNull, std::nullopt, std::nullopt},
        {"listed project", validProjectIdOrNull, QStringLiteral("p1"), QStringLiteral("p1")},
        {"archived project", validProjectIdOrNull, QStringLiteral("p2"), std::nullopt},
        {"deleted project", validProjectIdOrNull, QStringLiteral("p9"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lookup(container(), c.id), c.expected);
    }

    // Confirmations name the project, else the area, else the Inbox; an archived project is not used.
    const struct {
        const char *name;
        std::optional<QString> area;
        std::optional<QString> project;
        // projectRow() uses the id as the name, so the label "p1" is the project's name, while a1
        // is labelled with its name "Work".
        QString label;
    } labels[] = {
        {"nothing", std::nullopt, std::nullopt, QStringLiteral("Inbox")},
        {"an area alone", QStringLiteral("a1"), std::nullopt, QStringLiteral("Work")},
        {"the project wins", QStringLiteral("a1"), QStringLiteral("p1"), QStringLiteral("p1")},
        {"an archived project gives way to its area", QStringLiteral("a1"), QStringLiteral("p2"), QStringLiteral("Work")},
        {"unknown ids", QStringLiteral("a9"), QStringLiteral("p9"), QStringLiteral("Inbox")},
    };
    for (const auto &c : labels) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(destinationLabel(container(), c.area, c.project), c.label);
    }
    // The first argument is the set of known ids and the result keeps the order of the second: B
    // is unknown and drops out.
    EXPECT_EQ(knownTagIdsOnly(QSet<QString>{"A", "C"}, {"A", "B", "C"}), (QStringList{"A", "C"}));
    // Without a known set there is nothing to contradict an id, so the list comes back whole;
    // treating nullopt as an empty set would drop each tag.
    EXPECT_EQ(knownTagIdsOnly(std::nullopt, {"A", "B"}), (QStringList{"A", "B"}));

    // While the projects are still being caught up page by page, any id is kept.
    m_cache->setCollectionMeta(QStringLiteral("project"), QStringLiteral("cursor-2"), false, std::nullopt);
    // The same id gave nullopt in the table above. While pages are outstanding, its absence from
    // the list proves nothing, so it must not be dropped.
    EXPECT_EQ(validProjectIdOrNull(container(), QStringLiteral("p9")),
              std::optional<QString>(QStringLiteral("p9")));
}

} // namespace
} // namespace quellory::testing
