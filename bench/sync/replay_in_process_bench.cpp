// Replaying 1,000 queued operations (a create, then an edit, of 500 tasks) against a stand-in
// service living in this process on 127.0.0.1 with its data in memory: the client's and the
// service's work share one thread and no service disk writes are counted, so the figure is the
// replay's own cost per operation with the network stack in between. Beside it, the same requests
// sent straight with the client.

#include "bench/bench_targets.h"
#include "bench/sync/replay_bench_support.h"
#include "tools/stand-in-service/stand_in_service.h"

using namespace quellory;

namespace {

constexpr int kTasks = 500;
constexpr int kOperations = 2 * kTasks;

void BM_ReplayAgainstInProcessService(benchmark::State &state)
{
    StandInService service;
    service.start();
    const auto client = replaybench::signedInClient(service.baseUrl().toString());
    int round = 0;
    for (auto _ : state) {
        if (!replaybench::replayRound(state, client, round++, kTasks))
            break;
    }
    state.counters["ops/s"] =
        benchmark::Counter(double(kOperations), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SameRequestsSentDirectly(benchmark::State &state)
{
    StandInService service;
    service.start();
    const auto client = replaybench::signedInClient(service.baseUrl().toString());
    int round = replaybench::kFloorRounds;
    for (auto _ : state)
        replaybench::sendDirectly(*client, round++, kTasks);
    state.counters["ops/s"] =
        benchmark::Counter(double(kOperations), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_ReplayAgainstInProcessService)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SameRequestsSentDirectly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// A background job: the replay's own bookkeeping and settling writes at most what the requests cost.
QUELLORY_BENCH_TARGET({.figure = "BM_ReplayAgainstInProcessService",
                       .floor = "BM_SameRequestsSentDirectly",
                       .maxRatio = 2});
