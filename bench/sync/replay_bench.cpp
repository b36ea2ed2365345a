// Replaying 1,000 queued operations (creates, then an edit of each) against a stand-in service
// process on 127.0.0.1: one request, one settling write per operation.

#include "core/sync/replay/queue_replayer.h"
#include "platform/http/network_transport.h"
#include "tests/support/run_task.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>

using namespace quellory;

namespace {

constexpr int kOperations = 1'000;

QCoro::Task<bool> noWait()
{
    co_return true;
}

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
        BaseOptions options;
        options.baseUrl = QString::fromUtf8(urlFile.readAll()).trimmed();
        client = std::make_shared<HttpClient>(std::make_shared<NetworkTransport>(), options);
        const Response answer = testing::runToEnd(client->post(
            QStringLiteral("/auth/register"),
            JsonBody{
                {{"email", "bench@example.org"}, {"password", "correct horse"}, {"display_name", "B"}}}));
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") +
                                QString::fromStdString(answer.json().value("access_token", std::string())));
        client->setOptions(options);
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
        state.PauseTiming();
        QTemporaryDir storeDir;
        EntityCacheOptions options;
        options.rootDirectory = storeDir.path();
        options.serverScopeKey = [] { return QStringLiteral("bench"); };
        EntityCache cache(options);
        cache.setUser(QStringLiteral("u1"));
        auto queue = std::make_unique<OfflineQueueService>(OfflineQueueOptions{&cache, {}, nullptr, nullptr});
        testing::runToEnd(queue->loadOutbox());
        for (int i = 0; i < kOperations / 2; ++i) {
            // Ids built as QString: g++ 12 at -O3 warns wrongly on chained std::string concatenation.
            const QString id = QStringLiteral("r%1-%2").arg(round).arg(i);
            OutboxRequest create;
            create.method = QStringLiteral("POST");
            create.endpoint = QStringLiteral("/tasks");
            create.body =
                Json{{"id", id.toStdString()}, {"title", (QStringLiteral("task ") + id).toStdString()}};
            testing::runToEnd(queue->enqueueRequest(create));
            OutboxRequest edit;
            edit.method = QStringLiteral("PATCH");
            edit.endpoint = QStringLiteral("/tasks/") + id;
            edit.body = Json{{"priority", "high"}};
            testing::runToEnd(queue->enqueueRequest(edit));
        }
        ++round;
        QueueReplayer replayer([](Duration) { return noWait(); });
        state.ResumeTiming();

        testing::runToEnd(replayer.processQueue(service.client, queue.get()));

        state.PauseTiming();
        if (!queue->queue().empty())
            state.SkipWithError("operations were left queued");
        queue.reset();
        testing::runToEnd(cache.close());
        state.ResumeTiming();
    }
    state.counters["ops/s"] =
        benchmark::Counter(double(kOperations) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ReplayThousandOperations)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
