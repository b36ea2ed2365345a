// Recording a usage event must cost about a bounded queue append: no I/O and nothing that grows with
// the number of events recorded. A million adds into a batcher whose uploads never come due (the
// batch is larger than the queue), beside the same bounded pushes into a bare deque.
#include "bench/bench_targets.h"
#include "core/services/usage/event_batcher.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <limits>

namespace quellory {
namespace {

constexpr int kAdds = 1'000'000;
constexpr int kCapacity = 200;

nlohmann::ordered_json click()
{
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["link_id"] = "0b9f3c1e-6d2a-4f7e-9a51-3c8e2d7b4f10";
    return event;
}

void BM_EventBatcherAdd(benchmark::State &state)
{
    VirtualScheduler scheduler;
    auto client = std::make_shared<HttpClient>(std::make_shared<FakeTransport>());
    const nlohmann::ordered_json event = click();
    for (auto _ : state) {
        EventBatcher batcher(EventBatcher::Options{client, &scheduler, QStringLiteral("bench"),
                                                   QStringLiteral("/graph/clicks/batch"), QStringLiteral("clicks"),
                                                   std::chrono::seconds(5), std::numeric_limits<int>::max(),
                                                   kCapacity, {}});
        for (int i = 0; i < kAdds; ++i)
            batcher.add(event);
        if (batcher.queuedCount() != std::size_t(kCapacity) || scheduler.pendingTimers() != 1u)
            state.SkipWithError("the queue is not bounded or more than one timer runs");
        benchmark::DoNotOptimize(batcher.queuedCount());
    }
    state.SetItemsProcessed(state.iterations() * kAdds);
}
BENCHMARK(BM_EventBatcherAdd)->Unit(benchmark::kMillisecond);

void BM_BoundedDequePush(benchmark::State &state)
{
    const nlohmann::ordered_json event = click();
    for (auto _ : state) {
        std::deque<nlohmann::ordered_json> queue;
        for (int i = 0; i < kAdds; ++i) {
            if (queue.size() >= std::size_t(kCapacity))
                queue.pop_front();
            queue.push_back(event);
        }
        benchmark::DoNotOptimize(queue.size());
    }
    state.SetItemsProcessed(state.iterations() * kAdds);
}
BENCHMARK(BM_BoundedDequePush)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quellory

// Recording an event costs about a bounded queue append: within half again the bare deque.
QUELLORY_BENCH_TARGET({.figure = "BM_EventBatcherAdd", .floor = "BM_BoundedDequePush", .maxRatio = 1.5});
