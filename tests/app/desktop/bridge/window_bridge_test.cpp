/*
 * Checks who owns a window channel when handlers are installed, replaced and uninstalled. Each
 * install returns a handle, and the newest handle for a channel is the current one; uninstalling
 * an older handle must leave the newer handler in place. The first tests use FakeHost to see which
 * calls reach the platform side, and the fixture below sends real calls over a WindowBus between
 * two endpoints. Refusals and vanished endpoints must end up in the log, not as exceptions.
 */
#include "app/desktop/bridge/window_bridge.h"

#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCborMap>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

using testing::runToEnd;

// A multi-window facility that records what it is asked and can refuse.
class FakeHost : public WindowChannelHost {
public:
    std::vector<QString> calls;
    bool refuseSet = false;
    bool refuseRemove = false;

    // The call is recorded before the refusal is thrown, so refused attempts are listed too. The
    // handler is dropped, so this fake can show registrations but never deliver a call.
    void setChannelHandler(const WindowChannel &channel, WindowMethodHandler) override
    {
        calls.push_back(QStringLiteral("set ") + channel.name);
        if (refuseSet)
            throw std::runtime_error("plug-in refused");
    }
    void removeChannelHandler(const WindowChannel &channel) override
    {
        calls.push_back(QStringLiteral("remove ") + channel.name);
        if (refuseRemove)
            throw std::runtime_error("plug-in refused");
    }
};

// Sends back what it was given, so a test can see both that this handler answered and what reached
// it.
QCoro::Task<QCborValue> echo(QString method, QCborValue arguments)
{
    QCborMap map;
    map.insert(QStringLiteral("method"), method);
    map.insert(QStringLiteral("arguments"), arguments);
    co_return map;
}

// Its undefined answer cannot be mistaken for the map that echo returns.
QCoro::Task<QCborValue> nothing(QString, QCborValue)
{
    co_return QCborValue();
}

// The table is process-wide, so every test works on channels of its own.
WindowChannel channelNamed(const char *name)
{
    return WindowChannel{QString::fromLatin1(name), true};
}

// Installing over a live handler sets the new one without removing the old one first, hence two
// "set" calls in a row. The old handle's uninstall must not reach the host at all, so the list
// stays at two until the current handle adds the "remove" as the third.
TEST(WindowBridgeTest, OnlyTheCurrentHandleUninstalls)
{
    auto host = std::make_shared<FakeHost>();
    const WindowChannel channel = channelNamed("test.bridge.current");

    const BridgeHandle first = WindowBridge::install(host, channel, nothing);
    EXPECT_TRUE(WindowBridge::isCurrent(first));
    const BridgeHandle second = WindowBridge::install(host, channel, nothing);
    EXPECT_FALSE(WindowBridge::isCurrent(first));
    EXPECT_TRUE(WindowBridge::isCurrent(second));

    WindowBridge::uninstall(first);
    EXPECT_TRUE(WindowBridge::isCurrent(second)) << "an old handle took the newer handler off";
    EXPECT_EQ(host->calls, (std::vector<QString>{"set test.bridge.current", "set test.bridge.current"}));

    WindowBridge::uninstall(second);
    EXPECT_FALSE(WindowBridge::isCurrent(second));
    EXPECT_EQ(host->calls.back(), QStringLiteral("remove test.bridge.current"));

    WindowBridge::uninstall(second); // a second uninstall of the same handle does nothing
    EXPECT_EQ(host->calls.size(), 3u);
}

// Taking one channel's handler off must not touch the other's handle.
TEST(WindowBridgeTest, ChannelsKeepTheirOwnHandles)
{
    auto host = std::make_shared<FakeHost>();
    const BridgeHandle a = WindowBridge::install(host, channelNamed("test.bridge.a"), nothing);
    const BridgeHandle b = WindowBridge::install(host, channelNamed("test.bridge.b"), nothing);
    WindowBridge::uninstall(a);
    EXPECT_TRUE(WindowBridge::isCurrent(b));
    WindowBridge::uninstall(b);
}

TEST(WindowBridgeTest, RefusalsAreLoggedAndSwallowed)
{
    struct Case {
        bool refuseSet;
        bool refuseRemove;
        const char *expected;
    };
    // Each row refuses one of the two calls, so exactly one line is expected. A refused removal
    // still gives the channel up: the handle is no longer current afterwards.
    const Case cases[] = {
        {true, false, "[test.bridge.refused] handler not installed: plug-in refused"},
        {false, true, "[test.bridge.refused] handler not uninstalled: plug-in refused"},
    };
    for (const Case &c : cases) {
        LogCapture log;
        auto host = std::make_shared<FakeHost>();
        host->refuseSet = c.refuseSet;
        host->refuseRemove = c.refuseRemove;
        const BridgeHandle handle = WindowBridge::install(host, channelNamed("test.bridge.refused"), nothing);
        EXPECT_TRUE(WindowBridge::isCurrent(handle)) << "a refused registration still owns the channel";
        WindowBridge::uninstall(handle);
        EXPECT_FALSE(WindowBridge::isCurrent(handle));
        EXPECT_EQ(log.lines(), QStringList{QString::fromLatin1(c.expected)});
    }
}

class WindowBridgeBusTest : public ::testing::Test {
protected:
    // Declared before the endpoints that are built on it, so it is created first and destroyed
    // last.
    WindowBus bus;
    WindowBusEndpoint main{bus, QStringLiteral("main")};
    WindowBusEndpoint second{bus, QStringLiteral("second")};

    // Calls from the second window to the main one and waits for the answer. An error from the bus
    // comes out as an exception.
    QCborValue callMain(const QString &channel, const QString &method, const QCborValue &arguments = {})
    {
        return runToEnd(callWindowMethod(&second, QStringLiteral("main"), channel, method, arguments));
    }
};

TEST_F(WindowBridgeBusTest, CallsReachTheHandlerWithMethodAndArguments)
{
    const WindowChannel channel = channelNamed("test.bridge.bus");
    const BridgeHandle handle = WindowBridge::install(main, channel, echo);

    const QCborMap arguments{{QStringLiteral("id"), QStringLiteral("w2")}, {QStringLiteral("focused"), true}};
    // The answer is the map built by echo, so its two entries show that the method name and the
    // arguments crossed the bus unchanged.
    const QCborMap answer = callMain(channel.name, QStringLiteral("window_focus"), arguments).toMap();
    EXPECT_EQ(answer.value(QStringLiteral("method")).toString(), QStringLiteral("window_focus"));
    EXPECT_EQ(answer.value(QStringLiteral("arguments")).toMap(), arguments);

    WindowBridge::uninstall(handle);
    // After the uninstall the call must fail and not return an empty answer. ADD_FAILURE is
    // reached only if it does return.
    try {
        callMain(channel.name, QStringLiteral("window_focus"));
        ADD_FAILURE() << "the handler answered after its uninstall";
    } catch (const WindowBusError &e) {
        EXPECT_EQ(e.code(), QString::fromLatin1(channel_error_codes::noListener));
    }
}

TEST_F(WindowBridgeBusTest, StaleUninstallLeavesTheNewerHandlerAnswering)
{
    const WindowChannel channel = channelNamed("test.bridge.stale");
    const BridgeHandle old = WindowBridge::install(main, channel, nothing);
    const BridgeHandle current = WindowBridge::install(main, channel, echo);
    // The old handle belongs to the handler that answers nothing. If this call took the newer one
    // off, the ping below would throw instead of coming back with its method name.
    WindowBridge::uninstall(old);

    const QCborValue answer = callMain(channel.name, QStringLiteral("ping"));
    EXPECT_EQ(answer.toMap().value(QStringLiteral("method")).toString(), QStringLiteral("ping"));
    WindowBridge::uninstall(current);
}

TEST_F(WindowBridgeBusTest, GoneEndpointIsLoggedNotThrown)
{
    LogCapture log;
    auto gone = std::make_unique<WindowBusEndpoint>(bus, QStringLiteral("gone"));
    // The host is made while the endpoint exists and outlives it, as the reset on the next line
    // destroys the endpoint before anything is installed. Both calls then have to notice that it
    // is gone.
    auto host = std::make_shared<WindowBusChannelHost>(*gone);
    gone.reset();

    const BridgeHandle handle = WindowBridge::install(host, channelNamed("test.bridge.gone"), nothing);
    WindowBridge::uninstall(handle);
    EXPECT_EQ(log.lines(),
              (QStringList{
                  "[test.bridge.gone] handler not installed: the window's bus endpoint is gone",
                  "[test.bridge.gone] handler not uninstalled: the window's bus endpoint is gone",
              }));

    try {
        runToEnd(callWindowMethod(nullptr, QStringLiteral("main"), QStringLiteral("test.bridge.gone"),
                                  QStringLiteral("ping")));
        ADD_FAILURE() << "a call without an endpoint succeeded";
    } catch (const WindowBusError &e) {
        // A null endpoint gives the window-closed code, unlike the missing handler above, which
        // gives the no-listener code.
        EXPECT_EQ(e.code(), QString::fromLatin1(channel_error_codes::windowClosed));
    }
}

} // namespace
} // namespace quellory
