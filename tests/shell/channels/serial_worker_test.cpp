/*
 * Exercises a worker thread from the caller's side: jobs run one after another, their results and
 * exceptions come back through co_await on the thread of the context object, and the destructor
 * finishes the queue. Two small coroutines wrap call(), so a test can start several calls before
 * it waits for one, and runToEnd then drives each to its end.
 */
#include "shell/channels/serial_worker.h"

#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

QCoro::Task<int> awaitOnWorker(SerialWorker *worker, QObject *context, int value, int sleepMs,
                               std::vector<int> *arrivals, bool *onCallerThread)
{
    std::function<int()> job = [value, sleepMs] {
        QThread::msleep(sleepMs);
        return value;
    };
    auto pending = worker->call(context, std::move(job));
    const int result = co_await pending;
    // The flag is only ever lowered, so a single resumption on the wrong thread still shows after
    // all calls are done.
    if (QThread::currentThread() != context->thread())
        *onCallerThread = false;
    arrivals->push_back(result);
    co_return result;
}

TEST(SerialWorkerTest, ResultsArriveOnTheCallersThreadInTheOrderTheJobsWereQueued)
{
    SerialWorker worker(QStringLiteral("test-worker"));
    QObject context;
    std::vector<int> arrivals;
    bool onCallerThread = true;
    std::vector<QCoro::Task<int>> calls;
    // Early jobs take longest, so a worker that ran them side by side would finish them last.
    for (int i = 0; i < 8; ++i)
        calls.push_back(awaitOnWorker(&worker, &context, i, (8 - i) * 2, &arrivals, &onCallerThread));
    EXPECT_TRUE(arrivals.empty()); // never answered inside the co_await
    for (auto &call : calls)
        testing::runToEnd(std::move(call));
    // The sleeps fall from 16 ms for job 0 to 2 ms for job 7, so only strict queue order gives
    // this list.
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(onCallerThread);
}

QCoro::Task<int> failOnWorker(SerialWorker *worker, QObject *context)
{
    // The return type must be spelled out: a lambda that only throws deduces void, which
    // std::function<int()> does not accept.
    std::function<int()> job = []() -> int { throw std::runtime_error("store exploded"); };
    auto pending = worker->call(context, std::move(job));
    const int result = co_await pending;
    co_return result;
}

TEST(SerialWorkerTest, AJobsExceptionReachesTheAwaitingCoroutineAndTheWorkerCarriesOn)
{
    SerialWorker worker(QStringLiteral("test-worker"));
    QObject context;
    EXPECT_THROW(testing::runToEnd(failOnWorker(&worker, &context)), std::runtime_error);
    std::vector<int> arrivals;
    bool onCallerThread = true;
    EXPECT_EQ(testing::runToEnd(awaitOnWorker(&worker, &context, 5, 0, &arrivals, &onCallerThread)), 5);
}

TEST(SerialWorkerTest, DestructionRunsWhatIsStillQueued)
{
    // A plain int is enough because the test reads it only after the worker's destructor has
    // returned. It stands outside the block since the jobs hold a reference to it.
    int ran = 0;
    {
        SerialWorker worker(QStringLiteral("test-worker"));
        for (int i = 0; i < 5; ++i)
            worker.post([&ran] {
                QThread::msleep(2);
                ++ran;
            });
        worker.post({}); // an empty job is ignored, not taken for the end of the queue
        worker.post([&ran] { ++ran; });
    }
    EXPECT_EQ(ran, 6);
}

} // namespace
} // namespace quellory
