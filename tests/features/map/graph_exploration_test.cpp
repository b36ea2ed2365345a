// What the map shows around its focus: explored data, neighbour ranking and limit, paths and the walk.

#include "features/map/graph_exploration.h"
#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using enum EdgeSourceKind;
using enum EdgeRelationshipState;

QSet<QString> allKinds()
{
    const QStringList &kinds = graphItemKinds();
    return QSet<QString>(kinds.cbegin(), kinds.cend());
}

// task:f is the focus. note:d is a direct manual neighbour, project:p reached by a structural link,
// note:i only an inferred match, person:w a weak link of the focus, note:s one step beyond note:d,
// note:q one step beyond the project, note:z alone, and goal:a and goal:b joined by a weak link.
GraphData neighbourhood()
{
    GraphData data;
    for (const char *key : {"task:f", "note:d", "project:p", "note:i", "person:w", "note:s", "note:q", "note:z",
                            "goal:a", "goal:b"})
        data.nodes.push_back(graphNode(QString::fromLatin1(key)));
    data.links = {graphLink("task:f", "note:d"),
                  graphLink("project:p", "task:f", structural),
                  graphLink("note:i", "task:f", system, inferred),
                  graphLink("task:f", "person:w", manual, established, 0.1, EdgeTier::weak),
                  graphLink("note:d", "note:s", system),
                  graphLink("project:p", "note:q", manual),
                  graphLink("goal:a", "goal:b", manual, established, 0.2, EdgeTier::weak)};
    data.total = 12;
    return data;
}

TEST(ExploredGraphDataTest, DensityDecidesTheNeighbourhood)
{
    const struct {
        const char *name;
        GraphDensity density;
        bool showWeak;
        QStringList keys;
    } cases[] = {
        {"workspace hides weak links and their lonely ends", GraphDensity::all, false,
         {"task:f", "note:d", "project:p", "person:w", "note:s", "note:q"}},
        {"workspace with weak links", GraphDensity::all, true,
         {"task:f", "note:d", "project:p", "person:w", "note:s", "note:q", "goal:a", "goal:b"}},
        {"direct: one established link away", GraphDensity::direct, false, {"task:f", "note:d", "project:p", "person:w"}},
        {"nearby: possible matches and one step beyond strong neighbours", GraphDensity::nearby, false,
         {"task:f", "note:d", "project:p", "note:i", "person:w", "note:s"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const GraphData shown = buildExploredGraphData(neighbourhood(), c.density, allKinds(),
                                                       QStringLiteral("task:f"), true, c.showWeak);
        EXPECT_EQ(nodeKeys(shown), c.keys);
        EXPECT_EQ(shown.total, 12);
    }
}

TEST(ExploredGraphDataTest, DegreesCountOnlyTheEstablishedLinksStillShown)
{
    const GraphData nearby = buildExploredGraphData(neighbourhood(), GraphDensity::nearby, allKinds(),
                                                    QStringLiteral("task:f"), true, false);
    const GraphData direct = buildExploredGraphData(neighbourhood(), GraphDensity::direct, allKinds(),
                                                    QStringLiteral("task:f"), true, false);
    const auto degreeOf = [](const GraphData &data, const char *key) {
        for (const GraphNode &node : data.nodes)
            if (node.key() == QLatin1String(key))
                return node.degree;
        return -1;
    };
    EXPECT_EQ(degreeOf(nearby, "task:f"), 3); // the inferred match does not count
    EXPECT_EQ(degreeOf(nearby, "note:d"), 2);
    EXPECT_EQ(degreeOf(direct, "note:d"), 1); // note:s is not shown in direct
}

TEST(ExploredGraphDataTest, FiltersKeepTheFocusAndCountHiddenIsolatedItems)
{
    // The focus's kind is filtered out; it stays with its neighbours of shown kinds.
    const GraphData notesOnly = buildExploredGraphData(neighbourhood(), GraphDensity::direct, {QStringLiteral("note")},
                                                       QStringLiteral("task:f"), true, false);
    EXPECT_EQ(nodeKeys(notesOnly), (QStringList{"task:f", "note:d"}));

    // A focus without kept links stays alone and is not counted as hidden.
    GraphData lonely = neighbourhood();
    const GraphData alone = buildExploredGraphData(lonely, GraphDensity::direct, allKinds(), QStringLiteral("note:z"),
                                                   true, false);
    EXPECT_EQ(nodeKeys(alone), (QStringList{"note:z"}));
    EXPECT_EQ(alone.hiddenIsolatedCount, 4); // goal:a, goal:b, note:i and person:w

    // No focus, or one that matches nothing, gives nothing outside the workspace density.
    for (const std::optional<QString> &focus : {std::optional<QString>(), std::optional<QString>("note:none")})
        EXPECT_TRUE(buildExploredGraphData(lonely, GraphDensity::nearby, allKinds(), focus, true, false).nodes.empty());
}

TEST(ExploredGraphDataTest, FocusResolvesThroughStackedOccurrences)
{
    GraphData data = neighbourhood();
    data.nodes[0].stackedIds = {"f", "f2"};
    const GraphData shown = buildExploredGraphData(data, GraphDensity::direct, allKinds(), QStringLiteral("task:f2"),
                                                   true, false);
    EXPECT_EQ(nodeKeys(shown).first(), QStringLiteral("task:f"));
    EXPECT_EQ(resolveGraphNodeKey(data, "task:f2"), QStringLiteral("task:f"));
    EXPECT_EQ(resolveGraphNodeKey(data, "task:f:2"), std::nullopt);
}

GraphData star(int neighbours)
{
    GraphData data;
    data.nodes.push_back(graphNode("task:f"));
    for (int i = 0; i < neighbours; ++i) {
        const QString key = QStringLiteral("note:n%1").arg(i, 2, 10, QLatin1Char('0'));
        data.nodes.push_back(graphNode(key));
        data.links.push_back(graphLink("task:f", key, manual, established, 0.5 + i / 100.0));
    }
    return data;
}

TEST(NeighbourLimitTest, KeepsTheBestRankedNeighboursUpToTheLimit)
{
    const GraphData full = limitGraphNeighbours(star(24), QStringLiteral("task:f"), kDefaultGraphNeighbourLimit, {});
    EXPECT_EQ(full.nodes.size(), 25u);
    EXPECT_EQ(full.hiddenNeighbourCount, 0);

    const GraphData limited = limitGraphNeighbours(star(25), QStringLiteral("task:f"), kDefaultGraphNeighbourLimit, {});
    EXPECT_EQ(limited.nodes.size(), 25u);
    EXPECT_EQ(limited.hiddenNeighbourCount, 1);
    EXPECT_EQ(limited.hiddenLinkCount, 1);
    EXPECT_FALSE(nodeKeys(limited).contains("note:n00")); // the lightest link goes

    // A path item stays without taking a ranked slot.
    const GraphData withPath = limitGraphNeighbours(star(25), QStringLiteral("task:f"), 24, {"note:n00"});
    EXPECT_EQ(withPath.nodes.size(), 26u);

    // A focus named by an occurrence folded into the series node keeps that node and ranks around it.
    GraphData series = star(25);
    series.nodes.front().stackedIds = {QStringLiteral("f"), QStringLiteral("f2")};
    const GraphData byOccurrence =
        limitGraphNeighbours(series, QStringLiteral("task:f2"), kDefaultGraphNeighbourLimit, {});
    EXPECT_TRUE(nodeKeys(byOccurrence).contains("task:f"));
    EXPECT_EQ(nodeKeys(byOccurrence), nodeKeys(limited));
}

TEST(NeighbourLimitTest, RanksDirectThenStructuralThenSecondStepAndPrefersEstablished)
{
    GraphData data;
    for (const char *key : {"task:f", "project:heavy", "note:second", "note:inferred", "note:established",
                            "goal:light", "note:far"})
        data.nodes.push_back(graphNode(QString::fromLatin1(key)));
    data.links = {graphLink("project:heavy", "task:f", structural, established, 5.0),
                  graphLink("task:f", "note:inferred", system, inferred, 0.6),
                  graphLink("task:f", "note:established", manual, established, 0.6),
                  graphLink("task:f", "goal:light", manual, established, 0.1),
                  graphLink("note:second", "note:far", manual, established, 9.0)};
    const auto kept = [&](int limit) {
        QStringList keys = nodeKeys(limitGraphNeighbours(data, QStringLiteral("task:f"), limit, {}));
        keys.removeOne("task:f");
        return keys;
    };
    EXPECT_EQ(kept(1), (QStringList{"note:established"}));
    EXPECT_EQ(kept(2), (QStringList{"note:inferred", "note:established"}));
    EXPECT_EQ(kept(3), (QStringList{"note:inferred", "note:established", "goal:light"}));
    EXPECT_EQ(kept(4), (QStringList{"project:heavy", "note:inferred", "note:established", "goal:light"}));
    // Without a focus nothing is limited.
    EXPECT_EQ(limitGraphNeighbours(data, std::nullopt, 1, {}).nodes.size(), data.nodes.size());
}

TEST(GraphPathTest, ShortestEstablishedPathOfAtMostSixLinks)
{
    GraphData chain;
    for (int i = 0; i <= 8; ++i)
        chain.nodes.push_back(graphNode(QStringLiteral("note:%1").arg(i)));
    for (int i = 0; i < 8; ++i)
        chain.links.push_back(graphLink(QStringLiteral("note:%1").arg(i), QStringLiteral("note:%1").arg(i + 1)));
    chain.links.push_back(graphLink("note:0", "note:8", system, inferred));

    EXPECT_EQ(findGraphPath(chain, "note:2", "note:2"), (QStringList{"note:2"}));
    EXPECT_EQ(findGraphPath(chain, "note:0", "note:3"), (QStringList{"note:0", "note:1", "note:2", "note:3"}));
    EXPECT_EQ(findGraphPath(chain, "note:0", "note:6").size(), 7);
    EXPECT_TRUE(findGraphPath(chain, "note:0", "note:7").isEmpty()); // seven links, and the inferred one never counts
    EXPECT_TRUE(findGraphPath(chain, "note:0", "note:8").isEmpty());
    ASSERT_NE(findGraphEdgeBetween(chain, "note:8", "note:0"), nullptr);
    EXPECT_TRUE(findGraphEdgeBetween(chain, "note:8", "note:0")->inferred());
}

TEST(GraphWalkTest, PushGoesForwardBackAndToTheBase)
{
    const GraphWalkStep before{std::nullopt, GraphDensity::all, GraphViewMode::items};
    const auto step = [](const char *key) {
        return GraphWalkStep{QString::fromLatin1(key), GraphDensity::direct, GraphViewMode::items};
    };
    GraphWalk walk;
    walk = pushGraphWalk(walk, step("note:a"), before);
    EXPECT_EQ(walk.base, before);
    walk = pushGraphWalk(walk, step("note:b"), step("note:a"));
    EXPECT_EQ(walk.history.size(), 2u);
    EXPECT_EQ(pushGraphWalk(walk, step("note:b"), step("note:b")), walk); // already there
    walk = pushGraphWalk(walk, step("note:a"), step("note:b"));         // back to the previous item
    EXPECT_EQ(walk.history, (std::vector<GraphWalkStep>{step("note:a")}));
    EXPECT_EQ(walk.previousStep(), before);

    // From the first step back to the item the walk started on: the walk is over.
    GraphWalk fromItem;
    fromItem = pushGraphWalk(fromItem, step("note:b"), step("note:x"));
    fromItem = pushGraphWalk(fromItem, step("note:x"), step("note:b"));
    EXPECT_FALSE(fromItem.walking());
    EXPECT_EQ(fromItem.base.focusedItem, QStringLiteral("note:x"));
}

} // namespace
} // namespace quellory::testing
