// Rebuild fan-out: one source watched by 10,000 dependents. The limit beside it is a plain loop
// over 10,000 std::function callbacks computing the same values.

#include "bench/bench_targets.h"
#include "platform/providers/providers.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

using namespace quellory;

namespace {

constexpr int kDependents = 10'000;

const auto sourceProvider = StateProvider<int>(
    "sourceProvider", [](Ref &) { return 0; }, KeepAlive::yes);

std::vector<Provider<int>> makeDependents()
{
    std::vector<Provider<int>> dependents;
    dependents.reserve(kDependents);
    for (int i = 0; i < kDependents; ++i)
        dependents.emplace_back("dependentProvider", [i](Ref &ref) { return ref.watch(sourceProvider) + i; });
    return dependents;
}

// Change the source, then read every dependent (each rebuilds lazily on its read).
void providerFanOutRead(benchmark::State &state)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    const auto dependents = makeDependents();
    std::vector<ProviderSubscription<int>> keep;
    for (const auto &dependent : dependents)
        keep.push_back(container.watch(dependent));
    auto &source = container.notifier(sourceProvider);
    int value = 0;
    for (auto _ : state) {
        source.set(++value);
        long long sum = 0;
        for (const auto &dependent : dependents)
            sum += container.read(dependent);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDependents);
}
BENCHMARK(providerFanOutRead)->Unit(benchmark::kMicrosecond);

// Change the source with every dependent listened: all rebuild and call back before set() returns.
void providerFanOutListened(benchmark::State &state)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    const auto dependents = makeDependents();
    long long sum = 0;
    std::vector<ProviderSubscription<int>> subscriptions;
    for (const auto &dependent : dependents)
        subscriptions.push_back(container.listen(
            dependent, [&sum](const std::optional<int> &, const int &next) { sum += next; }));
    auto &source = container.notifier(sourceProvider);
    int value = 0;
    for (auto _ : state) {
        source.set(++value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDependents);
}
BENCHMARK(providerFanOutListened)->Unit(benchmark::kMicrosecond);

// The limit: the same computations and callbacks as a plain loop.
void plainCallbackLoop(benchmark::State &state)
{
    std::vector<std::function<int(int)>> computations;
    std::vector<std::function<void(int)>> callbacks;
    long long sum = 0;
    for (int i = 0; i < kDependents; ++i) {
        computations.emplace_back([i](int source) { return source + i; });
        callbacks.emplace_back([&sum](int next) { sum += next; });
    }
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (int i = 0; i < kDependents; ++i)
            callbacks[i](computations[i](value));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDependents);
}
BENCHMARK(plainCallbackLoop)->Unit(benchmark::kMicrosecond);

} // namespace

// A source's change reaches its dependents on the window's thread: within a frame.
QUELLORY_BENCH_TARGET({.figure = "providerFanOutRead", .floor = "plainCallbackLoop", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "providerFanOutListened", .floor = "plainCallbackLoop", .goal = 16});
