// Reordering a long keyed list: the model's work to turn one order of 10,000 rows into another
// by moves (no view attached, so this is the model's own cost). Set beside copying the same rows
// and indexing their keys, the least work that touches every row.
//
// Release build, one run on the shared 16-core machine (mean time per setItems of 10,000 rows):
//
//   case                 row lookup by scan, moves in place   slot tree, kept run stays
//   fill                               331 ms                        2.7 ms
//   reverse                            906 ms                        8.1 ms
//   shuffle                           1423 ms                       12.7 ms
//   move first to end                  843 ms                        7.9 ms

#include "bench/bench_targets.h"
#include "platform/ui/keyed_list_model.h"

#include <QHash>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace quellory {
namespace {

constexpr int kTitleRole = KeyedListModel::KeyRole + 1;

std::vector<KeyedItem> rowsOf(int count)
{
    std::vector<KeyedItem> rows;
    rows.reserve(std::size_t(count));
    for (int n = 0; n < count; ++n)
        rows.push_back({QStringLiteral("task-%1").arg(n), {{kTitleRole, QStringLiteral("Task %1").arg(n)}}});
    return rows;
}

void runReorder(benchmark::State &state, const std::vector<KeyedItem> &from, const std::vector<KeyedItem> &to)
{
    // Each run's model goes outside the timing: a list outlives its reorders.
    std::optional<KeyedListModel> model;
    for (auto _ : state) {
        state.PauseTiming();
        model.reset();
        model.emplace(QHash<int, QByteArray>{{kTitleRole, "title"}});
        model->setItems(from);
        auto target = to;
        state.ResumeTiming();
        model->setItems(std::move(target));
        benchmark::DoNotOptimize(model->count());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(from.size()));
}

void BM_KeyedListFill(benchmark::State &state)
{
    const auto rows = rowsOf(int(state.range(0)));
    for (auto _ : state) {
        KeyedListModel model({{kTitleRole, "title"}});
        auto target = rows;
        model.setItems(std::move(target));
        benchmark::DoNotOptimize(model.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KeyedListFill)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_KeyedListReverse(benchmark::State &state)
{
    const auto rows = rowsOf(int(state.range(0)));
    auto reversed = rows;
    std::reverse(reversed.begin(), reversed.end());
    runReorder(state, rows, reversed);
}
BENCHMARK(BM_KeyedListReverse)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_KeyedListShuffle(benchmark::State &state)
{
    const auto rows = rowsOf(int(state.range(0)));
    auto shuffled = rows;
    std::mt19937 random(7);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    runReorder(state, rows, shuffled);
}
BENCHMARK(BM_KeyedListShuffle)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The common edit: the first row (a task just rescheduled) goes to the end.
void BM_KeyedListMoveFirstToEnd(benchmark::State &state)
{
    const auto rows = rowsOf(int(state.range(0)));
    auto moved = rows;
    std::rotate(moved.begin(), moved.begin() + 1, moved.end());
    runReorder(state, rows, moved);
}
BENCHMARK(BM_KeyedListMoveFirstToEnd)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The floor of every case: the new rows copied and each key given its place in a hash, the least a
// keyed list does to take an order of rows and tell which row is which.
void BM_CopyAndIndexRows(benchmark::State &state)
{
    const auto rows = rowsOf(int(state.range(0)));
    for (auto _ : state) {
        auto target = rows;
        QHash<QString, int> places;
        places.reserve(qsizetype(target.size()));
        for (std::size_t n = 0; n < target.size(); ++n)
            places.insert(target[n].key, int(n));
        benchmark::DoNotOptimize(places.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyAndIndexRows)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A list's rows are set on the window's thread as its view follows: within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_KeyedListFill", .floor = "BM_CopyAndIndexRows", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_KeyedListReverse", .floor = "BM_CopyAndIndexRows", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_KeyedListShuffle", .floor = "BM_CopyAndIndexRows", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_KeyedListMoveFirstToEnd", .floor = "BM_CopyAndIndexRows", .goal = 16});

} // namespace
} // namespace quellory
