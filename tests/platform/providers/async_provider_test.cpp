#include "platform/providers/providers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// A fake service: each fetch answers after `delay` of virtual time, with the value or an error
// scripted at call time.
class FakeBackend {
public:
    explicit FakeBackend(Scheduler &scheduler) : m_scheduler(&scheduler) {}

    int calls = 0;
    int nextValue = 1;
    bool failNext = false;
    Duration delay = 1s;

    QCoro::Task<int> fetch()
    {
        ++calls;
        return answer(m_scheduler, delay, nextValue, failNext);
    }

private:
    static QCoro::Task<int> answer(Scheduler *scheduler, Duration delay, int value, bool fail)
    {
        co_await scheduler->sleep(delay);
        if (fail)
            throw std::runtime_error("offline");
        co_return value;
    }

    Scheduler *m_scheduler;
};

QCoro::Task<int> addOne(Ref ref, FutureProvider<int> source)
{
    const int base = co_await ref.watchFuture(source);
    co_return base + 1;
}

// Awaits a provider future and records the outcome, so a test can drive virtual time meanwhile.
QCoro::Task<> record(ProviderFuture<int> future, std::vector<std::string> *out)
{
    try {
        out->push_back(std::to_string(co_await std::move(future)));
    } catch (const std::exception &e) {
        out->push_back(std::string("error: ") + e.what());
    }
}

class AsyncProviders : public ::testing::Test {
protected:
    AsyncProviders() : remote("remoteProvider", [this](Ref &) { return backend.fetch(); }) {}
    ~AsyncProviders() override { scheduler.runUntilIdle(); }

    VirtualScheduler scheduler;
    FakeBackend backend{scheduler};
    FutureProvider<int> remote;
    ProviderContainer container{scheduler};
};

} // namespace

TEST_F(AsyncProviders, FutureKeepsPreviousDataWhileReloadingAndAfterAnError)
{
    std::vector<AsyncValue<int>> states;
    auto subscription = container.listen(
        remote,
        [&](const std::optional<AsyncValue<int>> &, const AsyncValue<int> &next) { states.push_back(next); },
        {.fireImmediately = true});
    scheduler.advance(1s);

    backend.nextValue = 2;
    container.invalidate(remote);
    scheduler.advance(1s);

    backend.failNext = true;
    container.invalidate(remote);
    scheduler.advance(1s);

    ASSERT_EQ(states.size(), 6u);
    EXPECT_TRUE(states[0].isLoading() && !states[0].hasValue());
    EXPECT_EQ(states[1], AsyncValue<int>::data(1));
    EXPECT_TRUE(states[2].isRefreshing());
    EXPECT_EQ(states[2].value(), 1);
    EXPECT_EQ(states[3], AsyncValue<int>::data(2));
    EXPECT_TRUE(states[4].isRefreshing());
    EXPECT_FALSE(states[5].isLoading());
    EXPECT_TRUE(states[5].hasError());
    EXPECT_EQ(states[5].errorMessage(), "offline");
    EXPECT_EQ(states[5].value(), 2);
}

TEST_F(AsyncProviders, ResultOfAStaleBuildIsDropped)
{
    backend.delay = 5s; // the first fetch is slow and is overtaken by a rebuild
    auto subscription = container.watch(remote);
    backend.delay = 1s;
    backend.nextValue = 2;
    container.invalidate(remote);
    EXPECT_EQ(backend.calls, 2);
    scheduler.advance(1s);
    EXPECT_EQ(subscription.read(), AsyncValue<int>::data(2));
    scheduler.advance(10s);
    EXPECT_EQ(subscription.read(), AsyncValue<int>::data(2));
}

TEST_F(AsyncProviders, ReadFutureResolvesWithDataOrRethrowsAndIsReadyWhenSettled)
{
    std::vector<std::string> outcomes;
    auto keep = container.watch(remote);
    record(container.readFuture(remote), &outcomes);
    record(container.readFuture(remote), &outcomes); // two awaiters of one load
    EXPECT_EQ(backend.calls, 1);
    EXPECT_TRUE(outcomes.empty());
    scheduler.advance(1s);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"1", "1"}));

    EXPECT_TRUE(container.readFuture(remote).isReady());
    backend.failNext = true;
    container.invalidate(remote);
    record(container.readFuture(remote), &outcomes); // loading with old data: waits for the reload
    scheduler.advance(1s);
    EXPECT_EQ(outcomes.back(), "error: offline");

    backend.failNext = false;
    backend.nextValue = 3;
    container.invalidate(remote);
    scheduler.advance(1s);
    ASSERT_TRUE(container.readFuture(remote).isReady());
    EXPECT_EQ(QCoro::waitFor(container.readFuture(remote)), 3); // settled: no event loop needed
}

TEST_F(AsyncProviders, WatchFutureChainsAsyncProviders)
{
    const FutureProvider<int> plusOne("plusOneProvider", [this](Ref ref) { return addOne(ref, remote); });
    std::vector<std::string> outcomes;
    auto keep = container.watch(plusOne);
    scheduler.advance(1s);
    EXPECT_EQ(keep.read(), AsyncValue<int>::data(2));

    backend.nextValue = 10;
    container.invalidate(remote);
    scheduler.advance(1s);
    EXPECT_EQ(keep.read(), AsyncValue<int>::data(11));
}

TEST_F(AsyncProviders, TaskFinishingAfterDisposalIsIgnoredAndAwaitersFail)
{
    std::vector<std::string> outcomes;
    {
        auto subscription = container.watch(remote);
    }
    scheduler.runMicrotasks();
    EXPECT_FALSE(container.exists(remote));
    scheduler.advance(1s); // the fetch answers into a disposed provider

    record(container.readFuture(remote), &outcomes);
    container.reset();
    scheduler.runMicrotasks();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"error: remoteProvider was disposed while awaited"}));

    auto local = std::make_unique<ProviderContainer>(scheduler);
    auto late = local->watch(remote);
    local.reset(); // destroyed with a fetch in flight and a live subscription
    scheduler.advance(1s);
    EXPECT_FALSE(late.isActive());
}

TEST_F(AsyncProviders, StreamProviderFollowsValuesAndErrorsAndReplacesItsStreamOnRebuild)
{
    std::vector<Stream<int>> streams;
    const StreamProvider<int> ticks("ticksProvider", [&streams](Ref &) {
        streams.emplace_back();
        return streams.back();
    });
    std::vector<AsyncValue<int>> states;
    auto subscription = container.listen(
        ticks,
        [&](const std::optional<AsyncValue<int>> &, const AsyncValue<int> &next) { states.push_back(next); },
        {.fireImmediately = true});
    streams[0].add(1);
    streams[0].add(1); // equal: no notification
    streams[0].addError(std::make_exception_ptr(std::runtime_error("lost")));
    streams[0].add(2);

    container.invalidate(ticks);
    EXPECT_EQ(streams[0].listenerCount(), 0u); // the old stream is no longer followed
    streams[1].add(3);

    ASSERT_EQ(states.size(), 6u);
    EXPECT_TRUE(states[0].isLoading());
    EXPECT_EQ(states[1], AsyncValue<int>::data(1));
    EXPECT_TRUE(states[2].hasError() && states[2].value() == 1);
    EXPECT_EQ(states[3], AsyncValue<int>::data(2));
    EXPECT_TRUE(states[4].isRefreshing() && states[4].value() == 2);
    EXPECT_EQ(states[5], AsyncValue<int>::data(3));

    std::vector<std::string> outcomes;
    subscription.close();
    scheduler.runMicrotasks();
    EXPECT_EQ(streams[1].listenerCount(), 0u); // disposed with its last listener
}

TEST_F(AsyncProviders, FutureFamilyAndOverrideWithValue)
{
    const FutureProviderFamily<QString, int> page("pageProvider", [](Ref, int n) -> QCoro::Task<QString> {
        co_return QStringLiteral("page %1").arg(n);
    });
    ProviderContainer overridden(scheduler, {remote.overrideWithValue(42)});
    EXPECT_EQ(overridden.read(remote),
              AsyncValue<int>::data(42)); // finished without suspending: no loading step
    EXPECT_EQ(overridden.read(page(3)), AsyncValue<QString>::data("page 3"));
    EXPECT_EQ(page(3).name(), "pageProvider(3)");
    EXPECT_EQ(backend.calls, 0);
}

namespace {

// The shape of the window's policy: three retries, 2 s doubled up to 6.4 s; errors saying "fatal"
// are never retried.
std::optional<std::chrono::milliseconds> threeRetries(int attempt, const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        if (std::string(e.what()) == "fatal")
            return std::nullopt;
    }
    if (attempt >= 3)
        return std::nullopt;
    const std::chrono::milliseconds delays[] = {2000ms, 4000ms, 6400ms};
    return delays[attempt];
}

// Fetches that fail until told otherwise, each answered at once, recording when they started.
class RetriedProviders : public ::testing::Test {
protected:
    RetriedProviders()
        : remote("retriedProvider", [this](Ref &) { return fetch(); }),
          streamed("retriedStreamProvider", [this](Ref &) { return openStream(); })
    {
        container.setRetryPolicy(&threeRetries);
    }
    ~RetriedProviders() override { scheduler.runUntilIdle(); }

    QCoro::Task<int> fetch()
    {
        callTimes.push_back(elapsed());
        return answer(failWith);
    }
    Stream<int> openStream()
    {
        callTimes.push_back(elapsed());
        streams.emplace_back();
        return streams.back();
    }
    static QCoro::Task<int> answer(std::string failure)
    {
        if (!failure.empty())
            throw std::runtime_error(failure);
        co_return 7;
    }
    std::chrono::milliseconds elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(scheduler.now() - start);
    }

    VirtualScheduler scheduler;
    TimePoint start = scheduler.now();
    std::string failWith = "offline";
    std::vector<std::chrono::milliseconds> callTimes;
    std::vector<Stream<int>> streams;
    FutureProvider<int> remote;
    StreamProvider<int> streamed;
    ProviderContainer container{scheduler};
};

} // namespace

TEST_F(RetriedProviders, AFailingProviderIsBuiltAgainAsThePolicySaysThenLeftFailed)
{
    const struct {
        const char *label;
        std::string failure;
        std::vector<std::chrono::milliseconds> calls;
    } cases[] = {
        {"transient", "offline", {0ms, 2000ms, 6000ms, 12400ms}},
        {"never retried", "fatal", {0ms}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ProviderContainer fresh(scheduler);
        fresh.setRetryPolicy(&threeRetries);
        callTimes.clear();
        start = scheduler.now();
        failWith = c.failure;
        auto subscription = fresh.watch(remote);
        scheduler.advance(60s);
        EXPECT_EQ(callTimes, c.calls);
        EXPECT_TRUE(fresh.read(remote).hasError());
    }
}

TEST_F(RetriedProviders, DataOrAnOutsideRebuildStartsTheCountAgain)
{
    auto subscription = container.watch(remote);
    scheduler.advance(2s); // the first retry
    failWith.clear();
    scheduler.advance(4s); // the second retry succeeds
    ASSERT_EQ(callTimes, (std::vector{0ms, 2000ms, 6000ms}));
    EXPECT_EQ(container.read(remote).value(), 7);

    // A later failure is again retried after 2 s, not 6.4 s.
    failWith = "offline";
    container.invalidate(remote);
    scheduler.advance(2s);
    EXPECT_EQ(callTimes.size(), 5u);
    EXPECT_EQ(callTimes.back(), 8000ms);

    // An invalidation between retries also starts again from the first delay.
    container.invalidate(remote);
    EXPECT_EQ(callTimes.back(), 8000ms);
    EXPECT_EQ(callTimes.size(), 6u);
    scheduler.advance(2s);
    EXPECT_EQ(callTimes.size(), 7u);
    EXPECT_EQ(callTimes.back(), 10000ms);
}

TEST_F(RetriedProviders, StreamsAreRetriedAndUnwatchedProvidersAreNot)
{
    const auto lost = std::make_exception_ptr(std::runtime_error("lost"));
    {
        auto subscription = container.watch(streamed);
        streams.back().addError(lost);
        scheduler.advance(2s);
        EXPECT_EQ(callTimes, (std::vector{0ms, 2000ms}));
        streams.back().addError(lost);
    }
    // Nobody watches it any more: it is disposed and its retry never runs.
    scheduler.advance(60s);
    EXPECT_EQ(callTimes.size(), 2u);
    EXPECT_FALSE(container.exists(streamed));
}

TEST_F(AsyncProviders, WithoutARetryPolicyAFailureStays)
{
    backend.failNext = true;
    auto subscription = container.watch(remote);
    scheduler.advance(60s);
    EXPECT_EQ(backend.calls, 1);
    EXPECT_TRUE(container.read(remote).hasError());
}
