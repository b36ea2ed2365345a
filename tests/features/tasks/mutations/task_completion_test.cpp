/*
 * Covers completing a task and taking it back, through completeGuarded(), reopenTask() and
 * undoAdvance(). Each test opens a container with given active tasks, scripts the service's
 * answers or marks paths as queued offline, and then compares the active list, the completed list
 * and the requests sent. Held answers and a gate on the reminder update stop a completion at a
 * chosen point so that an undo can meet it there. Time is virtual, so the window that swallows a
 * repeated completion passes only when a test advances it.
 */
#include "tests/features/tasks/mutations/task_mutations_fixture.h"

#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/gamification_notices.h"

namespace quellory::testing {
namespace {

// The due date is given as the service writes it, so a test can compare the same string with what
// a request sends back.
Json recurringRow(const std::string &id, const std::string &due)
{
    Json row = taskRow(id);
    row["is_recurring"] = true;
    row["due_date"] = due;
    return row;
}

// The smallest answer to a completion. Tests add the optional parts beside "task": transitioned,
// completed_instance, subtasks or gamification.
Json completionAnswer(Json task)
{
    return Json{{"task", std::move(task)}};
}

// Counts how often the progress provider is built; a reload shows as a higher count, whatever the
// progress holds.
QCoro::Task<GamificationProgress> countedProgress(int *builds)
{
    ++*builds;
    co_return GamificationProgress{};
}

class TaskCompletionTest : public TaskMutationsTest {
protected:
    // The overrides are added here, ahead of any open(). They capture this and touch the counter
    // and the stream only when called, after both members have been initialised.
    TaskCompletionTest()
    {
        m_extraOverrides.push_back(gamificationProgressProvider.overrideWith(
            [this](Ref &) { return countedProgress(&m_progressBuilds); }));
        m_extraOverrides.push_back(replayedActionsSourceProvider.overrideWithValue(
            [this]() -> CompletionTickets::ReplayStream * { return &m_replays; }));
    }

    void answerCompletion(const std::string &id, Json body)
    {
        answer(HttpMethod::post, QString::fromStdString("/tasks/" + id + "/complete"), std::move(body));
    }

    // Counts what reached the transport. A write answered as queued offline stops before it and is
    // not counted here.
    std::size_t requestsTo(const QString &path) const
    {
        return m_transport->requestCount(HttpMethod::post, path);
    }

    bool isCompletedListed(const QString &id) { return completed().findById(id).has_value(); }

    GamificationNoticeQueue notices() { return m_container->read(gamificationNoticesProvider); }

    int m_progressBuilds = 0;
    CompletionTickets::ReplayStream m_replays{false};
};

TEST_F(TaskCompletionTest, ASecondCompletionWithinTheWindowDoesNothing)
{
    open({makeTask("a")});
    const QString path = QStringLiteral("/tasks/a/complete");
    answerCompletion("a", completionAnswer(completedRow("a")));
    // The clock does not move between the two calls, so the second falls inside the window and
    // sends nothing.
    runToEnd(mutations().completeGuarded(QStringLiteral("a")));
    runToEnd(mutations().completeGuarded(QStringLiteral("a")));
    EXPECT_EQ(requestsTo(path), 1u);

    m_scheduler.advance(std::chrono::milliseconds(1500));
    answerCompletion("a", completionAnswer(completedRow("a")));
    runToEnd(mutations().completeGuarded(QStringLiteral("a")));
    EXPECT_EQ(requestsTo(path), 2u) << "accepted again once the window passed";
}

TEST_F(TaskCompletionTest, OfflineCompletionStaysLocalAndTheReopenIsQueuedToo)
{
    // Both paths have to be listed: an uncomplete that is not would pass through to the transport.
    m_queue->paths = {QStringLiteral("/tasks/a/complete"), QStringLiteral("/tasks/a/uncomplete")};
    open({makeTask("a"), makeTask("b")});
    // Being kept in the outbox counts as success for the caller, so the task moves to the
    // completed list and no error comes out.
    EXPECT_NO_THROW(runToEnd(mutations().completeGuarded(QStringLiteral("a"))));
    EXPECT_EQ(activeIds(), QStringList{"b"});
    ASSERT_TRUE(isCompletedListed(QStringLiteral("a")));
    EXPECT_TRUE(completed().findById(QStringLiteral("a"))->completedAt);
    ASSERT_FALSE(m_notifications->calls.empty());
    EXPECT_EQ(m_notifications->calls.front().taskId, QStringLiteral("a"));
    EXPECT_EQ(m_notifications->calls.front().count, 0u) << "reminders cleared";
    // The outcome is still open while the write sits in the outbox, so the tickets go on listening
    // for its replay.
    EXPECT_TRUE(mutations().completionTickets().isWatchingReplays());

    const auto reopened = runToEnd(mutations().reopenTask(QStringLiteral("a")));
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->completedAt);
    EXPECT_EQ(m_queue->queuedPaths,
              (QStringList{QStringLiteral("/tasks/a/complete"), QStringLiteral("/tasks/a/uncomplete")}));
    // The reopened task comes back at the end of the list, not at its old place before b.
    EXPECT_EQ(activeIds(), (QStringList{"b", "a"}));
    EXPECT_FALSE(isCompletedListed(QStringLiteral("a")));
    EXPECT_TRUE(m_transport->requests().empty());
}

TEST_F(TaskCompletionTest, ReopenDuringACompletionWaitsForItsAnswer)
{
    struct Case {
        const char *name;
        bool completionSent; // else the completion is held before its request
    };
    for (const Case c : {Case{"after the request", true}, Case{"before the request", false}}) {
        SCOPED_TRACE(c.name);
        m_transport->clearRequests();
        open({makeTask("a")});
        // Used by the second case: the completion waits for its reminder update, which this holds
        // back, and so has not sent its request yet.
        Completer<> reminders;
        if (c.completionSent) {
            m_transport->once(HttpMethod::post, QStringLiteral("/tasks/a/complete"),
                              FakeTransport::Answer::json(completionAnswer(completedRow("a"))).held());
            answer(HttpMethod::post, QStringLiteral("/tasks/a/uncomplete"), taskRow("a", "Reopened"));
        } else {
            m_notifications->gate = reminders.future();
        }
        auto completion = mutations().completeGuarded(QStringLiteral("a"));
        // Lets the completion run up to its hold before the reopen is started.
        settle();
        // Opened for whatever comes next: the held completion already waits on the earlier future,
        // and the reopen's own reminder update must not stop there too.
        m_notifications->gate = SharedFuture<>::ready();
        auto reopen = mutations().reopenTask(QStringLiteral("a"));
        settle();
        EXPECT_EQ(requestsTo(QStringLiteral("/tasks/a/uncomplete")), 0u) << "nothing before the answer";

        if (c.completionSent)
            m_transport->releaseNext();
        else
            reminders.complete();
        runToEnd(std::move(completion));
        const auto reopened = runToEnd(std::move(reopen));
        ASSERT_TRUE(reopened);
        // A completion caught before its request is never sent, and so needs no uncomplete: 0 and
        // 0. One already sent must be answered first and then undone: 1 and 1.
        EXPECT_EQ(requestsTo(QStringLiteral("/tasks/a/complete")), c.completionSent ? 1u : 0u);
        EXPECT_EQ(requestsTo(QStringLiteral("/tasks/a/uncomplete")), c.completionSent ? 1u : 0u);
        EXPECT_EQ(activeIds(), QStringList{"a"});
        EXPECT_FALSE(isCompletedListed(QStringLiteral("a")));
        // "Reopened" is the title in the service's answer; without a request the local task keeps
        // its own title.
        EXPECT_EQ(reopened->title, c.completionSent ? QStringLiteral("Reopened") : QStringLiteral("Task"));
        // Passes the repeat window, so the next case's completion of the same id is not taken for
        // a second press.
        m_scheduler.advance(std::chrono::milliseconds(1500));
    }
}

// An undo pressed while the completion's request is out: when that request fails in a way that says
// nothing of whether the service wrote it, the undo is sent all the same; after a plain refusal the
// service holds nothing to undo.
TEST_F(TaskCompletionTest, AnUndoDuringACompletionWhoseAnswerWasLostIsStillSent)
{
    struct Case {
        const char *name;
        FakeTransport::Answer answer;
        std::size_t undosSent;
    };
    const std::vector<Case> cases = {
        {"the connection dropped", FakeTransport::Answer::fail(HttpErrorKind::connectionError), 1},
        {"the answer was unreadable", FakeTransport::Answer::json(Json()), 1},
        {"the service refused it", FakeTransport::Answer::json(Json{{"error", "no"}}, 422), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_transport->clearRequests();
        open({makeTask("a")});
        // held() is called on an rvalue, so the const case's answer is copied first.
        FakeTransport::Answer held = c.answer;
        m_transport->once(HttpMethod::post, QStringLiteral("/tasks/a/complete"), std::move(held).held());
        answer(HttpMethod::post, QStringLiteral("/tasks/a/uncomplete"), taskRow("a", "Reopened"));
        auto completion = mutations().completeGuarded(QStringLiteral("a"));
        settle();
        auto reopen = mutations().reopenTask(QStringLiteral("a"));
        settle();
        m_transport->releaseNext();
        // With an undo waiting, the failed completion ends without an exception, even for the 422;
        // one thrown here would fail the test.
        runToEnd(std::move(completion));
        const auto reopened = runToEnd(std::move(reopen));
        ASSERT_TRUE(reopened);
        // A dropped connection or unreadable answer leaves open whether the service completed the
        // task, so the undo goes out. A 422 settles that it did not, and the lists are put right
        // without a request.
        EXPECT_EQ(requestsTo(QStringLiteral("/tasks/a/uncomplete")), c.undosSent);
        EXPECT_EQ(activeIds(), QStringList{"a"});
        EXPECT_FALSE(isCompletedListed(QStringLiteral("a")));
        m_scheduler.advance(std::chrono::milliseconds(1500));
    }
}

TEST_F(TaskCompletionTest, UndoAfterAnUntransitionedCompletionChangesNothing)
{
    open({fromJson<Task>(recurringRow("a", "2026-01-05T09:00:00.000Z"))});
    Json answered = completionAnswer(recurringRow("a", "2026-01-05T09:00:00.000Z"));
    // The service answers that this call completed nothing, and the due date stays the same. There
    // is then no advance to take back, so the undo must neither send a request nor touch the list.
    answered["transitioned"] = false;
    answerCompletion("a", answered);
    runToEnd(mutations().completeGuarded(QStringLiteral("a")));
    const auto activeBefore = active();
    const auto requestsBefore = m_transport->requests().size();

    runToEnd(mutations().undoAdvance(QStringLiteral("a")));
    EXPECT_EQ(m_transport->requests().size(), requestsBefore) << "no un-advance request";
    EXPECT_EQ(active(), activeBefore);
}

// One answer moves four tasks. The series stays active and goes from 5 to 6 January, the finished
// occurrence "occ" enters the completed list, s1 goes from active to completed, and s2 from
// completed to active.
TEST_F(TaskCompletionTest, RecurringCompletionMovesTheOccurrenceAndSubtasks)
{
    Json doneSubtask = completedRow("s1");
    doneSubtask["parent_id"] = "a";
    Json openSubtask = taskRow("s2");
    openSubtask["parent_id"] = "a";
    Json instance = completedRow("occ");
    instance["recurring_parent_id"] = "a";
    open(
        {fromJson<Task>(recurringRow("a", "2026-01-05T09:00:00.000Z")), makeTask("s1", QStringLiteral("a"))});
    // Listed as completed beforehand, so the open s2 in the answer has to take it out of one list
    // and put it into the other.
    completed().upsert(fromJson<Task>(completedRow("s2")));

    Json answered = completionAnswer(recurringRow("a", "2026-01-06T09:00:00.000Z"));
    answered["completed_instance"] = instance;
    answered["subtasks"] = Json::array({doneSubtask, openSubtask});
    answerCompletion("a", answered);
    runToEnd(mutations().completeGuarded(QStringLiteral("a")));

    const auto body = std::get<JsonBody>(sent().body).value;
    // The request names the due date the completion was meant for, the one before the move and not
    // the one in the answer.
    EXPECT_EQ(body.value("expected_due_date", std::string()), "2026-01-05T09:00:00.000Z");
    EXPECT_EQ(activeIds(), (QStringList{"a", "s2"}));
    EXPECT_EQ(activeTask(QStringLiteral("a"))->dueDate, fromJson<Task>(answered["task"]).dueDate);
    EXPECT_FALSE(activeTask(QStringLiteral("a"))->completedAt);
    EXPECT_TRUE(isCompletedListed(QStringLiteral("occ")));
    EXPECT_TRUE(isCompletedListed(QStringLiteral("s1")));
    EXPECT_FALSE(isCompletedListed(QStringLiteral("s2")));
    // The done occurrence stands in the completed list under its own id; the series itself must
    // not appear there.
    EXPECT_FALSE(isCompletedListed(QStringLiteral("a")));

    // The undo takes the occurrence and its subtask back out and asks the service.
    Json unadvanced = recurringRow("a", "2026-01-05T09:00:00.000Z");
    // This answer is the task itself with its subtasks inside, without the "task" wrapper that a
    // completion's answer has.
    unadvanced["subtasks"] = Json::array();
    answer(HttpMethod::post, QStringLiteral("/tasks/a/un-advance"), unadvanced);
    runToEnd(mutations().undoAdvance(QStringLiteral("a")));
    EXPECT_FALSE(isCompletedListed(QStringLiteral("occ")));
    EXPECT_EQ(activeTask(QStringLiteral("a"))->dueDate, fromJson<Task>(unadvanced).dueDate);
}

// A completion that finds no task anywhere is a failure the caller hears of, never a quiet success
// that would count as kept.
TEST_F(TaskCompletionTest, CompletingATaskFoundNowhereFails)
{
    open({makeTask("a")});
    // The task is in no local list, so the service is asked for it. The 404 ends the call before
    // any completion is sent.
    answer(HttpMethod::get, QStringLiteral("/tasks/gone"), Json{{"error", "not found"}}, 404);
    EXPECT_THROW(runToEnd(mutations().completeGuarded(QStringLiteral("gone"))), ApiError);
    EXPECT_EQ(requestsTo(QStringLiteral("/tasks/gone/complete")), 0u);
    EXPECT_EQ(activeIds(), QStringList{"a"});
}

TEST_F(TaskCompletionTest, FailuresPutTheListsBack)
{
    const Json serverError{{"error", "boom"}};

    open({makeTask("a")});
    // The 500 is passed on to the caller, and the optimistic move is undone first: the task is
    // active again and gone from the completed list.
    m_transport->once(HttpMethod::post, QStringLiteral("/tasks/a/complete"),
                      FakeTransport::Answer::json(serverError, 500));
    EXPECT_THROW(runToEnd(mutations().completeGuarded(QStringLiteral("a"))), ApiError);
    EXPECT_EQ(activeIds(), QStringList{"a"});
    EXPECT_FALSE(isCompletedListed(QStringLiteral("a")));

    // A failed undo puts the occurrence and its subtask back among the completed tasks.
    Json occurrence = completedRow("occ");
    occurrence["recurring_parent_id"] = "a";
    Json subtask = completedRow("s1");
    // The subtask belongs to the finished occurrence, not to the series, so it has to leave and
    // return together with "occ".
    subtask["parent_id"] = "occ";
    open({fromJson<Task>(recurringRow("a", "2026-01-06T09:00:00.000Z"))});
    // Nothing is completed through the mutations in this half, so the occurrence and its subtask
    // are put into the completed list by hand.
    completed().upsert(fromJson<Task>(occurrence));
    completed().upsert(fromJson<Task>(subtask));
    m_transport->once(HttpMethod::post, QStringLiteral("/tasks/a/un-advance"),
                      FakeTransport::Answer::json(serverError, 500));
    EXPECT_THROW(runToEnd(mutations().undoAdvance(QStringLiteral("a"))), ApiError);
    EXPECT_TRUE(isCompletedListed(QStringLiteral("occ")));
    EXPECT_TRUE(isCompletedListed(QStringLiteral("s1")));
}

// Offline there is no answer with a separate occurrence, so the series itself goes to the
// completed list. The queued undo has to bring that same task back, open and still recurring.
TEST_F(TaskCompletionTest, QueuedUndoOfAnOfflineCompletionReopensTheSeriesLocally)
{
    m_queue->paths = {QStringLiteral("/tasks/a/complete"), QStringLiteral("/tasks/a/un-advance")};
    open({fromJson<Task>(recurringRow("a", "2026-01-05T09:00:00.000Z"))});
    runToEnd(mutations().completeGuarded(QStringLiteral("a")));
    EXPECT_TRUE(activeIds().isEmpty()) << "no next occurrence is made up locally";
    ASSERT_TRUE(isCompletedListed(QStringLiteral("a")));

    runToEnd(mutations().undoAdvance(QStringLiteral("a")));
    EXPECT_EQ(m_queue->queuedPaths.back(), QStringLiteral("/tasks/a/un-advance"));
    EXPECT_FALSE(isCompletedListed(QStringLiteral("a")));
    const auto series = activeTask(QStringLiteral("a"));
    ASSERT_TRUE(series);
    EXPECT_FALSE(series->completedAt);
    EXPECT_TRUE(series->isRecurring);
}

// Both cases earn the same 10 points and name a level; only leveledUp differs, and it alone
// decides whether a notice is queued. Progress is reloaded either way.
TEST_F(TaskCompletionTest, XpAwards)
{
    struct Case {
        const char *name;
        bool leveledUp;
        std::size_t notices;
    };
    for (const Case c : {Case{"level-up", true, 1}, Case{"plain xp", false, 0}}) {
        SCOPED_TRACE(c.name);
        open({makeTask("a")});
        // Listened to and settled before the count is taken, so the first build is already in
        // buildsBefore and a higher count means a reload.
        auto progress = m_container->listen(gamificationProgressProvider, [](const auto &, const auto &) {});
        settle();
        const int buildsBefore = m_progressBuilds;
        XpAwardResult award;
        award.xpEarned = 10;
        award.leveledUp = c.leveledUp;
        award.levelName = QStringLiteral("Second");
        Json answered = completionAnswer(completedRow("a"));
        answered["gamification"] = toJson(award);
        answerCompletion("a", answered);
        runToEnd(mutations().completeGuarded(QStringLiteral("a")));
        settle();
        EXPECT_GT(m_progressBuilds, buildsBefore) << "progress is reloaded";
        EXPECT_EQ(notices().size(), c.notices);

        // The notice is still waiting in the queue when the task is reopened, and the reopen takes
        // it out again.
        answer(HttpMethod::post, QStringLiteral("/tasks/a/uncomplete"), taskRow("a"));
        runToEnd(mutations().reopenTask(QStringLiteral("a")));
        EXPECT_TRUE(notices().empty()) << "the undone completion's notice is never shown";
        m_scheduler.advance(std::chrono::milliseconds(1500));
    }
}

} // namespace
} // namespace quellory::testing
