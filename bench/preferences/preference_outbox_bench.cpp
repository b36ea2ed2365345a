// 200 preference PUTs waiting in the outbox, published one by one as an offline device queues them:
// each publication lays every queued body over the document again and republishes it, and the ten
// switches that follow the document hear of it only when their own value changes (here: never).
// Beside it, its floor in the same run: the bare merge of the same 200 bodies.

#include "bench/bench_targets.h"
#include "bench/store/store_bench_rows.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/preference_scope.h"
#include "features/preferences/public/server_preferences.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/providers/provider_container.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quellory;

namespace {

constexpr int kPuts = 200;

Json bodyOf(int i)
{
    return Json{{"theme_mode", i % 2 == 0 ? "dark" : "light"},
                {"sidebar_config", {{"list_task_sort_" + std::to_string(i % 20), "dueDate"}}}};
}

Json baseDocument()
{
    Json document = Json::object();
    document["ai_enabled"] = true;
    document["sidebar_config"] = Json{{"items_schema", 2}, {"section_views", false}};
    return document;
}

void BM_OutboxPublications(benchmark::State &state)
{
    VirtualScheduler scheduler;
    auto transport = std::make_shared<FakeTransport>();
    const Json base = baseDocument();
    transport->setHandler([base](const RequestOptions &) { return FakeTransport::Answer::json(base); });
    auto client = std::make_shared<HttpClient>(transport);
    auto store = std::make_shared<PreferenceStore>();
    std::int64_t notified = 0;
    std::int64_t publishingNotifications = 0; // while the 200 bodies were published
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir storeDir;
        EntityCache cache(bench::benchCacheOptions(storeDir.path()));
        cache.setUser(QStringLiteral("u1"));
        auto queue = std::make_shared<OfflineQueueService>(OfflineQueueOptions{&cache, {}, nullptr, nullptr});
        testing::runToEnd(queue->loadOutbox());
        {
            ProviderContainer container(scheduler, {testing::fakeAuthOverride(), apiClientProvider.overrideWithValue(client),
                                                    sharedPreferencesProvider.overrideWithValue(store),
                                                    offlineQueueServiceProvider.overrideWithValue(queue)});
            testing::setAuth(container, testing::signedInAs(testing::testUser(QStringLiteral("u1"))));
            std::vector<ProviderSubscription<bool>> switches;
            for (const auto *provider : allBoolPreferences())
                switches.push_back(container.listen(*provider, [&notified](const auto &, bool) { ++notified; }));
            scheduler.runUntilIdle();
            const std::int64_t before = notified;
            state.ResumeTiming();

            for (int i = 0; i < kPuts; ++i) {
                OutboxRequest request;
                request.method = QStringLiteral("PUT");
                request.endpoint = QString::fromLatin1(kPreferencesPath);
                request.body = bodyOf(i);
                testing::runToEnd(queue->enqueueRequest(std::move(request)));
            }

            state.PauseTiming();
            publishingNotifications += notified - before;
            const auto document = container.read(serverPreferencesProvider);
            if (!document.hasValue() || document.value().value("theme_mode", "") != "light")
                state.SkipWithError("the outbox overlay did not reach the document");
            for (auto &subscription : switches)
                subscription.close();
            scheduler.runUntilIdle();
        }
        queue.reset();
        testing::runToEnd(cache.close());
        state.ResumeTiming();
    }
    state.counters["switch notifications"] = double(publishingNotifications);
    state.counters["puts/s"] = benchmark::Counter(double(kPuts), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OutboxPublications)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_BareMerge(benchmark::State &state)
{
    const Json base = baseDocument();
    std::vector<Json> bodies;
    for (int i = 0; i < kPuts; ++i)
        bodies.push_back(bodyOf(i));
    for (auto _ : state) {
        // What each publication does, done once per body: the whole overlay laid over the base.
        for (int published = 1; published <= kPuts; ++published) {
            Json document = base;
            for (int i = 0; i < published; ++i)
                document = mergePreferencePatch(document, bodies[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(document);
        }
    }
    state.counters["puts/s"] = benchmark::Counter(double(kPuts), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BareMerge)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Publishing and telling the switches may cost three times the merges each publication does.
QUELLORY_BENCH_TARGET({.figure = "BM_OutboxPublications", .floor = "BM_BareMerge", .maxRatio = 4});
