/*
 * Tests calls between named ports: a caller looks up a name, sends its values with a reply handle
 * at the end, and waits for a boolean answer or a timeout. Messages travel through the Qt event
 * loop while the timeout runs on a virtual scheduler, so a test has to pump events and advance
 * time separately. The fixture holds the scheduler, the registry and the latest outcome. Hand-made
 * ports stand in for receivers that stay silent or answer wrongly.
 */
#include "core/types/named_port.h"

#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// QCoro tasks start running as soon as they are created, so a call that finishes without
// suspending has stored its result before this returns. The pointer must stay valid until the task
// ends.
QCoro::Task<> recordOutcome(QCoro::Task<bool> task, std::optional<bool> *result)
{
    *result = co_await task;
}

// Port messages travel through queued calls: let them all arrive.
void deliverQueuedMessages()
{
    // A message and its reply are separate events, and handling one may queue the next, so a
    // single pass may not be enough.
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
}

class NamedPortTest : public ::testing::Test {
protected:
    // Starts a call; its outcome shows once virtual time and queued messages let it finish.
    QCoro::Task<> startCall(const NamedPortEndpoint &endpoint, QCborArray values = {})
    {
        return recordOutcome(endpoint.call(std::move(values), m_registry), &m_outcome);
    }

    // A port under the endpoint's name that takes messages and never answers.
    ReceivePort registerSilentPort(const NamedPortEndpoint &endpoint)
    {
        ReceivePort port =
            m_registry.openPort([this](const QCborValue &message) { m_silentlyTaken.push_back(message); });
        // Mapping the name by hand bypasses registerPort, whose receiver would send the reply.
        m_registry.mapName(endpoint.name, port.sendHandle());
        return port;
    }

    // Declared before the registry, which takes it in its constructor. Members are destroyed in
    // reverse order, so the scheduler also outlives the registry.
    VirtualScheduler m_scheduler;
    NamedPortRegistry m_registry{m_scheduler};
    // Empty while a call is pending, which keeps "not finished" apart from an answer of false.
    std::optional<bool> m_outcome;
    std::vector<QCborValue> m_silentlyTaken;
};

} // namespace

TEST(NamedPortEndpoints, NamesAndReplyTimeout)
{
    EXPECT_EQ(NamedPortEndpoint::syncWake().name, QStringLiteral("app.getquellory/sync_wake"));
    EXPECT_EQ(NamedPortEndpoint::notificationActions().name,
              QStringLiteral("app.getquellory/notification_actions"));
    EXPECT_EQ(NamedPortEndpoint::syncWake().replyTimeout, 2s);
    EXPECT_EQ(NamedPortEndpoint::notificationActions().replyTimeout, 2s);
}

TEST_F(NamedPortTest, WithoutAnOpenReceiverTheCallIsFalseAtOnce)
{
    const auto endpoint = NamedPortEndpoint::syncWake();
    {
        const auto call = startCall(endpoint);
        // No events are pumped and no time passes before this check, so the call must have ended
        // without waiting.
        EXPECT_EQ(m_outcome, false) << "never registered";
    }

    ReceivePort port = endpoint.registerPort({}, m_registry);
    endpoint.unregister(port, m_registry);
    EXPECT_FALSE(port.isOpen());
    // Cleared so that the false from the previous call cannot satisfy the next check.
    m_outcome.reset();
    {
        const auto call = startCall(endpoint);
        EXPECT_EQ(m_outcome, false) << "unregistered";
    }

    ReceivePort closed = endpoint.registerPort({}, m_registry);
    closed.close();
    m_outcome.reset();
    {
        const auto call = startCall(endpoint);
        EXPECT_EQ(m_outcome, false) << "closed while still mapped";
    }
    // None of the three failed calls may leave a reply timer behind.
    EXPECT_EQ(m_scheduler.pendingTimers(), 0u);
}

TEST_F(NamedPortTest, ARunningReceiverAnswersTrueAndGetsTheValuesInOrder)
{
    const auto endpoint = NamedPortEndpoint::notificationActions();
    std::vector<QCborArray> received;
    ReceivePort port =
        endpoint.registerPort([&](const QCborArray &values) { received.push_back(values); }, m_registry);

    const QCborArray response{QCborValue(qint64(1) << 28 | 7), QStringLiteral("complete"),
                              QCborValue(nullptr)};
    EXPECT_TRUE(quellory::testing::runToEnd(endpoint.call(response, m_registry)));

    ASSERT_EQ(received.size(), 1u);
    // The reply handle travels as the last element and is removed before the handler runs, so the
    // three values sent arrive as three, null included.
    EXPECT_EQ(received[0], response);
    EXPECT_EQ(m_scheduler.pendingTimers(), 0u) << "the reply wait stops with the reply";
}

TEST_F(NamedPortTest, AReceiverThatNeverAnswersGivesFalseAfterTwoSeconds)
{
    const auto endpoint = NamedPortEndpoint::syncWake();
    ReceivePort silent = registerSilentPort(endpoint);

    const auto call = startCall(endpoint);
    // The message has to be delivered before the clock moves, because the reply handle is taken
    // from it below.
    deliverQueuedMessages();
    ASSERT_EQ(m_silentlyTaken.size(), 1u);
    const QCborArray message = m_silentlyTaken[0].toArray();
    ASSERT_EQ(message.size(), 1) << "no values, then the reply handle";
    const std::optional<SendHandle> replyTo = SendHandle::fromCbor(message.last());
    ASSERT_TRUE(replyTo);
    EXPECT_TRUE(m_registry.isOpen(*replyTo));

    // The two steps bracket the limit: at 1999 ms the call is still pending, and at 2000 ms it
    // ends with false.
    m_scheduler.advance(2s - 1ms);
    EXPECT_FALSE(m_outcome.has_value());
    m_scheduler.advance(1ms);
    EXPECT_EQ(m_outcome, false);
    EXPECT_FALSE(m_registry.isOpen(*replyTo)) << "the reply port is closed before the call returns";

    // A late answer reaches a closed port and changes nothing.
    m_registry.send(*replyTo, QCborValue(true));
    deliverQueuedMessages();
    EXPECT_EQ(m_outcome, false);
}

TEST_F(NamedPortTest, ARepliedNonBooleanIsAFailure)
{
    const auto endpoint = NamedPortEndpoint::syncWake();
    // Answers with a string where a boolean is expected. That raises an error, while an absent or
    // silent receiver only gives false.
    ReceivePort odd = m_registry.openPort([this](const QCborValue &message) {
        m_registry.send(*SendHandle::fromCbor(message.toArray().last()), QStringLiteral("yes"));
    });
    m_registry.mapName(endpoint.name, odd.sendHandle());

    EXPECT_THROW(quellory::testing::runToEnd(endpoint.call({}, m_registry)), std::runtime_error);
}

TEST_F(NamedPortTest, ANewRegistrationReplacesTheOldAndSurvivesItsUnregistration)
{
    const auto endpoint = NamedPortEndpoint::syncWake();
    int firstCalls = 0;
    int secondCalls = 0;
    ReceivePort first = endpoint.registerPort([&](const QCborArray &) { ++firstCalls; }, m_registry);
    ReceivePort second = endpoint.registerPort([&](const QCborArray &) { ++secondCalls; }, m_registry);

    // The name already belongs to the second port, so this may close only the first. Removing the
    // name without comparing ports would cut off the newer receiver.
    endpoint.unregister(first, m_registry);
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(m_registry.lookUp(endpoint.name), second.sendHandle());

    EXPECT_TRUE(quellory::testing::runToEnd(endpoint.call({}, m_registry)));
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(NamedPortTest, TheReceiverIgnoresMessagesWithoutAReplyHandle)
{
    const auto endpoint = NamedPortEndpoint::syncWake();
    int handled = 0;
    ReceivePort port = endpoint.registerPort([&](const QCborArray &) { ++handled; }, m_registry);
    // A port that records what reaches it, standing in for the sender's reply port.
    std::vector<QCborValue> replies;
    ReceivePort replyPort = m_registry.openPort([&](const QCborValue &reply) { replies.push_back(reply); });
    const QCborValue replyHandle = replyPort.sendHandle().toCbor();

    // Only the last element counts as the reply handle, so the third row is ignored although a
    // valid handle stands first.
    const struct {
        const char *label;
        QCborValue message;
    } ignored[] = {
        {"not a list", QCborValue(QStringLiteral("wake"))},
        {"an empty list", QCborArray{}},
        {"a list without a handle at the end", QCborArray{replyHandle, 1}},
        {"a number where the handle belongs", QCborArray{1, 2}},
    };
    for (const auto &c : ignored)
        m_registry.send(port.sendHandle(), c.message);
    // Without pumping here the messages would still be queued, and the two checks below would pass
    // without proving anything.
    deliverQueuedMessages();
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(replies.empty());

    // The counterpart to the ignored rows: a handle alone is a complete message with no values, so
    // it is handled and answered with true.
    m_registry.send(port.sendHandle(), QCborArray{replyHandle});
    deliverQueuedMessages();
    EXPECT_EQ(handled, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], QCborValue(true));
}

TEST_F(NamedPortTest, MessagesArriveFromTheEventLoopNeverInsideTheCall)
{
    const auto endpoint = NamedPortEndpoint::notificationActions();
    std::vector<QCborArray> received;
    ReceivePort port =
        endpoint.registerPort([&](const QCborArray &values) { received.push_back(values); }, m_registry);

    QCborArray values{1, QStringLiteral("open")};
    const auto call = startCall(endpoint, values);
    // The call has already sent its message by now, but the handler waits for the event loop, so a
    // receiver cannot re-enter the caller.
    EXPECT_TRUE(received.empty()) << "nothing runs inside the call itself";
    deliverQueuedMessages();

    EXPECT_EQ(m_outcome, true);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (QCborArray{1, QStringLiteral("open")}));
}

TEST(SendHandles, RoundTripThroughTheCodecAndRejectLookAlikes)
{
    const SendHandle handle{42};
    // The inner toCbor() makes a CBOR value and the outer one encodes it to bytes, so the handle
    // passes through its serialized form and back.
    EXPECT_EQ(SendHandle::fromCbor(QCborValue::fromCbor(handle.toCbor().toCbor())), handle);
    // The bare number is refused even though it equals the handle's id, and so is a value carrying
    // a different tag.
    EXPECT_FALSE(SendHandle::fromCbor(QCborValue(42)));
    EXPECT_FALSE(SendHandle::fromCbor(QCborValue(QCborKnownTags::DateTimeString, QStringLiteral("x"))));
}
