/*
 * Exercises endpoints that register on one WindowBus under a window id and exchange messages by id
 * and channel: one-way sends, broadcasts, and requests that wait for a reply. A handler does not
 * run inside the sending call, so the tests turn the event loop with processEvents or wait before
 * they look at an outcome. The fixture shares one bus and two endpoints among its tests' bodies,
 * while the lifetime and thread tests build their own so that they can destroy or move an endpoint
 * at a chosen moment.
 */
#include "platform/channels/window_bus.h"

#include "channel_test_support.h"

#include <QCborMap>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

using testing::processEvents;
using testing::wait;

const QString &auth = window_channels::authBridge;

// Records every one-way message an endpoint receives on a channel.
struct Recorder {
    // Copies in order of delivery, so they stay readable after the handler has returned.
    std::vector<WindowMessage> messages;
    // The handler captures this Recorder by address, so the Recorder must stay in place until the
    // last delivery to the endpoint has run. The tests drain the event loop before theirs goes out
    // of scope.
    void attach(WindowBusEndpoint &endpoint, const QString &channel)
    {
        endpoint.setSyncHandler(channel, [this](const WindowMessage &message) {
            messages.push_back(message);
            // A handler has to return something even for a one-way message; nobody reads this
            // undefined value.
            return QCborValue();
        });
    }
};

class WindowBusTest : public ::testing::Test {
protected:
    // Declared before the endpoints so that it is constructed first and destroyed last; both of
    // them are built on it.
    WindowBus bus;
    WindowBusEndpoint main{bus, QStringLiteral("main")};
    WindowBusEndpoint second{bus, QStringLiteral("second")};
};

TEST_F(WindowBusTest, MessageIsCopiedAtSendAndDeliveredLater)
{
    Recorder received;
    received.attach(second, auth);

    QCborMap payload{{QStringLiteral("token"), QStringLiteral("abc")}};
    ASSERT_TRUE(main.send(QStringLiteral("second"), auth, payload));
    // The local map changes after send but before delivery. The receiver must still read "abc", so
    // the payload has to be taken at the moment of the send.
    payload.insert(QStringLiteral("token"), QStringLiteral("changed"));
    EXPECT_TRUE(received.messages.empty()) << "delivered inside send";

    processEvents();
    ASSERT_EQ(received.messages.size(), 1u);
    EXPECT_EQ(received.messages[0].channel, auth);
    EXPECT_EQ(received.messages[0].senderId, QStringLiteral("main"));
    EXPECT_EQ(received.messages[0].payload.toMap().value(QStringLiteral("token")).toString(),
              QStringLiteral("abc"));
}

TEST_F(WindowBusTest, BroadcastReachesEveryOtherWindowOnly)
{
    WindowBusEndpoint third(bus, QStringLiteral("third"));
    Recorder atMain, atSecond, atThird;
    atMain.attach(main, window_channels::syncBridge);
    atSecond.attach(second, window_channels::syncBridge);
    atThird.attach(third, window_channels::syncBridge);

    // The return value counts the windows addressed: three are registered, less the sender, gives
    // 2. The sender also listens on this channel and still gets nothing.
    EXPECT_EQ(main.broadcast(window_channels::syncBridge, QCborValue(7)), 2);
    processEvents();
    EXPECT_TRUE(atMain.messages.empty());
    ASSERT_EQ(atSecond.messages.size(), 1u);
    ASSERT_EQ(atThird.messages.size(), 1u);
    EXPECT_EQ(atThird.messages[0].payload, QCborValue(7));
    EXPECT_EQ(bus.windowIds(),
              (QStringList{QStringLiteral("main"), QStringLiteral("second"), QStringLiteral("third")}));
}

TEST_F(WindowBusTest, OneWayMessagesToMissingWindowsOrChannelsAreDropped)
{
    Recorder received;
    received.attach(second, auth);
    // The result of send tells whether the window id is registered, not whether anyone listens.
    // The next send returns true although "second" has no handler for that channel; that message
    // is dropped on delivery.
    EXPECT_FALSE(main.send(QStringLiteral("nobody"), auth, QCborValue(1)));
    EXPECT_TRUE(main.send(QStringLiteral("second"), window_channels::exitBridge, QCborValue(1)));
    processEvents();
    EXPECT_TRUE(received.messages.empty());
}

// Takes the message by value so that the coroutine frame owns its copy while it is suspended; a
// reference could dangle once the caller moves on.
QCoro::Task<QCborValue> echoLater(WindowMessage message)
{
    QCborMap reply{{QStringLiteral("from"), message.senderId}, {QStringLiteral("echo"), message.payload}};
    co_return co_await testing::delayedAnswer(reply, std::chrono::milliseconds(5));
}

TEST_F(WindowBusTest, RequestGetsTheHandlersReply)
{
    second.setHandler(auth, &echoLater);
    QCborMap payload{{QStringLiteral("n"), 1}};
    auto reply = main.request(QStringLiteral("second"), auth, payload);
    // Same check as for send: the map now holds 2, yet the echoed payload must still hold the 1 it
    // had when the request was made.
    payload.insert(QStringLiteral("n"), 2);
    EXPECT_FALSE(reply.isReady());

    const auto outcome = wait(std::move(reply));
    ASSERT_TRUE(outcome.value) << outcome.errorMessage.toStdString();
    const QCborMap map = outcome.value->toMap();
    EXPECT_EQ(map.value(QStringLiteral("from")).toString(), QStringLiteral("main"));
    EXPECT_EQ(map.value(QStringLiteral("echo")).toMap().value(QStringLiteral("n")).toInteger(), 1);
}

TEST_F(WindowBusTest, FailedRequestsCarryACode)
{
    // A handler that throws WindowBusError chooses the code and message the requester sees.
    second.setSyncHandler(window_channels::exitBridge, [](const WindowMessage &) -> QCborValue {
        throw WindowBusError(QStringLiteral("busy"), QStringLiteral("try later"), QCborValue(3));
    });
    // Any other standard exception has no code of its own: it arrives under the general code
    // "error", with its what() text as the message.
    second.setSyncHandler(window_channels::syncBridge,
                          [](const WindowMessage &) -> QCborValue { throw std::runtime_error("broken"); });
    struct Case {
        const char *window;
        const QString &channel;
        const char *code;
        const char *message;
    };
    // The first two rows differ in where the lookup stops: "nobody" is no registered window, while
    // "second" is registered but has no handler for auth in this test.
    const Case cases[] = {
        {"nobody", auth, "noSuchWindow", "no such window"},
        {"second", auth, "noListener", "no listener"},
        {"second", window_channels::exitBridge, "busy", "try later"},
        {"second", window_channels::syncBridge, "error", "broken"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        auto reply = main.request(QString::fromLatin1(c.window), c.channel, QCborValue(1));
        EXPECT_FALSE(reply.isReady()) << "failures must arrive from the event loop too";
        const auto outcome = wait(std::move(reply));
        EXPECT_FALSE(outcome.value);
        EXPECT_EQ(outcome.errorCode, QString::fromLatin1(c.code));
        EXPECT_EQ(outcome.errorMessage, QString::fromLatin1(c.message));
    }
}

TEST_F(WindowBusTest, DuplicateOrEmptyWindowIdsAreRefused)
{
    EXPECT_THROW(WindowBusEndpoint(bus, QStringLiteral("main")), std::invalid_argument);
    // A default-constructed QString is null, which counts as empty too.
    EXPECT_THROW(WindowBusEndpoint(bus, QString()), std::invalid_argument);
    // The refused endpoint must not have unregistered the real one.
    EXPECT_TRUE(second.send(QStringLiteral("main"), auth, QCborValue(1)));
}

TEST(WindowBusLifetimeTest, EndpointThatGoesAwayStopsReceiving)
{
    WindowBus bus;
    WindowBusEndpoint sender(bus, QStringLiteral("main"));
    auto receiver = std::make_unique<WindowBusEndpoint>(bus, QStringLiteral("second"));
    int received = 0;
    receiver->setSyncHandler(auth, [&](const WindowMessage &) {
        ++received;
        return QCborValue();
    });
    ASSERT_TRUE(sender.send(QStringLiteral("second"), auth, QCborValue(1)));
    // The send above was accepted because the window existed then. Destroying the endpoint must
    // both cancel the queued delivery and free the id, which is why the later send returns false.
    receiver.reset(); // before the queued delivery
    processEvents();
    EXPECT_EQ(received, 0);
    EXPECT_FALSE(sender.send(QStringLiteral("second"), auth, QCborValue(1)));
}

// The three blocks share one bus and each registers "second" anew. That works only because a
// destroyed endpoint gives its id back; otherwise the second block would throw for a duplicate id.
TEST(WindowBusLifetimeTest, PendingRequestsFailWhenEitherSideGoesAway)
{
    WindowBus bus;
    WindowBusEndpoint requester(bus, QStringLiteral("main"));
    {
        // The target goes away while its handler is still working.
        auto target = std::make_unique<WindowBusEndpoint>(bus, QStringLiteral("second"));
        target->setHandler(auth, [](WindowMessage) {
            // The 50 ms delay keeps the handler unfinished when the target is destroyed right
            // after processEvents.
            return testing::delayedAnswer(QCborValue(1), std::chrono::milliseconds(50));
        });
        auto reply = requester.request(QStringLiteral("second"), auth, QCborValue(1));
        processEvents(); // the handler has started
        target.reset();
        EXPECT_EQ(wait(std::move(reply)).errorCode, QStringLiteral("windowClosed"));
    }
    {
        // The target goes away before the request reaches it.
        auto target = std::make_unique<WindowBusEndpoint>(bus, QStringLiteral("second"));
        target->setSyncHandler(auth, [](const WindowMessage &) { return QCborValue(1); });
        auto reply = requester.request(QStringLiteral("second"), auth, QCborValue(1));
        // The event loop has not run since the request, so the handler never starts. The code is
        // "windowClosed" and not "noSuchWindow", because the window existed when the request was
        // made.
        target.reset();
        EXPECT_EQ(wait(std::move(reply)).errorCode, QStringLiteral("windowClosed"));
    }
    {
        // The requester goes away while waiting; its request still finishes, failed.
        WindowBusEndpoint target(bus, QStringLiteral("second"));
        target.setHandler(auth, [](WindowMessage) {
            return testing::delayedAnswer(QCborValue(1), std::chrono::milliseconds(5));
        });
        auto leaving = std::make_unique<WindowBusEndpoint>(bus, QStringLiteral("leaving"));
        auto reply = leaving->request(QStringLiteral("second"), auth, QCborValue(1));
        leaving.reset();
        EXPECT_EQ(wait(std::move(reply)).errorCode, QStringLiteral("windowClosed"));
        // Let the orphaned handlers finish; their late replies must go nowhere.
        QCoro::waitFor(testing::delayedAnswer(QCborValue(), std::chrono::milliseconds(60)));
    }
}

TEST(WindowBusThreadTest, DeliveryRunsOnTheReceiversThread)
{
    WindowBus bus;
    WindowBusEndpoint main(bus, QStringLiteral("main"));
    QThread worker;
    worker.start();
    // Created with new and without a parent: an object with a parent cannot be moved to another
    // thread, and this one has to be deleted on the worker's thread.
    auto *remote = new WindowBusEndpoint(bus, QStringLiteral("remote"));
    // Written on the worker thread and read on the test's thread, hence atomic.
    std::atomic<QThread *> handledOn{nullptr};
    remote->setSyncHandler(auth, [&](const WindowMessage &message) {
        handledOn = QThread::currentThread();
        return QCborValue(message.payload.toInteger() * 2);
    });
    remote->moveToThread(&worker);

    const auto outcome = wait(main.request(QStringLiteral("remote"), auth, QCborValue(21)));
    EXPECT_EQ(outcome.value, QCborValue(42));
    EXPECT_EQ(handledOn.load(), &worker);

    // The delete runs on the worker's thread, where the endpoint lives, and the call blocks until
    // it is done. It must come before quit, since a stopped event loop would never run it and this
    // thread would wait forever.
    QMetaObject::invokeMethod(
        remote, [remote] { delete remote; }, Qt::BlockingQueuedConnection);
    worker.quit();
    // A QThread must not be destroyed while it is still running, so the test waits for it to end.
    worker.wait();
}

} // namespace
} // namespace quellory
