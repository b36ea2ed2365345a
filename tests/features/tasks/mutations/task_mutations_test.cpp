/*
 * Checks what a task mutation does to the lists on screen, to the requests sent and to the
 * reminders, for each way a write can end: saved, refused, in conflict, kept in the outbox or
 * answered after the window is gone. Tests script the service's answers, open a window, run a
 * mutation to its end and then read the lists and the recorded requests. Table-driven tests reopen
 * the window for each case, so lists start fresh while the fakes and the queue must be set again.
 * Held answers are used where the order of events matters, with settle() letting work reach the
 * point where it waits.
 */
#include "features/tasks/public/task_edit_ports.h"
#include "tests/features/tasks/mutations/task_mutations_fixture.h"

#include "features/tasks/mutations/task_detail_dialogs.h"

namespace quellory::testing {
namespace {

TEST_F(TaskMutationsTest, ListStateEdits)
{
    // "a" is listed twice: insert touches the first only, replace every one.
    struct Case {
        const char *name;
        // Both edits share this signature, so one table can compare them on the same starting
        // list.
        std::function<void(CacheBackedNotifier<Task> &, const Task &)> edit;
        std::string id;
        QStringList titles;
    };
    const std::vector<Case> cases = {
        {"insert replaces the first in place", insertTaskInListState, "a", {"New", "Task", "Task"}},
        {"insert appends a new task", insertTaskInListState, "z", {"Task", "Task", "Task", "New"}},
        {"replace changes every copy", replaceTaskInListState, "a", {"New", "Task", "New"}},
        {"replace never adds", replaceTaskInListState, "z", {"Task", "Task", "Task"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened for each case, so an edit does not see the titles left by the one before.
        open({makeTask("a"), makeTask("b"), makeTask("a")});
        c.edit(m_container->notifier(tasksProvider), fromJson<Task>(taskRow(c.id, "New")));
        QStringList titles;
        for (const Task &task : active())
            titles << task.title;
        EXPECT_EQ(titles, c.titles);
    }
    // The window is still that of the last case, where replacing "z" added nothing. So "b" is
    // found, and "z" gives an empty result.
    EXPECT_EQ(findTaskInListState(m_container->notifier(tasksProvider), QStringLiteral("b"))->id,
              QStringLiteral("b"));
    EXPECT_FALSE(findTaskInListState(m_container->notifier(tasksProvider), QStringLiteral("z")));
}

TEST_F(TaskMutationsTest, OfflineCreateKeepsTheLocalTaskUnderTheIdItWillBeStoredWith)
{
    struct Case {
        const char *name;
        std::optional<QString> parent;
        qint64 sortOrder;
    };
    // A new subtask goes one past the highest sibling: 7 + 1 = 8. Without a parent the order is 0,
    // although the top-level task "p" already has 0.
    const std::vector<Case> cases = {
        {"after siblings 0, 3 and 7", QStringLiteral("p"), 8},
        {"without parent", std::nullopt, 0},
    };
    // A create to this path is kept by the queue, so no service answer is scripted.
    m_queue->paths = {QStringLiteral("/tasks")};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The highest order is in the middle of the list on purpose. Taking the last sibling would
        // give 3 + 1 = 4 and counting the siblings would give 3, so only the maximum leads to 8.
        open({makeTask("p"), makeTask("a", "p", 0), makeTask("b", "p", 7), makeTask("c", "p", 3)});
        CreateTaskRequest request;
        request.title = QStringLiteral("New");
        request.parentId = c.parent;
        const Task local = runToEnd(mutations().createTaskOptimistically(request));
        EXPECT_EQ(local.sortOrder, c.sortOrder);
        EXPECT_EQ(local.version, 1);
        EXPECT_EQ(activeIds().back(), local.id) << "the local task stays in the list";
        // Stops the test here when nothing was queued, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(m_queue->queuedBodies.empty());
        // The queued body must carry the id of the local task. With another id, the row stored
        // later would not match the one already in the list.
        EXPECT_EQ(m_queue->queuedBodies.back().value("id", std::string()), local.id.toStdString());
    }
}

TEST_F(TaskMutationsTest, CreateIsReplacedByTheServiceTask)
{
    open({});
    Json stored = taskRow("t-new", "New");
    stored["version"] = 1;
    answer(HttpMethod::post, QStringLiteral("/tasks"), stored, 201);
    CreateTaskRequest request;
    // The request brings its own id, the one the scripted answer uses, so the local task and the
    // stored one are the same entry.
    request.id = QStringLiteral("t-new");
    request.title = QStringLiteral("New");
    const Task created = runToEnd(mutations().createTaskOptimistically(request));
    EXPECT_EQ(created.id, QStringLiteral("t-new"));
    // Comparing the whole list also catches a local copy left beside the stored task.
    EXPECT_EQ(activeIds(), QStringList{"t-new"}) << "the local task gives way to the service's";
}

// Runs the call and returns the text of its length error. A call that succeeds gives "no failure",
// which matches no expected message, and any other exception passes through and fails the test.
template <typename T> std::string tooLongMessage(QCoro::Task<T> call)
{
    try {
        runToEnd(std::move(call));
    } catch (const ContentTooLongError &error) {
        return error.what();
    }
    return "no failure";
}

TEST_F(TaskMutationsTest, ValidationFailsBeforeAnyChange)
{
    // One character past the 500 that the title message names.
    const QString longTitle(501, QLatin1Char('x'));
    const QString longDescription(50'001, QLatin1Char('x'));
    const std::string titleMessage = "Task titles can be up to 500 characters. Shorten this one to save it.";
    const std::string descriptionMessage =
        "This description is too long to save. Shorten it, or move some of it into a note.";
    open({makeTask("t1")});
    // Taken before both calls, so the comparison covers the create and the update together.
    const auto before = active();

    CreateTaskRequest create;
    create.title = longTitle;
    EXPECT_EQ(tooLongMessage(mutations().createTaskOptimistically(create)), titleMessage);
    UpdateTaskRequest update;
    update.description = longDescription;
    EXPECT_EQ(tooLongMessage(mutations().updateTask(QStringLiteral("t1"), update)), descriptionMessage);
    EXPECT_EQ(active(), before);
    // The update must fail before any request at all, even one that would only read the task.
    EXPECT_TRUE(m_transport->requests().empty());
}

TEST_F(TaskMutationsTest, UpdateOfACompletedTaskChangesTheCompletedList)
{
    open({makeTask("a")});
    // The task is put in the completed list only, so the update has to find it there and write the
    // answer back there.
    completed().upsert(fromJson<Task>(completedRow("done")));
    Json answered = completedRow("done");
    answered["title"] = "Renamed";
    // One higher than the version stamped on the request, which tells the two apart: the request
    // must carry 2, and the saved body must hold the 3 that came back.
    answered["version"] = 3;
    answer(HttpMethod::put, QStringLiteral("/tasks/done"), answered);
    UpdateTaskRequest request;
    request.title = QStringLiteral("Renamed");
    const auto updated = runToEnd(mutations().updateTask(QStringLiteral("done"), request));
    ASSERT_TRUE(updated);
    EXPECT_EQ(completed().findById(QStringLiteral("done"))->title, QStringLiteral("Renamed"));
    // The renamed task must not slip into the active list as a side effect of the update.
    EXPECT_EQ(activeIds(), QStringList{"a"});
    const auto body = std::get<JsonBody>(sent().body).value;
    EXPECT_EQ(body.value("expected_version", 0), 2) << "stamped with the version found";
    const auto saved = m_container->read(savedTaskBodiesProvider);
    ASSERT_TRUE(saved.contains(QStringLiteral("done")));
    EXPECT_EQ(saved.at(QStringLiteral("done")).version, 3);
}

TEST_F(TaskMutationsTest, UpdateOfAnUnknownTaskAnswersNone)
{
    open({});
    // The task is in neither list, so the update tries to fetch it. The 404 ends the search, is
    // logged and turns into an empty result instead of an exception.
    answer(HttpMethod::get, QStringLiteral("/tasks/gone"), Json{{"error", "not found"}}, 404);
    LogCapture log;
    UpdateTaskRequest request;
    request.title = QStringLiteral("x");
    EXPECT_FALSE(runToEnd(mutations().updateTask(QStringLiteral("gone"), request)).has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("[TaskMutations] Fallback task fetch failed: ")));
    // The one request is that fetch. A second would be a PUT for a task nobody found.
    EXPECT_EQ(m_transport->requests().size(), 1u) << "nothing is sent";
}

TEST_F(TaskMutationsTest, UpdateOutcomes)
{
    struct Case {
        const char *name;
        std::optional<int> status; // none: kept in the outbox
        QString listedTitle;
        bool answered;
    };
    // The edit shows in the list before the answer, so each title tells what became of it: kept as
    // "Edited", rolled back to "Task" on 500, replaced by the fetched copy on 409, or replaced by
    // the answer on 200.
    const std::vector<Case> cases = {
        {"kept in the outbox", std::nullopt, QStringLiteral("Edited"), false},
        {"refused", 500, QStringLiteral("Task"), false},
        {"conflict adopts the service copy", 409, QStringLiteral("Theirs"), false},
        {"saved", 200, QStringLiteral("Saved"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open({makeTask("t1")});
        // Set in every round because the queue outlives open(). A path left from the outbox case
        // would also catch the writes of the later cases.
        m_queue->paths = c.status ? QStringList() : QStringList{QStringLiteral("/tasks/t1")};
        Json saved = taskRow("t1", "Saved");
        Json theirs = taskRow("t1", "Theirs");
        if (c.status)
            answer(HttpMethod::put, QStringLiteral("/tasks/t1"),
                   *c.status == 200 ? saved : Json{{"error", "x"}}, *c.status);
        // The 409 body holds only an error, so the service's copy has to come from a separate GET.
        if (c.status == 409)
            answer(HttpMethod::get, QStringLiteral("/tasks/t1"), theirs);
        UpdateTaskRequest request;
        request.title = QStringLiteral("Edited");
        std::optional<Task> result;
        // A case may end with an exception or with an empty result, and both leave result unset.
        // If an ApiError does come, its status must be the scripted one, or none for a write kept
        // in the outbox.
        try {
            result = runToEnd(mutations().updateTask(QStringLiteral("t1"), request));
        } catch (const ApiError &error) {
            EXPECT_EQ(error.statusCode, c.status);
        }
        EXPECT_EQ(result.has_value(), c.answered);
        EXPECT_EQ(activeTask(QStringLiteral("t1"))->title, c.listedTitle);
    }
}

TEST_F(TaskMutationsTest, MovingToAnotherProjectRefreshesBothProjectsCounts)
{
    // Standing answers for the count reads, which happen once when the listeners start and again
    // after the move.
    m_transport->on(HttpMethod::get, QStringLiteral("/tasks/count"),
                    FakeTransport::Answer::json(Json{{"completed", 0}, {"total", 1}}));
    m_transport->on(HttpMethod::get, QStringLiteral("/tasks/counts/projects"),
                    FakeTransport::Answer::json(Json::object()));
    Task task = makeTask("t1");
    task.projectId = QStringLiteral("p1");
    open({task});
    const auto ignore = [](const auto &, const auto &) {};
    // Both projects are watched, as a screen showing them would do, so a refresh turns into a
    // request that can be counted.
    auto first = m_container->listen(projectProgressCountsProvider(QStringLiteral("p1")), ignore);
    auto second = m_container->listen(projectProgressCountsProvider(QStringLiteral("p2")), ignore);
    // Lets the first reads go out before they are counted. Otherwise they could land after the
    // baseline and look like refreshes.
    settle();
    // Counts the progress reads of one project. The path is tested first, so the query's first
    // entry is read only for requests to the count path, where its value is the project id.
    const auto countRequests = [this](const QString &project) {
        return std::ranges::count_if(m_transport->requests(), [&project](const RequestOptions &request) {
            return request.path == QStringLiteral("/tasks/count") &&
                   request.query.entries().front().second == project;
        });
    };
    const auto p1Before = countRequests(QStringLiteral("p1"));
    const auto p2Before = countRequests(QStringLiteral("p2"));
    Json moved = taskRow("t1");
    moved["project_id"] = "p2";
    answer(HttpMethod::put, QStringLiteral("/tasks/t1"), moved);
    UpdateTaskRequest request;
    request.projectId = QStringLiteral("p2");
    runToEnd(mutations().updateTask(QStringLiteral("t1"), request));
    settle();
    // Exactly one more each: the project the task left and the one it joined are both refreshed,
    // and neither twice.
    EXPECT_EQ(countRequests(QStringLiteral("p1")), p1Before + 1);
    EXPECT_EQ(countRequests(QStringLiteral("p2")), p2Before + 1);
}

TEST_F(TaskMutationsTest, FailedDeleteOfAParentPutsItsSubtasksBack)
{
    open({makeTask("parent"), makeTask("s1", "parent"), makeTask("other"), makeTask("s2", "parent")});
    answer(HttpMethod::del, QStringLiteral("/tasks/parent"), Json{{"error", "down"}}, 500);
    // Every list shown meanwhile, as "id" or "id<parent".
    std::vector<QStringList> shown;
    // The state between the delete and its failure is gone once the call has ended, so each list
    // is recorded as it is published.
    auto watch = m_container->listen(tasksProvider, [&shown](const auto &, const auto &next) {
        QStringList rows;
        for (const auto &task : next.value())
            rows << task->id + (task->parentId ? QLatin1Char('<') + *task->parentId : QString());
        shown.push_back(rows);
    });
    auto deleting = mutations().deleteTask(QStringLiteral("parent"));
    EXPECT_THROW(runToEnd(std::move(deleting)), ApiError);
    // These rows have no "<parent" suffix, so they match only a list in which the parent is gone
    // and both subtasks have lost their parent id. Other lists may come before or after it.
    EXPECT_NE(std::ranges::find(shown, QStringList{"s1", "other", "s2"}), shown.end())
        << "the subtasks showed as top-level tasks and the parent went before the answer";
    // The parent was first before the delete. The rollback appends it and does not restore its old
    // place, while the other tasks keep theirs.
    EXPECT_EQ(activeIds(), (QStringList{"s1", "other", "s2", "parent"}))
        << "the parent comes back at the end";
    // The list order alone would not show this: the links cleared for the delete must be set
    // again, or the subtasks would stay at the top level.
    EXPECT_EQ(activeTask(QStringLiteral("s1"))->parentId, QStringLiteral("parent"));
    EXPECT_EQ(activeTask(QStringLiteral("s2"))->parentId, QStringLiteral("parent"));
}

TEST_F(TaskMutationsTest, DeleteKeptInTheOutboxStaysApplied)
{
    open({makeTask("t1"), makeTask("t2")});
    // With the delete kept by the queue there is no answer to wait for, and the removal must hold
    // without one.
    m_queue->paths = {QStringLiteral("/tasks/t1")};
    runToEnd(mutations().deleteTask(QStringLiteral("t1")));
    EXPECT_EQ(activeIds(), QStringList{"t2"});
    ASSERT_FALSE(m_notifications->calls.empty());
    // Clearing is an update with an empty list, not a missing call, which is why a call must have
    // been recorded first.
    EXPECT_EQ(m_notifications->calls.back().count, 0u) << "its reminders are cleared";
    EXPECT_EQ(m_notifications->calls.back().account, kFakeAccount);
}

TEST_F(TaskMutationsTest, RestoreWithAQueuedDeleteSendsNothing)
{
    open({});
    // The restored task is built from this cached row, and its title shows that it was.
    m_repository->cacheTaskRow(QStringLiteral("t1"), taskRow("t1", "Back"));
    // Marks the delete as not sent yet. Dropping it from the queue undoes it, so the service has
    // nothing to restore.
    m_queuedDeletes = {QStringLiteral("t1")};
    // A baseline instead of an expected zero, so only requests made by the restore count.
    const std::size_t requestsBefore = m_transport->requests().size();
    const Task restored = runToEnd(mutations().restoreTask(QStringLiteral("t1")));
    EXPECT_EQ(restored.title, QStringLiteral("Back"));
    EXPECT_EQ(activeIds(), QStringList{"t1"});
    EXPECT_EQ(m_transport->requests().size(), requestsBefore) << "the cached copy comes back";
}

TEST_F(TaskMutationsTest, RestoreFailureIsShownWithRetry)
{
    open({});
    answer(HttpMethod::post, QStringLiteral("/tasks/t1/restore"), Json{{"error", "down"}}, 500);
    LogCapture log;
    auto &toasts = m_container->notifier(toastControllerProvider);
    // Held to the end of the test, so the toast state has a listener while the toast is read and
    // retried.
    auto keepToasts = m_container->listen(toastControllerProvider, [](const auto &, const auto &) {});
    // The dialog's restore handles the failure itself: the caller gets an empty result, and the
    // error appears in the log and in a toast.
    EXPECT_FALSE(
        runToEnd(TaskDetailDialogs::restoreTask(mutations(), QStringLiteral("t1"), toasts)).has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("[TaskDetailDialogs] restore failed: ")));
    ASSERT_TRUE(toasts.current());

    // Scripted before the retry runs, so the same request now succeeds.
    answer(HttpMethod::post, QStringLiteral("/tasks/t1/restore"), taskRow("t1"));
    const auto *retry = std::get_if<ToastRetryAction>(&toasts.current()->action);
    ASSERT_TRUE(retry);
    // Copied before it is called, as running it may change the toast that retry points into.
    const ToastCallback callback = retry->callback;
    callback();
    // The callback gives the test nothing to await, so the restore it starts gets time to finish
    // here.
    settle();
    EXPECT_EQ(activeIds(), QStringList{"t1"}) << "Retry restores it";
}

TEST_F(TaskMutationsTest, SavingReschedulesRemindersOnlyWhenWanted)
{
    struct Case {
        const char *name;
        bool switchOn;
        bool pushConfirmed;
        NotificationPermission permission;
        std::size_t scheduled;
    };
    // One reminder is planned only when the switch is on, push delivery is not confirmed and
    // permission is granted. Each later case breaks exactly one of these and must end with 0.
    const std::vector<Case> cases = {
        {"on", true, false, NotificationPermission::granted, 1},
        {"switch off clears them", false, false, NotificationPermission::granted, 0},
        {"push delivery confirmed", true, true, NotificationPermission::granted, 0},
        {"permission denied", true, false, NotificationPermission::denied, 0},
    };
    Json saved = taskRow("t1");
    // Far in the future, so the default offset of 10 minutes gives one reminder, at 11:50 that
    // day, that has not passed yet.
    saved["due_date"] = "2099-01-01T12:00:00.000Z";
    saved["has_due_time"] = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open({makeTask("t1")}, c.switchOn);
        // The fake is shared by all cases, so earlier calls would spoil the count of one below.
        m_notifications->calls.clear();
        m_notifications->pushConfirmed = c.pushConfirmed;
        m_permissions->answer = c.permission;
        answer(HttpMethod::put, QStringLiteral("/tasks/t1"), saved);
        UpdateTaskRequest request;
        request.hasDueTime = true;
        runToEnd(mutations().updateTask(QStringLiteral("t1"), request));
        // One call is expected in each case, also where nothing is scheduled: the update then
        // clears reminders set earlier.
        ASSERT_EQ(m_notifications->calls.size(), 1u);
        EXPECT_EQ(m_notifications->calls[0].count, c.scheduled);
    }
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// A save's answer can come while its window is being closed: the store's last work is awaited after
// the window's providers are gone. What follows the answer (closing the task's conflict slot) then
// leaves the window alone, and a later save through the same editor is refused.
TEST_F(TaskMutationsTest, AnEditAnsweredAfterItsWindowIsGoneLeavesTheWindowAlone)
{
    // Added before open(), which copies the extra overrides when it builds the container.
    m_extraOverrides.push_back(
        collectionReadContextProvider.overrideWithValue(CollectionReadContext{m_cache.get()}));
    open({makeTask("t1")});
    // The held answer keeps the save in flight until releaseNext(), so the window can be closed in
    // between.
    m_transport->once(HttpMethod::put, QStringLiteral("/tasks/t1"),
                      FakeTransport::Answer::json(taskRow("t1", "Renamed")).held());
    // Taken while the container exists and used after it is gone, like an editor that outlives its
    // window.
    const TaskEditPorts ports = containerTaskEditPorts(*m_container);
    UpdateTaskRequest rename;
    rename.title = QStringLiteral("Renamed");
    // Parameters are taken by value and nothing is captured, so the coroutine's frame owns all it
    // needs across the wait.
    const auto save = [](TaskEditPorts ports, UpdateTaskRequest request) -> QCoro::Task<std::optional<Task>> {
        ports.openConflictSlot(QStringLiteral("t1"));
        // A failure of the update is swallowed so that the slot is closed either way, and the test
        // sees only what closing it does.
        try {
            co_await ports.update(QStringLiteral("t1"), std::move(request));
        } catch (...) {
        }
        co_return ports.closeConflictSlot(QStringLiteral("t1"));
    };
    auto saving = save(ports, rename);
    settle();
    // The request must be out before the window closes, or there would be no late answer to test.
    ASSERT_EQ(m_transport->requestCount(HttpMethod::put, QStringLiteral("/tasks/t1")), 1u);

    m_subscriptions.clear();
    m_container.reset();
    ASSERT_TRUE(m_transport->releaseNext());
    // With its window gone, closing the slot neither fails nor reports a task.
    EXPECT_EQ(runToEnd(std::move(saving)), std::nullopt);
    // The exception comes from the call itself, since the returned task is not awaited here.
    EXPECT_THROW(ports.update(QStringLiteral("t1"), rename), ProviderDisposedError);
}

// Two quick changes of one task (a priority, then a day, a repeat): the second waits for the first
// answer and is stamped with the version it left, so the service never refuses it as stale. Another
// task's write does not wait.
TEST_F(TaskMutationsTest, WritesOfOneTaskWaitForThePreviousAnswer)
{
    open({makeTask("t1"), makeTask("t2")});
    Json first = taskRow("t1", "Task");
    first["priority"] = "high";
    first["version"] = 3;
    // Only the first PUT is held. The standing answer scripted next serves the second one.
    m_transport->once(HttpMethod::put, QStringLiteral("/tasks/t1"), FakeTransport::Answer::json(first).held());
    Json second = first;
    second["version"] = 4;
    answer(HttpMethod::put, QStringLiteral("/tasks/t1"), second);
    answer(HttpMethod::put, QStringLiteral("/tasks/t2"), taskRow("t2", "Other"));
    // Each answer builds on the one before and raises the version, 3, 4, then 5, so the final
    // version shows which answer was applied last.
    Json repeated = second;
    repeated["is_recurring"] = true;
    repeated["recurrence_frequency"] = "daily";
    repeated["version"] = 5;
    answer(HttpMethod::put, QStringLiteral("/tasks/t1/recurrence"), repeated);

    UpdateTaskRequest priority;
    priority.priority = TaskPriority::high;
    UpdateTaskRequest day;
    day.dueDate = DateTime::utc(2026, 3, 4);
    day.hasDueTime = false;
    UpdateTaskRequest other;
    other.title = QStringLiteral("Other");
    SetRecurrenceRequest daily;
    daily.frequency = RecurrenceFrequency::daily;
    // The calls start in this order without being awaited, so all four are under way before the
    // first answer comes.
    auto firstWrite = mutations().updateTask(QStringLiteral("t1"), priority);
    auto secondWrite = mutations().updateTask(QStringLiteral("t1"), day);
    auto repeatWrite = mutations().setRecurrence(QStringLiteral("t1"), daily);
    auto otherWrite = mutations().updateTask(QStringLiteral("t2"), other);
    // Long enough for every write that is free to go to reach the service, which makes the count
    // of one below meaningful.
    settle();
    ASSERT_EQ(m_transport->requestCount(HttpMethod::put, QStringLiteral("/tasks/t1")), 1u)
        << "the second change waits for the first answer";
    EXPECT_EQ(m_transport->requestCount(HttpMethod::put, QStringLiteral("/tasks/t2")), 1u)
        << "another task's write goes at once";
    // The waiting changes do not hold back the first one: its priority is in the list while its
    // answer is still held.
    EXPECT_EQ(activeTask(QStringLiteral("t1"))->priority, TaskPriority::high) << "the first shows at once";

    ASSERT_TRUE(m_transport->releaseNext());
    EXPECT_TRUE(runToEnd(std::move(firstWrite)).has_value());
    EXPECT_TRUE(runToEnd(std::move(secondWrite)).has_value());
    EXPECT_TRUE(runToEnd(std::move(repeatWrite)).has_value());
    runToEnd(std::move(otherWrite));
    std::vector<int> stamps;
    QStringList order;
    for (const RequestOptions &request : m_transport->requests()) {
        // Leaves out the write to "t2", whose place among the others does not matter.
        if (!request.path.startsWith(QStringLiteral("/tasks/t1")))
            continue;
        order << request.path;
        // Only bodies that carry a version add a stamp, so three requests can leave two stamps.
        if (const auto *body = std::get_if<JsonBody>(&request.body); body && body->value.contains("expected_version"))
            stamps.push_back(body->value.at("expected_version").get<int>());
    }
    EXPECT_EQ(order, (QStringList{"/tasks/t1", "/tasks/t1", "/tasks/t1/recurrence"}));
    // The first change carries 2, the version listed at the start. Had the second not waited, it
    // would carry 2 as well instead of the 3 from the first answer.
    EXPECT_EQ(stamps, (std::vector<int>{2, 3})) << "the second change carries the first answer's version";
    EXPECT_EQ(activeTask(QStringLiteral("t1"))->version, 5);
    EXPECT_EQ(activeTask(QStringLiteral("t1"))->priority, TaskPriority::high) << "no change was rolled back";
}

} // namespace
} // namespace quellory::testing
