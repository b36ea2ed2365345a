#include "core/store/serial_task_queue.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

using testing::runToEnd;

QCoro::Task<int> recordAfter(SharedFuture<> gate, std::vector<int> *order, int value)
{
    co_await gate;
    order->push_back(value);
    co_return value;
}

QCoro::Task<int> failAfter(SharedFuture<> gate)
{
    co_await gate;
    throw std::runtime_error("disk full");
}

QCoro::Task<> markWhenTailDone(SerialTaskQueue *queue, bool *done)
{
    co_await queue->tail();
    *done = true;
}

TEST(SerialTaskQueue, RunsTasksInHandOverOrderEvenWhenTheFirstWaitsLongest)
{
    SerialTaskQueue queue("EntityCache");
    std::vector<int> order;
    Completer<> slow;
    auto first = queue.run([&] { return recordAfter(slow.future(), &order, 1); });
    auto second = queue.run([&] { return recordAfter(SharedFuture<>::ready(), &order, 2); });
    auto third = queue.run([&] { return recordAfter(SharedFuture<>::ready(), &order, 3); });
    EXPECT_TRUE(order.empty());
    slow.complete();
    EXPECT_EQ(runToEnd(std::move(third)), 3);
    EXPECT_EQ(runToEnd(std::move(first)), 1);
    EXPECT_EQ(runToEnd(std::move(second)), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SerialTaskQueue, AFailureReachesItsCallerIsLoggedAndDoesNotStopLaterTasks)
{
    LogCapture log;
    SerialTaskQueue queue("OfflineQueue");
    std::vector<int> order;
    auto failing = queue.run([] { return failAfter(SharedFuture<>::ready()); });
    auto next = queue.run([&] { return recordAfter(SharedFuture<>::ready(), &order, 7); });
    EXPECT_THROW(runToEnd(std::move(failing)), std::runtime_error);
    EXPECT_EQ(runToEnd(std::move(next)), 7);
    EXPECT_TRUE(log.contains("[OfflineQueue] task failed: disk full"));
    runToEnd(queue.tail()); // the tail never fails
}

TEST(SerialTaskQueue, AClosedQueueRefusesNewTasksButFinishesEarlierOnes)
{
    SerialTaskQueue queue("EntityCache");
    std::vector<int> order;
    Completer<> gate;
    auto earlier = queue.run([&] { return recordAfter(gate.future(), &order, 1); });
    queue.close();
    bool started = false;
    auto refused = queue.run([&] {
        started = true;
        return recordAfter(SharedFuture<>::ready(), &order, 2);
    });
    try {
        runToEnd(std::move(refused));
        FAIL() << "a closed queue ran a task";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "EntityCache is closed");
    }
    EXPECT_FALSE(started);

    bool tailDone = false;
    auto waiting = markWhenTailDone(&queue, &tailDone);
    EXPECT_FALSE(tailDone);
    gate.complete();
    runToEnd(std::move(waiting));
    EXPECT_TRUE(tailDone);
    EXPECT_EQ(runToEnd(std::move(earlier)), 1);
    EXPECT_EQ(order, (std::vector<int>{1}));
}

} // namespace
} // namespace quellory
