/*
 * Checks that SerialQueue runs asynchronous jobs one at a time in the order they were queued. A
 * job is a function that returns a task; the queue calls it when its turn comes and passes the
 * result or failure to the task that enqueue() returned. The timed jobs write their start and end
 * to a trace, so an overlap or a wrong order shows in the list. The virtual scheduler decides when
 * they end, and the tests close, destroy or refill the queue in between.
 */
#include "platform/async/serial_queue.h"

#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// Records when each job starts and ends, so overlap would show.
struct Trace {
    std::vector<std::string> events;
};

// The name is taken by value because it is needed again after the sleep.
QCoro::Task<int> timedJob(VirtualScheduler *scheduler, Trace *trace, std::string name, Duration d, bool fail)
{
    trace->events.push_back("start " + name);
    co_await scheduler->sleep(d);
    trace->events.push_back("end " + name);
    // Thrown after the end is noted, so a failing job still leaves both events in the trace.
    if (fail)
        throw std::runtime_error(name + " broke");
    // The duration in whole seconds, so a 3 s job returns 3 and each caller can be matched with
    // its own job.
    co_return int(d / 1s);
}

struct Caller {
    std::optional<int> value;
    std::string error;
    bool done = false;
};

// Holds the task in its own frame and turns its outcome into plain fields. `done` is set after
// success and failure alike, so it tells an ended job from a waiting one.
QCoro::Task<> await(QCoro::Task<int> task, Caller *caller)
{
    try {
        caller->value = co_await task;
    } catch (const std::exception &e) {
        caller->error = e.what();
    }
    caller->done = true;
}

// The queue is declared last, so it is destroyed first, while the scheduler, trace and log its
// jobs use still exist.
class SerialQueueTest : public ::testing::Test {
protected:
    SerialQueueTest() { setLogToStderr(false); }
    ~SerialQueueTest() override { setLogToStderr(true); }

    QCoro::Task<int> enqueue(std::string name, Duration d, bool fail = false)
    {
        // The arguments are captured by value because the job may be called long after enqueue()
        // has returned. The lambda only calls timedJob and is no coroutine itself, so nothing in
        // the job's frame points back into the lambda.
        return queue.enqueue([this, name, d, fail] { return timedJob(&scheduler, &trace, name, d, fail); });
    }

    VirtualScheduler scheduler;
    Trace trace;
    LogCapture log;
    SerialQueue queue{QStringLiteral("Outbox")};
};

} // namespace

TEST_F(SerialQueueTest, JobsRunOneAfterAnotherInEnqueueOrder)
{
    Caller a, b, c;
    auto ta = await(enqueue("a", 3s), &a);
    auto tb = await(enqueue("b", 1s), &b);
    auto tc = await(enqueue("c", 2s), &c);
    // Job a started on being queued, so just b and c are pending.
    EXPECT_EQ(queue.pendingJobs(), 2u);

    // Exactly the length of a: it has ended, and b, which needs one more second, has not.
    scheduler.advance(3s);
    EXPECT_TRUE(a.done);
    EXPECT_FALSE(b.done);
    scheduler.runUntilIdle();

    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"start a", "end a", "start b", "end b", "start c", "end c"}));
    EXPECT_EQ(a.value, 3);
    EXPECT_EQ(b.value, 1);
    EXPECT_EQ(c.value, 2);
    EXPECT_TRUE(queue.isIdle());
}

TEST_F(SerialQueueTest, FailedJobReachesItsCallerIsLoggedAndTheNextJobRuns)
{
    Caller a, b;
    auto ta = await(enqueue("a", 1s, true), &a);
    auto tb = await(enqueue("b", 1s), &b);
    scheduler.runUntilIdle();

    EXPECT_EQ(a.error, "a broke");
    EXPECT_EQ(b.value, 1);
    // The failure is logged once even though its caller caught it as well.
    EXPECT_EQ(log.lines(), QStringList{"[Outbox] task failed: a broke"});
}

TEST_F(SerialQueueTest, CloseRefusesNewJobsButFinishesQueuedOnes)
{
    Caller a, b, late;
    auto ta = await(enqueue("a", 1s), &a);
    auto tb = await(enqueue("b", 1s), &b);
    queue.close();
    auto tl = await(enqueue("late", 1s), &late);
    // The refusal arrives before the clock moves, as a failure of the returned task and not as an
    // exception from enqueue().
    EXPECT_TRUE(late.done);
    EXPECT_EQ(late.error, "Outbox is closed");
    EXPECT_TRUE(queue.isClosed());

    scheduler.runUntilIdle();
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"start a", "end a", "start b", "end b"}));
}

TEST_F(SerialQueueTest, WhenIdleWaitsForTheTail)
{
    bool idle = false;
    // Captures nothing and takes everything as parameters, which are kept in the coroutine frame.
    auto waitIdle = [](QCoro::Task<> t, bool *flag) -> QCoro::Task<> {
        co_await t;
        *flag = true;
    };
    auto already = waitIdle(queue.whenIdle(), &idle);
    EXPECT_TRUE(idle) << "an idle queue is idle at once";

    idle = false;
    // Job a fails at 1 s and b ends at 3 s. The queue is still busy at the first check and idle at
    // the second.
    auto ta = enqueue("a", 1s, true);
    auto tb = enqueue("b", 2s);
    auto waiting = waitIdle(queue.whenIdle(), &idle);
    scheduler.advance(1s);
    EXPECT_FALSE(idle);
    scheduler.advance(2s);
    EXPECT_TRUE(idle) << "a failed job does not fail the tail";
}

TEST_F(SerialQueueTest, JobEnqueuedFromAJobRunsAfterIt)
{
    std::vector<std::string> order;
    Caller inner;
    // Declared outside the job so that the inner caller's task outlives the function that starts
    // it.
    QCoro::Task<> innerWait;
    auto outer = queue.enqueue([&]() -> QCoro::Task<int> {
        order.push_back("outer");
        // Queued while the outer job is still being set up, before its task even exists. It must
        // wait behind that job; waiting for it inside the outer job would block the queue for
        // good.
        innerWait = await(enqueue("inner", 1s), &inner);
        order.push_back("outer done");
        return timedJob(&scheduler, &trace, "outer", 1s, false);
    });
    scheduler.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "outer done"}));
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"start outer", "end outer", "start inner", "end inner"}));
    EXPECT_EQ(inner.value, 1);
}

TEST_F(SerialQueueTest, ManyQuickJobsDoNotNest)
{
    // Jobs that finish without suspending: a queue that nested one inside the next would overflow.
    auto quick = [](int i) -> QCoro::Task<int> { co_return i; };
    std::vector<QCoro::Task<int>> tasks;
    // Holds the queue for a second so that all the quick jobs pile up and then run in one go;
    // without it each could finish as it was queued.
    auto blocker = enqueue("block", 1s);
    for (int i = 0; i < 50000; ++i)
        tasks.push_back(queue.enqueue([quick, i] { return quick(i); }));
    scheduler.runUntilIdle();
    // Job i returns i, so the last one having its own index shows that the queue got through all
    // 50000.
    EXPECT_EQ(QCoro::waitFor(tasks.back()), 49999);
}

TEST(SerialQueue, DestroyingTheQueueFailsJobsThatHaveNotStarted)
{
    VirtualScheduler scheduler;
    Trace trace;
    Caller running, queued;
    // Declared outside the block so that the waiting callers outlive the queue.
    QCoro::Task<> tr, tq;
    {
        SerialQueue queue(QStringLiteral("Uploads"));
        tr = await(queue.enqueue([&] { return timedJob(&scheduler, &trace, "a", 1s, false); }), &running);
        tq = await(queue.enqueue([&] { return timedJob(&scheduler, &trace, "b", 1s, false); }), &queued);
    }
    // Set by the queue's destruction, before the clock moves, so a waiting caller is not left
    // hanging.
    EXPECT_EQ(queued.error, "Uploads is closed");
    // The job that had started goes on without the queue and still delivers its result; the
    // scheduler and trace it uses were declared outside the block.
    scheduler.runUntilIdle();
    EXPECT_EQ(running.value, 1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"start a", "end a"}));
}

namespace {

// A caller that notes when it resumes, and then does `then`.
QCoro::Task<> noteResuming(QCoro::Task<int> task, Trace *trace, std::string name, std::function<void()> then)
{
    try {
        co_await task;
        trace->events.push_back("resumed " + name);
    } catch (const std::exception &error) {
        trace->events.push_back("resumed " + name + ": " + error.what());
    }
    // Runs after a failure too, and is skipped for callers that were given an empty function.
    if (then)
        then();
}

} // namespace

// Whether a finished job's caller goes on before or after the next job starts. Either way the
// callers resume in order, a failure reaches its own caller, and a job a caller queues on resuming
// after the last one still runs.
TEST(SerialQueue, HandoverDecidesWhetherTheCallerOrTheNextJobGoesFirst)
{
    struct Case {
        SerialQueue::Handover handover;
        std::vector<std::string> events;
    };
    // The first second shows the difference: after "end a", either "resumed a" or "start b" comes
    // next. At the end both lists agree, because nothing is waiting behind c.
    const Case cases[] = {
        {SerialQueue::Handover::CallerFirst,
         {"start a", "end a", "resumed a", "start b", "end b", "resumed b: b broke", "start c", "end c",
          "resumed c", "start d", "end d", "resumed d"}},
        {SerialQueue::Handover::NextJobFirst,
         {"start a", "end a", "start b", "resumed a", "end b", "start c", "resumed b: b broke", "end c",
          "resumed c", "start d", "end d", "resumed d"}},
    };
    setLogToStderr(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handover == SerialQueue::Handover::CallerFirst ? "caller first" : "next job first");
        VirtualScheduler scheduler;
        Trace trace;
        SerialQueue queue(QStringLiteral("Store"), c.handover);
        const auto job = [&](std::string name, bool fail) {
            // The name and flag are copied because the job runs after this helper has returned;
            // the scheduler and trace are declared earlier than the queue and outlive it.
            return queue.enqueue(
                [&scheduler, &trace, name, fail] { return timedJob(&scheduler, &trace, name, 1s, fail); });
        };
        std::vector<QCoro::Task<>> callers;
        callers.push_back(noteResuming(job("a", false), &trace, "a", {}));
        callers.push_back(noteResuming(job("b", true), &trace, "b", {}));
        // Queues d when c's caller resumes, at a moment when the queue has run dry and has to
        // start up again.
        callers.push_back(noteResuming(job("c", false), &trace, "c", [&] {
            // Runs later, during runUntilIdle(), not while the outer push_back is at work. If the
            // vector grows it moves the task handles, and the coroutine frames stay where they
            // are.
            callers.push_back(noteResuming(job("d", false), &trace, "d", {}));
        }));
        scheduler.runUntilIdle();
        EXPECT_EQ(trace.events, c.events);
        EXPECT_TRUE(queue.isIdle());
    }
    setLogToStderr(true);
}
