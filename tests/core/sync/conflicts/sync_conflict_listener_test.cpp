/*
 * Checks how the conflict listener settles queued edits that the service refused as outdated. A
 * test feeds it conflict rows, either directly through onConflict or by a scan of the fake queue,
 * and then reads what the fakes recorded: rows deleted, requests queued again, copies asked for,
 * toasts and sync requests. The fixture's options point at the fakes and read its fields when
 * called, so a test can change the clock, the store generation or the saved body between steps.
 * Scans started by attach or scheduleScan run as tasks, so a test waits on idle() before it counts
 * reads.
 */
#include "core/sync/conflicts/sync_conflict_listener.h"

#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using testing::runToEnd;

// Deleting records the id and also removes the row, so a later scan sees just the conflicts still
// unsettled. Requests queued again go into enqueued and do not show up in queued(), which reports
// what the test put in waiting.
class FakeConflictQueue final : public ConflictQueue {
public:
    std::vector<ConflictEntry> rows;
    std::vector<qint64> deleted;
    std::vector<OutboxRequest> enqueued;
    std::vector<QueuedOperation> waiting;
    int reads = 0;
    bool failDeletes = false;
    std::function<void()> onRead;

    QCoro::Task<std::vector<ConflictEntry>> conflicts() override
    {
        ++reads;
        // The hook is moved out before it runs, so it fires for one read. A hook that schedules
        // further scans would otherwise run again in each of them and keep asking for more.
        if (auto hook = std::exchange(onRead, {}))
            hook();
        std::vector<ConflictEntry> copy = rows; // co_return moves from an lvalue
        co_return copy;
    }
    QCoro::Task<> deleteConflict(qint64 id) override
    {
        // Thrown before anything is recorded, so a failed delete leaves both rows and deleted
        // untouched, and the exception reaches whoever awaits the task.
        if (failDeletes)
            throw std::runtime_error("store closed");
        deleted.push_back(id);
        std::erase_if(rows, [id](const ConflictEntry &row) { return row.id == id; });
        co_return;
    }
    QCoro::Task<> enqueueRequest(OutboxRequest request) override
    {
        enqueued.push_back(std::move(request));
        co_return;
    }
    std::vector<QueuedOperation> queued() const override { return waiting; }
};

// A request is recorded before the answer is given, so refused copies count as attempts. The
// back-off tests rely on this: they set creates to false and count taskCopies.
class FakeCopyMutations final : public ConflictCopyMutations {
public:
    std::vector<TaskConflictCopyRequest> taskCopies;
    std::vector<NoteConflictCopyRequest> noteCopies;
    bool creates = true;
    // Runs while the listener is waiting for the copy, which lets a test change the world between
    // the request and its answer. Unlike the queue's onRead it is not used up by a call.
    std::function<void()> whileCreating;

    QCoro::Task<bool> createTaskCopy(TaskConflictCopyRequest request) override
    {
        taskCopies.push_back(std::move(request));
        if (whileCreating)
            whileCreating();
        co_return creates;
    }
    QCoro::Task<bool> createNoteCopy(NoteConflictCopyRequest request) override
    {
        noteCopies.push_back(std::move(request));
        if (whileCreating)
            whileCreating();
        co_return creates;
    }
};

struct Toast {
    ToastTone tone;
    QString text;
    Duration duration;
};

// Read together with kBaseTask, this fixes which edits collide. Title and priority differ between
// the two, so the service changed them and a local edit of either may clash. The due date is equal
// in both, so a local due date can be applied on top of version 7.
const Json kServerTask{{"id", "t1"},
                       {"version", 7},
                       {"title", "Theirs"},
                       {"priority", 3},
                       {"due_date", "2026-03-14T10:00:00Z"},
                       {"area_id", "a1"},
                       {"project_id", "p1"},
                       {"section_id", nullptr},
                       {"parent_id", nullptr},
                       {"description", "same"}};
const Json kBaseTask{{"id", "t1"},
                     {"version", 5},
                     {"title", "Ours before"},
                     {"priority", 1},
                     {"due_date", "2026-03-14T10:00:00Z"},
                     {"area_id", "a1"},
                     {"project_id", "p1"},
                     {"section_id", nullptr},
                     {"parent_id", nullptr},
                     {"description", "same"}};

// Holds the fakes that the options point to. Tests that loop over cases assign fresh values to
// queue and mutations instead of replacing the objects, so the pointers in options stay valid.
class SyncConflictListenerTest : public ::testing::Test {
protected:
    SyncConflictListenerTest()
    {
        options.queue = &queue;
        options.mutations = &mutations;
        // The generation is read at each call, so raising the field looks to an existing listener
        // like the store having been replaced.
        options.storeGeneration = [this] { return generation; };
        // The id is ignored: whatever task is asked for, the answer is savedBody, which is empty
        // unless a test sets it.
        options.savedTaskBody = [this](const QString &) { return savedBody; };
        options.showToast = [this](ToastTone tone, const QString &text, Duration duration) {
            toasts.push_back({tone, text, duration});
        };
        options.requestSync = [this] { ++syncRequests; };
        options.clock = &clock;
    }

    // The row is stamped with the manual clock's current time. Its age is therefore how far a test
    // advances the clock after making it.
    ConflictEntry conflict(qint64 id, QString method, QString endpoint, Json local, std::optional<Json> base,
                           Json server) const
    {
        return ConflictEntry{id,
                             QString(),
                             endpoint,
                             method,
                             std::move(local),
                             std::move(base),
                             std::move(server),
                             toDateTime(clock.now())};
    }
    ConflictEntry taskConflict(qint64 id, Json local) const
    {
        return conflict(id, "PUT", "/tasks/t1", std::move(local), kBaseTask, kServerTask);
    }
    static QDateTime toDateTime(TimePoint point)
    {
        return QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch()).count(), Qt::UTC);
    }
    void runScan(SyncConflictListener &listener, bool backoff) { runToEnd(listener.scan(backoff)); }

    FakeConflictQueue queue;
    FakeCopyMutations mutations;
    ManualClock clock;
    quint64 generation = 1;
    std::optional<Json> savedBody;
    std::vector<Toast> toasts;
    int syncRequests = 0;
    SyncConflictListenerOptions options;
};

// A task edit is settled field by field against base and server. Title: base "Ours before", server
// "Theirs", local "Mine", so both sides changed it and the local one survives in a copy. Priority:
// 1, 3 and 2 also collide, but no copy is made and the service wins; a local 3 equals the server's
// 3 and nothing is lost.
TEST_F(SyncConflictListenerTest, TaskConflictsRequeueCopyOrLetTheServiceWin)
{
    struct Case {
        const char *name;
        QString method;
        QString endpoint;
        Json local;
        std::vector<QueuedOperation> waiting;
        ConflictOutcome outcome;
        bool deleted;
        std::optional<QString> copyTitle;
        std::optional<Json> reapplied;
    };
    // A later edit of the same field, still in the outbox. In the row that uses it, priority 2
    // would lose to the server's 3, but the queued operation will carry that field itself, so the
    // outcome is merged and nothing is queued a second time.
    const QueuedOperation pendingPriority{
        .endpoint = "/tasks/t1", .method = "PUT", .body = Json{{"priority", 2}}};
    const Case cases[] = {
        {"title collides",
         "PUT",
         "/tasks/t1",
         Json{{"title", "Mine"}},
         {},
         ConflictOutcome::merged,
         true,
         QStringLiteral("Mine (conflict)"),
         std::nullopt},
        {"priority collides",
         "PUT",
         "/tasks/t1",
         Json{{"priority", 2}},
         {},
         ConflictOutcome::serverWins,
         true,
         std::nullopt,
         std::nullopt},
        {"same priority on both sides",
         "PUT",
         "/tasks/t1",
         Json{{"priority", 3}},
         {},
         ConflictOutcome::merged,
         true,
         std::nullopt,
         std::nullopt},
        {"due date re-queued, title copied",
         "PUT",
         "/tasks/t1",
         Json{{"due_date", "2026-04-01T09:00:00Z"}, {"title", "Mine"}},
         {},
         ConflictOutcome::merged,
         true,
         QStringLiteral("Mine (conflict)"),
         Json{{"due_date", "2026-04-01T09:00:00Z"}, {"expected_version", 7}}},
        {"field still queued is left alone",
         "PUT",
         "/tasks/t1",
         Json{{"priority", 2}},
         {pendingPriority},
         ConflictOutcome::merged,
         true,
         std::nullopt,
         std::nullopt},
        {"not an edit",
         "DELETE",
         "/tasks/t1",
         Json::object(),
         {},
         ConflictOutcome::serverWins,
         true,
         std::nullopt,
         std::nullopt},
        {"another root",
         "PUT",
         "/projects/p1",
         Json{{"title", "Mine"}},
         {},
         ConflictOutcome::serverWins,
         true,
         std::nullopt,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the records of the previous row; the listener is new as well, so no back-off
        // carries over.
        queue = {};
        mutations = {};
        queue.waiting = c.waiting;
        SyncConflictListener listener(options);
        const ConflictOutcome outcome =
            runToEnd(listener.onConflict(conflict(4, c.method, c.endpoint, c.local, kBaseTask, kServerTask)));
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(queue.deleted, c.deleted ? std::vector<qint64>{4} : std::vector<qint64>{});
        // Asserted, not just expected, because the lines below index element 0.
        ASSERT_EQ(mutations.taskCopies.size(), c.copyTitle ? 1u : 0u);
        if (c.copyTitle) {
            EXPECT_EQ(mutations.taskCopies[0].title, *c.copyTitle);
            // The edit holds neither area nor project, so a1 and p1 must have been filled in from
            // the task itself.
            EXPECT_EQ(mutations.taskCopies[0].areaId, Json("a1"));
            EXPECT_EQ(mutations.taskCopies[0].projectId, Json("p1"));
        }
        ASSERT_EQ(queue.enqueued.size(), c.reapplied ? 1u : 0u);
        if (c.reapplied) {
            // The body queued again carries just the field that did not collide, plus
            // expected_version 7, the server's version. With the base's version 5 it would be
            // outdated again.
            EXPECT_EQ(*queue.enqueued[0].body, *c.reapplied);
            EXPECT_EQ(queue.enqueued[0].endpoint, c.endpoint);
            EXPECT_EQ(queue.enqueued[0].method, c.method);
            EXPECT_EQ(queue.enqueued[0].kind, QStringLiteral("update_tasks"));
        }
    }
}

// The outcome "later" means that the conflict row stays and nothing is queued, so the edit is
// still there for another try. Deleting the row before the copy is known to exist would lose the
// user's title.
TEST_F(SyncConflictListenerTest, TaskConflictWaitsWhenTheCopyCannotBeMadeOrTheStoreChanged)
{
    struct Case {
        const char *name;
        bool creates;
        bool generationMoves;
        Json server;
    };
    Json noVersion = kServerTask;
    // Without a version there is nothing to use as expected_version, so the service's copy counts
    // as unreadable.
    noVersion.erase("version");
    const Case cases[] = {
        {"copy refused", false, false, kServerTask},
        {"store replaced meanwhile", true, true, kServerTask},
        {"service copy unreadable", true, false, noVersion},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        queue = {};
        mutations = {};
        mutations.creates = c.creates;
        // The generation moves while the copy is being made, so it differs once the listener
        // resumes. The row id belongs to the store as it was before, so nothing may be deleted
        // from the new one.
        if (c.generationMoves)
            mutations.whileCreating = [this] { ++generation; };
        LogCapture log;
        SyncConflictListener listener(options);
        const auto outcome = runToEnd(listener.onConflict(
            conflict(4, "PUT", "/tasks/t1", Json{{"title", "Mine"}}, kBaseTask, c.server)));
        EXPECT_EQ(outcome, ConflictOutcome::later);
        EXPECT_TRUE(queue.deleted.empty());
        EXPECT_TRUE(queue.enqueued.empty());
        // True for the last row alone: an unreadable service copy is logged, while a refused copy
        // and a replaced store are passed over without this line.
        EXPECT_EQ(log.contains("[SyncConflictListener] Conflict copy failed: "), c.server == noVersion);
    }
}

TEST_F(SyncConflictListenerTest, SavedBodyOfTheSameVersionCompletesTheBase)
{
    // The base came from a list answer without the rich description; the service's copy has one.
    Json server = kServerTask;
    // Set to the base's version 5, so a saved body of version 5 describes the same state as the
    // base.
    server["version"] = 5;
    server["description_delta"] = R"({"ops":[{"insert":"same\n"}]})";
    // In a raw string the \n stays a backslash and an n, which JSON then reads as a newline inside
    // the text.
    const Json local{{"description", "mine"}, {"description_delta", R"({"ops":[{"insert":"mine\n"}]})"}};
    struct Case {
        const char *name;
        int savedVersion;
        bool copied;
    };
    // With version 5 the saved delta completes the base, the server's delta equals it, and the
    // local text is queued again. With version 4 the saved body must not be used: the base has no
    // delta, the server's looks like a change, and the edit goes into a copy.
    for (const Case &c : {Case{"same version", 5, false}, Case{"older version", 4, true}}) {
        SCOPED_TRACE(c.name);
        queue = {};
        mutations = {};
        savedBody = Json{{"id", "t1"},
                         {"version", c.savedVersion},
                         {"description", "same"},
                         {"description_delta", R"({"ops":[{"insert":"same\n"}]})"}};
        SyncConflictListener listener(options);
        runToEnd(listener.onConflict(conflict(4, "PUT", "/tasks/t1", local, kBaseTask, server)));
        // The two counts are opposites: the edit ends up in a copy or back in the queue, not in
        // both.
        EXPECT_EQ(mutations.taskCopies.size(), c.copied ? 1u : 0u);
        EXPECT_EQ(queue.enqueued.size(), c.copied ? 0u : 1u);
    }
}

// Notes are not merged by field. A local body goes into a copy, titled from the edit or, when the
// edit has no title, from the server's note. An edit of the title alone is given up, and so is a
// scratch pad's body, for which no copy is requested.
TEST_F(SyncConflictListenerTest, NoteConflictsKeepTheLocalBodyInACopy)
{
    const Json server{{"id", "n1"}, {"version", 3}, {"title", "Their note"}};
    Json scratch = server;
    scratch["is_scratch_pad"] = true;
    struct Case {
        const char *name;
        Json local;
        Json server;
        bool creates;
        ConflictOutcome outcome;
        std::optional<QString> copyTitle;
    };
    const Case cases[] = {
        {"body and title", Json{{"title", "My note"}, {"content_delta", "body"}}, server, true,
         ConflictOutcome::merged, QStringLiteral("My note (conflict)")},
        {"body only", Json{{"content_delta", "body"}}, server, true, ConflictOutcome::merged,
         QStringLiteral("Their note (conflict)")},
        {"title only", Json{{"title", "My note"}}, server, true, ConflictOutcome::serverWins, std::nullopt},
        {"scratch pad", Json{{"content_delta", "body"}}, scratch, true, ConflictOutcome::serverWins,
         std::nullopt},
        {"copy refused", Json{{"content_delta", "body"}}, server, false, ConflictOutcome::later,
         QStringLiteral("Their note (conflict)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        queue = {};
        mutations = {};
        mutations.creates = c.creates;
        SyncConflictListener listener(options);
        const auto outcome =
            runToEnd(listener.onConflict(conflict(9, "PUT", "/notes/n1", c.local, server, c.server)));
        EXPECT_EQ(outcome, c.outcome);
        // Any final outcome removes the row, even when the service wins; a refused copy keeps it.
        EXPECT_EQ(queue.deleted.empty(), c.outcome == ConflictOutcome::later);
        ASSERT_EQ(mutations.noteCopies.size(), c.copyTitle ? 1u : 0u);
        if (c.copyTitle) {
            EXPECT_EQ(mutations.noteCopies[0].title, *c.copyTitle);
            EXPECT_EQ(mutations.noteCopies[0].contentDelta, QStringLiteral("body"));
            EXPECT_EQ(mutations.noteCopies[0].serverNote, c.server);
        }
    }
}

TEST_F(SyncConflictListenerTest, ScanToastsTheConflictsTheServiceWon)
{
    struct Case {
        const char *name;
        std::vector<Json> locals;
        std::optional<QString> toast;
    };
    // Conflicts that merged are not counted: in "one lost" the priority edit loses and the title
    // goes into a copy, so the text speaks of a single task. From two losses on, the text gives
    // the number instead.
    const Case cases[] = {
        {"merged only", {Json{{"title", "Mine"}}}, std::nullopt},
        {"one lost",
         {Json{{"priority", 2}}, Json{{"title", "Mine"}}},
         QStringLiteral(
             "Couldn't update task, the saved version is newer than your edit. Refreshing so you can try "
             "again.")},
        {"two lost",
         {Json{{"priority", 2}}, Json{{"priority", 4}}},
         QStringLiteral(
             "Couldn't save 2 changes, the saved versions are newer than your edits. Refreshing so you "
             "can try again.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        queue = {};
        toasts.clear();
        syncRequests = 0;
        for (std::size_t i = 0; i < c.locals.size(); ++i)
            queue.rows.push_back(taskConflict(qint64(i + 1), c.locals[i]));
        SyncConflictListener listener(options);
        runScan(listener, false);
        EXPECT_TRUE(queue.rows.empty());
        ASSERT_EQ(toasts.size(), c.toast ? 1u : 0u);
        // One sync request for the whole scan, not one for each lost edit: "two lost" also expects
        // 1.
        EXPECT_EQ(syncRequests, c.toast ? 1 : 0);
        if (c.toast) {
            EXPECT_EQ(toasts[0].text, *c.toast);
            EXPECT_EQ(toasts[0].tone, ToastTone::error);
            EXPECT_EQ(toasts[0].duration, SyncConflictListener::kToastDuration);
        }
    }
}

// Follows one conflict whose copy keeps being refused. The number of copy requests shows which
// scans tried it and which left it waiting.
TEST_F(SyncConflictListenerTest, FailingConflictBacksOffThenIsDroppedAfterSevenDays)
{
    mutations.creates = false;
    queue.rows.push_back(taskConflict(1, Json{{"title", "Mine"}}));
    SyncConflictListener listener(options);

    struct Step {
        const char *name;
        Duration advance;
        bool backoff;
        std::size_t attemptsAfter;
        bool dropped;
    };
    // In seconds from the start: tried at 0, skipped at 100, tried at 100 by a scan without
    // back-off, then again at 401, which is 301 after that second failure. The last step takes the
    // row's age to seven days and 401 s. It gets one more try, and when that fails too it is
    // dropped.
    const Step steps[] = {
        {"first try", Duration(0), true, 1, false},
        {"still waiting", std::chrono::seconds(100), true, 1, false},
        {"a scan without back-off tries anyway", Duration(0), false, 2, false},
        {"wait over", std::chrono::seconds(301), true, 3, false},
        {"past seven days", std::chrono::hours(7 * 24), true, 4, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        clock.advance(step.advance);
        runScan(listener, step.backoff);
        EXPECT_EQ(mutations.taskCopies.size(), step.attemptsAfter);
        EXPECT_EQ(queue.rows.empty(), step.dropped);
    }
    // Giving up loses the edit, so the user is told once and a sync is requested, as when the
    // service wins.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(syncRequests, 1);
}

TEST_F(SyncConflictListenerTest, FailedDropOfAnOldConflictKeepsItAndScansOn)
{
    mutations.creates = false;
    queue.failDeletes = true;
    queue.rows.push_back(taskConflict(1, Json{{"title", "Mine"}}));
    // Advancing between the two rows makes the first one eight days old and the second one new, so
    // just the first is due to be dropped.
    clock.advance(std::chrono::hours(8 * 24));
    queue.rows.push_back(taskConflict(2, Json{{"title", "Mine too"}}));
    SyncConflictListener listener(options);
    LogCapture log;
    runScan(listener, true);
    EXPECT_EQ(mutations.taskCopies.size(), 2u);
    // The failed delete is logged and the scan goes on to the second row. The first row is still
    // there, so no toast may claim that its edit was lost.
    EXPECT_EQ(queue.rows.size(), 2u);
    EXPECT_TRUE(log.contains("[SyncConflictListener] Could not drop an old conflict: store closed"));
    EXPECT_TRUE(toasts.empty());
}

// Requests made during a running scan are merged into later work, and one without back-off
// outweighs those with it, whatever their order.
TEST_F(SyncConflictListenerTest, ScheduledScanIgnoresBackOffWhenAnyRequestAskedSo)
{
    mutations.creates = false;
    queue.rows.push_back(taskConflict(1, Json{{"title", "Mine"}}));
    struct Case {
        const char *name;
        std::vector<bool> requests; // back-off flags asked for while a scan runs
        std::size_t attempts;
    };
    const Case cases[] = {
        {"all with back-off", {true, true}, 1},
        {"one without back-off", {true, false}, 2},
        {"without back-off first", {false, true}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mutations = {};
        mutations.creates = false;
        // The row stays in the queue from case to case and the clock stands still, yet a new
        // listener tries it at once: the waiting time is kept in the listener, not in the row.
        SyncConflictListener listener(options);
        runScan(listener, true); // the conflict now waits 300 s
        // Runs inside the read of the scan scheduled below, so these requests arrive while that
        // scan is busy. The captured references are good because the hook is used up before the
        // listener and the loop variable go away.
        queue.onRead = [&listener, &c] {
            for (bool backoff : c.requests)
                listener.scheduleScan(backoff);
        };
        listener.scheduleScan(true);
        runToEnd(listener.idle());
        // Waits again because the requests made by the hook lead to a further scan after the first
        // one.
        runToEnd(listener.idle());
        // The first attempt is the direct scan above. The scheduled scan skips the waiting row, so
        // a second attempt can come from the follow-up scan alone.
        EXPECT_EQ(mutations.taskCopies.size(), c.attempts);
    }
}

// The clock does not move here, so the second scan finds the conflict still waiting. The third
// tries it solely because the generation changed: waiting times kept for rows of an earlier store
// must not hold back rows of a new one.
TEST_F(SyncConflictListenerTest, NewStoreGenerationForgetsBackOff)
{
    mutations.creates = false;
    queue.rows.push_back(taskConflict(1, Json{{"title", "Mine"}}));
    SyncConflictListener listener(options);
    runScan(listener, true);
    runScan(listener, true);
    EXPECT_EQ(mutations.taskCopies.size(), 1u);
    ++generation;
    runScan(listener, true);
    EXPECT_EQ(mutations.taskCopies.size(), 2u);
}

TEST_F(SyncConflictListenerTest, FailuresEitherScanOrToast)
{
    struct Case {
        const char *name;
        QueuedChangeFailureReason reason;
        bool conflictKept;
        int reads;
        std::optional<QString> toast;
        int syncRequests;
    };
    // A kept conflict is left to a new scan, hence the second read and no toast at once. A
    // conflict that was not kept has no row to settle, so the user is told directly and a sync is
    // requested. A refusal is reported too, but without a sync.
    const Case cases[] = {
        {"kept conflict", QueuedChangeFailureReason::VersionConflict, true, 2, std::nullopt, 0},
        {"conflict not kept", QueuedChangeFailureReason::VersionConflict, false, 1,
         QStringLiteral(
             "Couldn't update task, the saved version is newer than your edit. Refreshing so you can try "
             "again."),
         1},
        {"refused", QueuedChangeFailureReason::Refused, false, 1,
         QStringLiteral("Couldn't update task, the server did not accept it."), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        queue = {};
        toasts.clear();
        syncRequests = 0;
        // The streams are declared before the listener, so they are destroyed after it and outlive
        // its subscriptions.
        HeldStream<QueuedChangeFailure> failures;
        HeldStream<bool> lost;
        SyncConflictListener listener(options);
        listener.attach({&failures, &lost, std::nullopt});
        // Attaching starts a scan of its own. Letting it finish first makes one read the starting
        // point for the counts below.
        runToEnd(listener.idle());
        QueuedChangeFailure failure;
        failure.operation.method = QStringLiteral("PUT");
        failure.operation.endpoint = QStringLiteral("/tasks/t1");
        failure.reason = c.reason;
        failure.conflictKept = c.conflictKept;
        failures.emit_(failure);
        runToEnd(listener.idle());
        EXPECT_EQ(queue.reads, c.reads);
        ASSERT_EQ(toasts.size(), c.toast ? 1u : 0u);
        if (c.toast) {
            EXPECT_EQ(toasts[0].text, *c.toast);
            EXPECT_EQ(toasts[0].duration, SyncConflictListener::kToastDuration);
        }
        EXPECT_EQ(syncRequests, c.syncRequests);
    }
}

TEST_F(SyncConflictListenerTest, LostOutboxToastAndCyclesScanUntilDisposed)
{
    HeldStream<QueuedChangeFailure> failures;
    HeldStream<bool> lost;
    Stream<int> cycles;
    SyncConflictListener listener(options);
    listener.attach({&failures, &lost, cycles});
    runToEnd(listener.idle());
    EXPECT_EQ(queue.reads, 1);

    lost.emit_(true);
    // Checked without waiting on idle(): the toast for a lost outbox is shown while the event is
    // being delivered.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, QString::fromLatin1(SyncConflictListener::lostChangesText));
    EXPECT_EQ(toasts[0].duration, SyncConflictListener::kLostToastDuration);

    cycles.add(1);
    runToEnd(listener.idle());
    EXPECT_EQ(queue.reads, 2);

    // After disposal neither a finished cycle nor a lost outbox may have an effect, although both
    // streams still exist and emit.
    listener.dispose();
    cycles.add(2);
    lost.emit_(true);
    EXPECT_EQ(queue.reads, 2);
    EXPECT_EQ(toasts.size(), 1u);
}

// With no queue there is nothing to scan or settle. Attaching must still work, also with a null
// stream for lost changes, and a failure that arrives leaves no toast.
TEST_F(SyncConflictListenerTest, WithoutAQueueTheListenerStaysIdle)
{
    options.queue = nullptr;
    HeldStream<QueuedChangeFailure> failures;
    SyncConflictListener listener(options);
    listener.attach({&failures, nullptr, std::nullopt});
    failures.emit_(QueuedChangeFailure{});
    runToEnd(listener.idle());
    EXPECT_TRUE(toasts.empty());
}

} // namespace
} // namespace quellory
