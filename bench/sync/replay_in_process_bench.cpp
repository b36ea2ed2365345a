// Replaying 1,000 queued operations (a create, then an edit, of 500 tasks) against a stand-in
// service living in this process on 127.0.0.1 with its data in memory: the client's and the
// service's work share one thread and no service disk writes are counted, so the figure is the
// replay's own cost per operation with the network stack in between.

#include "core/sync/replay/queue_replayer.h"
#include "platform/http/network_transport.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quellory;

namespace {

constexpr int kTasks = 500;
constexpr int kOperations = 2 * kTasks;

QCoro::Task<bool> noWait(Duration)
{
    co_return true;
}

// A client signed in to `service` as a new account.
std::shared_ptr<HttpClient> signedInClient(StandInService &service)
{
    BaseOptions options;
    options.baseUrl = service.baseUrl().toString();
    auto client = std::make_shared<HttpClient>(std::make_shared<NetworkTransport>(), options);
    const Response answer = testing::runToEnd(client->post(
        QStringLiteral("/auth/register"),
        JsonBody{{{"email", "bench@example.org"}, {"password", "correct horse"}, {"display_name", "B"}}}));
    options.headers.set(QStringLiteral("Authorization"),
                        QStringLiteral("Bearer ") +
                            QString::fromStdString(answer.json().value("access_token", std::string())));
    client->setOptions(options);
    return client;
}

OutboxRequest request(QString method, QString endpoint, Json body)
{
    OutboxRequest queued;
    queued.method = std::move(method);
    queued.endpoint = std::move(endpoint);
    queued.body = std::move(body);
    return queued;
}

// Queues a create and an edit for each task; `round` keeps identifiers new on every iteration.
void fillQueue(OfflineQueueService &queue, int round)
{
    for (int i = 0; i < kTasks; ++i) {
        const QString id = QStringLiteral("r%1-%2").arg(round).arg(i);
        testing::runToEnd(queue.enqueueRequest(request(
            QStringLiteral("POST"), QStringLiteral("/tasks"),
            Json{{"id", id.toStdString()}, {"title", (QStringLiteral("task ") + id).toStdString()}})));
        testing::runToEnd(queue.enqueueRequest(
            request(QStringLiteral("PATCH"), QStringLiteral("/tasks/") + id, Json{{"priority", 2}})));
    }
}

void BM_ReplayAgainstInProcessService(benchmark::State &state)
{
    StandInService service;
    service.start();
    const auto client = signedInClient(service);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir storeDir;
        EntityCacheOptions options;
        options.rootDirectory = storeDir.path();
        options.serverScopeKey = [] { return QStringLiteral("bench"); };
        EntityCache cache(options);
        cache.setUser(QStringLiteral("u1"));
        auto queue = std::make_unique<OfflineQueueService>(OfflineQueueOptions{&cache, {}, nullptr, nullptr});
        testing::runToEnd(queue->loadOutbox());
        fillQueue(*queue, round++);
        QueueReplayer replayer(noWait);
        state.ResumeTiming();

        testing::runToEnd(replayer.processQueue(client, queue.get()));

        state.PauseTiming();
        const bool drained = queue->queue().empty();
        queue.reset();
        testing::runToEnd(cache.close());
        if (!drained) {
            state.SkipWithError("operations were left queued");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["ops/s"] =
        benchmark::Counter(double(kOperations), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_ReplayAgainstInProcessService)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
