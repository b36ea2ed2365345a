/*
 * Drives the two optimistic runners with callbacks that record their calls in a string log and a
 * list of shown titles, so a test can compare the exact order of send, commit, keep, refetch and
 * rollback. The create test walks a table of answers, while the keyed tests start two renames in
 * one lane and then complete the answers by hand. A runner goes as far as it can as soon as it is
 * called, so events are checked between steps, and runToEnd later collects the result or the
 * exception.
 */
#include "core/sync/outbox/optimistic_runners.h"

#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// Without a status the error carries the offline-queued code, and the runners answer it with
// keepQueued instead of a rollback. With a status the code is plain "failed", so 409, 500 and an
// unreadable 200 differ in statusCode and the flag alone.
ApiError failureWith(std::optional<int> status, bool unreadable = false)
{
    ApiError error(status ? QStringLiteral("failed") : QString::fromLatin1(ApiError::offlineQueuedCode));
    error.statusCode = status;
    error.isUnreadableResponse = unreadable;
    return error;
}

// What a screen shows of one item, and a log of what the runner did with it.
struct Screen {
    QString shown = QStringLiteral("original");
    QStringList events;
};

template <typename T> std::function<QCoro::Task<T>()> answerWith(Completer<T> completer)
{
    return [completer] { return completer.future().task(); };
}

QCoro::Task<QString> ready(QString value)
{
    co_return value;
}

QCoro::Task<> noWork()
{
    co_return;
}

struct CreateCase {
    const char *name;
    std::optional<ApiError> failure; // nothing: the send succeeds
    bool withUnreadableHandler;
    const char *result;   // nothing when the failure is passed on
    const char *shown;
    QStringList events;
};

TEST(RunOptimisticCreate, KeepsCommitsOrRollsBackByTheAnswer)
{
    // The conflict and server error rows do have the unreadable handler and still roll back, so
    // the handler is no general fallback. Without a handler even a status of 200 rolls back and
    // reaches the caller as an ApiError.
    const std::vector<CreateCase> cases{
        {"success", {}, false, "answer", "created", {"commit answer"}},
        {"queued offline", failureWith(std::nullopt), false, "kept", "created", {"keep queued"}},
        {"unreadable, handled", failureWith(200, true), true, "unreadable", "created", {"on unreadable"}},
        {"unreadable, no handler", failureWith(200, true), false, nullptr, "original", {"rollback"}},
        {"conflict", failureWith(409), true, nullptr, "original", {"rollback"}},
        {"server error", failureWith(500), true, nullptr, "original", {"rollback"}},
    };
    for (const CreateCase &c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        OptimisticCreateSteps<QString> steps;
        steps.apply = [&] { screen.shown = QStringLiteral("created"); };
        steps.commit = [&](QString answer) {
            screen.events.push_back("commit " + answer);
            return noWork();
        };
        const auto failure = c.failure;
        // Despite its return type this is no coroutine: with no co_return in the body, the throw
        // leaves the call itself before a task exists. The runner must therefore catch failures of
        // calling send as well as of awaiting it.
        steps.send = [failure]() -> QCoro::Task<QString> {
            if (failure)
                throw *failure;
            return ready(QStringLiteral("answer"));
        };
        steps.keepQueued = [&] {
            screen.events.push_back("keep queued");
            return ready(QStringLiteral("kept"));
        };
        steps.rollback = [&] {
            screen.events.push_back("rollback");
            screen.shown = QStringLiteral("original");
        };
        if (c.withUnreadableHandler) {
            steps.onUnreadable = [&] {
                screen.events.push_back("on unreadable");
                return ready(QStringLiteral("unreadable"));
            };
        }
        auto task = runOptimisticCreate<QString>(steps);
        if (c.result) {
            EXPECT_EQ(runToEnd(std::move(task)), c.result);
        } else {
            EXPECT_THROW(runToEnd(std::move(task)), ApiError);
        }
        EXPECT_EQ(screen.shown, c.shown);
        EXPECT_EQ(screen.events, c.events);
    }
}

// Two changes of one area under one key; each send answers when the test says so.
class KeyedRenamesTest : public ::testing::Test {
protected:
    // Shared by all tests of the fixture, so each has to settle both changes before it ends: a
    // lane left behind could make the first send of the next test wait.
    static constexpr auto key = "areas/a1";

    // Starts one rename whose answer the test controls. The Completer comes in by value and its
    // copies share one result, so completing m_first later resumes the send that waits on the
    // copy. The callbacks capture this, so the task has to settle while the fixture lives.
    QCoro::Task<std::optional<QString>> rename(QString title, Completer<QString> answer)
    {
        OptimisticUpdateSteps<QString> steps;
        steps.operationKey = QString::fromLatin1(key);
        steps.apply = [this, title] { m_titles.push_back(title); };
        steps.rollback = [this, title] {
            m_screen.events.push_back("rollback " + title);
            // Thrown after logging but before the removal, so a broken rollback shows up in the
            // events and leaves its title in the list.
            if (m_throwingRollback == title)
                throw std::runtime_error("rollback broke");
            // Removes every equal title, so the two renames of a test need different ones.
            m_titles.removeAll(title);
        };
        steps.send = [this, title, answer] {
            m_screen.events.push_back("send " + title);
            return answer.future().task();
        };
        steps.commit = [this](QString answer) {
            m_screen.events.push_back("commit " + answer);
            return noWork();
        };
        steps.keepQueued = [this]() -> QCoro::Task<std::optional<QString>> {
            m_screen.events.push_back("keep queued");
            co_return std::optional<QString>(QStringLiteral("kept"));
        };
        steps.refetch = [this] {
            m_screen.events.push_back("refetch");
            return ready(QStringLiteral("server copy"));
        };
        steps.adopt = [this](QString copy) {
            m_screen.events.push_back("adopt " + copy);
            // Replaces the whole list, including the title of the change that met the conflict,
            // which is why that one needs no rollback of its own.
            m_titles = {copy};
            return noWork();
        };
        return runOptimisticUpdate<QString>(steps);
    }

    QString shown() const { return m_titles.isEmpty() ? QStringLiteral("original") : m_titles.back(); }

    Screen m_screen;
    QStringList m_titles; // applied changes, oldest first
    QString m_throwingRollback;
    Completer<QString> m_first;
    Completer<QString> m_second;
};

TEST_F(KeyedRenamesTest, ShowBothAtOnceSendInOrderAndCommitOnlyTheNewestAnswer)
{
    auto first = rename("one", m_first);
    auto second = rename("two", m_second);
    EXPECT_EQ(shown(), "two");
    // Both titles are applied, but the second send waits for the first answer.
    EXPECT_EQ(m_screen.events, (QStringList{"send one"}));

    m_first.complete(QStringLiteral("one@2"));
    // Storing the first answer now would overwrite the second change: it is held.
    EXPECT_EQ(m_screen.events, (QStringList{"send one", "send two"}));
    m_second.complete(QStringLiteral("two@3"));

    // The first caller still gets its own answer, although only "two@3" was committed.
    EXPECT_EQ(runToEnd(std::move(first)), "one@2");
    EXPECT_EQ(runToEnd(std::move(second)), "two@3");
    EXPECT_EQ(m_screen.events, (QStringList{"send one", "send two", "commit two@3"}));
    EXPECT_FALSE(hasOptimisticLane(key));
}

TEST_F(KeyedRenamesTest, AFailedLaterChangeIsRolledBackAndTheHeldAnswerStored)
{
    auto first = rename("one", m_first);
    auto second = rename("two", m_second);
    m_first.complete(QStringLiteral("one@2"));
    // The held "one@2" is now the newest good answer. "two" has to come off before it is
    // committed, which leaves "one" on the screen.
    m_second.completeError(std::make_exception_ptr(failureWith(500)));

    EXPECT_EQ(runToEnd(std::move(first)), "one@2");
    EXPECT_THROW(runToEnd(std::move(second)), ApiError);
    EXPECT_EQ(m_screen.events, (QStringList{"send one", "send two", "rollback two", "commit one@2"}));
    EXPECT_EQ(shown(), "one");
    EXPECT_FALSE(hasOptimisticLane(key));
}

TEST_F(KeyedRenamesTest, AConflictAdoptsTheServiceCopyAndDropsTheWaitingChange)
{
    auto first = rename("one", m_first);
    auto second = rename("two", m_second);
    m_first.completeError(std::make_exception_ptr(failureWith(409)));

    EXPECT_THROW(runToEnd(std::move(first)), ApiError);
    // The waiting change was never sent, so its caller gets an empty result and no exception; only
    // the change that met the conflict throws.
    EXPECT_EQ(runToEnd(std::move(second)), std::nullopt);
    EXPECT_EQ(m_screen.events, (QStringList{"send one", "refetch", "rollback two", "adopt server copy"}));
    EXPECT_EQ(shown(), "server copy");
    EXPECT_FALSE(hasOptimisticLane(key));
}

TEST_F(KeyedRenamesTest, AQueuedChangeStaysAndTheNextWaitsForIt)
{
    auto first = rename("one", m_first);
    auto second = rename("two", m_second);
    EXPECT_EQ(m_screen.events, (QStringList{"send one"}));
    // No status means offline: "one" counts as kept, its title stays applied, and the lane moves
    // on to send "two".
    m_first.completeError(std::make_exception_ptr(failureWith(std::nullopt)));
    EXPECT_EQ(runToEnd(std::move(first)), "kept");
    EXPECT_EQ(m_screen.events, (QStringList{"send one", "keep queued", "send two"}));
    EXPECT_EQ(shown(), "two");
    m_second.complete(QStringLiteral("two@3"));
    EXPECT_EQ(runToEnd(std::move(second)), "two@3");
    EXPECT_EQ(m_titles, (QStringList{"one", "two"}));
}

TEST_F(KeyedRenamesTest, AThrowingRollbackIsLoggedAndTheOthersStillRun)
{
    LogCapture log;
    m_throwingRollback = QStringLiteral("two");
    auto first = rename("one", m_first);
    auto second = rename("two", m_second);
    m_first.completeError(std::make_exception_ptr(failureWith(500)));

    EXPECT_THROW(runToEnd(std::move(first)), ApiError);
    // Peel "two" off (it throws), roll "one" back, put "two" back on.
    EXPECT_EQ(m_screen.events, (QStringList{"send one", "rollback two", "rollback one", "send two"}));
    EXPECT_TRUE(log.contains("[runOptimisticUpdate] Optimistic callback failed: rollback broke"));
    // Starting from one, two: the broken rollback leaves "two" in place, "one" is removed, and
    // applying "two" again adds a second copy.
    EXPECT_EQ(m_titles, (QStringList{"two", "two"}));
    m_second.complete(QStringLiteral("two@2"));
    EXPECT_EQ(runToEnd(std::move(second)), "two@2");
}

TEST(RunOptimisticUpdate, WithoutAKeyChangesNeverWaitAndShouldSendCanStopOne)
{
    Completer<QString> slow;
    QStringList sent;
    QStringList shown;
    // An empty send value lets the change go out just as true does, while false stops it. The
    // lists are captured by reference, so they have to outlive the tasks.
    auto stepsFor = [&](QString title, std::optional<bool> send) {
        OptimisticUpdateSteps<QString> steps;
        steps.apply = [&shown, title] { shown.push_back(title); };
        steps.rollback = [&shown, title] { shown.removeAll(title); };
        steps.send = [&sent, title, slow] {
            sent.push_back(title);
            return slow.future().task();
        };
        steps.commit = [](QString) { return noWork(); };
        steps.shouldSend = [send] { return send; };
        return steps;
    };
    auto first = runOptimisticUpdate<QString>(stepsFor("one", std::nullopt));
    auto second = runOptimisticUpdate<QString>(stepsFor("two", false));
    EXPECT_EQ(sent, (QStringList{"one"}));
    // The stopped change is undone and ends with an empty result, while "one" is still waiting for
    // its answer.
    EXPECT_EQ(runToEnd(std::move(second)), std::nullopt);
    EXPECT_EQ(shown, (QStringList{"one"}));

    OptimisticUpdateSteps<QString> failing = stepsFor("three", true);
    // When apply itself throws, the error goes to the caller and the lane opened for the key must
    // be gone, or later changes under it could wait for a change that never ran.
    failing.apply = [] { throw std::runtime_error("cannot show"); };
    failing.operationKey = QStringLiteral("areas/broken");
    EXPECT_THROW(runToEnd(runOptimisticUpdate<QString>(failing)), std::runtime_error);
    EXPECT_FALSE(hasOptimisticLane("areas/broken"));

    slow.complete(QStringLiteral("done"));
    EXPECT_EQ(runToEnd(std::move(first)), "done");
}

} // namespace
} // namespace quellory
