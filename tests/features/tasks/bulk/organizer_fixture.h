#pragma once

// A window-less task list for the organizer, the bulk actions and the drop coordinator: the loaded
// tasks are the given ones, the service is scripted, and pickers and dialogs answer as the test says.

#include "features/tasks/bulk/bulk_action_handlers.h"
#include "tests/features/tasks/mutations/silent_task_notifications.h"
#include "features/tasks/public/task_organizer.h"
#include "tests/features/tasks/repository/task_repository_fixture.h"
#include "tests/support/settle.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/task_json.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/public/selection_state.h"
#include "ui/toast/toast_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quellory::testing {

class GrantedPermissions final : public NotificationPermissions {
public:
    QCoro::Task<NotificationPermission> request() override { co_return NotificationPermission::granted; }
    QCoro::Task<bool> check() override { co_return true; }
};

inline Task makeTask(const std::string &id, std::optional<QString> parent = std::nullopt, qint64 sortOrder = 0)
{
    Task task = fromJson<Task>(taskRow(id));
    task.parentId = std::move(parent);
    task.sortOrder = sortOrder;
    return task;
}

inline Task inProject(Task task, const QString &project, qint64 sortOrder)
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
            notificationServiceProvider.overrideWithValue(std::make_shared<SilentTaskNotifications>()),
            notificationPermissionsProvider.overrideWithValue(std::make_shared<GrantedPermissions>()),
            defaultReminderOffsetsProvider.overrideWithValue(m_defaultOffsets),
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
        m_container->notifier(selectionStateProvider).enter(QStringLiteral("view"), QStringLiteral("task"),
                                                             QStringLiteral("x"));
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
        return !m_container->read(selectionStateProvider).contains(QStringLiteral("view"));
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

    TaskOrganizer &organizer() { return m_container->notifier(taskOrganizationProvider); }
    Task loaded(const QString &id) { return loadedTask(*m_container, id).value_or(Task{}); }
    Json lastBody()
    {
        const auto *body = std::get_if<JsonBody>(&m_transport->lastRequest().body);
        return body ? body->value : Json();
    }
    void settle() { testing::settle(m_scheduler); }

    std::unique_ptr<ProviderContainer> m_container;
    std::vector<ProviderSubscription<AsyncValue<DecodedList<Task>>>> m_subscriptions;
    std::optional<ProviderSubscription<std::optional<Toast>>> m_toastWatch;
    std::vector<MenuCall> m_menuCalls;
    std::optional<QString> m_menuAnswer;
    std::vector<std::pair<int, int>> m_confirmCalls;
    std::optional<ParentCompletionChoice> m_confirmAnswer;
    QList<qint64> m_defaultOffsets;
};

} // namespace quellory::testing
