#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

TEST(VirtualScheduler, RunsMicrotasksFirstThenTimersInDueOrderWithExactNow)
{
    VirtualScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<std::string> order;
    std::vector<Duration> seenAt;
    auto thirty = scheduler.singleShot(30s, [&] {
        order.push_back("30s");
        seenAt.push_back(scheduler.now() - start);
    });
    auto ten = scheduler.singleShot(10s, [&] {
        order.push_back("10s");
        seenAt.push_back(scheduler.now() - start);
    });
    scheduler.microtask([&] { order.push_back("micro1"); });
    scheduler.microtask([&] { order.push_back("micro2"); });

    scheduler.advance(60s);

    EXPECT_EQ(order, (std::vector<std::string>{"micro1", "micro2", "10s", "30s"}));
    EXPECT_EQ(seenAt, (std::vector<Duration>{10s, 30s}));
    EXPECT_EQ(scheduler.now() - start, Duration(60s));
}

TEST(VirtualScheduler, CancelledTimerNeverRuns)
{
    VirtualScheduler scheduler;
    bool ran = false;
    auto timer = scheduler.singleShot(5s, [&] { ran = true; });
    scheduler.advance(4s);
    timer.cancel();
    scheduler.advance(10s);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(timer.isActive());
}
