// The tasks domain in main windows over real HTTP against the stand-in service on 127.0.0.1: a
// completion's road online and offline, reopening offline, an already-applied replay, conflict
// copies and server-wins conflicts, and the plain write round trips.
#include "tests/features/tasks/integration/tasks_window.h"

#include "core/api/api_error.h"
#include "core/items/lists/task_days.h"
#include "platform/log/log.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kPassword = QStringLiteral("correct horse");

// Two windows signed in to one account as different devices, sharing a service, a scheduler and a
// configuration. Window A mostly makes the changes; window B shows what another device gets to
// see.
class TaskRoad : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up, and GoogleTest then skips the test body but still runs
    // TearDown, which copes with windows that were never made.
    void SetUp() override
    {
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
        a = std::make_unique<TasksWindow>(scheduler, config, QStringLiteral("device-a"));
        b = std::make_unique<TasksWindow>(scheduler, config, QStringLiteral("device-b"));
        const QString email = QStringLiteral("road@example.com");
        ASSERT_TRUE(runToEnd(a->auth().registerAccount(email, kPassword, QStringLiteral("Ada"))));
        ASSERT_TRUE(runToEnd(b->auth().signIn(email, kPassword)));
        for (TasksWindow *window : {a.get(), b.get()}) {
            // The screens are mounted only after the window's first sync cycle, so a test starts
            // with the initial sync behind it.
            ASSERT_TRUE(spinUntil([&] { return window->sync()->completedCycles() >= 1; }, 5s));
            window->mount();
        }
    }

    void TearDown() override
    {
        // The windows go while the service and the scheduler still exist, since closing a window
        // runs tasks until its store is closed.
        b.reset();
        a.reset();
    }

    // A task created online through window A's mutations, due today; both stores hold it after.
    Task createToday(const QString &title, bool recurring = false)
    {
        CreateTaskRequest request;
        request.title = title;
        request.dueDate = taskDayStart(QDate::currentDate());
        // A default request is enough to make the task a series; without it the field stays empty
        // and the task is a single one.
        if (recurring)
            request.recurrence = SetRecurrenceRequest{};
        const Task created = runToEnd(a->mutations().createTaskOptimistically(request));
        syncBoth();
        return created;
    }

    // Window A goes first, so whatever its cycle sends is at the service before window B fetches.
    void syncBoth()
    {
        for (TasksWindow *window : {a.get(), b.get()})
            runToEnd(window->sync()->syncNowForced());
    }

    // Asks the service itself through window A's client, not the window's store, so the two can be
    // compared. Every HttpError gives nullopt, not just a missing task.
    std::optional<Json> serviceTask(const QString &id)
    {
        try {
            return runToEnd(a->container().read(apiClientProvider)->get(QStringLiteral("/tasks/") + id)).json();
        } catch (const HttpError &) {
            return std::nullopt;
        }
    }

    // Method and path must match exactly, and the hits keep the order of the log. The log runs
    // from the start of the service, so a test that counts requests clears it first.
    QList<LoggedRequest> requestsTo(const QString &method, const QString &path) const
    {
        QList<LoggedRequest> found;
        for (const auto &request : service.requestLog()) {
            if (request.method == method && request.path == path)
                found << request;
        }
        return found;
    }

    // A missing row counts as not completed, the same as a row whose completed_at is absent or
    // null.
    static bool completed(const std::optional<Json> &row)
    {
        return row && !row->value("completed_at", Json()).is_null();
    }

    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    std::unique_ptr<TasksWindow> a;
    std::unique_ptr<TasksWindow> b;
};

// Online: the task leaves Today before the service answers; the answer's task (and for a series the
// completed instance) reaches the store and the completed list.
TEST_F(TaskRoad, completionOnlineLeavesTodayAtOnceAndWritesTheAnswerThrough)
{
    for (const bool recurring : {false, true}) {
        SCOPED_TRACE(recurring ? "series" : "single task");
        const Task task = createToday(recurring ? QStringLiteral("Water plants") : QStringLiteral("Post letter"),
                                      recurring);
        ASSERT_TRUE(a->todayIds().contains(task.id));
        // Creating the task and syncing it were logged too; only the completion's own request
        // should be counted below.
        service.clearRequestLog();

        // The returned task is held and not yet run to its end, so the list is read while the
        // answer is still outstanding.
        auto completion = a->mutations().completeGuarded(task.id);
        EXPECT_FALSE(a->todayIds().contains(task.id)) << "the row leaves Today before the answer";
        runToEnd(std::move(completion));

        const auto sent = requestsTo(QStringLiteral("POST"), QStringLiteral("/tasks/") + task.id + "/complete");
        ASSERT_EQ(sent.size(), 1);
        const Json body = Json::parse(sent[0].body.toStdString());
        EXPECT_TRUE(body.contains("expected_due_date")) << body.dump();
        EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());

        const auto stored = a->storedTask(task.id);
        ASSERT_TRUE(stored);
        if (!recurring) {
            EXPECT_TRUE(completed(stored)) << "the answer's task is written through";
            EXPECT_TRUE(a->completedIds().contains(task.id));
            continue;
        }
        EXPECT_FALSE(completed(stored)) << "the series moved on";
        // The store has to agree with the service, and the next check shows that the shared value
        // differs from the day before the completion. Together they rule out both a series left
        // where it was and a date of the window's own.
        EXPECT_EQ((*stored)["due_date"], (*serviceTask(task.id))["due_date"]);
        EXPECT_NE(fromJson<Task>(*stored).dueDate, task.dueDate) << "the series task moved to its next day";
        const auto instances = a->completedIds();
        ASSERT_FALSE(instances.isEmpty());
        // The windows are kept between the two turns of the loop, so the "Post letter" completed
        // in the first turn can be in this list as well. Taking the front entry expects the newest
        // completion first.
        const auto instance = a->storedTask(instances.front());
        ASSERT_TRUE(instance) << "the completed instance is written to the store";
        EXPECT_TRUE(completed(instance));
        EXPECT_EQ((*instance)["title"], "Water plants");
    }
}

// Offline: the completion is kept in the outbox, leaves the active list, and the next sync sends it;
// the other window sees it completed after its own sync.
TEST_F(TaskRoad, completionOfflineIsQueuedAndReplayedOnTheNextSync)
{
    const Task task = createToday(QStringLiteral("Call back"));
    // setOnline waits until the connectivity service reports the change, so the completion below
    // already takes the offline road.
    a->setOnline(false);
    runToEnd(a->mutations().completeGuarded(task.id));
    EXPECT_FALSE(a->activeIds().contains(task.id));
    const auto queued = a->queue()->queue();
    ASSERT_EQ(queued.size(), 1u);
    // The outbox entry holds the same endpoint the online completion posts to.
    EXPECT_EQ(queued.front().endpoint, QStringLiteral("/tasks/") + task.id + "/complete");
    EXPECT_FALSE(completed(serviceTask(task.id))) << "nothing reached the service";

    a->setOnline(true);
    runToEnd(a->sync()->syncNowForced());
    EXPECT_TRUE(a->queue()->queue().empty());
    EXPECT_TRUE(completed(serviceTask(task.id)));
    // Window B has not synced since the completion and its event stream is off by default, so it
    // still lists the task. Without this check the one after its sync could pass for a task it
    // never had.
    ASSERT_TRUE(b->activeIds().contains(task.id));
    runToEnd(b->sync()->syncNowForced());
    EXPECT_FALSE(b->activeIds().contains(task.id)) << "the feed brings the completion to window B";
    const auto inB = b->storedTask(task.id);
    // Window B may have dropped the row or kept it as completed; both are right, an open row is
    // not.
    EXPECT_TRUE(!inB || completed(inB)) << "window B keeps no open copy";
}

TEST_F(TaskRoad, reopenWhileOfflineIsReplayedAndTheTaskStaysOpen)
{
    const Task task = createToday(QStringLiteral("Book tickets"));
    // Completed online, so nothing of it waits in the outbox and the single entry counted later is
    // the reopening.
    runToEnd(a->mutations().completeGuarded(task.id));
    ASSERT_TRUE(completed(serviceTask(task.id)));

    a->setOnline(false);
    const auto reopened = runToEnd(a->mutations().reopenTask(task.id));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(a->activeIds().contains(task.id)) << "the reopened task is back in the list at once";
    ASSERT_EQ(a->queue()->queue().size(), 1u);

    a->setOnline(true);
    runToEnd(a->sync()->syncNowForced());
    EXPECT_TRUE(a->queue()->queue().empty());
    EXPECT_FALSE(completed(serviceTask(task.id)));
    EXPECT_TRUE(a->activeIds().contains(task.id));
    EXPECT_FALSE(completed(a->storedTask(task.id)));
}

// The create landed but its answer was lost, so it waits in the outbox; the replay hears "already
// applied" and stores the service's copy under the id the client chose.
TEST_F(TaskRoad, appliedReplayIsCachedUnderTheRequestedId)
{
    // Narrowed to POST /tasks, so the direct reads of a task below are not touched by the fault.
    FaultRule drop;
    drop.kind = FaultKind::DropAfterApply;
    drop.method = QStringLiteral("POST");
    drop.path = QStringLiteral("/tasks");
    drop.count = 0;
    service.faults().arm(drop);
    CreateTaskRequest request;
    // Chosen here because no answer will bring an id back; it is the one handle for finding the
    // task at the service and in the store.
    request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.title = QStringLiteral("Lost answer");
    runToEnd(a->mutations().createTaskOptimistically(request));
    // Cleared before the replay, which needs to hear its answer this time.
    service.faults().clear();
    ASSERT_EQ(a->queue()->queue().size(), 1u);
    ASSERT_TRUE(serviceTask(*request.id)) << "the service applied the create";

    // Capturing starts after the first attempt, so the line looked for can only come from the
    // replay.
    LogCapture log;
    // The lost answer can leave the window treating the service as unreachable. The network was
    // never switched off, so it goes off and on again to give a real change to react to.
    a->setOnline(false);
    a->setOnline(true);
    runToEnd(a->sync()->syncNowForced());
    // An empty outbox alone would not tell how the entry was settled; the log line shows it was
    // the "already applied" answer.
    EXPECT_TRUE(log.contains(QStringLiteral("→ 409 applied: already written")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(a->queue()->queue().empty());
    const auto stored = a->storedTask(*request.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["version"], (*serviceTask(*request.id))["version"]);
    EXPECT_EQ((*stored)["title"], "Lost answer");
}

// Window A edits offline while window B changes the same task online; A's replay meets the newer
// version and the conflict listener settles it.
class TaskConflicts : public TaskRoad {
protected:
    // The task as it was before either edit, and the toast window A showed, empty when there was
    // none.
    struct Clash {
        Task task;
        QString toast;
    };

    // Queues the local edit while window A is offline, lets window B's edit reach the service
    // first, then brings A back so its replay is the late one. Both edits start from the same
    // synced version, which is what makes them clash.
    Clash clash(const UpdateTaskRequest &local, const UpdateTaskRequest &remote)
    {
        Clash result{createToday(QStringLiteral("Plan trip")), {}};
        const QString id = result.task.id;
        a->setOnline(false);
        runToEnd(a->mutations().updateTask(id, local));
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function that returns
        // void.
        EXPECT_EQ(a->queue()->queue().size(), 1u);
        runToEnd(b->mutations().updateTask(id, remote));
        a->setOnline(true);
        runToEnd(a->sync()->syncNowForced());
        // The first sync meets the conflict, the listener then settles it on its own time, and the
        // second sync sends what it queued again and fetches the service's copy. Checking before
        // idle() would race with the listener.
        runToEnd(a->conflictListener().idle());
        runToEnd(a->sync()->syncNowForced());
        if (const auto text = a->toastText())
            result.toast = *text;
        return result;
    }

    // Rows at the service whose title starts with the prefix, so a copy with " (conflict)" added
    // is found by the title it was made from.
    std::vector<Json> serviceTitles(const QString &prefix)
    {
        std::vector<Json> found;
        const auto rows = runToEnd(a->container().read(apiClientProvider)->get(QStringLiteral("/tasks"))).json();
        for (const auto &row : rows.value("items", Json::array())) {
            if (QString::fromStdString(row.value("title", std::string())).startsWith(prefix))
                found.push_back(row);
        }
        return found;
    }
};

TEST_F(TaskConflicts, titleClashMakesAConflictCopyWhileTheDueDateIsRequeued)
{
    // Window A changes two fields and window B only the title, so just the title is contested and
    // the due date can still be applied.
    UpdateTaskRequest local;
    local.title = QStringLiteral("Plan trip to Lisbon");
    const DateTime later = taskDayStart(QDate::currentDate().addDays(3));
    local.dueDate = later;
    UpdateTaskRequest remote;
    remote.title = QStringLiteral("Plan trip to Porto");
    const auto result = clash(local, remote);

    const auto server = serviceTask(result.task.id);
    ASSERT_TRUE(server);
    EXPECT_EQ((*server)["title"], "Plan trip to Porto") << "the service's title stands";
    const auto due = fromJson<Task>(*server).dueDate;
    ASSERT_TRUE(due) << "the due date went again on top of it";
    EXPECT_EQ(due->toTimePoint(), later.toTimePoint());
    // The prefix would match the original task too if window A's title had been written to it, so
    // exactly one hit means the copy is the only task carrying that title.
    const auto copies = serviceTitles(QStringLiteral("Plan trip to Lisbon"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]["title"], "Plan trip to Lisbon (conflict)");
    // Settled means both lists are empty: no conflict left open and no requeued edit still
    // waiting.
    EXPECT_TRUE(runToEnd(a->queue()->conflicts()).empty());
    EXPECT_TRUE(a->queue()->queue().empty());
    EXPECT_TRUE(result.toast.isEmpty()) << "a merged conflict reports nothing: " << result.toast.toStdString();
}

TEST_F(TaskConflicts, priorityClashLetsTheServerWinAndSaysSo)
{
    UpdateTaskRequest local;
    local.priority = TaskPriority::high;
    UpdateTaskRequest remote;
    remote.priority = TaskPriority::low;
    const auto result = clash(local, remote);

    EXPECT_EQ((*serviceTask(result.task.id))["priority"], "low");
    // Neither edit touches the title, so a copy would carry the original one with the suffix.
    EXPECT_TRUE(serviceTitles(QStringLiteral("Plan trip (conflict)")).empty()) << "no copy";
    EXPECT_TRUE(runToEnd(a->queue()->conflicts()).empty());
    EXPECT_EQ(result.toast, QStringLiteral("Couldn't update task, the saved version is newer than your edit. "
                                           "Refreshing so you can try again."));
    EXPECT_EQ(fromJson<Task>(*a->storedTask(result.task.id)).priority, TaskPriority::low)
        << "the requested sync brings the service's copy back";
}

// Each write through the mutations, in order, and what the service and window B hold after it.
TEST_F(TaskRoad, createUpdateDeleteRestoreRoundTrip)
{
    const Task task = createToday(QStringLiteral("Round trip"));
    const QString id = task.id;
    // What one write does and what must hold after it. titleAfter is null when no row is left to
    // compare.
    struct Step {
        const char *name;
        std::function<void()> run;
        bool existsAfter;
        const char *titleAfter;
    };
    // The order matters, as each step works on what the one before left: the restore needs the
    // deletion, and its title shows that the earlier rename survived both.
    const std::vector<Step> steps = {
        {"update",
         [&] {
             UpdateTaskRequest request;
             request.title = QStringLiteral("Round trip, renamed");
             runToEnd(a->mutations().updateTask(id, request));
         },
         true, "Round trip, renamed"},
        {"delete", [&] { runToEnd(a->mutations().deleteTask(id)); }, false, nullptr},
        {"restore", [&] { runToEnd(a->mutations().restoreTask(id)); }, true, "Round trip, renamed"},
    };
    ASSERT_TRUE(b->storedTask(id)) << "the create reached window B";
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        // Only window B syncs here, so what window A lists below comes from the mutation itself.
        runToEnd(b->sync()->syncNowForced());
        const auto server = serviceTask(id);
        const auto inB = b->storedTask(id);
        // A deleted task counts as gone whether the service no longer returns it or returns it
        // with deleted_at set.
        EXPECT_EQ(server.has_value() && server->value("deleted_at", Json()).is_null(), step.existsAfter);
        EXPECT_EQ(a->activeIds().contains(id), step.existsAfter);
        EXPECT_EQ(inB.has_value(), step.existsAfter);
        // A row missing from window B was already reported by the check above; testing inB again
        // keeps it from being dereferenced.
        if (step.titleAfter && inB) {
            EXPECT_EQ((*inB)["title"], step.titleAfter);
        }
    }
}

} // namespace
