// One scroll update of the editor's scrollbar over a note of 5,000 blocks (the visible ones
// measured, every other one estimated, the thumb moved) beside the bare sum of 5,000 heights, which
// is the floor of any estimate of the content's height.
#include "bench/bench_targets.h"
#include "features/editor/view/editor_scroll_model.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace quellory {
namespace {

constexpr int kBlocks = 5000;

std::vector<ScrollItem> items()
{
    const QString kinds[] = {QStringLiteral("paragraph"), QStringLiteral("heading2"),
                             QStringLiteral("bulleted_list"), QStringLiteral("todo_list")};
    std::vector<ScrollItem> list;
    list.reserve(kBlocks);
    for (int i = 0; i < kBlocks; ++i)
        list.push_back({QString::number(i), kinds[i % 4], qint64(20 + (i * 37) % 400)});
    return list;
}

void BM_BareHeightSum(benchmark::State &state)
{
    std::vector<double> heights(kBlocks);
    for (int i = 0; i < kBlocks; ++i)
        heights[size_t(i)] = 24 + (i * 37) % 400 / 10.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(heights.data());
        benchmark::DoNotOptimize(std::accumulate(heights.begin(), heights.end(), 0.0));
    }
}
BENCHMARK(BM_BareHeightSum)->Unit(benchmark::kMillisecond);

void BM_ScrollUpdate(benchmark::State &state)
{
    EditorScrollModel model;
    model.setItems(items());
    int first = 0;
    for (auto _ : state) {
        // Twenty blocks on screen, two pixels further down each update.
        std::vector<VisibleItem> visible;
        double top = -double(first % 24);
        for (int index = first / 24; index < kBlocks && top < 800; ++index, top += 40)
            visible.push_back({index, top, top + 40});
        model.update(visible, 800, 600, false);
        benchmark::DoNotOptimize(model.fraction());
        first = (first + 2) % (kBlocks * 20);
    }
}
BENCHMARK(BM_ScrollUpdate)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quellory

QUELLORY_BENCH_TARGET({.figure = "BM_ScrollUpdate", .floor = "BM_BareHeightSum", .maxRatio = 3});
