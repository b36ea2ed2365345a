#include "features/tasks/bulk/bulk_action_handlers.h"
#include "features/tasks/bulk/task_organizer.h"
#include "tests/features/tasks/repository/task_repository_fixture.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/completed/completed_tasks.h"
#include "features/tasks/domain/task_json.h"
#include "features/tasks/mutations/task_mutations.h"
#include "ui/toast/toast_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quellory::testing {
namespace {

class SilentNotifications final : public TaskNotifications {
public:
    std::optional<NotificationAccount> currentAccount() const override { return std::nullopt; }
    bool pushDeliveryConfirmed() const override { return false; }
    QCoro::Task<> updateTaskReminders(QString, std::vector<ScheduledReminder>, std::optional<NotificationAccount>,
                                      ShownKeepTest) override
    {
        co_return;
    }
};

class GrantedPermissions final : public NotificationPermissions {
public:
    QCoro::Task<NotificationPermission> request() override { co_return NotificationPermission::granted; }
    QCoro::Task<bool> check() override { co_return true; }
};

Task makeTask(const std::string &id, std::optional<QString> parent = std::nullopt, qint64 sortOrder = 0)
{
    Task task = fromJson<Task>(taskRow(id));
    task.parentId = std::move(parent);
    task.sortOrder = sortOrder;
    return task;
}

Task inProject(Task task, const QString &project, qint64 sortOrder)
{
    task.projectId = project;
    task.sortOrder = sortOrder;
    return task;
}

template <typename T> QCoro::Task<std::optional<T>> answerWith(std::optional<T> value)
{
    co_return value;
}

// What the choice menu was asked with.
struct MenuCall {
    std::vector<ChoiceMenuOption> options;
    std::optional<QString> selected;
    QString title;
};

class BulkActionsTest : public TaskRepositoryTest {
protected:
    void open(const std::vector<Task> &active, std::vector<Override> extra = {})
    {
        m_subscriptions.clear();
        m_toastWatch.reset();
        m_container.reset();
        auto repository = std::make_shared<TaskRepository>(TaskRepositoryParts{m_client, m_cache.get(), {}});
        DecodedList<Task> list;
        for (const Task &task : active)
            list.push_back(std::make_shared<const Task>(task));
        std::vector<Override> overrides{
            taskRepositoryProvider.overrideWithValue(repository),
            tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(list)),
            completedTasksProvider.overrideWithValue(CompletedState::data({})),
            projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
            notificationServiceProvider.overrideWithValue(std::make_shared<SilentNotifications>()),
            notificationPermissionsProvider.overrideWithValue(std::make_shared<GrantedPermissions>()),
            defaultReminderOffsetsProvider.overrideWithValue({}),
            taskReminderNotificationsProvider.overrideWithValue(false),
            showChoiceMenuProvider.overrideWithValue([this](MenuAnchor, std::vector<ChoiceMenuOption> options,
                                                            std::optional<QString> selected, QString title) {
                m_menuCalls.push_back({std::move(options), std::move(selected), std::move(title)});
                return answerWith(m_menuAnswer);
            }),
            confirmCompleteSubtasksProvider.overrideWithValue([this](int open, int selected) {
                m_confirmCalls.emplace_back(open, selected);
                return answerWith(m_confirmAnswer);
            }),
        };
        for (auto &override : extra)
            overrides.push_back(std::move(override));
        m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
        const auto ignore = [](const auto &, const auto &) {};
        m_subscriptions.push_back(m_container->listen(tasksProvider, ignore));
        m_subscriptions.push_back(m_container->listen(completedTasksProvider, ignore));
        m_toastWatch.emplace(m_container->listen(toastControllerProvider, ignore));
        m_container->notifier(selectionsProvider).set({{QStringLiteral("view"), {QStringLiteral("x")}}});
    }

    BulkActionContext context() { return {m_container.get(), std::nullopt, &AppPalette::light()}; }
    static BulkSelection selectionOf(QStringList ids)
    {
        return {QStringLiteral("view"), std::vector<QString>(ids.begin(), ids.end())};
    }

    std::vector<Task> active() { return loadedTasks(*m_container); }
    QStringList activeIds()
    {
        QStringList ids;
        for (const Task &task : active())
            ids << task.id;
        return ids;
    }
    std::optional<Toast> toast() { return m_container->notifier(toastControllerProvider).current(); }
    bool selectionCleared()
    {
        return !m_container->read(selectionsProvider).contains(QStringLiteral("view"));
    }

    // The paths of the requests sent since the last call, in order.
    QStringList sentPaths()
    {
        QStringList paths;
        for (const RequestOptions &request : m_transport->requests())
            paths << request.path;
        m_transport->clearRequests();
        return paths;
    }

    void runUndoOfToast()
    {
        ASSERT_TRUE(toast() && toast()->hasUndo());
        const UndoAction undo = std::get<ToastUndoAction>(toast()->action).undo;
        runToEnd(m_container->notifier(toastControllerProvider).runUndo(undo));
    }

    std::unique_ptr<ProviderContainer> m_container;
    std::vector<ProviderSubscription<AsyncValue<DecodedList<Task>>>> m_subscriptions;
    std::optional<ProviderSubscription<std::optional<Toast>>> m_toastWatch;
    std::vector<MenuCall> m_menuCalls;
    std::optional<QString> m_menuAnswer;
    std::vector<std::pair<int, int>> m_confirmCalls;
    std::optional<ParentCompletionChoice> m_confirmAnswer;
};

TEST(BulkTaskTexts, MessagesCountTheNounByTheTotal)
{
    struct Case {
        QString actual;
        QString expected;
    };
    const std::vector<Case> cases = {
        {bulkFailureText("delete", 1), "Could not delete the task. Try again."},
        {bulkFailureText("move", 3), "Could not move the tasks. Try again."},
        {bulkFailureMessage(3, 3, "reopen", "reopened"), "Could not reopen the tasks. Try again."},
        {bulkFailureMessage(2, 4, "set the priority on", "changed"),
         "2 of 4 tasks could not be changed. Try again."},
        {bulkFailureMessage(1, 2, "move", "moved", "note"), "1 of 2 notes could not be moved. Try again."},
        {bulkSuccessSummary(1, 1, "completed"), "1 task completed"},
        {bulkSuccessSummary(5, 5, "completed"), "5 tasks completed"},
        {bulkSuccessSummary(1, 3, "deleted"), "1 of 3 tasks deleted"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(BulkTaskTexts, SubtaskQuestionFollowsTheCounts)
{
    struct Case {
        int open;
        int selected;
        QString title;
        QString message;
    };
    const std::vector<Case> cases = {
        {1, 1, "Complete this task?",
         "It still has 1 incomplete subtask. Complete them too, or just this task?"},
        {3, 2, "Complete these tasks?",
         "They still have 3 incomplete subtasks. Complete them too, or just these tasks?"},
    };
    for (const auto &c : cases) {
        const auto texts = completeSubtasksDialogTexts(c.open, c.selected);
        EXPECT_EQ(texts.title, c.title);
        EXPECT_EQ(texts.message, c.message);
        EXPECT_EQ((QStringList{texts.cancelLabel, texts.parentOnlyLabel, texts.allLabel}),
                  (QStringList{"Cancel", "Complete anyway", "Complete all"}));
    }
}

TEST(TaskOrganizerPositions, RenumberOrRaise)
{
    struct Case {
        std::vector<qint64> positions;
        bool renumber;
        std::vector<qint64> expected;
    };
    const std::vector<Case> cases = {
        {{5, 17, 3}, true, {0, 1000, 2000}},
        {{5, 5, 3}, false, {3, 5, 6}},
        {{7, 7, 7}, false, {7, 8, 9}},
        {{-2, 10, 4}, false, {-2, 4, 10}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(renumberPositions(c.positions, c.renumber), c.expected);
}

TEST(TaskOrganizerPositions, PriorityMenuOffersClearOnlyForAPriority)
{
    const AppPalette &palette = AppPalette::light();
    const auto names = [&palette](TaskPriority current) {
        QStringList names;
        for (const auto &option : priorityMenuOptions(palette, current))
            names << option.name;
        return names;
    };
    EXPECT_EQ(names(TaskPriority::none), (QStringList{"high", "medium", "low"}));
    EXPECT_EQ(names(TaskPriority::low), (QStringList{"high", "medium", "low", "none"}));
    EXPECT_EQ(priorityMenuOptions(palette, TaskPriority::none)[0].color, palette.priorityHigh.color());
}

TEST_F(BulkActionsTest, DeleteReportsSucceededOnesAndUndoRestoresOnlyThem)
{
    struct Case {
        const char *name;
        QStringList ids;
        QStringList failing;
        QString message;
        bool undo;
    };
    const std::vector<Case> cases = {
        {"one of three fails", {"t1", "t2", "t3"}, {"t2"}, "2 of 3 tasks deleted", true},
        {"the only one fails", {"t1"}, {"t1"}, "Could not delete the task. Try again.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open({makeTask("t1"), makeTask("t2"), makeTask("t3")});
        for (const QString &id : c.failing)
            answer(HttpMethod::del, "/tasks/" + id, Json{{"error", "down"}}, 500);
        for (const QString &id : c.ids) {
            if (!c.failing.contains(id))
                answer(HttpMethod::del, "/tasks/" + id, Json::object());
        }
        runToEnd(bulkDeleteAction(context(), selectionOf(c.ids)));
        EXPECT_TRUE(selectionCleared());
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->message, c.message);
        EXPECT_EQ(toast()->hasUndo(), c.undo);
        if (!c.undo) {
            EXPECT_EQ(toast()->tone, ToastTone::error);
            continue;
        }
        EXPECT_EQ(toast()->tone, ToastTone::destructive);
        EXPECT_EQ(toast()->duration, std::chrono::seconds(6));
        sentPaths();
        answer(HttpMethod::post, "/tasks/t1/restore", taskRow("t1"));
        answer(HttpMethod::post, "/tasks/t3/restore", taskRow("t3"));
        runUndoOfToast();
        QStringList restored = sentPaths();
        restored.sort();
        EXPECT_EQ(restored, (QStringList{"/tasks/t1/restore", "/tasks/t3/restore"}));
        EXPECT_TRUE(activeIds().contains("t1") && activeIds().contains("t3"));
    }
}

TEST_F(BulkActionsTest, SetPriorityReportsOnlyFailures)
{
    struct Case {
        const char *name;
        QStringList failing;
        std::optional<QString> message;
    };
    const std::vector<Case> cases = {
        {"two of four fail", {"t2", "t4"}, QString("2 of 4 tasks could not be changed. Try again.")},
        {"all succeed", {}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_menuCalls.clear();
        m_menuAnswer = QStringLiteral("high");
        open({makeTask("t1"), makeTask("t2"), makeTask("t3"), makeTask("t4")});
        for (const QString id : {"t1", "t2", "t3", "t4"}) {
            if (c.failing.contains(id))
                answer(HttpMethod::put, "/tasks/" + id, Json{{"error", "down"}}, 500);
            else
                answer(HttpMethod::put, "/tasks/" + id, taskRow(id.toStdString()));
        }
        runToEnd(bulkSetPriorityAction(context(), selectionOf({"t1", "t2", "t3", "t4"})));
        ASSERT_EQ(m_menuCalls.size(), 1u);
        EXPECT_EQ(m_menuCalls[0].title, QStringLiteral("Priority"));
        EXPECT_EQ(m_menuCalls[0].options.size(), 3u) << "a bulk action never offers Clear priority";
        EXPECT_FALSE(m_menuCalls[0].selected);
        EXPECT_EQ(m_transport->lastRequest().method, HttpMethod::put);
        const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->value.value("priority", Json()), Json("high"));
        EXPECT_FALSE(selectionCleared()) << "the selection stays";
        if (c.message) {
            ASSERT_TRUE(toast());
            EXPECT_EQ(toast()->message, *c.message);
        } else {
            EXPECT_FALSE(toast());
        }
    }
}

TEST_F(BulkActionsTest, SetDueDateMovesEachTaskToThePickedDayByItsKind)
{
    const auto picker = showDatePickerProvider.overrideWithValue([](MenuAnchor, DueDatePickerRange range) {
        EXPECT_EQ(range.first.daysTo(range.initial), 365);
        EXPECT_EQ(range.initial.daysTo(range.last), 1825);
        return answerWith(std::optional<QDate>(QDate(2027, 3, 14)));
    });
    Task timed = makeTask("t2");
    timed.dueDate = DateTime::local(2026, 5, 1, 9, 30);
    timed.hasDueTime = true;
    Task dateOnly = makeTask("t3");
    dateOnly.dueDate = DateTime::utc(2026, 5, 1);
    open({makeTask("t1"), timed, dateOnly}, {picker});
    for (const QString id : {"t1", "t2", "t3"})
        answer(HttpMethod::put, "/tasks/" + id, taskRow(id.toStdString()));
    runToEnd(bulkSetDueDateAction(context(), selectionOf({"t1", "t2", "t3"})));

    // East of UTC a local midnight is the previous day on the wire; a date-only day never moves.
    const Json pickedDay = Json("2027-03-14T00:00:00.000Z");
    const Json pickedDayAtNineThirty =
        Json(DateTime::local(2027, 3, 14, 9, 30).toUtc().toIso8601String().toStdString());
    const std::map<std::string, std::pair<Json, bool>> expected = {
        {"/tasks/t1", {pickedDay, false}},
        {"/tasks/t2", {pickedDayAtNineThirty, true}},
        {"/tasks/t3", {pickedDay, false}},
    };
    std::map<std::string, std::pair<Json, bool>> sent;
    for (const RequestOptions &request : m_transport->requests()) {
        const auto *body = std::get_if<JsonBody>(&request.body);
        if (request.method != HttpMethod::put || !body)
            continue;
        sent[request.path.toStdString()] = {body->value.value("due_date", Json()),
                                            body->value.value("has_due_time", true)};
    }
    EXPECT_EQ(sent, expected);
    EXPECT_FALSE(toast());
}

TEST_F(BulkActionsTest, CompletingWithOpenSubtasksCompletesThemFirst)
{
    Task doneChild = makeTask("s4", QStringLiteral("p1"));
    doneChild.completedAt = DateTime::utc(2026, 1, 1);
    open({makeTask("p1"), makeTask("p2"), makeTask("s1", QStringLiteral("p1")),
          makeTask("s2", QStringLiteral("p1")), makeTask("s3", QStringLiteral("p2")), doneChild,
          makeTask("other")});
    m_confirmAnswer = ParentCompletionChoice::all;
    for (const char *id : {"p1", "p2", "s1", "s2", "s3"})
        answer(HttpMethod::post, QStringLiteral("/tasks/%1/complete").arg(id),
               Json{{"task", completedRow(id)}});
    runToEnd(bulkCompleteAction(context(), selectionOf({"p1", "p2"})));
    ASSERT_EQ(m_confirmCalls.size(), 1u);
    EXPECT_EQ(m_confirmCalls[0], std::make_pair(3, 2));
    QStringList completes;
    for (const QString &path : sentPaths()) {
        if (path.endsWith("/complete"))
            completes << path.section('/', 2, 2);
    }
    EXPECT_EQ(completes, (QStringList{"s1", "s2", "s3", "p1", "p2"}));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("5 tasks completed"));
    EXPECT_EQ(toast()->tone, ToastTone::success);
    EXPECT_EQ(toast()->duration, std::chrono::seconds(4));
    EXPECT_EQ(activeIds(), (QStringList{"s4", "other"}));
}

TEST_F(BulkActionsTest, UndoOfABulkCompletionStepsASeriesBackAndReopensTheRest)
{
    Task series = makeTask("r1");
    series.isRecurring = true;
    open({series, makeTask("t1")});
    Json seriesAnswer = taskRow("r1");
    seriesAnswer["is_recurring"] = true;
    answer(HttpMethod::post, "/tasks/r1/complete", Json{{"task", completedRow("r1")}});
    answer(HttpMethod::post, "/tasks/t1/complete", Json{{"task", completedRow("t1")}});
    runToEnd(bulkCompleteAction(context(), selectionOf({"r1", "t1"})));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("2 tasks completed"));

    sentPaths();
    answer(HttpMethod::post, "/tasks/r1/un-advance", seriesAnswer);
    answer(HttpMethod::post, "/tasks/t1/uncomplete", taskRow("t1"));
    runUndoOfToast();
    QStringList undone = sentPaths();
    undone.sort();
    EXPECT_EQ(undone, (QStringList{"/tasks/r1/un-advance", "/tasks/t1/uncomplete"}));
    QStringList ids = activeIds();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"r1", "t1"}));
}

TEST_F(BulkActionsTest, CancellingTheSubtaskQuestionChangesNothing)
{
    open({makeTask("p1"), makeTask("s1", QStringLiteral("p1"))});
    m_confirmAnswer = std::nullopt;
    runToEnd(bulkCompleteAction(context(), selectionOf({"p1"})));
    EXPECT_TRUE(m_transport->requests().empty());
    EXPECT_EQ(activeIds(), (QStringList{"p1", "s1"}));
    EXPECT_FALSE(toast());
}

TEST_F(BulkActionsTest, ProjectMoveRenumbersTheTargetAndFailureRestoresTheList)
{
    struct Case {
        const char *name;
        int status;
    };
    for (const Case &c : std::vector<Case>{{"accepted", 200}, {"refused", 500}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Task> before = {inProject(makeTask("b"), "P", 17), makeTask("m1", std::nullopt, 3),
                                          inProject(makeTask("a"), "P", 5), makeTask("m2", std::nullopt, 1)};
        const auto pick = pickMoveDestinationProvider.overrideWithValue([](std::set<QString>) {
            return answerWith(
                std::optional<MoveDestination>(MoveDestination{std::nullopt, QStringLiteral("P")}));
        });
        open(before, {pick});
        Json answered = Json{{"tasks", Json::array()}};
        if (c.status == 200)
            answer(HttpMethod::post, "/tasks/reorder", answered);
        else
            answer(HttpMethod::post, "/tasks/reorder", Json{{"error", "down"}}, 500);
        runToEnd(bulkMoveAction(context(), selectionOf({"m1", "m2"})));
        EXPECT_TRUE(selectionCleared());
        const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->value, (Json{{"task_ids", {"a", "b", "m2", "m1"}}, {"project_id", "P"}}));
        if (c.status == 200) {
            std::map<QString, qint64> positions;
            for (const Task &task : active()) {
                positions[task.id] = task.sortOrder;
                EXPECT_EQ(task.projectId, QStringLiteral("P"));
            }
            EXPECT_EQ(positions,
                      (std::map<QString, qint64>{{"a", 0}, {"b", 1000}, {"m2", 2000}, {"m1", 3000}}));
            EXPECT_FALSE(toast());
        } else {
            EXPECT_EQ(active(), before) << "the whole list comes back";
            ASSERT_TRUE(toast());
            EXPECT_EQ(toast()->message, QStringLiteral("Could not move the tasks. Try again."));
        }
    }
}

TEST_F(BulkActionsTest, AreaMoveLeavesTheProjectAndReportsTasksNotLoaded)
{
    Task task = inProject(makeTask("t1"), "P", 4);
    task.sectionId = QStringLiteral("S");
    const auto pick = pickMoveDestinationProvider.overrideWithValue([](std::set<QString>) {
        return answerWith(std::optional<MoveDestination>(MoveDestination{QStringLiteral("A"), std::nullopt}));
    });
    open({task}, {pick});
    Json moved = taskRow("t1");
    moved["area_id"] = "A";
    moved["version"] = 3;
    answer(HttpMethod::put, "/tasks/t1", moved);
    runToEnd(bulkMoveAction(context(), selectionOf({"t1", "gone"})));
    const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->value.value("area_id", Json()), Json("A"));
    EXPECT_TRUE(body->value.contains("project_id") && body->value["project_id"].is_null())
        << body->value.dump();
    EXPECT_EQ(body->value.value("expected_version", Json()), Json(2));
    ASSERT_EQ(active().size(), 1u);
    EXPECT_EQ(active()[0].areaId, QStringLiteral("A"));
    EXPECT_FALSE(active()[0].projectId);
    EXPECT_TRUE(selectionCleared());
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("1 of 2 tasks could not be moved. Try again."));
}

TEST_F(BulkActionsTest, PlainReorderRaisesPositionsAndSendsNoProject)
{
    open({makeTask("x", std::nullopt, 5), makeTask("y", std::nullopt, 5), makeTask("z", std::nullopt, 3)});
    answer(HttpMethod::post, "/tasks/reorder", Json{{"tasks", Json::array()}});
    runToEnd(m_container->notifier(taskOrganizationProvider).applyOrder(active(), std::nullopt));
    const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->value, (Json{{"task_ids", {"x", "y", "z"}}}));
    std::vector<qint64> positions;
    for (const Task &task : active())
        positions.push_back(task.sortOrder);
    EXPECT_EQ(positions, (std::vector<qint64>{3, 5, 6}));
}

} // namespace
} // namespace quellory::testing
