/*
 * Feeds values, errors and a close into a stream and compares the log its listeners write with the
 * expected order. Callbacks append to one shared vector, so a single comparison covers both who
 * was called and when. Subscriptions matter as much as events: leaving a scope, cancelling, or
 * outliving the stream each changes who is still reached.
 */
#include "platform/providers/stream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace quellory;

TEST(Stream, BroadcastsToCurrentListenersOnlyAndStopsAfterCancel)
{
    Stream<int> stream;
    std::vector<std::string> seen;
    stream.add(0); // nobody listens yet: not replayed
    auto first = stream.listen([&](int v) { seen.push_back("a" + std::to_string(v)); });
    {
        auto second = stream.listen([&](int v) { seen.push_back("b" + std::to_string(v)); });
        stream.add(1);
    }
    stream.add(2);
    first.cancel();
    stream.add(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(stream.listenerCount(), 0u);
}

TEST(Stream, ErrorsAndDoneReachListenersAndCallbacksMayCancelDuringDelivery)
{
    Stream<int> stream;
    std::vector<std::string> seen;
    // Declared before the first listener because that callback captures it by reference; the real
    // subscription is assigned below, before any event is sent.
    StreamSubscription second;
    auto first = stream.listen(
        [&](int v) {
            seen.push_back("a" + std::to_string(v));
            second.cancel(); // cancels a listener that has not been called yet for this event
        },
        [&](std::exception_ptr) { seen.push_back("a-error"); }, [&] { seen.push_back("a-done"); });
    second = stream.listen([&](int v) { seen.push_back("b" + std::to_string(v)); });

    stream.add(1);
    stream.addError(std::make_exception_ptr(std::runtime_error("x")));
    stream.close();
    // The repeated close must not log a second "a-done".
    stream.close();

    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a-error", "a-done"}));
    EXPECT_TRUE(stream.isClosed());
    EXPECT_THROW(stream.add(2), std::logic_error);
    bool doneAtOnce = false;
    // On a closed stream the done callback runs inside listen itself, and the empty error handler
    // is accepted.
    auto late = stream.listen([](int) {}, {}, [&] { doneAtOnce = true; });
    EXPECT_TRUE(doneAtOnce);
}

TEST(Stream, SubscriptionOutlivingTheStreamIsHarmless)
{
    StreamSubscription subscription;
    {
        Stream<int> stream;
        subscription = stream.listen([](int) {});
    }
    subscription.cancel();
    EXPECT_FALSE(subscription.isActive());
}
