/*
 * Checks what becomes of a task that nobody awaits. detach() runs it to its end and logs a failure
 * under the given name, and finallyAfter() wraps a task so that a cleanup step runs once it has
 * ended. The tasks sleep on a virtual scheduler, so the state before and after the end can be seen
 * by advancing one second.
 */
#include "platform/async/detach.h"
#include "platform/async/finally_after.h"

#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// Not derived from std::exception, so it has no what() to log and must show up as "unknown error".
struct NotAStdException {};

// Sleeps, then finishes or fails as told; `steps` counts how far it got.
QCoro::Task<> work(VirtualScheduler *scheduler, int failure, int *steps)
{
    ++*steps;
    co_await scheduler->sleep(1s);
    ++*steps;
    if (failure == 1)
        throw std::runtime_error("disk full");
    if (failure == 2)
        throw NotAStdException{};
}

QCoro::Task<int> valued(VirtualScheduler *scheduler, int *steps)
{
    co_await work(scheduler, 0, steps);
    co_return 1;
}

} // namespace

TEST(Detach, RunsToTheEndWithoutAnOwnerAndLogsEscapingFailures)
{
    struct Case {
        int failure;
        QStringList expectedLog;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"[Sync] task failed: disk full"}},
        {2, {"[Sync] task failed: unknown error"}},
    };
    // Keeps the expected failures off stderr; it is a global switch, so it is turned back on at
    // the end.
    setLogToStderr(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        VirtualScheduler scheduler;
        LogCapture log;
        int steps = 0;
        detach(work(&scheduler, c.failure, &steps), QStringLiteral("Sync"));
        // The task ran up to its sleep inside detach(), before the clock moved.
        EXPECT_EQ(steps, 1);
        scheduler.advance(1s);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(log.lines(), c.expectedLog);
    }
    setLogToStderr(true);
}

TEST(Detach, AcceptsValuedTasks)
{
    VirtualScheduler scheduler;
    int steps = 0;
    // The returned 1 is dropped; both steps show that the inner task was run to its end.
    detach(valued(&scheduler, &steps), QStringLiteral("X"));
    scheduler.advance(1s);
    EXPECT_EQ(steps, 2);
}

// The busy flag of a load clears once it ends, done or failed, never before; the failure still
// reaches whoever runs it.
TEST(FinallyAfter, RunsAfterTheTaskEndsAndPassesItsFailureOn)
{
    setLogToStderr(false);
    for (const int failure : {0, 1}) {
        SCOPED_TRACE(failure);
        VirtualScheduler scheduler;
        LogCapture log;
        int steps = 0;
        bool busy = true;
        // The cleanup refers to the local `busy`, which must therefore outlive the task; the
        // advance below ends it in time.
        detach(finallyAfter(work(&scheduler, failure, &steps), [&] { busy = false; }),
               QStringLiteral("Load"));
        EXPECT_TRUE(busy) << "still loading";
        scheduler.advance(1s);
        EXPECT_FALSE(busy);
        // Exactly one line for the failing run: finallyAfter() passes the failure on, and detach()
        // is the one that logs it.
        EXPECT_EQ(log.lines(), failure ? QStringList{"[Load] task failed: disk full"} : QStringList{});
    }
    setLogToStderr(true);
}
