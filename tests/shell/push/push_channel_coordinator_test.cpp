/*
 * Tests the coordinator that stands between a notification centre, a shell-side method channel and
 * a library-side one. The fixture plays both ends: call() sends what the shell channel receives,
 * and FakeLibrary records and answers what the coordinator asks. Time is virtual, so limits are
 * reached by advancing the scheduler, and settle() has to run before results that travel through a
 * channel can be read. Until the library has made its first calls, responses are parked and
 * presentation questions queued. The routing tests at the end work without the fixture and cover
 * local notifications and a coordinator with no channels.
 */
#include "shell/push/push_channel_coordinator.h"

#include "platform/channels/channel_error.h"
#include "platform/channels/method_channel.h"
#include "shared-native/native_log.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <optional>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

const QString taskId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// The library's side of the channel: records every call and answers "shouldPresent" with
// `answer` after `delay` of virtual time (never: no answer at all).
struct FakeLibrary {
    VirtualScheduler *scheduler = nullptr;
    QStringList calls;
    std::vector<QCborValue> arguments;
    QCborValue answer = true;
    std::optional<Duration> delay = Duration::zero();

    // The parameters are copies, so each answer keeps the value and delay that were set when the
    // question came in; a later case can change the fields without touching an answer still under
    // way. With a zero delay it returns without suspending.
    static QCoro::Task<QCborValue> answerLater(Scheduler *scheduler, std::optional<Duration> delay, QCborValue answer)
    {
        if (!delay)
            co_await scheduler->sleep(std::chrono::minutes(10)); // long after every limit
        else if (*delay > Duration::zero())
            co_await scheduler->sleep(*delay);
        co_return answer;
    }
};

struct PushFixture : ::testing::Test {
    // The coordinator is built with a reference to this scheduler, so the scheduler is declared
    // first and destroyed last. The coordinator comes after every member its snooze callback uses,
    // for the same reason.
    VirtualScheduler scheduler;
    MethodChannelRegistry shellChannels;
    MethodChannelRegistry libraryChannels;
    FakeLibrary library;
    int registrations = 0;
    std::vector<std::pair<QString, int>> snoozes;
    std::optional<QString> snoozeFailure;
    // Stands in for the snooze service: it notes the request and reports back at once, within the
    // call. An empty snoozeFailure means success, a text means failure.
    PushChannelCoordinator coordinator{scheduler, [this](QString id, int minutes, PushChannelCoordinator::SnoozeDone done) {
                                           snoozes.emplace_back(id, minutes);
                                           done(snoozeFailure);
                                       }};

    void SetUp() override
    {
        library.scheduler = &scheduler;
        // The delay and the answer are read when a question arrives, so a test may change them
        // between two questions.
        libraryChannels.setHandler(QString::fromLatin1(pushChannelName), [this](QString method, QCborValue argument) {
            library.calls.append(method);
            library.arguments.push_back(argument);
            return FakeLibrary::answerLater(&scheduler, library.delay, library.answer);
        });
        coordinator.attach(shellChannels, libraryChannels, [this] { ++registrations; });
    }

    // Answers still pending finish, so no coroutine frame outlives the test.
    void TearDown() override
    {
        // Virtual time jumps to the end of every sleep, so even the ten-minute one of a library
        // that gives no answer costs no real waiting.
        scheduler.runUntilIdle();
        settle();
    }

    // Lets queued channel deliveries and scheduler work run.
    void settle()
    {
        // Event loop and scheduler take turns, because a delivery on one side can queue work on
        // the other. Five rounds is a fixed bound and not a wait for idleness, so a longer chain
        // of hops would need more.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            scheduler.runMicrotasks();
        }
    }

    // Sends a method without arguments from the library's side and lets its consequences run
    // before returning. An error reply leaves here as an exception, and settle() is then skipped.
    QCborValue call(const QString &method)
    {
        const QCborValue reply =
            quellory::testing::runToEnd(shellChannels.invokeMethod(QString::fromLatin1(pushChannelName), method));
        settle();
        return reply;
    }

    // The leading true marks the notification as remote; with false the coordinator declines it.
    // Without an action given, the response counts as a plain tap.
    static PushResponse response(QVariantMap userInfo, QString action = QString::fromLatin1(pushDefaultAction))
    {
        return {{true, std::move(userInfo)}, std::move(action)};
    }
};

bool isNothing(const QCborValue &value)
{
    return value.isUndefined() || value.isNull();
}

// Builds the expected message with the coordinator's own pushData, so comparisons against it check
// the wrapping only. Which entries survive is tested separately, against a literal map.
QCborMap dataOf(const QVariantMap &userInfo)
{
    return QCborMap{{QStringLiteral("data"), PushChannelCoordinator::pushData(userInfo)}};
}

TEST_F(PushFixture, ResponseBeforeTheLibraryIsReadyIsParkedOnceAndTheLatestWins)
{
    int completions = 0;
    const QVariantMap first{{"task_id", taskId}};
    const QVariantMap second{{"task_id", taskId}, {"kind", "reminder"}};
    EXPECT_TRUE(coordinator.handleIfRemote(response(first), [&] { ++completions; }));
    EXPECT_TRUE(coordinator.handleIfRemote(response(second, QStringLiteral("OPEN")), [&] { ++completions; }));
    // The replaced first response is completed too; being overwritten must not leave its sender
    // waiting.
    EXPECT_EQ(completions, 2);

    // The action is part of the message only when it differs from the default one, which is why
    // the direct delivery further down is compared without it.
    QCborMap expected = dataOf(second);
    expected.insert(QStringLiteral("action"), QStringLiteral("OPEN"));
    EXPECT_EQ(call(QStringLiteral("getInitialResponse")), QCborValue(expected));
    // Reading takes the parked response away, so a second question finds nothing.
    EXPECT_TRUE(isNothing(call(QStringLiteral("getInitialResponse"))));
    EXPECT_TRUE(library.calls.isEmpty());

    // Ready now: later responses go straight to the library.
    coordinator.handleIfRemote(response(first), [] {});
    settle();
    EXPECT_EQ(library.calls, QStringList{QStringLiteral("onNotificationResponse")});
    EXPECT_EQ(library.arguments.back(), QCborValue(dataOf(first)));
}

TEST_F(PushFixture, PayloadKeepsOnlyStringEntries)
{
    const QVariantMap userInfo{{"title", "Call Ada"},
                               {"count", 3},
                               {"urgent", true},
                               {"nested", QVariantMap{{"a", "b"}}},
                               {"list", QVariantList{"x"}}};
    // Of the five entries only the title is a string. The number, the boolean, the map and the
    // list are dropped and not converted to text.
    EXPECT_EQ(PushChannelCoordinator::pushData(userInfo), (QCborMap{{QStringLiteral("title"), QStringLiteral("Call Ada")}}));
}

TEST_F(PushFixture, SnoozeActionsCallTheServiceOnlyForTaskUuids)
{
    struct Case {
        const char *name;
        QString action;
        QVariantMap userInfo;
        std::optional<std::pair<QString, int>> expected;
    };
    const QString other = QStringLiteral("11111111-2222-3333-4444-555555555555");
    // With both ids present the entity id wins, giving `other` and 15 minutes. The habit row has a
    // valid UUID and is stopped by its type alone. The number 42 counts as no id, just like a
    // missing one.
    const std::vector<Case> cases{
        {"taskIdWithoutType", "SNOOZE_1_HOUR", {{"task_id", taskId}}, std::pair{taskId, 60}},
        {"entityIdWins", "SNOOZE_15_MIN", {{"entity_id", other}, {"task_id", taskId}}, std::pair{other, 15}},
        {"explicitTask", "SNOOZE_30_MIN", {{"entity_type", "task"}, {"entity_id", taskId}}, std::pair{taskId, 30}},
        {"habit", "SNOOZE_1_HOUR", {{"entity_type", "habit"}, {"entity_id", taskId}}, std::nullopt},
        {"notUuid", "SNOOZE_1_HOUR", {{"task_id", "task-42"}}, std::nullopt},
        {"noId", "SNOOZE_1_HOUR", {{"title", "x"}}, std::nullopt},
        {"numericIdIsDropped", "SNOOZE_1_HOUR", {{"task_id", 42}}, std::nullopt},
    };
    // Makes the library ready first. Otherwise a snooze passed on by mistake would only be parked,
    // and the check for an empty call list at the end would prove nothing.
    call(QStringLiteral("requestToken"));
    library.calls.clear();
    for (const Case &c : cases) {
        snoozes.clear();
        int completions = 0;
        EXPECT_TRUE(coordinator.handleIfRemote(response(c.userInfo, c.action), [&] { ++completions; })) << c.name;
        settle();
        // Holds for the rows without a snooze as well: a response that leads to nothing must still
        // be completed, and exactly once.
        EXPECT_EQ(completions, 1) << c.name;
        if (c.expected)
            EXPECT_EQ(snoozes, (std::vector{*c.expected})) << c.name;
        else
            EXPECT_TRUE(snoozes.empty()) << c.name;
    }
    EXPECT_TRUE(library.calls.isEmpty()); // the library hears nothing of snoozes
}

TEST_F(PushFixture, FailedSnoozeIsLoggedAndStillCompletes)
{
    QStringList lines;
    // The sink is shared by the whole process and this one refers to a local list, so it is taken
    // out again before the list goes out of scope.
    NativeLog::setSink([&](const QString &line) { lines.append(line); });
    snoozeFailure = QStringLiteral("request failed");
    int completions = 0;
    // No requestToken came before this, so the row also shows that a snooze does not wait for the
    // library to be ready.
    coordinator.handleIfRemote(response({{"task_id", taskId}}, QStringLiteral("SNOOZE_15_MIN")), [&] { ++completions; });
    NativeLog::setSink({});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(lines, QStringList{QStringLiteral("[Push] snooze of task %1 failed: request failed").arg(taskId)});
}

TEST_F(PushFixture, ForegroundPresentationFollowsTheFirstOfAnswerAndLimit)
{
    struct Case {
        const char *name;
        QCborValue answer;
        std::optional<Duration> delay;
        PushPresentation expected;
    };
    const std::vector<Case> cases{
        {"answersTrue", true, 1s, PushPresentation::shown},
        {"answersFalse", false, 1s, PushPresentation::hidden},
        {"answersNotABool", QStringLiteral("yes"), 1s, PushPresentation::hidden},
        {"answersTooLate", true, 6s, PushPresentation::hidden},
        {"neverAnswers", true, std::nullopt, PushPresentation::hidden},
    };
    // With the library ready, each question goes out at once, so the delays below count from the
    // moment of asking.
    call(QStringLiteral("requestToken"));
    for (const Case &c : cases) {
        library.answer = c.answer;
        library.delay = c.delay;
        std::vector<PushPresentation> outcomes;
        EXPECT_TRUE(coordinator.presentIfRemote({true, {{"title", "x"}}},
                                                [&](PushPresentation p) { outcomes.push_back(p); }));
        // Ten steps of one second run past both the limit and the answer that takes 6 s. A late
        // answer therefore does arrive within the loop, and a second outcome would show up in the
        // list.
        for (int step = 0; step < 10; ++step) {
            settle();
            scheduler.advance(1s);
        }
        settle();
        EXPECT_EQ(outcomes, std::vector{c.expected}) << c.name;
    }
}

TEST_F(PushFixture, QuestionsBeforeReadinessWaitForRequestTokenOnly)
{
    std::vector<PushPresentation> outcomes;
    coordinator.presentIfRemote({true, {{"title", "x"}}}, [&](PushPresentation p) { outcomes.push_back(p); });
    // Asking for the initial response already makes the library count as ready, yet the queued
    // question stays where it is; only requestToken releases it.
    call(QStringLiteral("getInitialResponse"));
    EXPECT_TRUE(coordinator.libraryReady());
    EXPECT_EQ(coordinator.pendingPresentations(), 1u);
    EXPECT_TRUE(library.calls.isEmpty());

    // Two seconds are still within the limit, so the question can be answered with "shown"
    // afterwards.
    scheduler.advance(2s);
    EXPECT_TRUE(isNothing(call(QStringLiteral("requestToken"))));
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(coordinator.pendingPresentations(), 0u);
    settle();
    EXPECT_EQ(outcomes, std::vector{PushPresentation::shown});
    EXPECT_EQ(library.calls, QStringList{QStringLiteral("shouldPresent")});
}

TEST_F(PushFixture, QueuedQuestionPastItsLimitIsHiddenAndTheLateAnswerIgnored)
{
    std::vector<PushPresentation> outcomes;
    coordinator.presentIfRemote({true, {}}, [&](PushPresentation p) { outcomes.push_back(p); });
    // Exactly at the limit the question is settled as hidden, although it has never been sent.
    scheduler.advance(5s);
    EXPECT_EQ(outcomes, std::vector{PushPresentation::hidden});
    call(QStringLiteral("requestToken"));
    settle();
    // The library would answer true without delay, so only the outcome already given keeps the
    // notification hidden.
    EXPECT_EQ(library.calls, QStringList{QStringLiteral("shouldPresent")}); // still asked
    EXPECT_EQ(outcomes, std::vector{PushPresentation::hidden});
}

TEST_F(PushFixture, TokenIsSentAsLowerCaseHex)
{
    // The first byte checks that a leading zero is kept, the second that letters are lower case.
    // The token goes out without an earlier requestToken.
    coordinator.deliverToken(QByteArray::fromHex("0aff"));
    settle();
    ASSERT_EQ(library.calls, QStringList{QStringLiteral("onToken")});
    EXPECT_EQ(library.arguments.back(), QCborValue(QStringLiteral("0aff")));
}

TEST_F(PushFixture, UnknownMethodIsNotImplemented)
{
    try {
        call(QStringLiteral("sync"));
        // FAIL returns from the test, so a normal reply cannot slip through as a pass.
        FAIL() << "expected notImplemented";
    } catch (const MethodChannelError &error) {
        EXPECT_EQ(error.code(), MethodChannelError::notImplemented().code());
    }
}

// A notification centre driven by hand.
struct FakeCenter final : NotificationCenter {
    // Kept where the test can call them directly, in the role of the system that reports a
    // notification.
    Handlers handlers;
    void setHandlers(Handlers h) override { handlers = std::move(h); }
};

TEST(PushRouting, LocalNotificationsNeverReachTheCoordinator)
{
    VirtualScheduler scheduler;
    PushChannelCoordinator coordinator(scheduler, {});
    FakeCenter center;
    int passedOn = 0;
    LocalNotificationHandlers passOn;
    passOn.onResponse = [&](PushResponse, ResponseCompletion completion) {
        ++passedOn;
        completion();
    };
    // Only onResponse is set in passOn, so the question about presenting below meets an empty
    // local handler.
    connectNotificationCenter(center, coordinator, passOn);

    int completions = 0;
    center.handlers.onResponse({{false, {{"task_id", taskId}}}, QString::fromLatin1(pushDefaultAction)},
                               [&] { ++completions; });
    std::vector<PushPresentation> outcomes;
    center.handlers.onWillPresent({false, {}}, [&](PushPresentation p) { outcomes.push_back(p); });

    EXPECT_EQ(passedOn, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(outcomes, std::vector{PushPresentation::hidden}); // no local handler: not shown
    // The false result tells the caller that the notification is still its own to handle.
    EXPECT_FALSE(coordinator.handleIfRemote({{false, {}}, {}}, {}));
    EXPECT_FALSE(coordinator.presentIfRemote({false, {}}, {}));
}

TEST(PushRouting, DetachedCoordinatorDropsTokensAndHidesQuestionsOnceReady)
{
    VirtualScheduler scheduler;
    PushChannelCoordinator coordinator(scheduler, {});
    coordinator.deliverToken(QByteArray("\x01", 1)); // nothing to send it on: dropped
    // Called directly, since no channel is attached that could carry it. It makes the coordinator
    // ready, so the next question is not queued.
    coordinator.handleLibraryCall(QStringLiteral("requestToken"));
    scheduler.runMicrotasks();
    std::vector<PushPresentation> outcomes;
    coordinator.presentIfRemote({true, {}}, [&](PushPresentation p) { outcomes.push_back(p); });
    // The clock has not moved, so this comes from the missing channel and not from the time limit.
    EXPECT_EQ(outcomes, std::vector{PushPresentation::hidden});
}

} // namespace
