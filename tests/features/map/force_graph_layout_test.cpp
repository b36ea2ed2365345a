// The force-directed layout: placement, convergence, determinism, pins and the quadtree it stands on.

#include "features/map/force_graph_layout.h"
#include "features/map/graph_metrics.h"
#include "features/map/point_quadtree.h"
#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quellory::testing {
namespace {

// Node i gets the key "note:i", and a link is a pair of such numbers. The numbers are not checked
// against the node count.
GraphData graphOf(int nodes, const std::vector<std::pair<int, int>> &links)
{
    GraphData data;
    for (int i = 0; i < nodes; ++i)
        data.nodes.push_back(graphNode(QStringLiteral("note:%1").arg(i)));
    for (const auto &[a, b] : links)
        data.links.push_back(graphLink(QStringLiteral("note:%1").arg(a), QStringLiteral("note:%1").arg(b)));
    return data;
}

struct LayoutRun {
    GraphLayoutSnapshot last;
    int steps = 0;
};

// Steps at least once, so the last snapshot is filled even for a layout that has already
// converged. The limit of 400 lies above the 301 steps the tests allow: a layout that does not
// settle ends the loop with converged false and fails an expectation instead of hanging.
LayoutRun runToConvergence(ForceGraphLayout &layout)
{
    LayoutRun run;
    do {
        run.last = layout.step();
        ++run.steps;
    } while (!run.last.converged && run.steps < 400);
    return run;
}

// Compares each pair once, by the distance between centres. Fewer than two positions give
// infinity, so callers ask for it only when there is a pair.
double minimumGap(const GraphPositions &positions)
{
    double gap = std::numeric_limits<double>::infinity();
    for (auto a = positions.cbegin(); a != positions.cend(); ++a)
        for (auto b = std::next(a); b != positions.cend(); ++b)
            gap = std::min(gap, std::hypot(a->x() - b->x(), a->y() - b->y()));
    return gap;
}

TEST(ForceGraphLayoutTest, SmallGraphsConvergeTheSameWayOnEveryRun)
{
    const struct {
        const char *name;
        GraphData data;
    } cases[] = {
        {"one node", graphOf(1, {})},
        {"a pair", graphOf(2, {{0, 1}})},
        {"a triangle", graphOf(3, {{0, 1}, {1, 2}, {2, 0}})},
        {"a star", graphOf(8, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}})},
        {"two parts", graphOf(6, {{0, 1}, {1, 2}, {3, 4}})},
        {"a chain with a link to a missing node", [] {
             // The link's other end is not among the nodes. It must not gain a position, which the
             // size check below would notice: five nodes, five positions.
             GraphData data = graphOf(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
             data.links.push_back(graphLink("note:0", "note:gone"));
             return data;
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Two separate layouts get the same data and must agree step for step, so placement and
        // jitter may depend on nothing but the graph.
        ForceGraphLayout first;
        first.init(c.data);
        ForceGraphLayout second;
        second.init(c.data);
        const LayoutRun a = runToConvergence(first);
        const LayoutRun b = runToConvergence(second);
        EXPECT_TRUE(a.last.converged);
        // Even a graph at rest takes 41 steps, as the single node below shows, so fewer would mean
        // that convergence was declared early.
        EXPECT_GE(a.steps, 41);
        EXPECT_LE(a.steps, 301);
        EXPECT_EQ(a.last.positions, b.last.positions);
        EXPECT_EQ(a.last.positions.size(), qsizetype(c.data.nodes.size()));
        // Collision keeps items apart: two small nodes need 14 + 14 + 20 between centres; the pass
        // removes a share of the overlap each step, so allow some slack.
        if (c.data.nodes.size() > 1)
            EXPECT_GT(minimumGap(a.last.positions), 30);
    }
}

TEST(ForceGraphLayoutTest, EmptyAndSingleNodeGraphs)
{
    ForceGraphLayout empty;
    empty.init(GraphData{});
    // With no nodes there is nothing to settle: the layout is converged right after init(), and a
    // step returns an empty snapshot without advancing the iteration.
    EXPECT_TRUE(empty.converged());
    EXPECT_EQ(empty.step(), (GraphLayoutSnapshot{{}, true, 0}));
    EXPECT_EQ(empty.iteration(), 0);

    ForceGraphLayout single;
    single.init(graphOf(1, {}));
    const QPointF placed = single.positions().value("note:0");
    // Spiral radius 300 at angle 0 plus the offset 500, jittered by at most 7.5 each way.
    EXPECT_NEAR(placed.x(), 800, 7.5);
    EXPECT_NEAR(placed.y(), 500, 7.5);
    const LayoutRun run = runToConvergence(single);
    EXPECT_EQ(run.steps, 41);
    // Nothing pushes or pulls a lone node, so it ends where init() placed it; the jitter belongs
    // to the placement and is not added again by a step.
    EXPECT_EQ(run.last.positions.value("note:0"), placed);
}

TEST(ForceGraphLayoutTest, SameSpotNodesAreSeparatedReproducibly)
{
    const GraphData data = graphOf(2, {});
    // At distance zero there is no direction to push in, so the layout has to pick one itself. One
    // step must part the nodes, and a second layout must pick the same direction.
    const GraphPositions seed{{"note:0", {100, 100}}, {"note:1", {100, 100}}};
    ForceGraphLayout first;
    first.initWithSeed(data, seed);
    ForceGraphLayout second;
    second.initWithSeed(data, seed);
    const GraphLayoutSnapshot a = first.step();
    EXPECT_NE(a.positions.value("note:0"), a.positions.value("note:1"));
    EXPECT_EQ(a.positions, second.step().positions);
}

TEST(ForceGraphLayoutTest, PinnedNodeHoldsItsPlaceWhileOthersMove)
{
    ForceGraphLayout layout;
    layout.init(graphOf(4, {{0, 1}, {0, 2}, {0, 3}}));
    layout.pin("note:0", 500, 500);
    // A pin for a key the graph does not have is accepted without effect.
    layout.pin("note:unknown", 1, 1);
    // Taken after the pins, so that the comparison for note:1 shows movement caused by the steps
    // alone.
    const GraphPositions start = layout.positions();
    const LayoutRun run = runToConvergence(layout);
    EXPECT_EQ(run.last.positions.value("note:0"), QPointF(500, 500));
    EXPECT_NE(run.last.positions.value("note:1"), start.value("note:1"));
    layout.unpin("note:0");
    // The run ended converged. Letting the node go makes the layout unsettled again, since forces
    // may now move it.
    EXPECT_FALSE(layout.converged());
    layout.reheat();
    EXPECT_EQ(layout.iteration(), 0);
}

TEST(ForceGraphLayoutTest, InferredLinksPullButAddNoMass)
{
    // With an inferred link the two ends end up closer than without it, and both stay the small size.
    GraphData linked = graphOf(2, {});
    linked.links.push_back(graphLink("note:0", "note:1", EdgeSourceKind::system, EdgeRelationshipState::inferred));
    ForceGraphLayout pulled;
    pulled.init(linked);
    ForceGraphLayout free;
    free.init(graphOf(2, {}));
    // Each run is a temporary that lives until the whole comparison is done, so passing its
    // positions by reference is fine.
    EXPECT_LT(minimumGap(runToConvergence(pulled).last.positions), minimumGap(runToConvergence(free).last.positions));
}

TEST(PointQuadtreeTest, NearestRangeAndBodies)
{
    PointQuadtree tree(0, 0, 100, 100);
    // Ten points on the diagonal, from (1, 1) to (91, 91).
    for (int i = 0; i < 10; ++i)
        tree.insert(QStringLiteral("p%1").arg(i), QPointF(i * 10 + 1, i * 10 + 1));
    tree.insert("outside", QPointF(100, 5)); // right edge is exclusive
    // The point on the edge was dropped without an error, so the count is the way to tell.
    EXPECT_EQ(tree.count(), 10);
    // p3 lies at (31, 31), about 1.414 from the query. A radius of 5 finds it, while 1.4 falls
    // just short.
    EXPECT_EQ(tree.nearest(QPointF(30, 30), 5)->key, QStringLiteral("p3"));
    EXPECT_FALSE(tree.nearest(QPointF(30, 30), 1.4).has_value()); // strictly closer than the radius
    std::vector<QString> keys;
    tree.collectInRect(0, 0, 31, 31, keys); // right and bottom exclusive: 31, 31 is left out
    EXPECT_EQ(keys, (std::vector<QString>{"p0", "p1", "p2"}));
    int bodies = 0;
    // From far away cells may be reported as one body with a count. However they are merged, the
    // counts must add up to the ten points, with none lost or counted twice.
    tree.forEachBody(QPointF(200, 200), 0.8, [&](QPointF, int count, double) { bodies += count; });
    EXPECT_EQ(bodies, 10);

    // A lone point is no body for a query at its own place.
    PointQuadtree lone(0, 0, 100, 100);
    lone.insert("only", QPointF(5, 5));
    bodies = 0;
    lone.forEachBody(QPointF(5, 5), 0.8, [&](QPointF, int count, double) { bodies += count; });
    EXPECT_EQ(bodies, 0);
}

TEST(PointQuadtreeTest, AResetTreeHoldsOnlyWhatComesAfter)
{
    // Numbered points, as the layout files its nodes; many on one spot split cells down to the
    // depth limit.
    BasicPointQuadtree<int> tree(0, 0, 100, 100);
    // Points 0 to 19 share one spot; 20 to 39 lie in a row at y 90.
    for (int i = 0; i < 40; ++i)
        tree.insert(i, i < 20 ? QPointF(50, 50) : QPointF(i, 90));
    EXPECT_EQ(tree.count(), 40);
    // Replaces the bounds as well as the contents. The new area does not overlap the inside of the
    // old one, so anything left over would show in the count, the centroid or the searches below.
    tree.reset(-100, -100, 0, 0);
    tree.insert(7, QPointF(-10, -10));
    tree.insert(8, QPointF(10, 10)); // outside the new bounds
    EXPECT_EQ(tree.count(), 1);
    EXPECT_EQ(tree.centroid(), QPointF(-10, -10));
    std::vector<int> found;
    // This rectangle reaches beyond the tree's bounds and covers point 8 too, which must still be
    // missing because it was never taken in.
    tree.collectInRect(-100, -100, 100, 100, found);
    EXPECT_EQ(found, std::vector<int>{7});
    EXPECT_FALSE(tree.nearest(QPointF(50, 50), 10).has_value());
}

TEST(GraphMetricsTest, RadiusByDegreeCountAndSize)
{
    // Degree 11 gives 27 among 201 nodes but 21.6 among 501: nodes shrink as the graph grows. With
    // a size given, degree 1 yields 24 for 0.25 and 36 for 2, and a negative size still yields a
    // radius of 12.
    const struct {
        int degree;
        int nodes;
        std::optional<double> size;
        double radius;
    } cases[] = {{0, 10, {}, 14}, {3, 10, {}, 20},     {6, 10, {}, 28},   {11, 501, {}, 21.6},
                 {11, 201, {}, 27}, {1, 10, 2.0, 36}, {1, 10, 0.25, 24}, {1, 10, -1.0, 12}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(graphNodeRadius(c.degree, c.nodes, c.size), c.radius) << c.degree << " " << c.nodes;
    // Plain inverses would be 10 and 0.1. The result is held between bounds, so far out it stops
    // at 4 and close in at 0.2.
    EXPECT_DOUBLE_EQ(inverseZoom(0.1), 4);
    EXPECT_DOUBLE_EQ(inverseZoom(10), 0.2);
}

} // namespace
} // namespace quellory::testing
