// One item's connections on a service that lacks "/graph/connections": the map says they are not
// available yet instead of a server failure; other failures stay what they are. Their further pages
// join the graph while it is the one they were asked for.

#include "core/store/collections/refresh_groups.h"
#include "features/connections/public/link_providers.h"
#include "features/connections/public/link_repository.h"
#include "features/map/public/graph_state.h"
#include "features/map/map_start_lists.h"

#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"

#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Runs the graph providers over a fake transport and a virtual scheduler, so that answers arrive
// and tasks resume only when a test lets them. The tests with a container set the focus, context
// item or density first, then listen to the graph provider, run the scheduler until idle and read
// the result. The transport's list of requests shows whether a change caused a load. The context
// rule is checked directly, without a container. Small JSON builders make the pages for the paging
// and reload tests, where a second page must merge into the loaded graph or be dropped.
TEST(GraphConnectionsTest, AMissingRouteSaysItemConnectionsAreNotAvailableYet)
{
    struct Case {
        const char *name;
        GraphDensity density;
        FakeTransport::Answer answer;
        bool unavailable;
    };
    // Status alone does not decide. A 404 with an error body is the service speaking about the
    // item, so it stays an ordinary failure, while an empty 404 counts as a missing route. The
    // last row repeats the 405 of the first at nearby, where it must not become the "not available
    // yet" error.
    const std::vector<Case> cases = {
        {"405", GraphDensity::direct, FakeTransport::Answer::empty(405), true},
        {"404 without a body", GraphDensity::direct, FakeTransport::Answer::empty(404), true},
        {"404 of an unknown item", GraphDensity::direct, FakeTransport::Answer::json({{"error", "not found"}}, 404), false},
        {"the nearby graph", GraphDensity::nearby, FakeTransport::Answer::empty(405), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        const auto transport = std::make_shared<FakeTransport>();
        // Both routes give the same answer, so a row's outcome comes from its density and answer
        // and not from a route left without one.
        transport->on(HttpMethod::get, QStringLiteral("/graph/connections"), c.answer);
        transport->on(HttpMethod::get, QStringLiteral("/graph/edges"), c.answer);
        const auto client = std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
        ProviderContainer container(scheduler, {apiClientProvider.overrideWithValue(client)});
        // The item and density are set before anything listens, so the first load is already the
        // one under test.
        container.notifier(graphContextEntityProvider).set(QStringLiteral("note:n1"));
        container.notifier(graphDensityProvider).set(c.density);
        auto watched = container.listen(graphDataProvider, [](const auto &, const auto &) {});
        scheduler.runUntilIdle();
        const AsyncValue<GraphData> graph = watched.read();
        // This has to stop the case: rethrowing a null exception pointer is undefined behaviour.
        ASSERT_TRUE(graph.hasError());
        bool unavailable = false;
        // Rethrowing is how the test learns the error's type. Any other type lands in the empty
        // handler and leaves the flag false, which is what the last two rows expect.
        try {
            std::rethrow_exception(graph.error());
        } catch (const ConnectionsUnavailableError &error) {
            unavailable = true;
            EXPECT_EQ(error.message,
                      QStringLiteral("Item connections are not available yet. You can still browse the overview."));
            // The error still carries the status that caused it, so both ways of finding the route
            // missing remain distinguishable.
            EXPECT_TRUE(error.statusCode == 405 || error.statusCode == 404);
        } catch (...) {
        }
        EXPECT_EQ(unavailable, c.unavailable);
    }
}

// The context names its item (split into type and identifier) only when the view reaches around
// one: a focus request always does, at nearby; the context item at direct or nearby; the whole
// workspace never.
TEST(GraphConnectionsTest, TheGraphContextNamesAnItemOnlyWhenTheViewReachesAroundIt)
{
    struct Case {
        const char *name;
        OptionalKey focus;
        OptionalKey context;
        GraphDensity density;
        GraphContext expected;
    };
    // The focus row shows precedence twice: task:t1 wins over the context note:n1, and the density
    // passed as all comes back as nearby. The last two rows show that a missing item and a key
    // without a type, "unfiled", give the same result: both parts empty, with the density kept.
    const Case cases[] = {
        {"the whole workspace", std::nullopt, QStringLiteral("note:n1"), GraphDensity::all, {}},
        {"around the context item", std::nullopt, QStringLiteral("note:n1"), GraphDensity::direct,
         {QStringLiteral("note"), QStringLiteral("n1"), GraphDensity::direct}},
        {"a focus request", QStringLiteral("task:t1"), QStringLiteral("note:n1"), GraphDensity::all,
         {QStringLiteral("task"), QStringLiteral("t1"), GraphDensity::nearby}},
        {"no context item", std::nullopt, std::nullopt, GraphDensity::nearby, {{}, {}, GraphDensity::nearby}},
        {"a key that names no item", std::nullopt, QStringLiteral("unfiled"), GraphDensity::direct,
         {{}, {}, GraphDensity::direct}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(graphContextFor(c.focus, c.context, c.density), c.expected) << c.name;
}

// A change that leaves the context equal (the density, while a focus request fixes it) asks the
// service nothing; a context that differs asks again.
TEST(GraphConnectionsTest, AnEqualGraphContextKeepsTheLoadedGraph)
{
    VirtualScheduler scheduler;
    const auto transport = std::make_shared<FakeTransport>();
    // An empty graph is enough, since this test only counts requests.
    transport->on(HttpMethod::get, QStringLiteral("/graph/edges"),
                  FakeTransport::Answer::json({{"edges", Json::array()}, {"nodes", Json::array()}, {"total", 0},
                                               {"truncated", false}, {"nodes_truncated", false},
                                               {"scope_limited", false}}));
    const auto client = std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
    ProviderContainer container(scheduler, {apiClientProvider.overrideWithValue(client)});
    // With the focus in place before listening, the first load is for task:t1 and the count starts
    // at one.
    container.notifier(graphFocusEntityProvider).set(QStringLiteral("task:t1"));
    auto watched = container.listen(graphDataProvider, [](const auto &, const auto &) {});
    scheduler.runUntilIdle();
    ASSERT_EQ(transport->requests().size(), 1u);
    // Each density yields the same context here: task, t1, nearby. Running until idle after every
    // change gives each one its own chance to send a request; otherwise only the last value might
    // be seen.
    for (const GraphDensity density : {GraphDensity::direct, GraphDensity::all, GraphDensity::nearby}) {
        container.notifier(graphDensityProvider).set(density);
        scheduler.runUntilIdle();
    }
    EXPECT_EQ(transport->requests().size(), 1u) << "the focus fixes the context";
    // Only the identifier differs from the previous context, and that is enough to load again.
    container.notifier(graphFocusEntityProvider).set(QStringLiteral("task:t2"));
    scheduler.runUntilIdle();
    EXPECT_EQ(transport->requests().size(), 2u);
}

// The node is a stack of one: its id is also its canonical id and the only stacked id, which keeps
// the stack fields consistent with each other.
Json node(const char *type, const char *id, const char *title)
{
    return {{"id", id},           {"type", type},
            {"title", title},     {"is_completed", false},
            {"canonical_id", id}, {"stacked_ids", Json::array({id})},
            {"stack_count", 1}};
}

// Every edge starts at note:n1, and its link id comes from the target: "t1" gives "l-t1". Edges to
// different targets therefore never share an id or a pair of ends.
Json edge(const char *target)
{
    return {{"link_id", std::string("l-") + target},
            {"source_type", "note"},
            {"source_id", "n1"},
            {"target_type", "task"},
            {"target_id", target},
            {"link_type", "related"},
            {"relation_type", ""},
            {"source_kind", "manual"},
            {"relevance", 0.5},
            {"tier", "primary"},
            {"relationship_state", "established"},
            {"feedback_verdict", nullptr},
            {"explanation", ""}};
}

Json graphPage(Json nodes, Json edges, std::optional<const char *> next)
{
    Json page = {{"edges", edges},     {"nodes", nodes},           {"total", 3},
                 {"truncated", false}, {"nodes_truncated", false}, {"scope_limited", false}};
    // On a last page the cursor key is absent rather than null.
    if (next)
        page["next_cursor"] = *next;
    return page;
}

// Sorted, so that comparisons depend on which nodes are present and not on the order the graph
// keeps them in.
QStringList keysOf(const GraphData &graph)
{
    QStringList keys;
    for (const GraphNode &node : graph.nodes)
        keys << node.key();
    keys.sort();
    return keys;
}

TEST(GraphConnectionsTest, TheNextPageOfAnItemsConnectionsJoinsTheGraphItWasAskedFor)
{
    // The first page carries cursor "1", so more can be asked for. The second repeats note:n1
    // under a new title and adds task:t2, so a correct merge has three nodes, not four, and shows
    // which copy of the note was kept.
    const Json first = graphPage(Json::array({node("note", "n1", "Trip"), node("task", "t1", "Book")}),
                                 Json::array({edge("t1")}), "1");
    const Json second = graphPage(Json::array({node("note", "n1", "Trip plan"), node("task", "t2", "Pack")}),
                                  Json::array({edge("t2")}), std::nullopt);
    struct Case {
        const char *name;
        std::optional<const char *> context; // none: the whole workspace
        GraphDensity density;
        Json firstPage;
        FakeTransport::Answer next;
        // The graph is reloaded while the further page is still on its way.
        bool rebuiltMeanwhile;
        std::size_t requests; // of "/graph/connections" with a cursor
        QStringList nodes;    // after the load
        // Whether the first ask for the page throws to its caller.
        bool failed;
        // A cursor still present means the further page can be asked for again.
        bool cursorLeft;
    };
    const QStringList both{"note:n1", "task:t1", "task:t2"};
    const QStringList firstOnly{"note:n1", "task:t1"};
    // Zero requests has two causes: the last page has no cursor, while the workspace has one but
    // does not page. After a failure the loaded nodes and the cursor both stay.
    const std::vector<Case> cases = {
        {"direct", "note:n1", GraphDensity::direct, first, FakeTransport::Answer::json(second), false, 1,
         both, false, false},
        {"nearby", "note:n1", GraphDensity::nearby, first, FakeTransport::Answer::json(second), false, 1,
         both, false, false},
        {"the last page",
         "note:n1",
         GraphDensity::direct,
         second,
         FakeTransport::Answer::json(second),
         false,
         0,
         {"note:n1", "task:t2"},
         false,
         false},
        {"the workspace", std::nullopt, GraphDensity::all, first, FakeTransport::Answer::json(second), false,
         0, firstOnly, false, true},
        {"a failure", "note:n1", GraphDensity::direct, first, FakeTransport::Answer::empty(500), false, 1,
         firstOnly, true, true},
        {"a graph built again", "note:n1", GraphDensity::direct, first, FakeTransport::Answer::json(second),
         true, 1, firstOnly, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        const auto transport = std::make_shared<FakeTransport>();
        transport->on(HttpMethod::get, QStringLiteral("/graph/connections"),
                      FakeTransport::Answer::json(c.firstPage));
        transport->on(HttpMethod::get, QStringLiteral("/graph/edges"),
                      FakeTransport::Answer::json(c.firstPage));
        const auto client =
            std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
        ProviderContainer container(scheduler, {apiClientProvider.overrideWithValue(client)});
        if (c.context)
            container.notifier(graphContextEntityProvider).set(QString::fromLatin1(*c.context));
        container.notifier(graphDensityProvider).set(c.density);
        auto watched = container.listen(graphDataProvider, [](const auto &, const auto &) {});
        auto loading = container.listen(graphLoadingMoreProvider, [](const auto &, const auto &) {});
        scheduler.runUntilIdle();
        ASSERT_TRUE(watched.read().hasValue());
        ASSERT_FALSE(watched.read().isLoading()) << "a loaded graph is no longer loading";
        // Forgets the first load, so the count below covers only what the paging does.
        transport->clearRequests();
        // Registered after the first load, which would otherwise use up this single answer. It is
        // held back to leave a window in which the page is still loading; the standing answer with
        // the first page then serves any reload.
        transport->once(HttpMethod::get, QStringLiteral("/graph/connections"),
                        FakeTransport::Answer(c.next).held());

        bool threw = false;
        bool done = false;
        // The pointers are passed as parameters because those are copied into the coroutine's
        // frame. Captures would live in the temporary lambda, which is gone before the suspended
        // coroutine resumes.
        auto run = [](ProviderContainer *providers, bool *threw, bool *done) -> QCoro::Task<> {
            try {
                co_await loadNextGraphPage(*providers);
            } catch (...) {
                *threw = true;
            }
            *done = true;
        }(&container, &threw, &done);
        scheduler.runUntilIdle();
        // The flag is up only in rows that sent a request; in the others the call has already
        // finished.
        EXPECT_EQ(loading.read(), c.requests > 0);
        // A second ask while the page loads sends nothing more.
        runToEnd(loadNextGraphPage(container));
        if (c.rebuiltMeanwhile)
            reloadGraphData(container);
        // Released after the reload, so in the last row the page arrives for a graph that has been
        // replaced and must not join the new one.
        transport->releaseAll();
        scheduler.runUntilIdle();
        // Finishes the coroutine before its two flags are read.
        runToEnd(std::move(run));

        // Counts only requests with a cursor: the reload in the last row sends none and is left
        // out, while a second page request would turn 1 into 2.
        std::size_t paged = 0;
        for (const RequestOptions &request : transport->requests())
            paged += request.query.contains(QStringLiteral("cursor")) ? 1 : 0;
        EXPECT_EQ(paged, c.requests);
        EXPECT_TRUE(done);
        EXPECT_EQ(threw, c.failed);
        EXPECT_FALSE(loading.read());
        EXPECT_FALSE(watched.read().isLoading());
        // The value must be readable in the failed row too: a page that fails does not take the
        // loaded graph with it.
        const GraphData graph = watched.read().value();
        EXPECT_EQ(keysOf(graph), c.nodes);
        EXPECT_EQ(graph.nextCursor.has_value(), c.cursorLeft);
        // One link from each page, l-t1 and l-t2, beside a single note:n1.
        if (c.nodes == both) {
            EXPECT_EQ(graph.links.size(), 2u);
            const auto note = std::ranges::find(graph.nodes, QStringLiteral("note:n1"), &GraphNode::key);
            EXPECT_EQ(note->title, QStringLiteral("Trip plan")); // the newer copy
        }
    }
}

TEST(GraphConnectionsTest, ALinkChangedElsewhereReloadsTheLoadedGraphByName)
{
    VirtualScheduler scheduler;
    const auto transport = std::make_shared<FakeTransport>();
    transport->on(HttpMethod::get, QStringLiteral("/graph/edges"),
                  FakeTransport::Answer::json(
                      graphPage(Json::array({node("note", "n1", "Trip")}), Json::array(), std::nullopt)));
    const auto client =
        std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
    // The same registry goes to the container and to the registration below. The refresh call is
    // given only the container, so it can reach the reload only through this override.
    const auto registry = std::make_shared<RefreshRegistry>();
    ProviderContainer container(scheduler, {apiClientProvider.overrideWithValue(client),
                                            refreshRegistryProvider.overrideWithValue(registry)});
    registerGraphReload(*registry);
    auto watched = container.listen(graphDataProvider, [](const auto &, const auto &) {});
    scheduler.runUntilIdle();
    ASSERT_TRUE(watched.read().hasValue());
    // The baseline: one load so far, so the second request below can only come from the refresh.
    ASSERT_EQ(transport->requests().size(), 1u);

    // A link made on another device or by this window reloads the open map.
    refreshEntityConnections(container, QStringLiteral("note"), QStringLiteral("n1"));
    // The refresh only asks for the reload; its request is counted once the scheduler has run.
    scheduler.runUntilIdle();
    EXPECT_EQ(transport->requests().size(), 2u);
}

} // namespace
} // namespace quellory::testing
