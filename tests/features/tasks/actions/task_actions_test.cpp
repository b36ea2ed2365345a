/*
 * Runs the task actions against a real provider container whose outer edges are replaced, and
 * checks what they would send. A test first calls open() with its tasks, then hands context() to
 * an action. Completions end up in the call log of RecordedOps, while other edits travel through
 * the repository and client to the fake transport, where writes() reads them back. Menus, pickers
 * and dialogs are providers overridden with functions that answer at once. The container, its
 * subscription and the recorder's pointer to it are replaced together by each open(), so nothing
 * taken from an earlier one may be kept.
 */
#include "features/tasks/public/attribute_actions.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "tests/features/tasks/mutations/queue_writes.h"
#include "tests/features/tasks/mutations/silent_task_notifications.h"
#include "features/tasks/actions/completion_plan.h"
#include "features/tasks/actions/schedule_actions.h"
#include "features/tasks/mutations/recurrence_mutations.h"
#include "tests/features/tasks/repository/task_repository_fixture.h"

#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/collections/collection_providers.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/completion/completing_task_ids.h"
#include "features/tasks/public/task_json.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quellory::testing {
namespace {

// A screen that a test can take away by clearing `shown`, as if the user had left while an action
// was still waiting for an answer. Error toasts are dropped.
class FakeScreen final : public ScreenContext {
public:
    bool shown = true;
    bool isShown() const override { return shown; }
    void showErrorToast(const QString &) override {}
};

// The value is taken by copy, so it lives in the coroutine's own frame and a temporary may be
// passed.
template <typename T> QCoro::Task<T> answerWith(T value)
{
    co_return value;
}
QCoro::Task<> done()
{
    co_return;
}
QCoro::Task<> failWith(QString message)
{
    throw std::runtime_error(message.toStdString());
    // Never reached, but needed: it makes the function a coroutine, so the exception is stored in
    // the task and appears when that is awaited, instead of leaving the call itself.
    co_return;
}

// Completion operations that log their calls; "fail:<id>" completions throw.
struct RecordedOps {
    QStringList calls;
    // Ids whose completion began while the ticket of "p" was held. The parent's id is fixed in
    // ops(), so a test that reads this list must name its parent "p".
    QStringList heldDuringSubtasks;
    // Ids whose completion ends in an exception. The call is logged before that, so a failed
    // attempt still shows up in `calls`.
    QStringList failing;
    CompletionTickets tickets;
    // Null until open() sets it. The complete operation dereferences it, so no completion may run
    // earlier.
    ProviderContainer *container = nullptr;

    // The functions capture `this`, so the recorder has to stay where it is and outlive the
    // container that holds them. Tickets are handed out by reference, which lets the test see the
    // same state as the code it runs.
    TaskCompletionOps ops()
    {
        return {
            [this](QString id) {
                // A task still inside its guard window is refused here and leaves no log entry,
                // which is what lets a test count a double click as one completion.
                if (!container->notifier(completingTaskIdsProvider).tryBegin(id))
                    return done();
                calls << QStringLiteral("complete:") + id;
                if (tickets.inFlight(QStringLiteral("p")))
                    heldDuringSubtasks << id;
                return failing.contains(id) ? failWith(id) : done();
            },
            [this](QString id) {
                calls << QStringLiteral("reopen:") + id;
                // Reopening reports no task back; the tests look at the logged call alone.
                return answerWith<std::optional<Task>>(std::nullopt);
            },
            [this](QString id) {
                calls << QStringLiteral("unadvance:") + id;
                return done();
            },
            [this]() -> CompletionTickets & { return tickets; },
        };
    }
};

// Starts from the standard JSON row, so fields not set here hold what the decoder makes of it. A
// recurring task repeats daily with interval 1 on a fixed schedule.
Task makeTask(const std::string &id, std::optional<QString> parent = std::nullopt, bool recurring = false)
{
    Task task = fromJson<Task>(taskRow(id));
    task.parentId = std::move(parent);
    task.isRecurring = recurring;
    if (recurring) {
        task.repeat.edit().recurrenceFrequency = RecurrenceFrequency::daily;
        task.repeat.edit().recurrenceInterval = 1;
        task.repeat.edit().recurrenceScheduleType = RecurrenceScheduleType::fixed;
    }
    return task;
}

// Every task is copied into its own constant object, so the list stays the same if the test later
// edits its originals.
DecodedList<Task> listOf(const std::vector<Task> &tasks)
{
    DecodedList<Task> list;
    for (const Task &task : tasks)
        list.push_back(std::make_shared<const Task>(task));
    return list;
}

class TaskActionsTest : public TaskRepositoryTest {
protected:
    // Added once for the whole test. With no paths set it is still in the chain, and a test turns
    // queueing on later by filling `paths`.
    TaskActionsTest() { m_client->addInterceptor(m_queue); }

    // May be called many times in one test, once per table row, and starts from a clean container
    // each time. That also forgets the completion guards of the row before; otherwise a second row
    // completing "p" would be refused, since the virtual clock has not moved.
    void open(const std::vector<Task> &active, std::vector<Override> extra = {})
    {
        // The subscriptions belong to the old container, so they are released before it is
        // destroyed.
        m_subscriptions.clear();
        m_container.reset();
        // Shares the client with the apiClientProvider override below, so requests made either way
        // pass the same interceptor.
        auto repository = std::make_shared<TaskRepository>(TaskRepositoryParts{m_client, m_cache.get(), {}});
        std::vector<Override> overrides{
            taskRepositoryProvider.overrideWithValue(repository),
            tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(listOf(active))),
            completedTasksProvider.overrideWithValue(CompletedState::data({})),
            notificationServiceProvider.overrideWithValue(std::make_shared<SilentTaskNotifications>()),
            taskReminderNotificationsProvider.overrideWithValue(false),
            apiClientProvider.overrideWithValue(m_client),
            projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
            taskCompletionOpsProvider.overrideWithValue(m_ops.ops()),
        };
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        m_container = std::make_unique<ProviderContainer>(m_scheduler, overrides);
        // The previous container is already destroyed, so the recorder's pointer would dangle if
        // it were not renewed here.
        m_ops.container = m_container.get();
        // Holds a subscription to the task list for as long as this container is open.
        m_subscriptions.push_back(m_container->listen(tasksProvider, [](const auto &, const auto &) {}));
        // Forgets whatever the set-up itself requested, so writes() starts empty for the action.
        m_transport->clearRequests();
    }

    // Made afresh for each action because it holds a raw pointer to the container, which the next
    // open() replaces.
    TaskActionContext context()
    {
        return {m_container.get(), m_screen, std::nullopt, &AppPalette::light(), {}};
    }

    // Reads the list as it stands now, so a change made or rolled back by a mutation is visible.
    // It is empty for an unknown id, and callers that dereference it must have opened that task.
    std::optional<Task> listed(const QString &id)
    {
        return findTaskInListState(m_container->notifier(tasksProvider), id);
    }

    // The method and path of every request, with the JSON body of the writes.
    std::vector<std::pair<QString, Json>> writes() const
    {
        std::vector<std::pair<QString, Json>> out;
        for (const RequestOptions &request : m_transport->requests()) {
            // Null when the request has no JSON body; the pair then carries a JSON null, so
            // readers check is_object() before looking for keys.
            const auto *json = std::get_if<JsonBody>(&request.body);
            out.emplace_back(methodName(request.method) + QLatin1Char(' ') + request.path,
                             json ? json->value : Json());
        }
        return out;
    }

    // Lets detached work (the picker's applied choices) finish.
    void settle()
    {
        // Detached work returns nothing to await, so this alternates the virtual scheduler's
        // microtasks with Qt's events for 50 ms of real time. Both are needed, as a step in one
        // may be waiting for the other.
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 50) {
            m_scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    std::shared_ptr<QueueWrites> m_queue = std::make_shared<QueueWrites>();
    std::shared_ptr<FakeScreen> m_screen = std::make_shared<FakeScreen>();
    // Declared before the container and so destroyed after it, because the container holds
    // functions that point into this object.
    RecordedOps m_ops;
    std::unique_ptr<ProviderContainer> m_container;
    // Last on purpose: members are destroyed in reverse order, so the subscriptions end before
    // their container does.
    std::vector<ProviderSubscription<AsyncValue<DecodedList<Task>>>> m_subscriptions;
};

// ---- Completion plans

TEST_F(TaskActionsTest, CompletionPlansFollowTheSubtasksAnswer)
{
    // `answer` is what the dialog returns and stays empty both when it is dismissed and when it
    // should not appear. `planned` tells whether a plan comes back at all; `run` and `undo` are
    // the exact calls in order.
    struct Case {
        const char *name;
        QString taskId;
        std::optional<ParentCompletionChoice> answer;
        bool planned;
        QStringList run;
        QStringList undo;
    };
    using enum ParentCompletionChoice;
    // Undo starts with the parent and then goes through the subtasks in their run order. The way
    // back depends on the task: s1 repeats and is stepped back with "unadvance", whereas s2 is
    // simply reopened.
    const std::vector<Case> cases = {
        {"no open subtasks: plain plan", "solo", std::nullopt, true, {"complete:solo"}, {"reopen:solo"}},
        {"a repeating task is stepped back",
         "series",
         std::nullopt,
         true,
         {"complete:series"},
         {"unadvance:series"}},
        {"complete anyway: only the parent", "p", parentOnly, true, {"complete:p"}, {"reopen:p"}},
        {"complete all: subtasks, then parent",
         "p",
         all,
         true,
         {"complete:s1", "complete:s2", "complete:p"},
         {"reopen:p", "unadvance:s1", "reopen:s2"}},
        {"cancel: no plan", "p", cancel, false, {}, {}},
        {"dismissed: no plan", "p", std::nullopt, false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Records the open count of each question, so it also shows whether the user was asked at
        // all.
        std::vector<int> asked;
        const ConfirmCompleteSubtasks confirm = [&asked, answer = c.answer](int open, int) {
            asked.push_back(open);
            return answerWith(answer);
        };
        // A subtask already completed must neither be counted nor completed again: the question
        // has to say 2, not 3, and s3 appears in no expected call. This local hides the helper
        // done() for the rest of the loop body.
        Task done = makeTask("s3", QStringLiteral("p"));
        done.completedAt = DateTime::now(m_scheduler.clock());
        open({makeTask("solo"), makeTask("series", std::nullopt, true), makeTask("p"),
              makeTask("s1", QStringLiteral("p"), true), done, makeTask("s2", QStringLiteral("p"))},
             {confirmCompleteSubtasksProvider.overrideWithValue(confirm)});
        // Cleared before planning, not before run(), so the comparison below also proves that
        // making a plan completes nothing by itself.
        m_ops.calls.clear();
        const auto plan = runToEnd(planTaskCompletion(context(), *listed(c.taskId)));
        EXPECT_EQ(asked, c.taskId == QStringLiteral("p") ? std::vector<int>{2} : std::vector<int>{});
        ASSERT_EQ(plan.has_value(), c.planned);
        if (!plan)
            continue;
        runToEnd(plan->run());
        EXPECT_EQ(m_ops.calls, c.run);
        // Leaves only the calls of undo() for the next comparison.
        m_ops.calls.clear();
        runToEnd(plan->undo());
        EXPECT_EQ(m_ops.calls, c.undo);
    }
}

// The parent's ticket is held from the first subtask up to the parent's own completion, so on
// success all three ids are recorded under it. If s1 fails, s2 and the parent are not attempted,
// and the ticket must still be returned, or the parent would count as in flight from then on.
TEST_F(TaskActionsTest, CompletingWithSubtasksHoldsTheParentTicketAndGivesItBackOnFailure)
{
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a subtask fails" : "all succeed");
        open({makeTask("p"), makeTask("s1", QStringLiteral("p")), makeTask("s2", QStringLiteral("p"))});
        m_ops.calls.clear();
        m_ops.heldDuringSubtasks.clear();
        // The recorder outlives open(), so the list is set for both passes and not left over from
        // the last one.
        m_ops.failing = failing ? QStringList{QStringLiteral("s1")} : QStringList{};
        if (failing)
            EXPECT_THROW(runToEnd(completeWithOpenSubtasks(m_container.get(), QStringLiteral("p"))),
                         std::exception);
        else
            runToEnd(completeWithOpenSubtasks(m_container.get(), QStringLiteral("p")));
        EXPECT_EQ(m_ops.heldDuringSubtasks, failing ? QStringList{"s1"} : QStringList({"s1", "s2", "p"}));
        EXPECT_FALSE(m_ops.tickets.inFlight(QStringLiteral("p")));
    }
}

TEST_F(TaskActionsTest, SecondClickInsideTheGuardWindowCompletesOnce)
{
    open({makeTask("solo")});
    m_ops.calls.clear();
    // The recorder only logs, so the list still shows the task as open at the second click, and
    // the guard alone must stop it. It may do so by offering no action or by refusing the
    // completion; either way one call is logged.
    for (int click = 0; click < 2; ++click) {
        const auto action = runToEnd(taskToggleAction(context(), *listed(QStringLiteral("solo"))));
        if (action)
            runToEnd((*action)());
    }
    EXPECT_EQ(m_ops.calls, QStringList{"complete:solo"});
    // Moves the virtual clock by exactly the guard's length, after which a new plan must be
    // offered for the same task.
    m_scheduler.advance(CompletingTaskIds::window);
    EXPECT_TRUE(runToEnd(planTaskCompletion(context(), *listed(QStringLiteral("solo")))));
}

// ---- Schedule

TEST_F(TaskActionsTest, ScheduleChoicesSendOnlyWhatChanged)
{
    const DateTime due = DateTime::utc(2026, 3, 1, 9);
    const DateTime later = DateTime::utc(2026, 3, 1, 11);
    Task timed = makeTask("t1");
    timed.dueDate = due;
    timed.hasDueTime = true;
    timed.extras.edit().durationMinutes = 30;
    // Reminders are compared by which list object comes back, not by content, as the rows below
    // rely on.
    timed.extras.edit().reminderOffsets = {10};
    Task repeating = makeTask("t1", std::nullopt, true);
    repeating.dueDate = due;
    repeating.extras.edit().reminderOffsets = {10};
    // A copy of the timed task without its length, to tell "there was none" from "it was removed".
    Task noDuration = timed;
    noDuration.extras.edit().durationMinutes.reset();

    struct Case {
        const char *name;
        Task task;
        std::function<void(ScheduleChoice &, const SchedulePickerSeed &)> edit;
        // Every request, with the body keys of interest it carried ("key=null" for a null value).
        QStringList sent;
    };
    // The picker confirmed without a change. It passes on the seed's own reminder list, the same
    // shared object, which is what marks the reminders as untouched.
    const auto keep = [](ScheduleChoice &choice, const SchedulePickerSeed &seed) {
        choice.dueDate = seed.dueDate;
        choice.hasDueTime = seed.hasDueTime;
        choice.durationMinutes = seed.durationMinutes;
        choice.rule = seed.rule;
        choice.reminderOffsets = seed.reminderOffsets;
    };
    // A new time sends the due date, the time flag and the duration together, though the duration
    // itself is unchanged. Removing the duration sends null, and having none before or after
    // leaves the key out. Rules go to their own address, so clearing the schedule of a repeating
    // task takes two requests, the update first and then the delete.
    const std::vector<Case> cases = {
        {"only the reminders",
         timed,
         [&](ScheduleChoice &c, const SchedulePickerSeed &s) {
             keep(c, s);
             c.reminderOffsets = std::make_shared<const QList<qint64>>(QList<qint64>{5});
         },
         {"PUT /tasks/t1 reminder_offsets"}},
        {"an equal but new reminder list still counts",
         timed,
         [&](ScheduleChoice &c, const SchedulePickerSeed &s) {
             keep(c, s);
             // The same offsets in a new object: this counts as a choice by the user and is sent,
             // even though the values are equal.
             c.reminderOffsets = std::make_shared<const QList<qint64>>(*s.reminderOffsets);
         },
         {"PUT /tasks/t1 reminder_offsets"}},
        {"the opened reminder list and a new time",
         timed,
         [&](ScheduleChoice &c, const SchedulePickerSeed &s) {
             keep(c, s);
             c.dueDate = later;
         },
         {"PUT /tasks/t1 due_date duration_minutes has_due_time"}},
        {"duration removed with a date change",
         timed,
         [&](ScheduleChoice &c, const SchedulePickerSeed &s) {
             keep(c, s);
             c.dueDate = later;
             c.durationMinutes.reset();
         },
         {"PUT /tasks/t1 due_date duration_minutes=null has_due_time"}},
        {"no duration before or after",
         noDuration,
         [&](ScheduleChoice &c, const SchedulePickerSeed &s) {
             keep(c, s);
             c.dueDate = later;
         },
         {"PUT /tasks/t1 due_date has_due_time"}},
        {"the same rule again", repeating, keep, {}},
        {"no rule on a repeating task",
         repeating,
         [&](ScheduleChoice &c, const SchedulePickerSeed &s) {
             keep(c, s);
             c.rule.reset();
         },
         {"DELETE /tasks/t1/recurrence"}},
        {"a new rule",
         timed,
         [&](ScheduleChoice &c, const SchedulePickerSeed &s) {
             keep(c, s);
             c.rule = SetRecurrenceRequest{.frequency = RecurrenceFrequency::weekly};
         },
         {"PUT /tasks/t1/recurrence"}},
        {"cleared",
         repeating,
         [](ScheduleChoice &c, const SchedulePickerSeed &) { c.cleared = true; },
         {"PUT /tasks/t1 due_date=null duration_minutes=null has_due_time reminder_offsets",
          "DELETE /tasks/t1/recurrence"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SchedulePickerSeed> opened;
        // Answers inside the call, before its own task is returned, so the choice is reported
        // while the picker still counts as open.
        const ShowSchedulePicker picker = [&opened, &c](SchedulePickerSeed seed,
                                                        ScheduleChoiceCallback onChoice) {
            opened = seed;
            ScheduleChoice choice;
            c.edit(choice, seed);
            onChoice(choice);
            return done();
        };
        open({c.task}, {showSchedulePickerProvider.overrideWithValue(picker)});
        Json answered = taskRow("t1");
        // All three requests get an answer in every row, so an unexpected one shows up as an extra
        // line in `sent` and not as a transport failure.
        m_transport->on(HttpMethod::put, QStringLiteral("/tasks/t1"), FakeTransport::Answer::json(answered));
        m_transport->on(HttpMethod::put, QStringLiteral("/tasks/t1/recurrence"),
                        FakeTransport::Answer::json(answered));
        m_transport->on(HttpMethod::del, QStringLiteral("/tasks/t1/recurrence"),
                        FakeTransport::Answer::json(answered));
        runToEnd(pickTaskSchedule(context(), c.task));
        // The chosen schedule is written by detached work that may outlast pickTaskSchedule, so
        // the requests are read only after it has had time to finish.
        settle();
        QStringList sent;
        for (const auto &[request, body] : writes()) {
            QString line = request;
            // The keys are looked up in this fixed order, so the expected text does not depend on
            // the order in the body. A key present with null becomes "due_date=null"; an absent
            // key adds nothing.
            for (const char *key : {"due_date", "duration_minutes", "has_due_time", "reminder_offsets"}) {
                if (body.is_object() && body.contains(key))
                    line +=
                        QLatin1Char(' ') + QString::fromLatin1(key) + (body[key].is_null() ? "=null" : "");
            }
            sent << line;
        }
        EXPECT_EQ(sent, c.sent);
    }
}

// ---- Recurrence

TEST_F(TaskActionsTest, RecurrenceChangeKeepsTheCopyOfflineAndRollsBackOnFailure)
{
    struct Case {
        const char *name;
        bool queued;
        bool repeatsAfter;
    };
    const std::vector<Case> cases = {{"kept in the outbox", true, true},
                                     {"refused by the service", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open({makeTask("t1")});
        m_queue->paths = c.queued ? QStringList{QStringLiteral("/tasks/t1/recurrence")} : QStringList{};
        // The refusal is set up in both rows. In the queued one it must not matter, because the
        // write is held back on its path.
        m_transport->on(HttpMethod::put, QStringLiteral("/tasks/t1/recurrence"),
                        FakeTransport::Answer::json(Json{{"error", "bad"}}, 422));
        const SetRecurrenceRequest weekly{.frequency = RecurrenceFrequency::weekly, .interval = 2};
        // Filled only in the queued row; the refused call has to throw instead of returning a
        // task.
        std::optional<Task> result;
        if (c.queued)
            result = runToEnd(
                m_container->notifier(taskMutationsProvider).setRecurrence(QStringLiteral("t1"), weekly));
        else
            EXPECT_ANY_THROW(runToEnd(
                m_container->notifier(taskMutationsProvider).setRecurrence(QStringLiteral("t1"), weekly)));
        // Read again from the list after the call, since that is the copy which is kept or rolled
        // back.
        const Task shown = *listed(QStringLiteral("t1"));
        EXPECT_EQ(shown.isRecurring, c.repeatsAfter);
        if (c.queued) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->repeat->recurrenceFrequency, RecurrenceFrequency::weekly);
            EXPECT_EQ(shown.repeat->recurrenceInterval, 2);
        }
    }
}

// ---- Attribute actions

TEST_F(TaskActionsTest, AttributePicksSendOneUpdateOrNothing)
{
    // Starts with a section and a goal, so clearing either is a real change and choosing "sec1"
    // again is not.
    Task task = makeTask("t1");
    task.sectionId = QStringLiteral("sec1");
    task.extras.edit().goalId = QStringLiteral("g1");
    struct Case {
        const char *name;
        std::function<QCoro::Task<>(TaskActionContext)> act;
        bool screenShown;
        // The request's method and path and the body's value of `key`; empty when nothing is sent.
        QString sent;
        const char *key;
        Json value;
    };
    // Three answers mean three things: an id picks that goal, an empty string is the "No goal"
    // row, and no value means the menu was dismissed. Mixing up the last two would clear a goal
    // when the user only closed the menu.
    const auto goalMenu = [](std::optional<QString> answer) {
        return showChoiceMenuProvider.overrideWithValue([answer](MenuAnchor, std::vector<ChoiceMenuOption>,
                                                                 std::optional<QString>,
                                                                 QString) { return answerWith(answer); });
    };
    // A nullptr as the expected value is a JSON null, which clears the field. Rows with an empty
    // `sent` expect no request, so their key and value are not looked at.
    std::vector<std::pair<Case, std::vector<Override>>> cases = {
        {{"No goal clears the goal", [task](auto ctx) { return pickTaskGoal(ctx, task); }, true,
          "PUT /tasks/t1", "goal_id", nullptr},
         {goalMenu(QString())}},
        {{"a goal", [task](auto ctx) { return pickTaskGoal(ctx, task); }, true, "PUT /tasks/t1", "goal_id",
          "g2"},
         {goalMenu(QStringLiteral("g2"))}},
        {{"goal menu dismissed", [task](auto ctx) { return pickTaskGoal(ctx, task); }, true, "", "", nullptr},
         {goalMenu(std::nullopt)}},
        {{"screen gone before the answer", [task](auto ctx) { return pickTaskGoal(ctx, task); }, false, "",
          "", nullptr},
         {goalMenu(QStringLiteral("g2"))}},
        {{"same section", [task](auto ctx) { return moveTaskToSection(ctx.container, task, task.sectionId); },
          true, "", "", nullptr},
         {}},
        {{"no section", [task](auto ctx) { return moveTaskToSection(ctx.container, task, std::nullopt); },
          true, "PUT /tasks/t1", "section_id", nullptr},
         {}},
        {{"same location",
          [task](auto ctx) {
              // The very area and project the task already has, so there is nothing to send.
              return applyTaskLocation(ctx, task, {task.areaId, task.projectId});
          },
          true, "", "", nullptr},
         {}},
        {{"into a project",
          [task](auto ctx) {
              return applyTaskLocation(ctx, task, {std::nullopt, QStringLiteral("pr1")});
          },
          true, "PUT /tasks/t1", "project_id", "pr1"},
         {}},
        {{"deadline cleared", [task](auto ctx) { return pickTaskDeadline(ctx, task); }, true, "PUT /tasks/t1",
          "deadline", nullptr},
         {showDeadlinePickerProvider.overrideWithValue([](MenuAnchor, std::optional<DateTime>) {
             // The pick exists but holds no date: the user chose to clear the deadline, which
             // differs from returning no pick.
             return answerWith(std::optional<DeadlinePick>(DeadlinePick{true, std::nullopt}));
         })}},
        {{"not a priority",
          [task](auto ctx) { return applyPickedPriority(ctx.container, task.id, std::nullopt); }, true, "",
          "", nullptr},
         {}},
    };
    for (auto &[c, overrides] : cases) {
        SCOPED_TRACE(c.name);
        open({task}, overrides);
        // Set before the action starts. With the screen gone the menu still answers "g2", and the
        // action must drop that answer.
        m_screen->shown = c.screenShown;
        m_transport->on(HttpMethod::put, QStringLiteral("/tasks/t1"),
                        FakeTransport::Answer::json(taskRow("t1")));
        runToEnd(c.act(context()));
        const auto sent = writes();
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, c.sent);
        // Tells a key sent as null from one not sent at all, and guards the lookup below, which
        // needs the key to exist in a constant object.
        ASSERT_TRUE(sent[0].second.contains(c.key)) << sent[0].second.dump();
        EXPECT_EQ(sent[0].second[c.key], c.value);
    }
    m_screen->shown = true;
}

TEST_F(TaskActionsTest, AddingATagAppendsItOnce)
{
    struct Case {
        const char *name;
        TagPick pick;
        // Empty when the tags were not written, which is the expected result for a tag the task
        // already has.
        std::optional<QStringList> setTo;
    };
    const std::vector<Case> cases = {
        {"a tag the task has", {"tag1", ""}, std::nullopt},
        {"another existing tag", {"tag2", ""}, QStringList{"tag1", "tag2"}},
        {"a new name", {"", "fresh"}, QStringList{"tag1", "new1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QStringList> setTo;
        // Receives the complete list, not just the addition, so the existing "tag1" has to be in
        // it or it would be lost.
        const SetEntityTags setTags = [&setTo](TaggableEntityType, QString, QStringList ids) {
            setTo = ids;
            return done();
        };
        // Returns the id "new1" for every name, so the expected list shows that the created tag's
        // id is stored and not the typed text.
        const CreateTagForScreen create = [](std::weak_ptr<ScreenContext>, QString) {
            Tag tag;
            tag.id = QStringLiteral("new1");
            return answerWith(std::optional<Tag>(tag));
        };
        open({makeTask("t1")}, {setEntityTagsProvider.overrideWithValue(setTags),
                                createTagForScreenProvider.overrideWithValue(create),
                                cachedEntityTagIdsProvider.overrideWith([](Ref &, TaggedEntity) {
                                    // The tags the task has at the start of each row come from
                                    // here, not from the task passed to addTagToTask.
                                    return QStringList{QStringLiteral("tag1")};
                                })});
        runToEnd(addTagToTask(context(), makeTask("t1"), c.pick));
        EXPECT_EQ(setTo, c.setTo);
    }
}

// The menu starts with "No goal", whose empty name is the answer that clears the goal, and the
// goals follow in their given order. A colour that does not parse leaves the option without one;
// the option itself stays.
TEST(TaskGoalMenu, RowsAndColours)
{
    Goal run;
    run.id = QStringLiteral("g1");
    run.title = QStringLiteral("Run");
    run.color = QStringLiteral("#FF0000");
    Goal odd = run;
    odd.color = QStringLiteral("80FF0000");
    const auto options = goalMenuOptions({run, odd});
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].name, QString());
    EXPECT_EQ(options[0].label, QStringLiteral("No goal"));
    EXPECT_EQ(options[1].color, QColor(255, 0, 0));
    // Eight digits are not a goal colour.
    EXPECT_EQ(options[2].color, std::nullopt);
}

TEST(ScheduleChoicesInTurn, AWriteRunsAloneAndOnlyTheNewestWaitingChoiceFollowsIt)
{
    VirtualScheduler scheduler;
    std::vector<qint64> written;
    // Logs the choice when its write starts, then stays busy for 10 ms of virtual time. The gap
    // between start and end is what makes the later reports queue up.
    const WriteScheduleChoice write = [&](ScheduleChoice choice) {
        written.push_back(choice.durationMinutes.value_or(0));
        return scheduler.sleep(std::chrono::milliseconds(10)); // the service's answer takes a while
    };
    const ScheduleChoiceCallback report = writeChoicesInTurn(write, QStringLiteral("test"));
    const auto choice = [](qint64 minutes) {
        ScheduleChoice c;
        c.durationMinutes = minutes;
        return c;
    };
    // The first report starts writing at once. The other two arrive during that write, and 45
    // replaces 30 in the single waiting place, so 30 is never written.
    report(choice(15));
    report(choice(30));
    report(choice(45));
    EXPECT_EQ(written, (std::vector<qint64>{15})) << "the others wait for the first write";
    // Ends the first write, and the waiting choice starts in the same step.
    scheduler.advance(std::chrono::milliseconds(10));
    EXPECT_EQ(written, (std::vector<qint64>{15, 45})) << "each report holds the whole schedule: the newest wins";
    scheduler.advance(std::chrono::milliseconds(10));
    report(choice(60)); // idle again: written at once
    EXPECT_EQ(written, (std::vector<qint64>{15, 45, 60}));
    // Lets the last write end while the scheduler and the log it uses still exist.
    scheduler.advance(std::chrono::milliseconds(10));
}

} // namespace
} // namespace quellory::testing
