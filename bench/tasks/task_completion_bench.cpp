// Completing tasks through the task mutations of a wired main window against the stand-in service
// on 127.0.0.1, beside the bare completion request through the same service client (the limit: one
// HTTP round trip and the service's write). Each iteration completes one of 1,000 open tasks; the
// median of the repetitions is the figure to read.

#include "tests/features/tasks/integration/tasks_window.h"

#include "tools/stand-in-service/stand_in_service.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace quellory;
using namespace quellory::testing;

namespace {

constexpr int kTaskCount = 1'000;

// The median of the per-completion times, in microseconds.
double medianMicros(std::vector<qint64> nanos)
{
    if (nanos.empty())
        return 0;
    std::nth_element(nanos.begin(), nanos.begin() + nanos.size() / 2, nanos.end());
    return double(nanos[nanos.size() / 2]) / 1000.0;
}

struct Bench {
    Bench()
    {
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
        window = std::make_unique<TasksWindow>(scheduler, config, QStringLiteral("bench"));
        runToEnd(window->auth().registerAccount(QStringLiteral("bench%1@example.com").arg(++s_accounts),
                                                QStringLiteral("correct horse"), QStringLiteral("Ada")));
        spinUntil([&] { return window->sync()->completedCycles() >= 1; }, std::chrono::seconds(5));
        window->mount();
        const auto client = window->container().read(apiClientProvider);
        for (int i = 0; i < kTaskCount; ++i) {
            const auto id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            runToEnd(client->post(QStringLiteral("/tasks"),
                                  JsonBody{{{"id", id.toStdString()}, {"title", "Bench task"}}}));
            ids << id;
        }
        runToEnd(window->sync()->syncNowForced());
        runToEnd(window->container().notifier(tasksProvider).refresh());
    }
    ~Bench()
    {
        window.reset();
        service.stop();
    }

    static inline int s_accounts = 0;
    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    std::unique_ptr<TasksWindow> window;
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
