// Replaying 1,000 queued operations (creates, then an edit of each) against a stand-in service
// process on 127.0.0.1: one request, one settling write per operation.

#include "bench/bench_targets.h"
#include "bench/sync/replay_bench_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>

using namespace quellory;

namespace {

constexpr int kTasks = 500;
constexpr int kOperations = 2 * kTasks;

struct Service {
    QTemporaryDir dir;
    QProcess process;
    std::shared_ptr<HttpClient> client;

    bool start()
    {
        process.start(QStringLiteral(STAND_IN_SERVICE_PATH),
                      {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--url-file"),
                       dir.filePath(QStringLiteral("url")), QStringLiteral("--database"),
                       dir.filePath(QStringLiteral("service.sqlite"))});
        if (!process.waitForStarted() || !process.waitForReadyRead(30000))
            return false;
        QFile urlFile(dir.filePath(QStringLiteral("url")));
        if (!urlFile.open(QIODevice::ReadOnly))
            return false;
        client = replaybench::signedInClient(QString::fromUtf8(urlFile.readAll()).trimmed());
        return true;
    }
    ~Service()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(30000);
    }
};

void BM_ReplayThousandOperations(benchmark::State &state)
{
    Service service;
    if (!service.start()) {
        state.SkipWithError("the stand-in service did not start");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        if (!replaybench::replayRound(state, service.client, round++, kTasks))
            break;
    }
    state.counters["ops/s"] =
        benchmark::Counter(double(kOperations), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SameRequestsSentDirectly(benchmark::State &state)
{
    Service service;
    if (!service.start()) {
        state.SkipWithError("the stand-in service did not start");
        return;
    }
    int round = replaybench::kFloorRounds;
    for (auto _ : state)
        replaybench::sendDirectly(*service.client, round++, kTasks);
    state.counters["ops/s"] =
        benchmark::Counter(double(kOperations), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_ReplayThousandOperations)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SameRequestsSentDirectly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// A background job: the replay's own bookkeeping and settling writes at most what the requests cost.
QUELLORY_BENCH_TARGET({.figure = "BM_ReplayThousandOperations",
                       .floor = "BM_SameRequestsSentDirectly",
                       .maxRatio = 2});
