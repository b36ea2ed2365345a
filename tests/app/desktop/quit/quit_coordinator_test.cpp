/*
 * Runs the quit sequence in virtual time and records what ended and when. Steps run one after
 * another with 2 s each, then the store closes with a limit of 5 s; a failure or timeout is logged
 * and the sequence goes on. A coordinator runs once, and later calls share the same future. run()
 * does not end the application: quitApp adds the exit, while an exit request only gets an answer.
 * The remaining tests cover removing steps and callbacks that outlive their coordinator.
 */
#include "app/desktop/quit/quit_coordinator.h"

#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// A step's behaviour, for tables of runs.
enum class Kind { Immediate, Takes500ms, Never, ThrowsAtOnce, FailsAfter100ms };

// `after` is held by value in the coroutine's frame and runs once the delay is over. An exception
// from it fails the task, which is how a late failure is made.
QCoro::Task<> sleepThen(Scheduler *scheduler, Duration delay, std::function<void()> after)
{
    co_await scheduler->sleep(delay);
    after();
}

// A coordinator with recording steps, store and exit, in virtual time.
struct QuitRig {
    // Declared before the coordinator that refers to it, and so destroyed after it.
    VirtualScheduler scheduler;
    LogCapture log;
    // "<label>@<ms since start>" for every step that ended, and for the store and the exit.
    std::vector<QString> events;
    // Read when the store closes, not when the rig is built, so a test can still set it after
    // construction.
    Kind storeKind = Kind::Immediate;
    std::vector<QString> exits;
    QuitCoordinator coordinator{
        scheduler, [this] { return action(QStringLiteral("store"), storeKind)(); },
        ApplicationExit{[this](AppExitType type) {
                            exits.push_back(type == AppExitType::Required
                                                ? QStringLiteral("exit required")
                                                : QStringLiteral("exit cancelable"));
                        },
                        [this] { exits.push_back(QStringLiteral("close main window")); }},
        QuitPlatform::MacOS};
    const TimePoint start = scheduler.now();

    ~QuitRig()
    {
        // Let overrunning steps end, so their frames are freed before the test ends.
        scheduler.runUntilIdle();
    }

    qint64 elapsedMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(scheduler.now() - start).count();
    }

    void record(const QString &label) { events.push_back(label + QStringLiteral("@%1").arg(elapsedMs())); }

    // Builds the action without running it. Those that succeed record their label when they end,
    // so a step that was given up on leaves no entry while the test is checking.
    std::function<QCoro::Task<>()> action(QString label, Kind kind)
    {
        auto done = [this, label] { record(label); };
        switch (kind) {
        case Kind::Immediate:
            return QuitStep::immediate(label, done).action;
        case Kind::Takes500ms:
            return [this, done] { return sleepThen(&scheduler, 500ms, done); };
        case Kind::Never:
            // Far longer than either limit, yet finite, so that the destructor's runUntilIdle can
            // reach its end.
            return [this, done] { return sleepThen(&scheduler, 24h, done); };
        case Kind::ThrowsAtOnce:
            // There is no co_return or co_await in this lambda, so it is a plain function: the
            // exception leaves the call itself and no task is ever returned. The next case covers
            // the other way to fail, an exception held in a task.
            return []() -> QCoro::Task<> { throw std::runtime_error("boom"); };
        case Kind::FailsAfter100ms:
            return [this] {
                return sleepThen(&scheduler, 100ms, [] { throw std::runtime_error("late boom"); });
            };
        }
        return {};
    }

    QuitStep step(const char *label, Kind kind)
    {
        return QuitStep{QString::fromLatin1(label), action(QString::fromLatin1(label), kind)};
    }

    // Keeps only the coordinator's own lines, in the order they were logged.
    QStringList quitLines() const
    {
        QStringList lines;
        for (const QString &line : log.lines()) {
            if (line.startsWith(QStringLiteral("[Quit]")))
                lines.append(line);
        }
        return lines;
    }
};

class QuitCoordinatorTest : public ::testing::Test, protected QuitRig {};

TEST(QuitCoordinatorRunTest, StepsRunInOrderEachWithinItsLimitThenTheStoreCloses)
{
    struct Case {
        const char *name;
        std::vector<Kind> steps; // labelled s1, s2, ...
        Kind store;
        std::vector<QString> events;
        qint64 finishedAtMs;
        QStringList lines;
    };
    // In the stuck row s1 ends at 0, s2 is given up at 2000, and s3 then takes its 500 ms and ends
    // at 2500. A failure costs only the time until it happens: s1 throws at 0, s2 at 100, so s3
    // and the store end at 100. In the last row the step's 500 ms and the store's limit of 5000 ms
    // make 5500.
    const std::vector<Case> cases = {
        {"no steps", {}, Kind::Immediate, {"store@0"}, 0, {}},
        {"in order",
         {Kind::Immediate, Kind::Takes500ms, Kind::Immediate},
         Kind::Immediate,
         {"s1@0", "s2@500", "s3@500", "store@500"},
         500,
         {}},
        {"stuck step costs its limit only",
         {Kind::Immediate, Kind::Never, Kind::Takes500ms},
         Kind::Immediate,
         {"s1@0", "s3@2500", "store@2500"},
         2500,
         {"[Quit] s2 failed (continuing): timed out after 2000 ms"}},
        {"failures are skipped at once",
         {Kind::ThrowsAtOnce, Kind::FailsAfter100ms, Kind::Immediate},
         Kind::Immediate,
         {"s3@100", "store@100"},
         100,
         {"[Quit] s1 failed (continuing): boom", "[Quit] s2 failed (continuing): late boom"}},
        {"store closes even when every step fails",
         {Kind::Never, Kind::ThrowsAtOnce},
         Kind::ThrowsAtOnce,
         {},
         2000,
         {"[Quit] s1 failed (continuing): timed out after 2000 ms", "[Quit] s2 failed (continuing): boom",
          "[Quit] close the store failed (continuing): boom"}},
        {"stuck store close is waited for 5 s",
         {Kind::Takes500ms},
         Kind::Never,
         {"s1@500"},
         5500,
         {"[Quit] close the store failed (continuing): timed out after 5000 ms"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QuitRig f; // a coordinator runs only once
        f.storeKind = c.store;
        std::vector<QuitStep> steps;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const QByteArray label = "s" + QByteArray::number(int(i + 1));
            steps.push_back(f.step(label.constData(), c.steps[i]));
        }
        f.coordinator.registerSteps(std::move(steps));

        const SharedFuture<> run = f.coordinator.run();
        // Stopping 1 ms short and then adding it pins the exact end: a run that is early fails
        // here, one that is late fails below. Rows that end at 0 skip this, as the first advance
        // would be negative.
        if (c.finishedAtMs > 0) {
            f.scheduler.advance(std::chrono::milliseconds(c.finishedAtMs) - 1ms);
            EXPECT_FALSE(run.isReady()) << "finished early";
            f.scheduler.advance(1ms);
        }
        // Continuations that are due now run here without moving the clock, which is all a run
        // with only immediate steps needs.
        f.scheduler.runMicrotasks();
        EXPECT_TRUE(run.isReady());
        // Failed steps and a failed store close are logged; they do not turn into an error of the
        // run.
        EXPECT_FALSE(run.hasError());
        EXPECT_EQ(f.events, c.events);
        EXPECT_EQ(f.quitLines(), c.lines);
        EXPECT_TRUE(f.exits.empty()) << "run() alone must not exit";
    }
}

TEST_F(QuitCoordinatorTest, EveryQuitPathSharesOneRun)
{
    int ran = 0;
    coordinator.registerSteps(
        {step("slow", Kind::Takes500ms), QuitStep::immediate(QStringLiteral("count"), [&ran] { ++ran; })});

    // Three ways to quit and a plain run() are started while the slow step is still asleep, so
    // they all have to join the same run.
    QCoro::Task<> tray = coordinator.quitApp();
    QCoro::Task<> closeButton = coordinator.quitApp();
    QCoro::Task<AppExitResponse> system = mainWindowExitRequestHandler(coordinator)();
    const SharedFuture<> first = coordinator.run();
    EXPECT_TRUE(exits.empty());

    scheduler.advance(500ms);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(events, (std::vector<QString>{"slow@500", "store@500"}));
    // One exit for each of the two quitApp calls. The system's request adds none: it gets the
    // answer Exit, checked at the end, and leaves the exit itself to the system.
    EXPECT_EQ(exits, (std::vector<QString>{"exit required", "exit required"}));
    EXPECT_TRUE(first.isReady());

    // After the run: the same finished run, and quitApp asks for the exit again.
    EXPECT_TRUE(QCoro::waitFor(coordinator.answerExitRequest()) == AppExitResponse::Exit);
    QCoro::waitFor(coordinator.quitApp());
    EXPECT_EQ(ran, 1);
    // The third exit comes from the quitApp call just made; neither the steps nor the store ran
    // again.
    EXPECT_EQ(exits.size(), 3u);
    EXPECT_TRUE(QCoro::waitFor(std::move(system)) == AppExitResponse::Exit);
}

TEST_F(QuitCoordinatorTest, QuitAppEndsTheWayThePlatformWants)
{
    struct Case {
        QuitAppOptions options;
        std::vector<QString> exits;
    };
    std::vector<QString> own;
    // The rows share one coordinator, so only the first really runs the sequence; the others find
    // it finished and show just how quitApp ends.
    std::vector<Case> cases;
    cases.push_back({QuitAppOptions{}, {"exit required"}});
    cases.push_back({QuitAppOptions{{}, QuitPlatform::Other}, {"close main window"}});
    // An exit function in the options replaces the coordinator's own, so nothing is added to
    // `exits` and the call shows up in `own`.
    cases.push_back(
        {QuitAppOptions{[&own](AppExitType) { own.push_back(QStringLiteral("own")); }, QuitPlatform::MacOS},
         {}});
    for (Case &c : cases) {
        exits.clear();
        QCoro::waitFor(coordinator.quitApp(c.options));
        EXPECT_EQ(exits, c.exits);
    }
    EXPECT_EQ(own, std::vector<QString>{"own"});
}

TEST_F(QuitCoordinatorTest, StepThatAsksToQuitJoinsTheRunningRun)
{
    SharedFuture<> seenByStep;
    // The step only keeps the future. Waiting for it here would make the step wait for a run that
    // is itself waiting for the step.
    coordinator.registerSteps(
        {QuitStep::immediate(QStringLiteral("nested"), [&] { seenByStep = coordinator.run(); }),
         step("after", Kind::Immediate)});
    const SharedFuture<> run = coordinator.run();
    scheduler.runMicrotasks();
    ASSERT_TRUE(seenByStep.isValid());
    EXPECT_TRUE(run.isReady());
    // A second run started from inside the step would have recorded these entries twice.
    EXPECT_EQ(events, (std::vector<QString>{"after@0", "store@0"})) << "the steps ran twice";
}

TEST_F(QuitCoordinatorTest, RemovalClearsOnlyItsOwnRegistration)
{
    const auto removeA = coordinator.registerSteps({step("a", Kind::Immediate)});
    // setSteps replaces the list that held "a", so the removal of "a" has nothing left to clear
    // and must not touch "b".
    const auto removeB = coordinator.setSteps({step("b", Kind::Immediate)});

    removeA();
    ASSERT_EQ(coordinator.steps().size(), 1u);
    EXPECT_EQ(coordinator.steps()[0].label, QStringLiteral("b"));

    removeB();
    EXPECT_TRUE(coordinator.steps().empty());

    coordinator.registerSteps({step("c", Kind::Immediate)});
    removeB(); // B's list is long gone: C stays
    ASSERT_EQ(coordinator.steps().size(), 1u);
    EXPECT_EQ(coordinator.steps()[0].label, QStringLiteral("c"));
}

// The removal and the exit handler are kept past the coordinator's scope, so both have to notice
// that it is gone instead of using it.
TEST(QuitCoordinatorLifetimeTest, CallbacksOutlivingTheCoordinatorDoNothing)
{
    VirtualScheduler scheduler;
    QuitCoordinator::Removal removal;
    ExitRequestHandler exitRequest;
    {
        QuitCoordinator coordinator(scheduler, {});
        removal = coordinator.registerSteps({QuitStep::immediate(QStringLiteral("a"), [] {})});
        exitRequest = mainWindowExitRequestHandler(coordinator);
    }
    removal();
    // With no coordinator left there is nothing to wait for, so the system is told that it may
    // exit.
    EXPECT_TRUE(QCoro::waitFor(exitRequest()) == AppExitResponse::Exit);
}

} // namespace
} // namespace quellory
