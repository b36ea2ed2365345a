/*
 * Sends calls through a MethodChannelRegistry and checks what comes back: a value, or an error
 * with code, message and details. invokeMethod() only queues the call and returns a pending task;
 * the handler runs when the event loop turns. wait() turns that loop and changes a ChannelError
 * into a CallOutcome, so failures can be compared like values. The gap between call and delivery
 * lets tests change arguments, or destroy the registry, while a call is on its way.
 */
#include "platform/channels/method_channel.h"

#include "channel_test_support.h"

#include <QCborArray>
#include <QCborMap>
#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using testing::processEvents;
using testing::wait;

const QString badge = QStringLiteral("app.getquellory/badge");

TEST(MethodChannelTest, CallReachesTheHandlerWithACopyOfTheArguments)
{
    MethodChannelRegistry registry;
    QString seenMethod;
    QCborValue seenArguments;
    // The handler runs later, inside wait(), so the locals it fills by reference must still be
    // alive then.
    registry.setSyncHandler(badge, [&](const QString &method, const QCborValue &arguments) {
        seenMethod = method;
        seenArguments = arguments;
        return QCborValue(QCborMap{{QStringLiteral("shown"), true}});
    });

    QCborMap arguments{{QStringLiteral("count"), 3},
                       {QStringLiteral("labels"), QCborArray{QStringLiteral("a")}}};
    auto call = registry.invokeMethod(badge, QStringLiteral("setCount"), arguments);
    arguments.insert(QStringLiteral("count"), 99); // after the call: the handler must not see it

    const auto outcome = wait(std::move(call));
    ASSERT_TRUE(outcome.value) << outcome.errorMessage.toStdString();
    EXPECT_EQ(seenMethod, QStringLiteral("setCount"));
    // Still 3, not the 99 inserted after the call: the arguments were fixed when invokeMethod()
    // was called.
    EXPECT_EQ(seenArguments.toMap().value(QStringLiteral("count")).toInteger(), 3);
    EXPECT_EQ(seenArguments.toMap().value(QStringLiteral("labels")).toArray().size(), 1);
    EXPECT_TRUE(outcome.value->toMap().value(QStringLiteral("shown")).toBool());
}

TEST(MethodChannelTest, AnswersArriveFromTheEventLoopNeverInsideTheCall)
{
    MethodChannelRegistry registry;
    int calls = 0;
    registry.setSyncHandler(badge, [&](const QString &, const QCborValue &) {
        ++calls;
        return QCborValue(1);
    });
    // Both an answered call and a call nobody answers must stay pending until the loop runs.
    auto answered = registry.invokeMethod(badge, QStringLiteral("get"));
    // A missing handler is not reported on the spot either, so callers see the same timing in both
    // cases.
    auto unanswered = registry.invokeMethod(QStringLiteral("nobody"), QStringLiteral("get"));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(answered.isReady());
    EXPECT_FALSE(unanswered.isReady());

    // Waiting turns the loop, and only now does the handler run, taking `calls` from 0 to 1.
    EXPECT_EQ(wait(std::move(answered)).value, QCborValue(1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(wait(std::move(unanswered)).errorCode, QStringLiteral("notImplemented"));
}

TEST(MethodChannelTest, CallsNobodyAnswersFailAsNotImplemented)
{
    struct Case {
        const char *name;
        // Runs on a fresh registry for each case, so no handler carries over to the next one.
        std::function<void(MethodChannelRegistry &)> setUp;
    };
    const Case cases[] = {
        {"no handler on the channel", [](MethodChannelRegistry &) {}},
        {"handler for another channel",
         [](MethodChannelRegistry &r) {
             r.setSyncHandler(QStringLiteral("app.getquellory/other"),
                              [](const QString &, const QCborValue &) { return QCborValue(1); });
         }},
        {"handler removed",
         [](MethodChannelRegistry &r) {
             // Set first and then removed, so the case differs from a channel that never had a
             // handler.
             r.setSyncHandler(badge, [](const QString &, const QCborValue &) { return QCborValue(1); });
             r.removeHandler(badge);
         }},
        {"handler does not know the method",
         [](MethodChannelRegistry &r) {
             // The spelled-out return type lets the plain 1 below convert to a QCborValue.
             r.setSyncHandler(badge, [](const QString &method, const QCborValue &) -> QCborValue {
                 if (method == QStringLiteral("known"))
                     return 1;
                 // The call uses "clear", so it ends here. The caller gets the same code and
                 // message as with no handler, and cannot tell the two apart.
                 throw MethodChannelError::notImplemented();
             });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MethodChannelRegistry registry;
        c.setUp(registry);
        const auto outcome = wait(registry.invokeMethod(badge, QStringLiteral("clear")));
        ASSERT_FALSE(outcome.value);
        EXPECT_EQ(outcome.errorCode, QStringLiteral("notImplemented"));
        EXPECT_EQ(outcome.errorMessage, QStringLiteral("not implemented"));
    }
}

TEST(MethodChannelTest, HandlerErrorsKeepCodeMessageAndDetails)
{
    MethodChannelRegistry registry;
    // Serves both kinds of failure: a MethodChannelError arrives with its three parts unchanged,
    // while the runtime_error, which has no code, arrives under the code "error" with its what()
    // text as the message.
    registry.setSyncHandler(badge, [](const QString &method, const QCborValue &) -> QCborValue {
        if (method == QStringLiteral("channelError"))
            throw MethodChannelError(QStringLiteral("denied"), QStringLiteral("not allowed"),
                                     QCborMap{{QStringLiteral("reason"), QStringLiteral("policy")}});
        throw std::runtime_error("disk full");
    });

    const auto channelError = wait(registry.invokeMethod(badge, QStringLiteral("channelError")));
    EXPECT_EQ(channelError.errorCode, QStringLiteral("denied"));
    EXPECT_EQ(channelError.errorMessage, QStringLiteral("not allowed"));
    EXPECT_EQ(channelError.errorDetails.toMap().value(QStringLiteral("reason")).toString(),
              QStringLiteral("policy"));

    const auto otherError = wait(registry.invokeMethod(badge, QStringLiteral("other")));
    EXPECT_EQ(otherError.errorCode, QStringLiteral("error"));
    EXPECT_EQ(otherError.errorMessage, QStringLiteral("disk full"));
}

// Takes its parameters by value because it suspends before it answers. The answer joins method and
// argument, so "a" with "1" gives "a1" and shows which call it belongs to.
QCoro::Task<QCborValue> answerLater(QString method, QCborValue arguments)
{
    co_return co_await testing::delayedAnswer(QCborValue(method + arguments.toString()),
                                              std::chrono::milliseconds(5));
}

TEST(MethodChannelTest, AsyncHandlersAnswerWhenTheyFinish)
{
    MethodChannelRegistry registry;
    MethodChannel channel(registry, badge);
    // The channel object only binds a registry to a name; its handler and its calls go through
    // that registry.
    channel.setMethodCallHandler(&answerLater);

    // Both calls are started before either is awaited, so the two are in flight together and each
    // answer must find its own caller.
    auto first = channel.invokeMethod(QStringLiteral("a"), QStringLiteral("1"));
    auto second = channel.invokeMethod(QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_EQ(wait(std::move(first)).value, QCborValue(QStringLiteral("a1")));
    EXPECT_EQ(wait(std::move(second)).value, QCborValue(QStringLiteral("b2")));
}

TEST(MethodChannelTest, RegistryDestroyedBeforeDeliveryMeansNobodyAnswers)
{
    // Held by pointer so that the test can destroy it between the call and its delivery.
    auto registry = std::make_unique<MethodChannelRegistry>();
    registry->setSyncHandler(badge, [](const QString &, const QCborValue &) { return QCborValue(1); });
    auto call = registry->invokeMethod(badge, QStringLiteral("get"));
    // The call is queued but no handler has run. Its task must still finish, or the wait below
    // would never return; it ends as "notImplemented" although a handler was set when the call was
    // made.
    registry.reset();
    EXPECT_EQ(wait(std::move(call)).errorCode, QStringLiteral("notImplemented"));
}

TEST(MethodChannelTest, DroppedCallStillRunsToCompletionWithoutLeaking)
{
    MethodChannelRegistry registry;
    int calls = 0;
    registry.setSyncHandler(badge, [&](const QString &, const QCborValue &) {
        ++calls;
        return QCborValue(1);
    });
    (void)registry.invokeMethod(badge, QStringLiteral("fireAndForget"));
    // No task is left to wait for, so the loop is turned by hand. The count of 1 shows that the
    // handler runs even when the caller has dropped the call.
    processEvents();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace quellory
