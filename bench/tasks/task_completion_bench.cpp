// Completing tasks through the task mutations of a wired main window against the stand-in service
// on 127.0.0.1, beside the bare completion request through the same service client (the limit: one
// HTTP round trip and the service's write). Each iteration completes one of 1,000 open tasks; the
// median of the repetitions is the figure to read.

#include "bench/bench_targets.h"
#include "bench/tasks/stand_in_bench_window.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

constexpr int kTaskCount = 1'000;

// The window with 1,000 open tasks.
struct Bench : StandInBenchWindow {
    Bench()
    {
        const auto client = window->container().read(apiClientProvider);
        for (int i = 0; i < kTaskCount; ++i) {
            const auto id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            runToEnd(client->post(QStringLiteral("/tasks"),
                                  JsonBody{{{"id", id.toStdString()}, {"title", "Bench task"}}}));
            ids << id;
        }
        reload();
    }

    QStringList ids;
};

void BM_CompleteThroughTaskMutations(benchmark::State &state)
{
    Bench bench;
    int next = 0;
    std::vector<qint64> nanos;
    QElapsedTimer timer;
    for (auto _ : state) {
        if (next == kTaskCount) {
            state.SkipWithError("ran out of open tasks");
            break;
        }
        timer.start();
        runToEnd(bench.window->mutations().completeGuarded(bench.ids[next++]));
        nanos.push_back(timer.nsecsElapsed());
    }
    state.counters["median_us"] = medianMicros(std::move(nanos));
    state.counters["active_tasks_left"] = double(bench.window->activeIds().size());
}

void BM_CompleteRequestOnly(benchmark::State &state)
{
    Bench bench;
    const auto client = bench.window->container().read(apiClientProvider);
    int next = 0;
    std::vector<qint64> nanos;
    QElapsedTimer timer;
    for (auto _ : state) {
        if (next == kTaskCount) {
            state.SkipWithError("ran out of open tasks");
            break;
        }
        timer.start();
        runToEnd(client->post(QStringLiteral("/tasks/") + bench.ids[next++] + QStringLiteral("/complete"),
                              JsonBody{Json::object()}));
        nanos.push_back(timer.nsecsElapsed());
    }
    state.counters["median_us"] = medianMicros(std::move(nanos));
}

} // namespace

BENCHMARK(BM_CompleteThroughTaskMutations)->Iterations(kTaskCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompleteRequestOnly)->Iterations(kTaskCount)->Unit(benchmark::kMicrosecond);

// A completion answered within a tenth of a second reads as immediate.
QUELLORY_BENCH_TARGET({.figure = "BM_CompleteThroughTaskMutations",
                       .floor = "BM_CompleteRequestOnly",
                       .goal = 100'000,
                       .counter = "median_us"});
