/*
 * Runs the registered quit steps in order, then closes the store, and finally ends the
 * application. run() starts this sequence once and hands the same future to later callers;
 * quitApp() and answerExitRequest() both await it before they act. runQuitStep() races each action
 * against a timer through a shared Completer, and logs a failure or overrun instead of passing it
 * on. The coordinator may be destroyed during a run, so callbacks and quitApp() check an alive
 * token before they use it.
 */
#include "app/desktop/quit/quit_coordinator.h"

#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QCoreApplication>

#include <stdexcept>
#include <utility>

namespace quellory {

namespace {

const QString kQuitTag = QStringLiteral("Quit");
const QString kStepFailed = QStringLiteral("[Quit] %1 failed (continuing): %2");
const QString kNoExit = QStringLiteral("[Quit] no exit function wired; the application keeps running");

class QuitStepTimeout : public std::runtime_error {
public:
    explicit QuitStepTimeout(Duration limit)
        : std::runtime_error(
              "timed out after " +
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(limit).count()) + " ms")
    {
    }
};

QCoro::Task<AppExitResponse> exitAtOnce()
{
    co_return AppExitResponse::Exit;
}

QCoro::Task<> finishedTask()
{
    co_return;
}

// Taking the action by value keeps the callable and its captures in this frame until its task
// ends. An empty action counts as a success, which covers an engine without a store.
QCoro::Task<> callAction(std::function<QCoro::Task<>()> action)
{
    if (action)
        co_await action();
}

// Hands the action's end to `outcome` unless the limit came first.
QCoro::Task<> settleStep(std::function<QCoro::Task<>()> action, Completer<> outcome)
{
    std::exception_ptr error;
    try {
        co_await callAction(std::move(action));
    } catch (...) {
        error = std::current_exception();
    }
    // The timer may have completed the outcome already. A late result or error is then dropped,
    // since an outcome is completed only once.
    if (outcome.isCompleted())
        co_return;
    if (error)
        outcome.completeError(error);
    else
        outcome.complete();
}

QCoro::Task<> runAllSteps(Scheduler &scheduler, std::vector<QuitStep> steps,
                          QuitCoordinator::CloseStore closeStore, Completer<> done)
{
    // One step is awaited before the next begins, so the limits add up: three steps that all
    // overrun take 3 x 2000 ms, and a stuck store close adds 5000 ms, 11 seconds in total.
    for (QuitStep &step : steps)
        co_await runQuitStep(scheduler, std::move(step), QuitCoordinator::stepLimit);
    QuitStep close;
    close.label = QuitCoordinator::closeStoreLabel;
    close.action = std::move(closeStore);
    co_await runQuitStep(scheduler, std::move(close), QuitCoordinator::closeStoreLimit);
    done.complete();
}

} // namespace

QuitStep QuitStep::immediate(QString label, std::function<void()> action)
{
    return QuitStep{std::move(label), [action = std::move(action)]() -> QCoro::Task<> {
                        // Throws here, at the call, as a plain function would.
                        if (action)
                            action();
                        return finishedTask();
                    }};
}

ApplicationExit systemApplicationExit()
{
    // Both exit types end the event loop with code 0; the argument is not used.
    return ApplicationExit{[](AppExitType) { QCoreApplication::exit(0); }, {}};
}

ExitRequestHandler mainWindowExitRequestHandler(QuitCoordinator &coordinator)
{
    return [&coordinator, alive = coordinator.aliveToken()] {
        return alive ? coordinator.answerExitRequest() : exitAtOnce();
    };
}

QuitPlatform hostQuitPlatform()
{
#ifdef Q_OS_MACOS
    return QuitPlatform::MacOS;
#else
    return QuitPlatform::Other;
#endif
}

QCoro::Task<> runQuitStep(Scheduler &scheduler, QuitStep step, Duration limit)
{
    Completer<> outcome;
    // The timer is set before the action starts, so time spent in the action's first part counts
    // towards the limit. Whichever of the timer and settleStep() finishes first completes the
    // outcome, and the other finds it completed.
    Timer timer = scheduler.singleShot(limit, [outcome, limit]() mutable {
        if (!outcome.isCompleted())
            outcome.completeError(std::make_exception_ptr(QuitStepTimeout(limit)));
    });
    detach(settleStep(step.action, outcome), kQuitTag);

    const SharedFuture<> finished = outcome.future();
    std::exception_ptr error;
    try {
        co_await finished;
    } catch (...) {
        error = std::current_exception();
    }
    // Stops the timer when the action ended first; after an overrun it has already fired.
    timer.cancel();
    if (error)
        logLine(kStepFailed.arg(step.label, exceptionMessage(error)));
}

QuitCoordinator::QuitCoordinator(Scheduler &scheduler, CloseStore closeStore, ApplicationExit exit,
                                 QuitPlatform platform)
    : m_scheduler(scheduler), m_closeStore(std::move(closeStore)), m_exit(std::move(exit)),
      m_platform(platform)
{
}

QuitCoordinator::Removal QuitCoordinator::registerSteps(std::vector<QuitStep> steps)
{
    m_steps = std::move(steps);
    // Identifies this registration. If the first call gets 1 and a second gets 2, the first
    // removal compares 2 with 1 and leaves the newer steps in place.
    const std::uint64_t generation = ++m_stepsGeneration;
    return [this, alive = m_alive.token(), generation] {
        if (alive && m_stepsGeneration == generation)
            m_steps.clear();
    };
}

SharedFuture<> QuitCoordinator::run()
{
    if (m_runFuture.isValid())
        return m_runFuture;
    // The future is kept before the first step runs, so a step that asks to quit joins this run.
    Completer<> done;
    m_runFuture = done.future();
    // The steps and the store close are passed as copies, so replacing them during the run does
    // not disturb the loop.
    detach(runAllSteps(m_scheduler, m_steps, m_closeStore, done), kQuitTag);
    return m_runFuture;
}

QCoro::Task<> QuitCoordinator::quitApp(QuitAppOptions options)
{
    const AliveToken alive = m_alive.token();
    const SharedFuture<> running = run();
    co_await running;
    // The run does not need the coordinator to stay alive, but the lines below read its members,
    // so a destroyed coordinator ends here without asking for an exit.
    if (!alive)
        co_return;
    const QuitPlatform platform = options.platform.value_or(m_platform);
    // Closing the window takes precedence over options.exit on this platform; a caller's exit
    // function is used here only when closeMainWindow is empty.
    if (platform == QuitPlatform::Other && m_exit.closeMainWindow) {
        m_exit.closeMainWindow();
        co_return;
    }
    const AppExitFunction exit = options.exit ? options.exit : m_exit.exit;
    if (exit)
        exit(AppExitType::Required);
    else
        logLine(kNoExit);
}

void QuitCoordinator::requestQuitApp()
{
    detach(quitApp(), kQuitTag);
}

QCoro::Task<AppExitResponse> QuitCoordinator::answerExitRequest()
{
    const SharedFuture<> running = run();
    co_await running;
    co_return AppExitResponse::Exit;
}

} // namespace quellory
