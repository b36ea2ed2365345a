// One whole layout run of the connections map over 2,000 items and 5,000 links, as the layout worker
// does it: init, then steps until converged. Beside it, the floor of the same number of steps that
// only copy the positions out, which every step must do anyway.
#include "bench/bench_targets.h"
#include "features/map/force_graph_layout.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace quellory {
namespace {

constexpr int kItems = 2000;
constexpr int kLinks = 5000;

GraphData workspace()
{
    GraphData data;
    for (int i = 0; i < kItems; ++i) {
        GraphNode node;
        node.type = i % 3 == 0 ? QStringLiteral("task") : QStringLiteral("note");
        node.id = QString::number(i);
        data.nodes.push_back(node);
    }
    QRandomGenerator random(7);
    for (int i = 0; i < kLinks; ++i) {
        GraphEdge link;
        const GraphNode &a = data.nodes[std::size_t(random.bounded(kItems))];
        const GraphNode &b = data.nodes[std::size_t(random.bounded(kItems))];
        link.sourceType = a.type;
        link.sourceId = a.id;
        link.targetType = b.type;
        link.targetId = b.id;
        data.links.push_back(link);
    }
    return data;
}

void BM_ForceLayoutRun(benchmark::State &state)
{
    const GraphData data = workspace();
    int steps = 0;
    for (auto _ : state) {
        ForceGraphLayout layout;
        layout.init(data);
        GraphLayoutSnapshot snapshot;
        steps = 0;
        do {
            snapshot = layout.step();
            ++steps;
        } while (!snapshot.converged);
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_ForceLayoutRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PositionsCopyFloor(benchmark::State &state)
{
    const GraphData data = workspace();
    ForceGraphLayout layout;
    layout.init(data);
    for (auto _ : state) {
        for (int i = 0; i < 111; ++i)
            benchmark::DoNotOptimize(layout.positions());
    }
}
BENCHMARK(BM_PositionsCopyFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace quellory

QUELLORY_BENCH_TARGET({.figure = "BM_ForceLayoutRun", .floor = "BM_PositionsCopyFloor"});
