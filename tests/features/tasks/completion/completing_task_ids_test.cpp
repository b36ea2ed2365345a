/*
 * Drives the guard that refuses to complete a task again for 1.5 s, on a virtual clock so that
 * both sides of the window's edge can be hit exactly. The tests go through the provider container:
 * the notifier accepts or refuses an id, and the published set shows which ids are still held.
 * Each id has its own window.
 */
#include "features/tasks/completion/completing_task_ids.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

TEST(CompletionGuard, RefusesASecondCompletionWithinTheWindowOnly)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    std::vector<QSet<QString>> published;
    auto subscription =
        container.listen(completingTaskIdsProvider,
                         [&](const auto &, const QSet<QString> &next) { published.push_back(next); });
    auto &guard = container.notifier(completingTaskIdsProvider);

    ASSERT_TRUE(guard.tryBegin("a"));
    EXPECT_FALSE(guard.tryBegin("a")) << "a double click";
    scheduler.advance(1000ms);
    ASSERT_TRUE(guard.tryBegin("b")) << "another task has a guard of its own";
    scheduler.advance(499ms);
    // The refused call neither publishes a set nor restarts the window, since the id still leaves
    // 1 ms later.
    EXPECT_FALSE(guard.tryBegin("a")) << "1.499 s after the first";
    EXPECT_EQ(container.read(completingTaskIdsProvider), (QSet<QString>{"a", "b"}));

    scheduler.advance(1ms);
    EXPECT_EQ(container.read(completingTaskIdsProvider), QSet<QString>{"b"}) << "a leaves at 1.5 s";
    EXPECT_TRUE(guard.tryBegin("a")) << "accepted again after the window";
    // Reaches 3.0 s: b leaves at 2.5 s and the renewed a at 3.0 s, which gives the last two
    // published sets.
    scheduler.advance(1500ms);
    EXPECT_TRUE(container.read(completingTaskIdsProvider).isEmpty());

    const std::vector<QSet<QString>> expected{{"a"}, {"a", "b"}, {"b"}, {"a", "b"}, {"a"}, {}};
    EXPECT_EQ(published, expected) << "every change publishes a new set";
}

TEST(CompletionGuard, HoldsWithoutWatchersAndStopsWithItsContainer)
{
    // Declared outside the block so that it outlives the container and can still run whatever was
    // left pending.
    VirtualScheduler scheduler;
    {
        ProviderContainer container(scheduler);
        auto &guard = container.notifier(completingTaskIdsProvider);
        ASSERT_TRUE(guard.tryBegin("a"));
        scheduler.runMicrotasks();
        EXPECT_FALSE(container.notifier(completingTaskIdsProvider).tryBegin("a"))
            << "nobody watches the guard, yet it must keep the id";
    }
    // The container is gone: its pending timer must not fire into a destroyed notifier.
    scheduler.advance(2s);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

} // namespace
} // namespace quellory::testing
