// The explorer over the map's providers: selecting at the workspace level, walking and stepping
// back, Escape, closing the map, and the path highlight with its click report.

#include "features/map/graph_explorer.h"
#include "features/map/map_start_lists.h"
#include "platform/async/scheduler.h"
#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// note:a - note:b - note:c in a chain; note:a - project:p structural; note:c - note:d only inferred.
GraphData chain()
{
    GraphData data;
    for (const char *key : {"note:a", "note:b", "note:c", "project:p", "note:d"})
        data.nodes.push_back(graphNode(QString::fromLatin1(key)));
    data.links = {graphLink("note:a", "note:b"), graphLink("note:b", "note:c"),
                  graphLink("project:p", "note:a", EdgeSourceKind::structural),
                  graphLink("note:c", "note:d", EdgeSourceKind::system, EdgeRelationshipState::inferred)};
    return data;
}

// The map of items: the overview draws groups, not these notes.
struct Explorer {
    // Tests start in the items view because a reset map goes back to the constellation view, as
    // the Escape test shows. A test that needs another view sets it after construction.
    Explorer() { container.notifier(graphViewModeProvider).set(GraphViewMode::items); }

    // Members are built in the order written and destroyed in reverse, so the scheduler must stand
    // before the container that is given it, and the container before the explorer.
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler, {graphDataProvider.overrideWithValue(AsyncValue<GraphData>::data(chain()))}};
    // The explorer reads and writes the selection through its callbacks, so a test can also assign
    // this directly to have an item selected without any explorer call.
    OptionalKey selected;
    QStringList clicks;
    QStringList centred;
    int left = 0;
    // The callbacks go by position: read the selection, write it, a fixed true, one that is
    // ignored, then centring, click reports and leaving the map. They capture `this`, so an
    // Explorer has to stay where it was built: a copy's callbacks would still write to the first
    // object.
    GraphExplorer explorer{container,
                           {[this] { return selected; }, [this](const OptionalKey &key) { selected = key; },
                            [] { return true; }, [](const QString &) {},
                            [this](const QString &key) { centred << key; },
                            [this](const QString &id) { clicks << id; }, [this] { ++left; }}};

    GraphDensity density() { return container.read(graphDensityProvider); }
    bool walking() { return container.read(graphWalkProvider).walking(); }
};

TEST(GraphExplorerTest, ATapAtTheWorkspaceSelectsAndTheFirstTapWhileExploringStartsAWalk)
{
    Explorer map;
    map.explorer.tapItem(QStringLiteral("note:a"));
    EXPECT_EQ(map.selected, QStringLiteral("note:a"));
    EXPECT_FALSE(map.walking());
    EXPECT_EQ(map.centred, (QStringList{"note:a"}));

    // From the panel: a walk at density direct whose base is the workspace with note:a selected.
    map.explorer.openFromPanel(QStringLiteral("note:b"));
    EXPECT_TRUE(map.walking());
    EXPECT_EQ(map.density(), GraphDensity::direct);
    EXPECT_EQ(map.container.read(graphContextEntityProvider), QStringLiteral("note:b"));
    // A highlighted step is keyed with `|` between its two ends, while a click report uses `>`
    // from the item left to the item opened. Both come from the same hop here, from the tapped
    // note:a to note:b.
    EXPECT_EQ(map.container.read(graphHighlightedPathProvider), (QSet<QString>{"note:a|note:b"}));
    EXPECT_EQ(map.clicks, (QStringList{"note:a>note:b"}));

    // The walk has a single step, so stepping back ends it and restores what stood before it:
    // note:a selected, and density all instead of the walk's direct.
    map.explorer.stepBack();
    EXPECT_FALSE(map.walking());
    EXPECT_EQ(map.selected, QStringLiteral("note:a"));
    EXPECT_EQ(map.density(), GraphDensity::all);
}

TEST(GraphExplorerTest, ClickReportsOnlyForOneNonStructuralHopChosenInThePanel)
{
    // The first row meets every condition for a report and each later row breaks one of them. For
    // example, note:a to note:c has no link of its own and runs through note:b, so it counts as
    // two hops and reports nothing.
    const struct {
        const char *name;
        const char *from;
        const char *to;
        bool fromPanel;
        QStringList clicks;
    } cases[] = {
        {"a manual link chosen in the panel", "note:b", "note:c", true, {"note:b>note:c"}},
        {"the same hop in the finder", "note:b", "note:c", false, {}},
        {"a structural link", "note:a", "project:p", true, {}},
        {"two hops", "note:a", "note:c", true, {}},
        {"only an inferred link", "note:c", "note:d", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each row keeps clicks and walk state of one row out of the next.
        Explorer map;
        // The selected item is the end the hop starts from; without it there would be no pair to
        // report.
        map.explorer.selectItem(QString::fromLatin1(c.from));
        if (c.fromPanel)
            map.explorer.openFromPanel(QString::fromLatin1(c.to));
        else
            map.explorer.openFromFinder(QString::fromLatin1(c.to));
        EXPECT_EQ(map.clicks, c.clicks);
    }
}

TEST(GraphSearchTest, MatchesThePlainTitlesOfTheLoadedGraphInNodeOrder)
{
    GraphData graph;
    graph.nodes = {graphNode(QStringLiteral("note:a"), QStringLiteral("Roadmap review")),
                   graphNode(QStringLiteral("task:b"), QStringLiteral("Call [@Mapleton](person:p1)")),
                   graphNode(QStringLiteral("note:c"), QStringLiteral("Budget")),
                   graphNode(QStringLiteral("task:d"), QStringLiteral("Map the trip"))};
    // An item without a title stays in the graph, and none of the queries below may return it.
    graph.nodes[2].title.clear();
    // task:d is left without a link, yet "MAP" must still return it: being connected plays no part
    // in the search.
    graph.links = {graphLink("note:a", "task:b")};
    struct Case {
        const char *query;
        QStringList keys;
    };
    // Matching ignores case and looks inside words: "MAP" is found in "Roadmap", "@Mapleton" and
    // "Map". A query of blanks returns nothing, not the whole graph.
    const std::vector<Case> cases = {
        {"   ", {}},
        {"MAP", {"note:a", "task:b", "task:d"}},
        // Mention markup is matched as the reader sees it: "@Mapleton", never "person:p1".
        {"person", {}},
        {"@maple", {"task:b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        // Built anew for each query so that the task filter is toggled once from the same starting
        // state; the scheduler comes first because the container uses it until it is destroyed.
        VirtualScheduler scheduler;
        ProviderContainer container(
            scheduler, {graphDataProvider.overrideWithValue(AsyncValue<GraphData>::data(graph))});
        // The filters hide tasks from the map; the search still finds them.
        container.notifier(graphViewModeProvider).set(GraphViewMode::items);
        container.notifier(graphDensityProvider).set(GraphDensity::direct);
        toggleGraphKind(container, QStringLiteral("task"));
        container.notifier(graphSearchQueryProvider).set(QString::fromLatin1(c.query));
        // The results are compared as a list, which fixes their order to that of the nodes; the
        // matches hold the same keys as a set.
        EXPECT_EQ(container.read(graphSearchResultsProvider), c.keys);
        EXPECT_EQ(container.read(graphSearchMatchesProvider), QSet<QString>(c.keys.cbegin(), c.keys.cend()));
    }

    // Before the graph has its first value nothing matches.
    VirtualScheduler scheduler;
    ProviderContainer loading(scheduler,
                              {graphDataProvider.overrideWithValue(AsyncValue<GraphData>::loading())});
    // This query finds three items once the graph is loaded, so the empty result comes from the
    // loading state and not from the text.
    loading.notifier(graphSearchQueryProvider).set(QStringLiteral("map"));
    EXPECT_TRUE(loading.read(graphSearchResultsProvider).isEmpty());
}

TEST(GraphExplorerTest, EscapeClearsTheSelectionThenClosesTheMapAndResetsIt)
{
    Explorer map;
    // Gives the query a value, so that finding it empty after closing proves a reset.
    map.container.notifier(graphSearchQueryProvider).set(QStringLiteral("plan"));
    map.explorer.selectItem(QStringLiteral("note:a"));
    // The first step back is used up by the selection, so the map must not be left yet; the second
    // finds nothing selected and leaves.
    map.explorer.onBack();
    EXPECT_EQ(map.selected, std::nullopt);
    EXPECT_EQ(map.left, 0);
    map.explorer.onBack();
    EXPECT_EQ(map.left, 1);
    EXPECT_EQ(map.container.read(graphSearchQueryProvider), QString());
    EXPECT_EQ(map.container.read(graphViewModeProvider), GraphViewMode::constellation);

    // Selected at density nearby without a walk (as after opening the map on an item): Escape closes it.
    Explorer focused;
    // The density makes the difference: at all, the first step back only clears the selection,
    // while here one step leaves the map although an item is selected.
    focused.container.notifier(graphDensityProvider).set(GraphDensity::nearby);
    focused.selected = QStringLiteral("note:a");
    focused.explorer.onBack();
    EXPECT_EQ(focused.left, 1);
}

TEST(GraphExplorerTest, UnfiledGroupShowsTheWholeMapWithUnlinkedItems)
{
    Explorer map;
    // Starts from direct so that ending at all shows a real change.
    map.container.notifier(graphDensityProvider).set(GraphDensity::direct);
    // This key names a group and is no node of the chain, so it must not end up as the selection.
    map.explorer.walkTo(QStringLiteral("unfiled:all"));
    EXPECT_EQ(map.selected, std::nullopt);
    EXPECT_EQ(map.density(), GraphDensity::all);
    EXPECT_EQ(map.container.read(graphViewModeProvider), GraphViewMode::items);
    EXPECT_FALSE(map.container.read(graphShowOnlyConnectedProvider));
}

TEST(GraphExplorerTest, TheViewChooserNeedsAnItemForDirectAndNearbyAndStartsAFreshWalk)
{
    struct Case {
        OptionalKey context;
        GraphDensity density;
        bool enabled;
    };
    // Density all needs no item, while direct and nearby do. A group key counts as no item, so
    // "unfiled:all" is refused nearby just as an empty context is refused direct.
    const Case cases[] = {
        {std::nullopt, GraphDensity::direct, false},
        {std::nullopt, GraphDensity::all, true},
        {QStringLiteral("unfiled:all"), GraphDensity::nearby, false},
        {QStringLiteral("note:a"), GraphDensity::nearby, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(graphViewChoiceEnabled(c.context, c.density), c.enabled)
            << c.context.value_or("none").toStdString();

    Explorer map;
    // Undoes the items view set by the constructor; otherwise a refused choice that still switched
    // the view would go unnoticed.
    map.container.notifier(graphViewModeProvider).set(GraphViewMode::constellation);
    applyGraphViewChoice(map.container, GraphDensity::direct); // no item yet: nothing changes
    EXPECT_EQ(map.container.read(graphViewModeProvider), GraphViewMode::constellation);
    EXPECT_EQ(map.density(), GraphDensity::all);

    map.explorer.tapItem(QStringLiteral("note:a"));
    map.explorer.openFromPanel(QStringLiteral("note:b"));
    // Stops the test if no walk began, since the later check that walking has ended would then
    // pass without showing anything.
    ASSERT_TRUE(map.walking());
    applyGraphViewChoice(map.container, GraphDensity::nearby);
    EXPECT_EQ(map.container.read(graphViewModeProvider), GraphViewMode::items);
    EXPECT_EQ(map.density(), GraphDensity::nearby);
    EXPECT_FALSE(map.walking());
    EXPECT_EQ(graphDensityDescription(GraphDensity::nearby),
              QStringLiteral("Adds one step beyond direct links and possible matches."));
}

} // namespace
} // namespace quellory::testing
