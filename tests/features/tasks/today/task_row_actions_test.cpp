// The row menu's entries by task state, the deadline note after a day change, the day-change and
// duplicate requests, the task link; and, over a scripted service, what the schedule picker's results
// send and how a skipped occurrence settles.
#include "features/tasks/public/task_row_actions.h"
#include "tests/features/tasks/mutations/silent_task_notifications.h"

#include "core/items/lists/task_days.h"

#include "tests/features/tasks/repository/task_repository_fixture.h"
#include "tests/features/tasks/row/row_test_support.h"

#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

QStringList keys(const std::vector<TaskMenuEntry> &entries)
{
    QStringList out;
    for (const auto &entry : entries)
        out << entry.key;
    return out;
}

class RowActionsTest : public ::testing::Test {
protected:
    RowClock clock;
    const QDate today = RowClock::today();
};

TEST_F(RowActionsTest, MenuOffersWhatFitsTheTask)
{
    Task plain = rowTask();
    Task dueToday = dueOn(rowTask(), 6);
    Task dueTomorrow = dueOn(rowTask(), 7);
    Task subtask = dueOn(rowTask(), 9);
    subtask.parentId = QStringLiteral("p");
    subtask.isRecurring = true;
    Task done = dueOn(rowTask(), 6);
    done.completedAt = DateTime::local(2024, 3, 6, 9);
    const QString always = "move,duplicate,copy_link";
    struct Case {
        const char *name;
        Task task;
        bool canRename;
        bool canSelect;
        QString expected;
    };
    const Case cases[] = {
        {"undated", plain, true, false, "complete,today,tomorrow,priority,rename," + always + ",delete"},
        {"due today", dueToday, false, false, "complete,tomorrow,someday,priority," + always + ",delete"},
        {"due tomorrow", dueTomorrow, true, true,
         "complete,today,someday,priority,rename," + always + ",select,delete"},
        {"recurring subtask", subtask, false, false,
         "complete,today,tomorrow,someday,priority,move,promote,duplicate,copy_link,skip,delete"},
        {"completed", done, true, true, "reopen," + always + ",select,delete"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = rowMenuEntries(c.task, today, c.canRename, c.canSelect);
        EXPECT_EQ(keys(entries).join(','), c.expected);
        for (const auto &entry : entries)
            EXPECT_EQ(entry.destructive, entry.key == u"delete");
    }
    EXPECT_EQ(rowMenuEntries(plain, today, false, false).back().label, "Delete task");
}

TEST_F(RowActionsTest, EntriesWhosePickerIsMissingAreDropped)
{
    Task subtask = rowTask();
    subtask.parentId = QStringLiteral("p");
    const auto full = rowMenuEntries(subtask, today, false, false);
    ASSERT_EQ(keys(full).join(','), "complete,today,tomorrow,priority,move,promote,duplicate,copy_link,delete");
    struct Case {
        const char *name;
        TaskPickers pickers;
        bool canPromote;
        QString expected;
    };
    const Case cases[] = {
        {"everything bound", {true, true}, true, keys(full).join(',')},
        {"no location picker", {true, false}, true, "complete,today,tomorrow,priority,promote,duplicate,copy_link,delete"},
        {"no promote", {false, true}, false, "complete,today,tomorrow,priority,move,duplicate,copy_link,delete"},
        {"neither", {}, false, "complete,today,tomorrow,priority,duplicate,copy_link,delete"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys(offeredMenuEntries(full, c.pickers, c.canPromote)).join(','), c.expected);
    }
}

TEST_F(RowActionsTest, DeadlineNoteAfterADayChange)
{
    struct Case {
        const char *name;
        std::optional<int> deadlineDay;
        std::optional<QDate> newDay;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"no deadline", std::nullopt, std::nullopt, std::nullopt},
        {"new day before the deadline", 8, QDate(2024, 3, 7), std::nullopt},
        {"new day on the deadline", 8, QDate(2024, 3, 8), std::nullopt},
        {"someday with a passed deadline", 4, std::nullopt,
         "Its deadline has passed, so it stays in Overdue."},
        {"tomorrow with a deadline today", 6, QDate(2024, 3, 7), "Still due by its deadline today."},
        {"someday with a deadline tomorrow", 7, std::nullopt, "Still due by its deadline tomorrow."},
        {"someday with a deadline on Friday", 8, std::nullopt, "Still due by its deadline on Friday."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Task task = rowTask();
        if (c.deadlineDay)
            task.deadline = DateTime::utc(2024, 3, *c.deadlineDay);
        EXPECT_EQ(deadlineStaysOverdueNote(task, c.newDay, today), c.expected);
    }
}

TEST_F(RowActionsTest, DayChangeKeepsTheTimeOfDayOfATimedTask)
{
    const Task timed = dueOn(rowTask(), 4, std::pair{14, 30});
    const auto moved = moveToDayRequest(timed, QDate(2024, 3, 7));
    ASSERT_TRUE(moved.dueDate);
    EXPECT_EQ(moved.dueDate->toLocal().day(), 7);
    EXPECT_EQ(moved.dueDate->toLocal().hour(), 14);
    EXPECT_EQ(moved.dueDate->toLocal().minute(), 30);
    EXPECT_EQ(moved.hasDueTime, true);

    const auto undated = moveToDayRequest(rowTask(), QDate(2024, 3, 6));
    ASSERT_TRUE(undated.dueDate);
    EXPECT_EQ(undated.hasDueTime, false);
    // A date-only day is its UTC midnight, read back as that day in every zone.
    EXPECT_EQ(*undated.dueDate, DateTime::utc(2024, 3, 6));

    const auto someday = somedayRequest();
    EXPECT_EQ(someday.clearDueDate, true);
    EXPECT_EQ(someday.reminderOffsets, QList<qint64>());
}

TEST_F(RowActionsTest, DuplicateCopiesTheContentButNotTheStructure)
{
    Task task = dueOn(rowTask(QStringLiteral("Plan trip")), 9, std::pair{9, 0});
    task.priority = TaskPriority::high;
    task.projectId = QStringLiteral("p1");
    task.extras.edit().reminderOffsets = {15};
    task.parentId = QStringLiteral("parent");
    task.extras.edit().noteId = QStringLiteral("n1");
    task.isRecurring = true;
    task.completedAt = DateTime::utc(2024, 3, 5);
    const auto copy = duplicateTaskRequest(task);
    EXPECT_EQ(copy.title, "Plan trip (copy)");
    EXPECT_EQ(copy.dueDate, task.dueDate);
    EXPECT_TRUE(copy.hasDueTime);
    EXPECT_EQ(copy.priority, TaskPriority::high);
    EXPECT_EQ(copy.projectId, task.projectId);
    EXPECT_EQ(copy.reminderOffsets, task.extras->reminderOffsets);
    EXPECT_FALSE(copy.parentId);
    EXPECT_FALSE(copy.noteId);
    EXPECT_FALSE(copy.recurrence);
    EXPECT_FALSE(copy.completedAt);
    EXPECT_EQ(taskDeepLink(QStringLiteral("t42")), "quellory://tasks/t42");
}

// ---- Over a scripted service

class FakeScreen final : public ScreenContext {
public:
    bool shown = true;
    bool isShown() const override { return shown; }
    void showErrorToast(const QString &) override {}
};

QCoro::Task<> pickerClosed()
{
    co_return;
}

Task serviceTask(const std::string &id, bool recurring = false, std::optional<QString> parent = std::nullopt)
{
    Task task = fromJson<Task>(taskRow(id));
    task.parentId = std::move(parent);
    task.isRecurring = recurring;
    if (recurring)
        task.repeat.edit().recurrenceFrequency = RecurrenceFrequency::daily;
    return task;
}

Json wireOf(const Task &task)
{
    return TaskJsonCodec::forZone().writeTask(task);
}

class RowActionsServiceTest : public TaskRepositoryTest {
protected:
    void open(const std::vector<Task> &active, std::vector<Override> extra = {})
    {
        m_subscriptions.clear();
        m_container.reset();
        auto repository = std::make_shared<TaskRepository>(TaskRepositoryParts{m_client, m_cache.get(), {}});
        DecodedList<Task> list;
        for (const Task &task : active)
            list.push_back(std::make_shared<const Task>(task));
        std::vector<Override> overrides{
            taskRepositoryProvider.overrideWithValue(repository),
            tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(list)),
            completedTasksProvider.overrideWithValue(CompletedState::data({})),
            notificationServiceProvider.overrideWithValue(std::make_shared<SilentTaskNotifications>()),
            taskReminderNotificationsProvider.overrideWithValue(false),
            apiClientProvider.overrideWithValue(m_client),
            projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
        };
        overrides.insert(overrides.end(), extra.begin(), extra.end());
        m_container = std::make_unique<ProviderContainer>(m_scheduler, overrides);
        const auto ignore = [](const auto &, const auto &) {};
        m_subscriptions.push_back(m_container->listen(tasksProvider, ignore));
        m_completed.emplace(m_container->listen(completedTasksProvider, ignore));
        m_transport->clearRequests();
    }

    TaskActionContext context()
    {
        return {m_container.get(), m_screen, std::nullopt, &AppPalette::light(),
                snackbarTargetsOf(m_container.get())};
    }

    std::optional<Task> listed(const QString &id)
    {
        return findTaskInListState(m_container->notifier(tasksProvider), id);
    }

    std::optional<Toast> toast() { return m_container->notifier(toastControllerProvider).current(); }

    // Each request as "METHOD path", followed by the given body keys it carried: "key" with a value,
    // "key=null" for a null and "key=<json>" for the keys in `shown`.
    QStringList sent(std::initializer_list<const char *> keys = {},
                     std::initializer_list<const char *> shown = {})
    {
        QStringList out;
        for (const RequestOptions &request : m_transport->requests()) {
            QString line = methodName(request.method) + QLatin1Char(' ') + request.path;
            const auto *json = std::get_if<JsonBody>(&request.body);
            for (const char *key : keys) {
                if (!json || !json->value.is_object() || !json->value.contains(key))
                    continue;
                const Json &value = json->value[key];
                line += QLatin1Char(' ') + QString::fromLatin1(key);
                if (value.is_null())
                    line += QStringLiteral("=null");
                else if (std::find(shown.begin(), shown.end(), std::string_view(key)) != shown.end())
                    line += QLatin1Char('=') + QString::fromStdString(value.dump());
            }
            out << line;
        }
        return out;
    }

    // Lets detached work (the picker's applied results) finish.
    void settle()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 50) {
            m_scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    std::shared_ptr<FakeScreen> m_screen = std::make_shared<FakeScreen>();
    std::unique_ptr<ProviderContainer> m_container;
    std::vector<ProviderSubscription<AsyncValue<DecodedList<Task>>>> m_subscriptions;
    std::optional<ProviderSubscription<CompletedState>> m_completed;
};

TEST_F(RowActionsServiceTest, ScheduleResultsSendWhatChanged)
{
    const DateTime due = DateTime::utc(2026, 3, 1, 9);
    const DateTime later = DateTime::utc(2026, 3, 1, 11);
    Task timed = serviceTask("t1");
    timed.dueDate = due;
    timed.hasDueTime = true;
    timed.extras.edit().durationMinutes = 30;
    timed.extras.edit().reminderOffsets = {10};
    Task repeating = serviceTask("t1", true);
    repeating.dueDate = due;
    repeating.extras.edit().reminderOffsets = {10};
    Task untimed = timed;
    untimed.extras.edit().durationMinutes.reset();
    untimed.hasDueTime = false;

    const auto offsets = [](QList<qint64> list) {
        return std::make_shared<const QList<qint64>>(std::move(list));
    };
    struct Case {
        const char *name;
        Task task;
        std::function<void(ScheduleChoice &)> edit;
        QStringList sent;
    };
    const std::vector<Case> cases = {
        {"nothing changed", timed, [](ScheduleChoice &) {}, {}},
        {"an equal reminder list is no change",
         timed,
         [&](ScheduleChoice &c) { c.reminderOffsets = offsets({10}); },
         {}},
        {"only the reminders send only the reminders",
         timed,
         [&](ScheduleChoice &c) {
             c.reminderOffsets = offsets({5, 60});
         },
         {"PUT /tasks/t1 reminder_offsets=[5,60]"}},
        {"a new time sends the date part",
         timed,
         [&](ScheduleChoice &c) { c.dueDate = later; },
         {"PUT /tasks/t1 due_date has_due_time=true duration_minutes=30"}},
        {"a time added to an all-day task",
         untimed,
         [&](ScheduleChoice &c) { c.hasDueTime = true; },
         {"PUT /tasks/t1 due_date has_due_time=true"}},
        {"the duration removed clears it",
         timed,
         [&](ScheduleChoice &c) { c.durationMinutes.reset(); },
         {"PUT /tasks/t1 due_date has_due_time=true duration_minutes=null"}},
        {"date and reminders together",
         untimed,
         [&](ScheduleChoice &c) {
             c.dueDate = later;
             c.reminderOffsets = offsets({});
         },
         {"PUT /tasks/t1 due_date has_due_time=false reminder_offsets=[]"}},
        {"a repeat chosen for a single task",
         timed,
         [&](ScheduleChoice &c) { c.rule = SetRecurrenceRequest{.frequency = RecurrenceFrequency::weekly}; },
         {"PUT /tasks/t1/recurrence"}},
        {"a recurring task keeps its repeat: set again",
         repeating,
         [](ScheduleChoice &) {},
         {"PUT /tasks/t1/recurrence"}},
        {"a recurring task without a repeat in the result",
         repeating,
         [](ScheduleChoice &c) { c.rule.reset(); },
         {"DELETE /tasks/t1/recurrence"}},
        {"cleared",
         timed,
         [](ScheduleChoice &c) { c.cleared = true; },
         {"PUT /tasks/t1 due_date=null has_due_time=false duration_minutes=null reminder_offsets=[]"}},
        {"cleared recurring task also loses its repeat",
         repeating,
         [](ScheduleChoice &c) { c.cleared = true; },
         {"PUT /tasks/t1 due_date=null has_due_time=false duration_minutes=null reminder_offsets=[]",
          "DELETE /tasks/t1/recurrence"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ShowSchedulePicker picker = [&c](SchedulePickerSeed seed, ScheduleChoiceCallback onResult) {
            // The result starts as what the picker was opened with.
            ScheduleChoice result;
            result.dueDate = seed.dueDate;
            result.hasDueTime = seed.hasDueTime;
            result.durationMinutes = seed.durationMinutes;
            result.rule = seed.rule;
            result.reminderOffsets = std::make_shared<const QList<qint64>>(*seed.reminderOffsets);
            c.edit(result);
            onResult(result);
            return pickerClosed();
        };
        open({c.task}, {showSchedulePickerProvider.overrideWithValue(picker)});
        for (const auto method : {HttpMethod::put, HttpMethod::del}) {
            m_transport->on(method, QStringLiteral("/tasks/t1"), FakeTransport::Answer::json(taskRow("t1")));
            m_transport->on(method, QStringLiteral("/tasks/t1/recurrence"),
                            FakeTransport::Answer::json(taskRow("t1")));
        }
        runToEnd(pickScheduleFromRow(context(), c.task));
        settle();
        EXPECT_EQ(sent({"due_date", "has_due_time", "duration_minutes", "reminder_offsets"},
                       {"has_due_time", "duration_minutes", "reminder_offsets"})
                      .join(" | ")
                      .toStdString(),
                  c.sent.join(" | ").toStdString());
        EXPECT_FALSE(toast()) << "no failure to show";
    }
}

TEST_F(RowActionsServiceTest, QuickReportsAreWrittenInTurnAgainstTheTaskAsItIsNow)
{
    // The live picker reports at every click: repeat on, then off again before the first write
    // is answered. The second write must see the task repeating by then, and wait for the first.
    const Task task = serviceTask("t1");
    const ShowSchedulePicker picker = [](SchedulePickerSeed seed, ScheduleChoiceCallback onResult) {
        ScheduleChoice result;
        result.dueDate = seed.dueDate;
        result.hasDueTime = seed.hasDueTime;
        result.reminderOffsets = seed.reminderOffsets;
        result.rule = SetRecurrenceRequest{.frequency = RecurrenceFrequency::weekly};
        onResult(result);
        result.rule.reset();
        onResult(result);
        return pickerClosed();
    };
    open({task}, {showSchedulePickerProvider.overrideWithValue(picker)});
    Json repeating = taskRow("t1");
    repeating["is_recurring"] = true;
    repeating["recurrence_frequency"] = "weekly";
    m_transport->on(HttpMethod::put, QStringLiteral("/tasks/t1/recurrence"), FakeTransport::Answer::json(repeating));
    m_transport->on(HttpMethod::del, QStringLiteral("/tasks/t1/recurrence"), FakeTransport::Answer::json(taskRow("t1")));
    runToEnd(pickScheduleFromRow(context(), task));
    settle();
    EXPECT_EQ(sent().join(" | ").toStdString(), "PUT /tasks/t1/recurrence | DELETE /tasks/t1/recurrence");
    ASSERT_TRUE(listed(QStringLiteral("t1")));
    EXPECT_FALSE(listed(QStringLiteral("t1"))->isRecurring);
    EXPECT_FALSE(toast()) << "no failure to show";
}

TEST_F(RowActionsServiceTest, PickerOpensWithTheTaskScheduleAndRepeatOnlyWhereAllowed)
{
    Task repeating = serviceTask("t1", true);
    repeating.dueDate = DateTime::utc(2026, 3, 1, 9);
    repeating.hasDueTime = true;
    repeating.extras.edit().durationMinutes = 45;
    repeating.extras.edit().reminderOffsets = {15};
    struct Case {
        const char *name;
        Task task;
        bool allowRepeat;
        bool hasRule;
    };
    const Case cases[] = {
        {"a task", serviceTask("t1"), true, false},
        {"a recurring task", repeating, true, true},
        {"a subtask", serviceTask("t1", false, QStringLiteral("p")), false, false},
        {"a recurring subtask", serviceTask("t1", true, QStringLiteral("p")), true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SchedulePickerSeed> opened;
        const ShowSchedulePicker picker = [&opened](SchedulePickerSeed seed, ScheduleChoiceCallback) {
            opened = seed;
            return pickerClosed();
        };
        open({c.task}, {showSchedulePickerProvider.overrideWithValue(picker)});
        runToEnd(pickScheduleFromRow(context(), c.task));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->allowRecurrence, c.allowRepeat);
        EXPECT_EQ(opened->isRecurring, c.task.isRecurring);
        EXPECT_EQ(opened->dueDate, c.task.dueDate);
        EXPECT_EQ(opened->hasDueTime, c.task.hasDueTime);
        EXPECT_EQ(opened->durationMinutes, c.task.extras->durationMinutes);
        EXPECT_EQ(*opened->reminderOffsets, c.task.extras->reminderOffsets);
        ASSERT_EQ(opened->rule.has_value(), c.hasRule);
        if (c.hasRule) {
            EXPECT_EQ(opened->rule->interval, 1) << "the interval defaults to 1";
            EXPECT_EQ(opened->rule->scheduleType, RecurrenceScheduleType::fixed);
        }
    }
}

TEST_F(RowActionsServiceTest, ScheduleResultFailsOnTheSnackbarAndNeedsTheRow)
{
    Task repeating = serviceTask("t1", true);
    ScheduleChoice moved;
    moved.dueDate = DateTime::utc(2026, 3, 2);

    open({repeating});
    m_transport->on(HttpMethod::put, QStringLiteral("/tasks/t1"),
                    FakeTransport::Answer::json({{"error", "no"}}, 400));
    runToEnd(applyScheduleResult(context(), repeating, moved));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone, ToastTone::error);
    EXPECT_EQ(sent(), QStringList{"PUT /tasks/t1"}) << "the repeat is not touched after a failed update";

    open({repeating});
    m_screen->shown = false;
    runToEnd(applyScheduleResult(context(), repeating, moved));
    EXPECT_TRUE(sent().isEmpty()) << "a result for a row that is gone is dropped";
    m_screen->shown = true;
}

TEST_F(RowActionsServiceTest, SkipSettlesTheAnswerInTheLists)
{
    const Task series = [] {
        Task task = serviceTask("t1", true);
        task.dueDate = DateTime::utc(2026, 3, 1);
        return task;
    }();
    Task next = series;
    next.dueDate = DateTime::utc(2026, 3, 2);
    Task ended = series;
    ended.completedAt = DateTime::utc(2026, 3, 1, 12);
    Task reopenedSubtask = serviceTask("s1", false, QStringLiteral("t1"));

    struct Case {
        const char *name;
        std::vector<Task> listed;
        QString id;
        std::optional<Json> answer; // POST /tasks/<id>/skip
        QStringList sent;
        std::optional<Task> result;
        QStringList activeIds;
        bool inCompleted;
    };
    Json advancedAnswer = wireOf(next);
    advancedAnswer["subtasks"] = Json::array({wireOf(reopenedSubtask)});
    const std::vector<Case> cases = {
        {"the next occurrence replaces the listed task, the reopened subtask joins the list",
         {series},
         "t1",
         advancedAnswer,
         {"POST /tasks/t1/skip"},
         next,
         {"t1", "s1"},
         false},
        {"a single task is returned as it is",
         {serviceTask("t2")},
         "t2",
         std::nullopt,
         {},
         serviceTask("t2"),
         {"t2"},
         false},
        {"the last occurrence skipped ends the series",
         {series},
         "t1",
         wireOf(ended),
         {"POST /tasks/t1/skip"},
         ended,
         {},
         true},
        {"an unknown task sends no skip", {}, "zz", std::nullopt, {"GET /tasks/zz"}, std::nullopt, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.listed);
        m_transport->on(HttpMethod::get, QStringLiteral("/tasks/zz"),
                        FakeTransport::Answer::json({{"error", "gone"}}, 404));
        if (c.answer)
            m_transport->once(HttpMethod::post, QStringLiteral("/tasks/") + c.id + "/skip",
                              FakeTransport::Answer::json(*c.answer));
        const std::optional<Task> result = runToEnd(skipTaskOccurrence(m_container.get(), c.id));
        EXPECT_EQ(sent().join(" | ").toStdString(), c.sent.join(" | ").toStdString());
        ASSERT_EQ(result.has_value(), c.result.has_value());
        if (result) {
            EXPECT_EQ(result->dueDate, c.result->dueDate);
        }
        QStringList active;
        const auto state = m_container->read(tasksProvider);
        for (const auto &task : state.value())
            active << task->id;
        EXPECT_EQ(active.join(',').toStdString(), c.activeIds.join(',').toStdString());
        if (const auto listedTask = listed(c.id); listedTask && c.result) {
            EXPECT_EQ(listedTask->dueDate, c.result->dueDate) << "the list shows the answer's occurrence";
        }
        EXPECT_EQ(m_container->notifier(completedTasksProvider).findInList(c.id).has_value(), c.inCompleted);
    }
}

TEST_F(RowActionsServiceTest, SkipFromTheMenuTicksAndShowsItsFailure)
{
    const Task series = serviceTask("t1", true);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "refused" : "accepted");
        open({series});
        LogCapture log;
        int ticks = 0;
        RowMenuHooks hooks;
        hooks.confirmTick = [&ticks] { ++ticks; };
        m_transport->once(HttpMethod::post, QStringLiteral("/tasks/t1/skip"),
                          fails ? FakeTransport::Answer::json({{"error", "no occurrence"}}, 422)
                                : FakeTransport::Answer::json(wireOf(series)));
        runToEnd(runTaskMenuEntry(context(), series, QStringLiteral("skip"), hooks));
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(sent(), QStringList{"POST /tasks/t1/skip"});
        EXPECT_EQ(toast().has_value(), fails);
        if (fails) {
            EXPECT_EQ(toast()->tone, ToastTone::error);
            EXPECT_TRUE(log.contains(QStringLiteral("[TaskItemActions] skipTaskOccurrence failed: ")));
        }
    }
}

} // namespace
} // namespace quellory::testing
