/*
 * Checks that whenAll gives its results in input order and holds back a failure until the other
 * inputs have ended too. Table-driven jobs sleep on a virtual clock, note their value in
 * `finished` and then return or throw. A collecting coroutine awaits the combined task and writes
 * what it gets to an Outcome, which the test reads after moving the time. Comparing `finished`
 * with the Outcome separates the order of ending from the order of the results.
 */
#include "platform/async/when_all.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// One job of a table: finishes after `delay` with `value`, or throws `error` if it is set.
struct Job {
    Duration delay;
    int value;
    // Null means that the job succeeds. Only the pointer is kept, so the text must outlive the
    // job; the tests pass literals.
    const char *error = nullptr;
};

// The job is copied into the frame, because callers pass temporaries and loop variables that are
// gone before the sleep ends.
QCoro::Task<int> runJob(VirtualScheduler *scheduler, Job job, std::vector<int> *finished)
{
    co_await scheduler->sleep(job.delay);
    // Noted before the throw, so a failing job counts as finished as well.
    finished->push_back(job.value);
    if (job.error)
        throw std::runtime_error(job.error);
    co_return job.value;
}

QCoro::Task<> runVoidJob(VirtualScheduler *scheduler, Job job, std::vector<int> *finished)
{
    // Drops the value but lets an exception through, so one job table can serve both the int and
    // the void form of whenAll.
    co_await runJob(scheduler, job, finished);
}

struct Outcome {
    std::vector<int> values;
    std::string error;
    // Tells a combined task that is still waiting from one that ended with no values.
    bool done = false;
};

QCoro::Task<> collect(QCoro::Task<std::vector<int>> all, Outcome *outcome)
{
    try {
        outcome->values = co_await all;
    } catch (const std::exception &e) {
        outcome->error = e.what();
    }
    // Stands outside the try, so it is set after a failure too.
    outcome->done = true;
}

QCoro::Task<> collectVoid(QCoro::Task<> all, Outcome *outcome)
{
    try {
        co_await all;
    } catch (const std::exception &e) {
        outcome->error = e.what();
    }
    outcome->done = true;
}

} // namespace

TEST(WhenAll, ValuesInInputOrderWhileTasksRunConcurrently)
{
    VirtualScheduler scheduler;
    std::vector<int> finished;
    std::vector<QCoro::Task<int>> tasks;
    for (const Job &job : {Job{3s, 1}, Job{1s, 2}, Job{2s, 3}})
        tasks.push_back(runJob(&scheduler, job, &finished));
    Outcome outcome;
    auto waiting = collect(whenAll(std::move(tasks)), &outcome);

    // Concurrent: all three are done after the slowest one's 3 s, not after 6 s.
    scheduler.advance(3s);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.values, (std::vector<int>{1, 2, 3}));
    // With delays of 3, 1 and 2 s the jobs end as 2, 3, 1, while the values above keep the input
    // order.
    EXPECT_EQ(finished, (std::vector<int>{2, 3, 1}));
}

TEST(WhenAll, FirstFailureInInputOrderIsRethrownOnlyAfterAllFinished)
{
    struct Case {
        const char *name;
        std::vector<Job> jobs;
        std::string expectedError;
    };
    // In the first case the third job throws at 2 s and the second at 3 s, yet "second" is
    // expected, since its place in the input decides and not the time. In the empty case no timer
    // exists, so the combined task must finish without time moving.
    const std::vector<Case> cases = {
        {"later input fails sooner", {Job{1s, 1}, Job{3s, 2, "second"}, Job{2s, 3, "third"}}, "second"},
        {"only the slowest fails", {Job{1s, 1}, Job{5s, 2, "slow"}}, "slow"},
        {"none fails", {Job{1s, 1}, Job{2s, 2}}, ""},
        {"empty", {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool asVoid : {false, true}) {
            VirtualScheduler scheduler;
            std::vector<int> finished;
            Outcome outcome;
            // Declared outside the branches, so that the task from either of them lives on through
            // runUntilIdle().
            QCoro::Task<> waiting;
            if (asVoid) {
                std::vector<QCoro::Task<>> tasks;
                for (const auto &job : c.jobs)
                    tasks.push_back(runVoidJob(&scheduler, job, &finished));
                waiting = collectVoid(whenAll(std::move(tasks)), &outcome);
            } else {
                std::vector<QCoro::Task<int>> tasks;
                for (const auto &job : c.jobs)
                    tasks.push_back(runJob(&scheduler, job, &finished));
                waiting = collect(whenAll(std::move(tasks)), &outcome);
            }
            scheduler.runUntilIdle();
            ASSERT_TRUE(outcome.done);
            EXPECT_EQ(outcome.error, c.expectedError);
            EXPECT_EQ(finished.size(), c.jobs.size()) << "every task ran to its end";
        }
    }
}

TEST(WhenAll, FailureWaitsForSlowerTasks)
{
    VirtualScheduler scheduler;
    std::vector<int> finished;
    std::vector<QCoro::Task<int>> tasks;
    // Fails at 1 s while the other job runs until 10 s. At 5 s the failure has long happened but
    // must not be reported yet.
    tasks.push_back(runJob(&scheduler, Job{1s, 1, "early"}, &finished));
    tasks.push_back(runJob(&scheduler, Job{10s, 2}, &finished));
    Outcome outcome;
    auto waiting = collect(whenAll(std::move(tasks)), &outcome);
    scheduler.advance(5s);
    EXPECT_FALSE(outcome.done);
    scheduler.advance(5s);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.error, "early");
}

TEST(WhenAll, OverSharedFutures)
{
    Completer<int> a;
    Completer<int> b;
    Outcome outcome;
    // `a` is passed twice, so its single completion has to fill the first and the third place.
    auto waiting =
        collect(whenAll(std::vector<SharedFuture<int>>{a.future(), b.future(), a.future()}), &outcome);
    b.complete(2);
    EXPECT_FALSE(outcome.done);
    a.complete(1);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.values, (std::vector<int>{1, 2, 1}));

    Completer<> ok;
    Completer<> bad;
    Outcome voidOutcome;
    auto voidWaiting =
        collectVoid(whenAll(std::vector<SharedFuture<>>{ok.future(), bad.future()}), &voidOutcome);
    // The failure comes first here, but the outcome stays open until `ok` completes as well.
    bad.completeError(std::make_exception_ptr(std::runtime_error("bad")));
    EXPECT_FALSE(voidOutcome.done);
    ok.complete();
    EXPECT_TRUE(voidOutcome.done);
    EXPECT_EQ(voidOutcome.error, "bad");
}
