// The push registration: when a token is registered, what the service's answer makes of it, stale
// answers, the sign-out unregistration and the shared push-triggered sync.
#include "features/reminders/push_messaging.h"
#include "features/reminders/push_session.h"
#include "platform/channels/channel_error.h"
#include "platform/channels/method_channel.h"
#include "platform/async/shared_future.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCborMap>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

// Registering posts to this path and unregistering deletes on it, so requests are told apart by
// method.
const QString kDevices = QString::fromLatin1(kPushDevicesPath);

// PushMessaging is tested through the callbacks it is given, each of which reads or writes a
// member here. The objects under test are locals of the test bodies, so the `this` captured in
// those callbacks outlives them.
class PushMessagingTest : public ::testing::Test {
protected:
    // Each call gives a new set of callbacks over the same members, so two PushMessaging objects
    // in one test share the transport and the recorded lists. The device id is read when the
    // callback runs, not when the set is made.
    PushMessaging::Dependencies deps()
    {
        PushMessaging::Dependencies made;
        made.client = [this] { return client; };
        made.deviceId = [this] { return deviceId; };
        made.deliveryConfirmedChanged = [this](bool confirmed) { published.push_back(confirmed); };
        made.openTapped = [this](const QHash<QString, QString> &data) { tapped.push_back(data); };
        made.runTaskAction = [this](const QString &action, const QString &taskId) { actions << action + u' ' + taskId; };
        // Refuses only the account "other"; data that names no account is let through.
        made.presentsFor = [](const QHash<QString, QString> &data) { return data.value(QStringLiteral("account_id")) != u"other"; };
        // Counts the run before it waits, so a run that has started but not finished is already
        // visible. It stays open until a test completes syncGate, which leaves room for a second
        // call to arrive meanwhile.
        made.runHeadlessSync = [this]() -> QCoro::Task<> {
            ++syncRuns;
            co_await syncGate.future();
        };
        return made;
    }
    std::size_t posts() const { return transport->requestCount(HttpMethod::post, kDevices); }
    // A standing answer for every later registration, whereas once() in the tests serves a single
    // request ahead of it.
    void answer(Json body) { transport->on(HttpMethod::post, kDevices, FakeTransport::Answer::json(std::move(body))); }
    void settle() { scheduler.runUntilIdle(); }

    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
    std::optional<QString> deviceId;
    std::vector<bool> published;
    int syncRuns = 0;
    std::vector<QHash<QString, QString>> tapped;
    QStringList actions;
    Completer<> syncGate;
    LogCapture log;
};

TEST_F(PushMessagingTest, OnlyATrueBooleanConfirmsDelivery)
{
    // The "text" case holds the string "true", not a JSON boolean, and so only counts as accepted.
    // A missing field is treated like false: the token is registered, but delivery is not
    // confirmed.
    const struct {
        const char *name;
        Json body;
        PushRegistrationState state;
    } cases[] = {
        {"true", Json{{"push_delivery", true}}, PushRegistrationState::confirmed},
        {"text", Json{{"push_delivery", "true"}}, PushRegistrationState::accepted},
        {"false", Json{{"push_delivery", false}}, PushRegistrationState::accepted},
        {"empty", Json::object(), PushRegistrationState::accepted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.body);
        // A new object for each case, so neither a token nor a state carries over from the case
        // before.
        PushMessaging push(deps());
        push.setSessionEpoch(1);
        push.setToken(QStringLiteral("ab01"));
        settle();
        EXPECT_EQ(push.state(), c.state);
        EXPECT_EQ(push.deliveryConfirmed(), c.state == PushRegistrationState::confirmed);
    }
    // Without a device identifier the body names none, and never asks for sync pushes.
    EXPECT_EQ(std::get<JsonBody>(transport->lastRequest().body).value, (Json{{"token", "ab01"}, {"platform", "macos"}}));
    // This line was written by the first case, as the log capture spans the whole loop.
    EXPECT_TRUE(log.contains(QStringLiteral("[PushMessaging] device token registered (macos, push_delivery=true, sync_push=false)")));
}

TEST_F(PushMessagingTest, ATokenWaitsForTheSessionAndIsRegisteredOncePerSession)
{
    answer(Json{{"push_delivery", true}});
    deviceId = QStringLiteral("device-1");
    PushMessaging push(deps());
    // With no session yet the token is only remembered; the later epoch alone is enough to send
    // it.
    push.setToken(QStringLiteral("ab01"));
    settle();
    EXPECT_EQ(posts(), 0u);
    push.setSessionEpoch(1);
    settle();
    ASSERT_EQ(posts(), 1u);
    EXPECT_EQ(std::get<JsonBody>(transport->lastRequest().body).value["device_id"], "device-1");
    // Compares the whole list: the confirmation is published once, not for each step on the way.
    EXPECT_EQ(published, std::vector<bool>{true});

    // The same token, or a token refresh (same epoch), registers nothing more.
    push.setToken(QStringLiteral("ab01"));
    push.setSessionEpoch(1);
    settle();
    EXPECT_EQ(posts(), 1u);
    // Signed out, delivery is no longer confirmed; a new session registers again.
    push.setSessionEpoch(std::nullopt);
    // Checked without settle(), so the withdrawal has to be published within the call that ends
    // the session.
    EXPECT_EQ(published, (std::vector<bool>{true, false}));
    // The token is not set again here: the remembered one is sent for the new epoch.
    push.setSessionEpoch(2);
    settle();
    EXPECT_EQ(posts(), 2u);
    EXPECT_TRUE(push.deliveryConfirmed());
}

TEST_F(PushMessagingTest, AFailedRegistrationIsRetriedAndAStaleAnswerIsDropped)
{
    // The first request fails with 500, and the standing answer set below serves the ones after
    // it.
    transport->once(HttpMethod::post, kDevices, FakeTransport::Answer::json(Json{{"error", "x"}}, 500));
    answer(Json{{"push_delivery", false}});
    PushMessaging push(deps());
    push.setSessionEpoch(1);
    push.setToken(QStringLiteral("ab01"));
    settle();
    // A failure leaves no trace of a registration, which is what allows the retry below.
    EXPECT_EQ(push.state(), PushRegistrationState::none);
    EXPECT_TRUE(log.contains(QStringLiteral("[PushMessaging] token registration failed: ")));
    // The same token again. After a success this would send nothing, but after a failure it makes
    // a second request.
    push.setToken(QStringLiteral("ab01"));
    settle();
    EXPECT_EQ(posts(), 2u);
    EXPECT_EQ(push.state(), PushRegistrationState::accepted);

    // A new token while the first answer is on its way: only the second answer counts.
    transport->once(HttpMethod::post, kDevices, FakeTransport::Answer::json(Json{{"push_delivery", true}}).held());
    // A separate object with its own state; its first request takes the held answer prepared just
    // above, which would confirm delivery.
    PushMessaging second(deps());
    second.setSessionEpoch(1);
    second.setToken(QStringLiteral("old"));
    // Sends the request for "old" before the token changes. Without this step "new" could take the
    // held answer and nothing would be stale.
    settle();
    second.setToken(QStringLiteral("new"));
    settle();
    // The answer for "old" arrives last and says true. If it were applied, the state would go from
    // accepted to confirmed although "new" was answered with false.
    transport->releaseAll();
    settle();
    EXPECT_EQ(second.state(), PushRegistrationState::accepted);
    EXPECT_FALSE(second.deliveryConfirmed());
}

TEST_F(PushMessagingTest, SignOutTakesTheTokenOffOnceAndSyncCallsShareOneRun)
{
    answer(Json{{"push_delivery", false}});
    transport->on(HttpMethod::del, kDevices, FakeTransport::Answer::empty(204));
    PushMessaging push(deps());
    // No token has been registered yet, so there is nothing to take off and no request may go out.
    runToEnd(push.unregisterCurrentToken());
    EXPECT_EQ(transport->requestCount(HttpMethod::del, kDevices), 0u);
    push.setSessionEpoch(1);
    // The token comes in as the shell would deliver it, through the channel, and not through
    // setToken(). The settle() that follows lets the registration it starts finish.
    runToEnd(push.handleChannelCall(QStringLiteral("onToken"), QCborValue(QStringLiteral("ab01"))));
    settle();
    runToEnd(push.unregisterCurrentToken());
    EXPECT_EQ(transport->requestCount(HttpMethod::del, kDevices), 1u);
    EXPECT_EQ(std::get<JsonBody>(transport->lastRequest().body).value, (Json{{"token", "ab01"}}));

    // Both calls start before the gate opens, so the second finds a run in progress and has to
    // join it. Each caller still gets its own answer of true.
    auto first = push.handleChannelCall(QStringLiteral("sync"), {});
    auto second = push.handleChannelCall(QStringLiteral("sync"), {});
    settle();
    // Must come before the two waits below, as neither call can end while the run is held at the
    // gate.
    syncGate.complete();
    EXPECT_EQ(runToEnd(std::move(first)), QCborValue(true));
    EXPECT_EQ(runToEnd(std::move(second)), QCborValue(true));
    EXPECT_EQ(syncRuns, 1);
}

TEST_F(PushMessagingTest, ClicksOpenTheirTargetButtonsActOnlyOnTasksAndPresentationFollowsTheAccount)
{
    PushMessaging push(deps());
    const auto respond = [&](QCborValue response) {
        runToEnd(push.handleChannelCall(QStringLiteral("onNotificationResponse"), std::move(response)));
    };
    // The count is a number, and only text values reach the tap handler, so it is missing from the
    // expected data below.
    const QCborMap taskData{{QStringLiteral("task_id"), QStringLiteral("t1")}, {QStringLiteral("count"), 3}};
    respond(QCborMap{{QStringLiteral("data"), taskData}});
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], (QHash<QString, QString>{{QStringLiteral("task_id"), QStringLiteral("t1")}}));
    // The same data with a button: it goes to the task action and no longer counts as a tap, so
    // `tapped` stays at one.
    respond(QCborMap{{QStringLiteral("data"), taskData}, {QStringLiteral("action"), QStringLiteral("COMPLETE_TASK")}});
    // A button on a habit neither runs a task action nor falls back to opening the habit.
    respond(QCborMap{{QStringLiteral("data"), QCborMap{{QStringLiteral("entity_type"), QStringLiteral("habit")},
                                                       {QStringLiteral("entity_id"), QStringLiteral("h1")}}},
                     {QStringLiteral("action"), QStringLiteral("COMPLETE_TASK")}});
    // Input without data, or that is no map at all, must be ignored without an exception, since
    // runToEnd() would pass that on to the test.
    respond(QCborMap{{QStringLiteral("action"), QStringLiteral("COMPLETE_TASK")}});
    respond(QCborValue(QStringLiteral("not a map")));
    EXPECT_EQ(actions, QStringList{QStringLiteral("COMPLETE_TASK t1")});
    EXPECT_EQ(tapped.size(), 1u);

    const auto present = [&](QCborValue data) {
        return runToEnd(push.handleChannelCall(QStringLiteral("shouldPresent"), std::move(data)));
    };
    // Data of the wrong type is refused, while an empty map further down is presented: it is well
    // formed and names no foreign account.
    EXPECT_EQ(present(QCborValue(QStringLiteral("x"))), QCborValue(false));
    EXPECT_EQ(present(QCborMap{{QStringLiteral("account_id"), QStringLiteral("other")}}), QCborValue(false));
    EXPECT_EQ(present(QCborMap{}), QCborValue(true));
}

// The push that started the application, as a scripted shell answers "getInitialResponse".
TEST_F(PushMessagingTest, TheColdStartPushIsHandledHalfASecondLaterAndNoAnswerDoesNothing)
{
    const QCborMap taskData{{QStringLiteral("task_id"), QStringLiteral("t1")}};
    // Four ways to meet the shell: a handler that replies, a handler that throws, a registry
    // without a handler for the channel, and no registry at all. The last three must end like a
    // reply that carries no push.
    enum class Shell { answers, fails, absent, none };
    const struct {
        const char *name;
        Shell shell;
        QCborValue answer;
        int taps;
        QStringList actions;
    } cases[] = {
        {"a click", Shell::answers, QCborMap{{QStringLiteral("data"), taskData}}, 1, {}},
        {"a button", Shell::answers,
         QCborMap{{QStringLiteral("data"), taskData}, {QStringLiteral("action"), QStringLiteral("COMPLETE_TASK")}}, 0,
         {QStringLiteral("COMPLETE_TASK t1")}},
        {"no push (the desktop shell)", Shell::answers, QCborValue(), 0, {}},
        {"a response without data", Shell::answers, QCborMap{{QStringLiteral("action"), QStringLiteral("x")}}, 0, {}},
        {"a platform error", Shell::fails, QCborValue(), 0, {}},
        {"a shell without the channel", Shell::absent, QCborValue(), 0, {}},
        {"no shell", Shell::none, QCborValue(), 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's lists last for the whole test, so each case has to start with them empty.
        tapped.clear();
        actions.clear();
        // Declared before the object under test and the cold-start task, both of which are
        // destroyed first; the handler also refers to `asked`, declared next.
        MethodChannelRegistry shell;
        QStringList asked;
        if (c.shell == Shell::answers || c.shell == Shell::fails) {
            shell.setHandler(QString::fromLatin1(kPushChannel),
                             [&asked, &c](QString method, QCborValue) -> QCoro::Task<QCborValue> {
                                 asked << method;
                                 if (c.shell == Shell::fails)
                                     throw MethodChannelError(QStringLiteral("unavailable"), QStringLiteral("no push"));
                                 co_return c.answer;
                             });
        }
        PushMessaging push(deps());
        auto coldStart = push.handleColdStart(c.shell == Shell::none ? nullptr : &shell, scheduler);
        // Gives Qt's event loop a few turns for anything queued there, before virtual time moves
        // on.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        // Stops one millisecond before the delay ends: even with the shell's answer at hand,
        // nothing may be opened or run yet.
        scheduler.advance(PushMessaging::kColdStartDelay - std::chrono::milliseconds(1));
        EXPECT_TRUE(tapped.empty());
        EXPECT_TRUE(actions.isEmpty());
        scheduler.advance(std::chrono::milliseconds(1));
        // Waiting for the end makes the lists final and shows that the task finishes in every
        // case, even after an error or without a shell.
        runToEnd(std::move(coldStart));
        EXPECT_EQ(int(tapped.size()), c.taps);
        EXPECT_EQ(actions, c.actions);
        // Only these two kinds of shell have a handler that records its calls. The full comparison
        // shows that the shell is asked exactly once.
        if (c.shell == Shell::answers || c.shell == Shell::fails)
            EXPECT_EQ(asked, QStringList{QStringLiteral("getInitialResponse")});
    }
}

} // namespace
