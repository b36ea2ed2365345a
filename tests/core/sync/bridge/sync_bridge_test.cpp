/*
 * Drives the sync bridge from both ends over a WindowBus built for each case or test. Requests
 * sent from a pop-out endpoint reach the callbacks given to SyncBridge::install, while broadcasts
 * travel the other way, through SecondarySyncBridge into a BridgedConnectivitySource. The
 * callbacks write to a shared journal, so a test can compare effects and their order as well as
 * replies. The last three tests put MainWindowSyncBridge over a started sync service and move its
 * scheduler by hand. Notifications give the caller nothing to wait for, so the scheduler has to be
 * settled before their effects are checked.
 */
#include "bridge_test_windows.h"
#include "core/sync/bridge/main_window_sync_bridge.h"
#include "core/sync/bridge/secondary_sync_bridge.h"
#include "core/sync/bridge/sync_bridge.h"
#include "platform/log/log.h"

#include <QCborArray>
#include <QCborMap>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using namespace quellory::testing;

// The journal is taken by value, so the coroutine frame holds its own reference to the list for as
// long as the task exists.
QCoro::Task<> noteReload(std::shared_ptr<QStringList> journal)
{
    journal->append(QStringLiteral("outbox"));
    co_return;
}

// An absent optional leaves its key out of the map altogether, which is a different input from a
// key holding null. The value parameters accept any CBOR type, so a row can also pass a number as
// the id or text as the flag.
QCborMap focusArguments(std::optional<QCborValue> id, std::optional<QCborValue> focused)
{
    QCborMap map;
    if (id)
        map.insert(QStringLiteral("id"), *id);
    if (focused)
        map.insert(QStringLiteral("focused"), *focused);
    return map;
}

TEST(SyncBridgeTest, MainWindowAnswersEachCallShape)
{
    using Status = std::optional<ConnectivityStatus>; // none: no connectivity service attached
    struct Case {
        const char *name;
        QString method;
        QCborValue arguments;
        Status status;
        QCborValue reply;     // undefined: the call fails
        QString errorMessage; // the failure's message
        QStringList effects;
    };
    // A null reply means the call succeeded without a value. A default-constructed QCborValue is
    // undefined, so it can mark failure without clashing with a real null reply.
    const QCborValue none(nullptr);
    const QCborValue fails;
    const QString w2 = QStringLiteral("w2");
    // Connectivity answers true for online alone: offline, unknown and no attached service all
    // give false. The five malformed focus calls share one message and leave the journal empty, so
    // a wrong type is treated like a missing key. An unrecognised method is named in its error,
    // and that includes the relay method, which travels from the main window to the others.
    const std::vector<Case> cases{
        {"online", sync_bridge_calls::getConnectivity, {}, ConnectivityStatus::online, true, {}, {}},
        {"offline", sync_bridge_calls::getConnectivity, {}, ConnectivityStatus::offline, false, {}, {}},
        {"unknown", sync_bridge_calls::getConnectivity, {}, ConnectivityStatus::unknown, false, {}, {}},
        {"not attached", sync_bridge_calls::getConnectivity, {}, std::nullopt, false, {}, {}},
        {"outbox changed", sync_bridge_calls::outboxChanged, {}, std::nullopt, none, {}, {"outbox"}},
        {"focus gained",
         sync_bridge_calls::windowFocus,
         focusArguments(w2, true),
         std::nullopt,
         none,
         {},
         {"w2 true"}},
        {"focus lost",
         sync_bridge_calls::windowFocus,
         focusArguments(w2, false),
         std::nullopt,
         none,
         {},
         {"w2 false"}},
        {"focus without focused",
         sync_bridge_calls::windowFocus,
         focusArguments(w2, std::nullopt),
         std::nullopt,
         fails,
         "sync bridge: window_focus needs \"id\" and \"focused\"",
         {}},
        {"focus without id",
         sync_bridge_calls::windowFocus,
         focusArguments(std::nullopt, true),
         std::nullopt,
         fails,
         "sync bridge: window_focus needs \"id\" and \"focused\"",
         {}},
        {"focus with a numeric id",
         sync_bridge_calls::windowFocus,
         focusArguments(QCborValue(2), true),
         std::nullopt,
         fails,
         "sync bridge: window_focus needs \"id\" and \"focused\"",
         {}},
        {"focus with a text flag",
         sync_bridge_calls::windowFocus,
         focusArguments(w2, QCborValue(QStringLiteral("yes"))),
         std::nullopt,
         fails,
         "sync bridge: window_focus needs \"id\" and \"focused\"",
         {}},
        {"focus without arguments",
         sync_bridge_calls::windowFocus,
         {},
         std::nullopt,
         fails,
         "sync bridge: window_focus needs \"id\" and \"focused\"",
         {}},
        {"unknown method", QStringLiteral("sync_now"), {}, std::nullopt, fails, "sync bridge: sync_now", {}},
        {"the relay method is not the main window's",
         sync_bridge_calls::connectivity,
         QCborArray{true},
         std::nullopt,
         fails,
         "sync bridge: quellory_connectivity",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Bus, endpoints and journal are rebuilt for each row, so no handler or journal entry
        // carries over from the row before.
        WindowBus bus;
        WindowBusEndpoint main(bus, kMain);
        WindowBusEndpoint popOut(bus, kPopOut);
        auto journal = std::make_shared<QStringList>();
        SyncBridgeCallbacks callbacks;
        // With no status the callback stays empty. That is how the "not attached" row is
        // expressed, and the bridge has to answer false without calling it.
        if (c.status)
            callbacks.connectivity = [status = *c.status] { return status; };
        callbacks.outboxChanged = [journal] { return noteReload(journal); };
        callbacks.focusChanged = [journal](const QString &id, bool focused) {
            journal->append(id + (focused ? QStringLiteral(" true") : QStringLiteral(" false")));
        };
        const auto bridge = SyncBridge::install(main, callbacks, secondaryWindowsOf(bus, kMain));

        auto call =
            popOut.request(kMain, window_channels::syncBridge, syncBridgePayload(c.method, c.arguments));
        if (c.reply.isUndefined()) {
            try {
                runToEnd(std::move(call));
                // ADD_FAILURE records the failure without throwing, so the journal check and the
                // uninstall below still run. An exception other than ChannelError leaves the test
                // body and fails the test as well.
                ADD_FAILURE() << "the call should fail";
            } catch (const ChannelError &error) {
                EXPECT_EQ(error.message(), c.errorMessage);
            }
        } else {
            EXPECT_EQ(runToEnd(std::move(call)), c.reply);
        }
        // Checked for failing calls too: a rejected focus call must not have reached focusChanged
        // before it was turned down.
        EXPECT_EQ(*journal, c.effects);

        // Uninstalling takes the handler off the channel. The same kind of request that was
        // answered before now ends in WindowBusError, not in a reply of false.
        bridge->uninstall();
        EXPECT_THROW(runToEnd(popOut.request(kMain, window_channels::syncBridge,
                                             syncBridgePayload(sync_bridge_calls::getConnectivity))),
                     WindowBusError)
            << "uninstalled: nobody answers";
    }
}

// Here the main window has no SyncBridge but a bare handler, so it can send replies the real
// bridge would not give. Booleans come through as they are, null and text become an empty
// optional, and a throwing handler or a missing one surfaces as ChannelError. The caller can thus
// tell "no usable answer" from "the call failed".
TEST(SyncBridgeTest, SecondaryWindowReadsEachConnectivityReplyShape)
{
    struct Case {
        const char *name;
        std::function<QCborValue()> answer; // empty: the main window does not answer the channel
        std::optional<bool> online;
        bool fails;
    };
    const std::vector<Case> cases{
        {"true", [] { return QCborValue(true); }, true, false},
        {"false", [] { return QCborValue(false); }, false, false},
        {"null", [] { return QCborValue(nullptr); }, std::nullopt, false},
        {"text", [] { return QCborValue(QStringLiteral("online")); }, std::nullopt, false},
        {"handler fails",
         []() -> QCborValue { throw ChannelError(QStringLiteral("error"), QStringLiteral("boom")); },
         std::nullopt, true},
        {"no handler", {}, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WindowBus bus;
        WindowBusEndpoint main(bus, kMain);
        WindowBusEndpoint popOut(bus, kPopOut);
        if (c.answer)
            main.setSyncHandler(window_channels::syncBridge,
                                [answer = c.answer](const WindowMessage &) { return answer(); });
        // The relay source is null because this test sends no broadcast; asking for connectivity
        // works without one.
        const SecondarySyncBridge secondary(MainWindowLink{&popOut, kMain}, nullptr);
        if (c.fails)
            EXPECT_THROW(runToEnd(secondary.askConnectivity()), ChannelError);
        else
            EXPECT_EQ(runToEnd(secondary.askConnectivity()), c.online);
    }
}

TEST(SyncBridgeTest, SecondaryWindowNotificationsReachTheMainWindowOrAreLogged)
{
    VirtualScheduler scheduler;
    WindowBus bus;
    WindowBusEndpoint main(bus, kMain);
    WindowBusEndpoint popOut(bus, kPopOut);
    auto journal = std::make_shared<QStringList>();
    SyncBridgeCallbacks callbacks;
    callbacks.outboxChanged = [journal] { return noteReload(journal); };
    callbacks.focusChanged = [journal](const QString &id, bool focused) {
        journal->append(id + (focused ? QStringLiteral(" true") : QStringLiteral(" false")));
    };
    const auto bridge = SyncBridge::install(main, callbacks, secondaryWindowsOf(bus, kMain));
    const SecondarySyncBridge secondary(MainWindowLink{&popOut, kMain}, nullptr);
    LogCapture log;

    // The journal below must list the three notifications in the order they were sent. notifyFocus
    // takes just the flag, so the id "pop-out-1" is supplied by the secondary side.
    secondary.notifyFocus(true);
    // outboxChangedNotifier returns a callable; the second pair of parentheses runs it. After the
    // uninstall below, notifyOutboxChanged is called directly instead.
    secondary.outboxChangedNotifier()();
    secondary.notifyFocus(false);
    settle(scheduler);
    EXPECT_EQ(*journal, (QStringList{"pop-out-1 true", "outbox", "pop-out-1 false"}));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();

    // With the handler gone the notifications must not throw at the caller. The journal stays at
    // its three entries and each lost notification is logged under its own method name.
    bridge->uninstall();
    secondary.notifyOutboxChanged();
    secondary.notifyFocus(true);
    settle(scheduler);
    EXPECT_EQ(journal->size(), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("[SyncBridge] outbox_changed not delivered: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("[SyncBridge] window_focus not delivered: ")));
}

TEST(SyncBridgeTest, BroadcastTellsEverySecondaryWindowEvenWhenOneFails)
{
    VirtualScheduler scheduler;
    WindowBus bus;
    WindowBusEndpoint main(bus, kMain);
    // The names sort as a, b, c, which puts the silent window between the two listening ones when
    // windows are visited in name order.
    WindowBusEndpoint first(bus, QStringLiteral("a-first"));
    WindowBusEndpoint deaf(bus, QStringLiteral("b-deaf")); // answers nothing on the channel
    WindowBusEndpoint last(bus, QStringLiteral("c-last"));
    auto firstRelays = std::make_shared<BridgedConnectivitySource>();
    auto lastRelays = std::make_shared<BridgedConnectivitySource>();
    const SecondarySyncBridge firstSide(MainWindowLink{&first, kMain}, firstRelays);
    const SecondarySyncBridge lastSide(MainWindowLink{&last, kMain}, lastRelays);
    QList<ConnectivityResults> toldFirst;
    QList<ConnectivityResults> toldLast;
    // The subscriptions are kept in locals so that they last through the broadcasts. The lists
    // they fill are declared earlier and are therefore destroyed later.
    const auto s1 = firstRelays->changes().listen([&](const ConnectivityResults &r) { toldFirst.append(r); });
    const auto s2 = lastRelays->changes().listen([&](const ConnectivityResults &r) { toldLast.append(r); });
    const auto bridge = SyncBridge::install(main, {}, secondaryWindowsOf(bus, kMain));
    LogCapture log;

    runToEnd(bridge->broadcastConnectivity(ConnectivityStatus::offline));
    runToEnd(bridge->broadcastConnectivity(ConnectivityStatus::online));
    runToEnd(bridge->broadcastConnectivity(ConnectivityStatus::unknown));
    settle(scheduler);
    // The relay carries a reachable flag, not the kind of network: online arrives as wifi, while
    // offline and unknown both arrive as none.
    const QList<ConnectivityResults> expected{
        {ConnectivityResult::none}, {ConnectivityResult::wifi}, {ConnectivityResult::none}};
    EXPECT_EQ(toldFirst, expected);
    EXPECT_EQ(toldLast, expected) << "a window after the failing one is still told";
    // Three broadcasts with one silent window among the three give three log lines, one for each
    // failed delivery.
    EXPECT_EQ(log.lines().filter(QStringLiteral("[SyncBridge] connectivity not delivered: ")).size(), 3);

    // When the window list itself throws, the broadcast still ends normally; the exception's text
    // goes to the log in place of any delivery.
    const auto blind =
        SyncBridge::install(main, {}, []() -> QStringList { throw std::runtime_error("no list"); });
    runToEnd(blind->broadcastConnectivity(ConnectivityStatus::online));
    EXPECT_TRUE(log.contains(QStringLiteral("[SyncBridge] no windows to tell: no list")));
}

// The main window's wiring over a running sync service.
struct MainAndPopOut : StartedSyncService {
    // Members are built in declaration order, and the endpoints take the bus by reference, so the
    // bus has to come first.
    WindowBus bus;
    WindowBusEndpoint main{bus, kMain};
    WindowBusEndpoint popOut{bus, kPopOut};
    std::shared_ptr<BridgedConnectivitySource> relays = std::make_shared<BridgedConnectivitySource>();
    QList<ConnectivityResults> told;
    // The listener captures this, so a MainAndPopOut must stay where it was built; a copy or a
    // move would leave the listener writing to the old object.
    StreamSubscription relaySubscription =
        relays->changes().listen([this](const ConnectivityResults &r) { told.append(r); });
    SecondarySyncBridge secondary{MainWindowLink{&popOut, kMain}, relays};
    std::shared_ptr<QStringList> reloads = std::make_shared<QStringList>();
    // Empty until wire() is called, so a test can start the service first, and resettable, so a
    // test can end the wiring while the windows live on. As the last member it is destroyed before
    // the endpoints and the service it was given.
    std::optional<MainWindowSyncBridge> wiring;

    void wire()
    {
        wiring.emplace(main, secondaryWindowsOf(bus, kMain), service, connectivity,
                       [journal = reloads] { return noteReload(journal); });
    }
};

TEST(MainWindowSyncBridgeTest, RelaysConnectivityChangesAndAnswersWithTheEffectiveStatus)
{
    MainAndPopOut w;
    w.start();
    w.wire();
    EXPECT_EQ(runToEnd(w.secondary.askConnectivity()), std::optional<bool>(true));

    // Nothing is reported through the probe here, so the relayed none and the answer false come
    // from the service's effective status.
    w.connectivity->reportNetworkFailure();
    settle(w.scheduler);
    EXPECT_EQ(w.told, (QList<ConnectivityResults>{{ConnectivityResult::none}}));
    EXPECT_EQ(runToEnd(w.secondary.askConnectivity()), std::optional<bool>(false));

    w.connectivity->reportSuccess(); // a response arrived: reachable again
    settle(w.scheduler);
    EXPECT_EQ(w.told.size(), 2);
    EXPECT_EQ(w.told.last(), ConnectivityResults{ConnectivityResult::wifi});

    w.wiring.reset(); // the service stopped: no more relays, no more answers
    // The last relayed value was wifi, so none is a real change that a live wiring would pass on;
    // the count staying at two shows that the relay has ended.
    w.probe->report(ConnectivityResult::none);
    settle(w.scheduler);
    EXPECT_EQ(w.told.size(), 2);
    EXPECT_THROW(runToEnd(w.secondary.askConnectivity()), ChannelError);
}

TEST(MainWindowSyncBridgeTest, QueuedChangeInASecondaryWindowReloadsTheOutboxThenSyncs)
{
    MainAndPopOut w;
    w.start();
    w.wire();
    w.scheduler.advance(10s);
    // Read after ten virtual seconds, so that replays made while the service starts up are not
    // counted.
    const int replaysBefore = w.outbox->replays;

    w.secondary.outboxChangedNotifier()();
    settle(w.scheduler);
    // The reload must be done before the clock moves again. The sync follows within the next five
    // seconds and must replay the outbox exactly once.
    EXPECT_EQ(*w.reloads, QStringList{"outbox"});
    w.scheduler.advance(5s);
    EXPECT_EQ(w.outbox->replays, replaysBefore + 1);
}

TEST(MainWindowSyncBridgeTest, FocusOfASecondaryWindowEndsIdlePolling)
{
    MainAndPopOut w;
    w.start();
    w.wire();
    w.service.onMainWindowInactive();
    w.scheduler.advance(300s);
    // These are preconditions: without a service that is idle and polling at 300 s, the checks
    // after the focus notification would prove nothing.
    ASSERT_TRUE(w.service.isIdle());
    ASSERT_EQ(w.service.pollInterval(), std::optional<Duration>(300s));
    // Twenty seconds is well short of the 300 s interval, so the extra replay below comes from the
    // focus notification and not from a poll falling due.
    w.scheduler.advance(20s);
    const int replaysBefore = w.outbox->replays;

    w.secondary.notifyFocus(true);
    settle(w.scheduler);
    EXPECT_FALSE(w.service.isIdle());
    EXPECT_EQ(w.service.pollInterval(), std::optional<Duration>(30s));
    EXPECT_EQ(w.outbox->replays, replaysBefore + 1) << "a sync is requested";
}

} // namespace
} // namespace quellory
