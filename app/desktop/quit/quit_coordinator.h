#pragma once

// Quitting: the window's long-lived services stop one after another, each within its own limit,
// and the local store closes last; no stuck or failing service keeps the application from exiting.
// One coordinator per window engine. Every quit path goes through run() (or quitApp()), and all of
// them share one run: the steps never run twice in an engine.
#include "platform/async/alive_flag.h"
#include "platform/async/clock.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quellory {

class Scheduler;

// One named quit step. The action may finish at once or later; throwing (at once or from the
// task) counts as a failure.
struct QuitStep {
    QString label;
    std::function<QCoro::Task<>()> action;

    // A step whose action finishes at once.
    static QuitStep immediate(QString label, std::function<void()> action);
};

// How the platform is asked to end the application.
enum class AppExitType {
    Required,   // ends the application without asking it again
    Cancelable, // the application may still refuse
};
using AppExitFunction = std::function<void(AppExitType)>;

// The answer to the application-lifecycle listener's exit request.
enum class AppExitResponse { Exit, Cancel };

// Where a quit ends: on macOS the application exits; elsewhere the main window is let go and the
// window manager ends the application with its last window.
enum class QuitPlatform { MacOS, Other };
QuitPlatform hostQuitPlatform();

// What ends the application, wired by the window that owns the coordinator.
struct ApplicationExit {
    AppExitFunction exit;
    // Turns the main window's prevent-close off, then closes it. Without it the application
    // exits through `exit` on every platform.
    std::function<void()> closeMainWindow;
};

// The platform's own: QCoreApplication::exit(0), and no main window to close.
ApplicationExit systemApplicationExit();

// The optional arguments of quitApp; unset ones take the coordinator's own.
struct QuitAppOptions {
    AppExitFunction exit;
    std::optional<QuitPlatform> platform;
};

class QuitCoordinator {
public:
    using CloseStore = std::function<QCoro::Task<>()>;
    using Removal = std::function<void()>;

    static constexpr std::chrono::milliseconds stepLimit{2000};
    static constexpr std::chrono::milliseconds closeStoreLimit{5000};
    static inline const QString closeStoreLabel = QStringLiteral("close the store");

    // `scheduler` times the limits and must outlive every run. `closeStore` closes this engine's
    // local store (may be empty for an engine without one).
    QuitCoordinator(Scheduler &scheduler, CloseStore closeStore,
                    ApplicationExit exit = systemApplicationExit(),
                    QuitPlatform platform = hostQuitPlatform());
    QuitCoordinator(const QuitCoordinator &) = delete;
    QuitCoordinator &operator=(const QuitCoordinator &) = delete;

    // The store close of the engine's window, once the window has a store (the coordinator may be
    // made before it). A run already started keeps the close it began with.
    void setCloseStore(CloseStore closeStore) { m_closeStore = std::move(closeStore); }

    // Replaces the steps as a whole. The removal empties them again, but only while they are still
    // the list this call installed; a later registration is left alone.
    Removal registerSteps(std::vector<QuitStep> steps);
    Removal setSteps(std::vector<QuitStep> steps) { return registerSteps(std::move(steps)); }
    const std::vector<QuitStep> &steps() const { return m_steps; }

    // Starts the one quit run on the first call; every call answers that run's future, which
    // completes once the store close is over and never fails. The run works on the steps
    // registered when it starts.
    SharedFuture<> run();
    bool hasRun() const { return m_runFuture.isValid(); }

    // Awaits run(), then ends the application: the exit function with AppExitType::Required on
    // macOS, otherwise closeMainWindow (the exit function when none is wired). Every call asks
    // for the exit again.
    QCoro::Task<> quitApp(QuitAppOptions options = {});
    // quitApp() without waiting for it, for callbacks (tray item, exit bridge, close button).
    void requestQuitApp();

    // The main window's answer to the system's exit request: the quit run, then the exit.
    QCoro::Task<AppExitResponse> answerExitRequest();

    // Turns false when the coordinator is destroyed, for callbacks that outlive it.
    AliveToken aliveToken() const { return m_alive.token(); }

private:
    Scheduler &m_scheduler;
    CloseStore m_closeStore;
    ApplicationExit m_exit;
    QuitPlatform m_platform;
    std::vector<QuitStep> m_steps;
    std::uint64_t m_stepsGeneration = 0;
    SharedFuture<> m_runFuture;
    AliveFlag m_alive;
};

// What the application-lifecycle listener calls on an exit request.
using ExitRequestHandler = std::function<QCoro::Task<AppExitResponse>()>;

// The main window's exit-request handler: awaits the quit run, then answers Exit. Once the
// coordinator is gone it answers Exit at once.
ExitRequestHandler mainWindowExitRequestHandler(QuitCoordinator &coordinator);

// Runs `action` and waits for it at most `limit` on `scheduler`. A failure or an overrun is
// logged as "[Quit] <label> failed (continuing): <error>" and swallowed; an overrunning action is
// not cancelled, only no longer waited for.
QCoro::Task<> runQuitStep(Scheduler &scheduler, QuitStep step, Duration limit);

} // namespace quellory
