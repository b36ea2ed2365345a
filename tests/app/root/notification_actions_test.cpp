// Notification responses handled in the background reach the running window through its
// "app.getquellory/notification_actions" endpoint; what the window cannot take is answered false so
// that the background entry handles it itself.
#include "app/root/notification_handler.h"

#include "tests/support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

using testing::runToEnd;

// An explicit CBOR null; a default-constructed QCborValue would be undefined instead.
const QCborValue kNull(nullptr);

TEST(NotificationActionMessage, OnlyThreeValuesOfTheRightKindsParse)
{
    const qint64 id = (qint64(1) << 28) | 5;
    // The positions are identifier, action and payload, and a null in any of them becomes an empty
    // optional. Nothing is converted: the text "5" is no identifier and 2.5 is not cut to 2. One
    // wrong value or a wrong count refuses the whole message.
    const struct {
        const char *name;
        QCborArray values;
        std::optional<NotificationResponse> expected;
    } cases[] = {
        {"all given", {id, QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1")},
         NotificationResponse{id, QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1")}},
        {"all null", {kNull, kNull, kNull}, NotificationResponse{}},
        {"action carrying its payload", {kNull, QStringLiteral("SNOOZE_15_MIN|t2"), kNull},
         NotificationResponse{std::nullopt, QStringLiteral("SNOOZE_15_MIN|t2"), std::nullopt}},
        {"four values", {id, QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1"), QStringLiteral("x")}, std::nullopt},
        {"two values", {id, QStringLiteral("COMPLETE_TASK")}, std::nullopt},
        {"none", {}, std::nullopt},
        {"text where the identifier belongs", {QStringLiteral("5"), QStringLiteral("COMPLETE_TASK"), kNull}, std::nullopt},
        {"fraction as identifier", {2.5, QStringLiteral("COMPLETE_TASK"), kNull}, std::nullopt},
        {"number as action", {id, 7, kNull}, std::nullopt},
        {"flag as payload", {id, QStringLiteral("COMPLETE_TASK"), true}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseNotificationActionMessage(c.values), c.expected) << c.name;
}

// Sends messages through a real registry on virtual time. The scheduler is declared before the
// registry because the registry is built from it, and it is therefore destroyed after it.
class NotificationActionEndpointTest : public ::testing::Test {
protected:
    bool send(QCborArray values) { return runToEnd(endpoint.call(std::move(values), ports)); }
    // The callback captures the fixture, which outlives the endpoints that the tests create as
    // locals.
    NotificationActionCallback recorder()
    {
        return [this](const NotificationResponse &response) { received.push_back(response); };
    }

    VirtualScheduler scheduler;
    NamedPortRegistry ports{scheduler};
    NamedPortEndpoint endpoint = NamedPortEndpoint::notificationActions();
    std::vector<NotificationResponse> received;
};

TEST_F(NotificationActionEndpointTest, MalformedMessagesAreRefusedSoTheSenderActs)
{
    NotificationActionCallback callback = recorder();
    // The endpoint gets a function that supplies the callback, not the callback itself. It is
    // asked again after registration, which is why emptying the variable further down changes the
    // answer without a new endpoint.
    NotificationActionEndpoint window(ports, [&callback] { return callback; });

    EXPECT_FALSE(send({1, QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1"), QStringLiteral("extra")}))
        << "four values";
    EXPECT_FALSE(send({QStringLiteral("1"), QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1")}))
        << "a text as identifier";
    EXPECT_TRUE(received.empty()) << "refused messages never reach the action callback";

    EXPECT_TRUE(send({1, QStringLiteral("SNOOZE_30_MIN"), QStringLiteral("t1")}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (NotificationResponse{1, QStringLiteral("SNOOZE_30_MIN"), QStringLiteral("t1")}));

    // A window whose notifications cannot act yet takes nothing either.
    callback = {};
    // An empty callback is answered false, just like a malformed message, so the sender knows it
    // has to act.
    EXPECT_FALSE(send({1, QStringLiteral("SNOOZE_30_MIN"), QStringLiteral("t1")}));
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(NotificationActionEndpointTest, TheLatestRegistrationReceivesAndOutlivesTheEarlierOnesEnd)
{
    std::vector<NotificationResponse> earlier;
    // Held by pointer so that it can be ended while the second registration is still alive.
    auto first = std::make_unique<NotificationActionEndpoint>(ports, [&earlier] {
        return NotificationActionCallback([&earlier](const NotificationResponse &r) { earlier.push_back(r); });
    });
    NotificationActionEndpoint second(ports, [this] { return recorder(); });
    // By now the name belongs to the second endpoint. Were the first to remove it on its way out,
    // the lookup below would fail and messages would no longer reach the window.
    first.reset();
    ASSERT_TRUE(ports.lookUp(endpoint.name));

    EXPECT_TRUE(send({kNull, QStringLiteral("COMPLETE_TASK|t9"), kNull}));
    EXPECT_TRUE(earlier.empty());
    ASSERT_EQ(received.size(), 1u);
    // The action text arrives whole; the part after "|" is not split off at this stage.
    EXPECT_EQ(received[0].actionId, QStringLiteral("COMPLETE_TASK|t9"));
}

TEST_F(NotificationActionEndpointTest, AnEndedWindowLeavesTheSenderToActAtOnce)
{
    {
        // The registration lasts as long as this object, so the end of the block removes the name.
        NotificationActionEndpoint window(ports, [this] { return recorder(); });
    }
    EXPECT_FALSE(ports.lookUp(endpoint.name));
    EXPECT_FALSE(send({1, QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1")}));
    // A pending timer would mean that the sender had started waiting for a reply from a window
    // that is gone.
    EXPECT_EQ(scheduler.pendingTimers(), 0u) << "no registration: false without waiting";
}

} // namespace
} // namespace quellory
