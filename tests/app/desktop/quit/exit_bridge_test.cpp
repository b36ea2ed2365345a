/*
 * Puts two windows on one in-process bus and checks who quits when the secondary one is asked to
 * exit. The request is normally forwarded to the main window, whose coordinator then quits the
 * whole application; if that window cannot be reached, the secondary one runs its own quit.
 * Closing a store takes 300 ms of virtual time, so a quit finishes only when a test advances the
 * scheduler. Bus messages travel through the Qt event loop, so it must turn before the clock is
 * moved wherever a quit waits for a reply.
 */
#include "app/desktop/quit/exit_bridge.h"

#include "platform/async/scheduler.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::runToEnd;

const QString kMain = QStringLiteral("main");

QCoro::Task<> closeAfter(Scheduler *scheduler, std::vector<QString> *events, QString name)
{
    co_await scheduler->sleep(300ms);
    events->push_back(name);
}

// One window's engine: its endpoint, its own coordinator, what it closed and how it exited.
struct Engine {
    // The callbacks capture `this`, so an engine must stay at one address. `events` is declared
    // before the coordinator and so outlives it.
    Engine(WindowBus &bus, VirtualScheduler &scheduler, const QString &id)
        : endpoint(bus, id),
          coordinator(
              scheduler,
              [&scheduler, this, id] {
                  return closeAfter(&scheduler, &events, id + QStringLiteral(" store"));
              },
              ApplicationExit{[this, id](AppExitType) { events.push_back(id + QStringLiteral(" exit")); },
                              {}},
              QuitPlatform::MacOS)
    {
    }
    std::vector<QString> events;
    WindowBusEndpoint endpoint;
    QuitCoordinator coordinator;
};

// Handling one event can post the next, so a single turn might stop halfway through a request and
// its reply.
void processEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class ExitBridgeTest : public ::testing::Test {
protected:
    // The scheduler and the bus come first because the engines refer to them; members are
    // destroyed in reverse order, so both outlast the engines.
    VirtualScheduler scheduler;
    WindowBus bus;
    // Held by pointer so that a test can destroy the main window alone.
    std::unique_ptr<Engine> main = std::make_unique<Engine>(bus, scheduler, kMain);
    Engine second{bus, scheduler, QStringLiteral("second")};
    SecondaryWindowExit secondExit{second.coordinator, second.endpoint, kMain};
    LogCapture log;

    // Runs before the members are destroyed, so a store close that is still asleep ends while its
    // scheduler and event list exist.
    ~ExitBridgeTest() override { scheduler.runUntilIdle(); }
};

TEST_F(ExitBridgeTest, SecondaryForwardsQuitAndTheMainWindowQuitsEverything)
{
    const BridgeHandle handle = ExitBridge::install(main->endpoint, main->coordinator);
    int mainSteps = 0;
    main->coordinator.registerSteps(
        {QuitStep::immediate(QStringLiteral("count"), [&mainSteps] { ++mainSteps; })});

    // Cancel tells the system not to close the application now, because the main window has taken
    // over. The answer comes before the main store has closed: that needs the 300 ms advanced
    // below.
    EXPECT_TRUE(runToEnd(secondExit.answerExitRequest()) == AppExitResponse::Cancel);
    EXPECT_TRUE(secondExit.forwarded());
    EXPECT_TRUE(main->coordinator.hasRun());
    EXPECT_FALSE(second.coordinator.hasRun()) << "the secondary window quit by itself";

    scheduler.advance(300ms);
    EXPECT_EQ(mainSteps, 1);
    EXPECT_EQ(main->events, (std::vector<QString>{"main store", "main exit"}));
    EXPECT_TRUE(second.events.empty());

    // A second exit request in the secondary window runs its own quit and lets it exit.
    auto again = secondExit.answerExitRequest();
    // The quit must have reached its 300 ms sleep before the clock moves; time advanced earlier
    // would not count towards it.
    processEvents();
    scheduler.advance(300ms);
    EXPECT_TRUE(runToEnd(std::move(again)) == AppExitResponse::Exit);
    EXPECT_EQ(second.events, std::vector<QString>{"second store"})
        << "the lifecycle answer exits, not quitApp";
    // The second request stayed in its own window and did not start the main quit again.
    EXPECT_EQ(mainSteps, 1);
    WindowBridge::uninstall(handle);
}

TEST_F(ExitBridgeTest, UnreachableMainWindowMakesTheSecondaryQuitItself)
{
    struct Case {
        const char *name;
        bool mainHasEndpoint;
        const char *error;
    };
    // The first row has a main window on which no exit bridge was installed, the second has none
    // at all. The second row destroys the main window for good, so it has to come last.
    const Case cases[] = {
        {"no handler on the channel", true, "noListener: no listener"},
        {"main window gone", false, "noSuchWindow: no such window"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Engine other(bus, scheduler, QStringLiteral("other"));
        SecondaryWindowExit otherExit(other.coordinator, other.endpoint, kMain);
        if (!c.mainHasEndpoint)
            main.reset();
        log.clear();

        auto answer = otherExit.answerExitRequest();
        processEvents();
        scheduler.advance(300ms);
        EXPECT_TRUE(runToEnd(std::move(answer)) == AppExitResponse::Exit);
        // A failed attempt does not count as forwarded.
        EXPECT_FALSE(otherExit.forwarded());
        EXPECT_EQ(other.events, std::vector<QString>{"other store"});
        EXPECT_TRUE(log.contains(QStringLiteral("[ExitBridge] primary unreachable, exiting here: ") +
                                 QString::fromLatin1(c.error)))
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ExitBridgeTest, OtherMethodsAreRefusedByName)
{
    const BridgeHandle handle = ExitBridge::install(main->endpoint, main->coordinator);
    try {
        runToEnd(callWindowMethod(&second.endpoint, kMain, window_channels::exitBridge,
                                  QStringLiteral("restart")));
        ADD_FAILURE() << "an unknown method was answered";
    } catch (const ChannelError &e) {
        EXPECT_EQ(e.code(), QString::fromLatin1(channel_error_codes::notImplemented));
        EXPECT_EQ(e.message(), QStringLiteral("exit bridge: restart"));
    }
    // An unknown method must not start a quit by accident.
    EXPECT_FALSE(main->coordinator.hasRun());
    WindowBridge::uninstall(handle);
}

TEST_F(ExitBridgeTest, QuitAnsweredAfterTheMainCoordinatorIsGoneDoesNothing)
{
    auto host = std::make_shared<WindowBusChannelHost>(main->endpoint);
    {
        VirtualScheduler shortLived;
        QuitCoordinator gone(shortLived, {});
        // The handle is dropped and the handler stays installed on the host, so it outlives both
        // the coordinator and its scheduler.
        ExitBridge::install(host, gone);
    }
    // The main window still answers the call, so the secondary one takes its request as forwarded
    // and does not quit itself.
    EXPECT_TRUE(runToEnd(secondExit.answerExitRequest()) == AppExitResponse::Cancel);
}

} // namespace
} // namespace quellory
