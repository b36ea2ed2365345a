/*
 * Drives a one-shot result from its producing end, a Completer or a task, to the coroutines that
 * await it through SharedFuture copies. The coroutines run at once up to their co_await, park
 * there and write what they receive to a log or counter the test owns. Completing resumes the
 * parked ones before the call returns, so the tests read that log on the next line without turning
 * an event loop. Where the result comes from a task, a VirtualScheduler decides when that task
 * ends.
 */
#include "platform/async/shared_future.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// The future and the name are taken by value, so the coroutine frame owns them while it is
// suspended; only the log is borrowed and must outlive the frame. A value is logged as "a:v" and
// an exception as "a failed:down", so one vector shows both the outcome and the resume order.
QCoro::Task<> recordValue(SharedFuture<std::string> future, std::string who, std::vector<std::string> *log)
{
    try {
        const auto value = co_await future;
        log->push_back(who + ":" + value);
    } catch (const std::exception &e) {
        log->push_back(who + " failed:" + e.what());
    }
}

QCoro::Task<std::string> slowValue(VirtualScheduler *scheduler, std::string value)
{
    co_await scheduler->sleep(1s);
    co_return value;
}

QCoro::Task<std::string> slowFailure(VirtualScheduler *scheduler)
{
    co_await scheduler->sleep(1s);
    // Thrown after the sleep, so the failure arrives while awaiters are already parked, not while
    // the future is being made.
    throw std::runtime_error("boom");
}
} // namespace

TEST(SharedFuture, EveryAwaiterGetsTheValueInTheOrderTheyStartedWaiting)
{
    Completer<std::string> completer;
    const auto future = completer.future();
    std::vector<std::string> log;
    // The coroutine starts eagerly: when this call returns, "a" is already waiting. The call order
    // a, b, c is therefore the order in which the log must fill.
    auto first = recordValue(future, "a", &log);
    auto second = recordValue(future, "b", &log);
    auto third = recordValue(future, "c", &log);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(future.isReady());

    completer.complete("v");

    EXPECT_EQ(log, (std::vector<std::string>{"a:v", "b:v", "c:v"}));
    EXPECT_TRUE(future.isReady());
    EXPECT_FALSE(future.hasError());
    EXPECT_EQ(future.value(), "v");
}

TEST(SharedFuture, EveryAwaiterGetsTheFailureRethrown)
{
    Completer<std::string> completer;
    const auto future = completer.future();
    std::vector<std::string> log;
    auto first = recordValue(future, "a", &log);
    auto second = recordValue(future, "b", &log);

    completer.completeError(std::make_exception_ptr(std::runtime_error("down")));

    EXPECT_EQ(log, (std::vector<std::string>{"a failed:down", "b failed:down"}));
    EXPECT_TRUE(future.hasError());
    // value() throws the stored exception, while error() hands it out as a pointer without
    // throwing.
    EXPECT_THROW(future.value(), std::runtime_error);
    EXPECT_TRUE(future.error());
}

TEST(SharedFuture, AwaitingACompletedFutureDoesNotSuspend)
{
    auto future = SharedFuture<int>::ready(7);
    // Captures nothing on purpose of lifetime: a coroutine lambda's captures live in the closure,
    // not in the frame, so everything it needs comes in as a parameter.
    auto task = [](SharedFuture<int> f, int *out) -> QCoro::Task<> { *out = co_await f; };
    int out = 0;
    auto running = task(future, &out);
    // No event loop turn and no scheduler: the value was there on the spot.
    EXPECT_TRUE(running.isReady());
    EXPECT_EQ(out, 7);
}

// A value that counts the copies made of it.
struct Counted {
    // Copies share one counter, so a copy made anywhere shows up here. A move passes the pointer
    // on uncounted and leaves the source with null.
    std::shared_ptr<int> copies = std::make_shared<int>(0);
    Counted() = default;
    Counted(const Counted &other) : copies(other.copies) { ++*copies; }
    Counted(Counted &&) = default;
    // Without assignment, the copy constructor is the one way to duplicate a value, and that one
    // counts.
    Counted &operator=(const Counted &) = delete;
};

// Awaiting only the outcome copies nothing, before and after completion, and still rethrows.
TEST(SharedFuture, AwaitingItsSettlementCopiesNoValueAndRethrowsTheFailure)
{
    const auto settle = [](SharedFuture<Counted> f, std::string *log) -> QCoro::Task<> {
        try {
            co_await f.settled();
            *log += "settled ";
        } catch (const std::exception &e) {
            *log += std::string("failed:") + e.what() + " ";
        }
    };
    Completer<Counted> completer;
    std::string log;
    auto waiting = settle(completer.future(), &log);
    Counted value;
    // Taken before the move below, after which value.copies can no longer be relied on.
    const std::shared_ptr<int> copies = value.copies;
    completer.complete(std::move(value));
    // This wait starts after completion, the first one before it, so both paths add their "settled
    // ".
    auto late = settle(completer.future(), &log);
    EXPECT_EQ(log, "settled settled ");
    EXPECT_EQ(*copies, 0);
    // Comparing the counter pointers shows that the stored object descends from `value`.
    EXPECT_EQ(completer.future().value().copies, copies) << "the value stays in the future";

    Completer<Counted> failing;
    auto refused = settle(failing.future(), &log);
    failing.completeError(std::make_exception_ptr(std::runtime_error("down")));
    EXPECT_EQ(log, "settled settled failed:down ");
}

TEST(SharedFuture, PendingFutureRefusesPeeking)
{
    Completer<int> completer;
    // Peeking too early is a logic_error, distinct from the runtime_error these tests store as a
    // failure.
    EXPECT_THROW(completer.future().value(), std::logic_error);
    EXPECT_FALSE(completer.future().isReady());
    EXPECT_FALSE(SharedFuture<int>().isValid());
}

TEST(SharedFuture, MadeFromATaskKeepsItRunningAfterTheFutureIsDropped)
{
    VirtualScheduler scheduler;
    std::vector<std::string> log;
    // The lambda is called on the spot, so the local `future` is gone before time moves. What is
    // left is the copy in recordValue's frame, and the task must still deliver "late" to it.
    auto waiter = [&] {
        SharedFuture<std::string> future(slowValue(&scheduler, "late"));
        EXPECT_FALSE(future.isReady());
        return recordValue(future, "w", &log);
    }();
    scheduler.advance(1s);
    EXPECT_EQ(log, (std::vector<std::string>{"w:late"}));
}

TEST(SharedFuture, MadeFromAFailingTaskRethrowsToEveryAwaiter)
{
    VirtualScheduler scheduler;
    SharedFuture<std::string> future(slowFailure(&scheduler));
    std::vector<std::string> log;
    auto a = recordValue(future, "a", &log);
    auto b = recordValue(future, "b", &log);
    scheduler.advance(1s);
    // One exception from one task run reaches both awaiters.
    EXPECT_EQ(log, (std::vector<std::string>{"a failed:boom", "b failed:boom"}));
}

TEST(SharedFuture, VoidFutureResumesWaitersAndRethrows)
{
    Completer<> ok;
    Completer<> bad;
    int resumed = 0;
    int failed = 0;
    auto wait = [](SharedFuture<> f, int *resumed, int *failed) -> QCoro::Task<> {
        try {
            co_await f;
            ++*resumed;
        } catch (const std::runtime_error &) {
            ++*failed;
        }
    };
    // Two waiters on `ok` and one on `bad` give the expected counts of 2 and 1.
    auto a = wait(ok.future(), &resumed, &failed);
    auto b = wait(ok.future(), &resumed, &failed);
    auto c = wait(bad.future(), &resumed, &failed);
    ok.complete();
    bad.completeError(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(failed, 1);
    // With no value to return, check() only rethrows a stored failure.
    EXPECT_NO_THROW(ok.future().check());
    EXPECT_THROW(bad.future().check(), std::runtime_error);
}

TEST(SharedFuture, TaskViewCanBeAwaitedWithWaitFor)
{
    Completer<int> completer;
    // The task is taken while the future is pending, so it has to pick up a result that arrives
    // later.
    auto task = completer.future().task();
    completer.complete(42);
    EXPECT_EQ(QCoro::waitFor(task), 42);
}

TEST(SharedFuture, WaiterWhoseFrameIsDestroyedIsSkipped)
{
    // A suspended frame can be destroyed through its handle (not through QCoro::Task, which lets it
    // run on); the awaiter must leave the waiting list with it.
    struct Frame {
        struct promise_type {
            Frame get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
            // The body runs straight to its co_await, so the waiter is registered when wait()
            // returns.
            std::suspend_never initial_suspend() noexcept { return {}; }
            // Keeps a finished frame allocated. Without this the frame would free itself, and
            // destroying `kept` at the end would free it a second time.
            std::suspend_always final_suspend() noexcept { return {}; }
            void return_void() {}
            void unhandled_exception() { std::terminate(); }
        };
        // Frame has no destructor, so each handle must be destroyed by hand exactly once.
        std::coroutine_handle<promise_type> handle;
    };
    auto wait = [](SharedFuture<int> f, std::vector<int> *seen) -> Frame { seen->push_back(co_await f); };

    Completer<int> completer;
    std::vector<int> seen;
    auto dropped = wait(completer.future(), &seen);
    auto kept = wait(completer.future(), &seen);
    // Destroying the frame also destroys the awaiter inside it. If its entry stayed in the waiting
    // list, complete(3) would resume freed memory.
    dropped.handle.destroy();
    completer.complete(3);
    EXPECT_EQ(seen, (std::vector<int>{3}));
    kept.handle.destroy();
}

TEST(Completer, CompletingTwiceIsRefused)
{
    Completer<int> completer;
    EXPECT_FALSE(completer.isCompleted());
    completer.complete(1);
    EXPECT_TRUE(completer.isCompleted());
    EXPECT_THROW(completer.complete(2), std::logic_error);
    EXPECT_THROW(completer.completeError(std::make_exception_ptr(std::runtime_error("x"))), std::logic_error);
    // The refused calls leave the first result in place: still 1, not 2.
    EXPECT_EQ(completer.future().value(), 1);

    Completer<> voidCompleter;
    // A failure completes it just as a value does, so the later complete() is refused.
    voidCompleter.completeError(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_THROW(voidCompleter.complete(), std::logic_error);
}

TEST(Completer, CopiesShareOneResult)
{
    Completer<int> completer;
    auto copy = completer;
    copy.complete(5);
    EXPECT_TRUE(completer.isCompleted());
    EXPECT_EQ(completer.future().value(), 5);
}
