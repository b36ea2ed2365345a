/*
 * Gives the task mutation tests a window to act on: a provider container wired to a scripted
 * service, recording fakes and a fixed starting list. A test calls open() first, since
 * mutations(), completed() and the list readers all go through the container it builds. Writes
 * then run through the real repository, unless the queue interceptor keeps them because their path
 * is listed in m_queue. The fakes, the queue and the queued deletes belong to the fixture and not
 * to the window, so what one open() leaves in them is still there after the next.
 */
#pragma once

#include "features/tasks/public/task_mutations.h"
#include "tests/features/tasks/mutations/queue_writes.h"
#include "tests/features/tasks/repository/task_repository_fixture.h"

#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/collections/collection_providers.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/task_json.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quellory::testing {

// One recorded reminder update. Only the number of reminders is kept, so a count of 0 stands for a
// call that clears them.
struct ReminderCall {
    QString taskId;
    std::size_t count = 0;
    std::optional<NotificationAccount> account;
};

inline const NotificationAccount kFakeAccount{QStringLiteral("acct"), QStringLiteral("binding")};

class FakeNotifications final : public TaskNotifications {
public:
    bool pushConfirmed = false;
    std::vector<ReminderCall> calls;

    std::optional<NotificationAccount> currentAccount() const override { return kFakeAccount; }
    bool pushDeliveryConfirmed() const override { return pushConfirmed; }
    // Reminder changes wait for it: a completion can be held before its request.
    SharedFuture<> gate = SharedFuture<>::ready();

    // The call is recorded before the wait, so a test holding the gate can already see it in
    // calls.
    QCoro::Task<> updateTaskReminders(QString taskId, std::vector<ScheduledReminder> reminders,
                                      std::optional<NotificationAccount> account, ShownKeepTest) override
    {
        calls.push_back({taskId, reminders.size(), account});
        // Waiting on a local copy means a test can assign a new gate meanwhile without touching
        // the future this coroutine is suspended on.
        const SharedFuture<> wait = gate;
        co_await wait;
    }
};

class FakePermissions final : public NotificationPermissions {
public:
    NotificationPermission answer = NotificationPermission::granted;
    QCoro::Task<NotificationPermission> request() override { co_return answer; }
    QCoro::Task<bool> check() override { co_return answer == NotificationPermission::granted; }
};

// Decodes the row through the same JSON path as a service answer, then sets the parent and order
// directly, so those two do not depend on what the row holds.
inline Task makeTask(const std::string &id, std::optional<QString> parent = std::nullopt,
                     qint64 sortOrder = 0)
{
    Task task = fromJson<Task>(taskRow(id));
    task.parentId = std::move(parent);
    task.sortOrder = sortOrder;
    return task;
}

inline DecodedList<Task> listOf(const std::vector<Task> &tasks)
{
    DecodedList<Task> list;
    for (const Task &task : tasks)
        list.push_back(std::make_shared<const Task>(task));
    return list;
}

class TaskMutationsTest : public TaskRepositoryTest {
protected:
    TaskMutationsTest() { m_client->addInterceptor(m_queue); }

    // A window over the scripted service whose active list starts as `active`.
    void open(const std::vector<Task> &active, bool remindersOn = true)
    {
        // Subscriptions are dropped before the container they listen to. This order matters from
        // the second open() of a test on, when both still exist.
        m_subscriptions.clear();
        m_container.reset();
        auto repository = std::make_shared<TaskRepository>(TaskRepositoryParts{m_client, m_cache.get(), {}});
        Project home;
        home.id = QStringLiteral("p1");
        home.name = QStringLiteral("Home");
        // A copy, so the extra overrides also apply to a later open() in the same test.
        std::vector<Override> overrides = m_extraOverrides;
        std::vector<Override> standard{
            taskRepositoryProvider.overrideWithValue(repository),
            tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(listOf(active))),
            completedTasksProvider.overrideWithValue(CompletedState::data({})),
            projectsProvider.overrideWithValue(
                AsyncValue<DecodedList<Project>>::data({std::make_shared<const Project>(home)})),
            notificationServiceProvider.overrideWithValue(m_notifications),
            notificationPermissionsProvider.overrideWithValue(m_permissions),
            defaultReminderOffsetsProvider.overrideWithValue({10}),
            taskReminderNotificationsProvider.overrideWithValue(remindersOn),
            dropQueuedDeleteProvider.overrideWithValue(
                [this](QString, QString id) { return answerDropped(m_queuedDeletes.removeAll(id) > 0); }),
        };
        overrides.insert(overrides.end(), standard.begin(), standard.end());
        m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
        const auto ignore = [](const auto &, const auto &) {};
        m_subscriptions.push_back(m_container->listen(tasksProvider, ignore));
        m_subscriptions.push_back(m_container->listen(completedTasksProvider, ignore));
    }

    // Takes the result by value: the lambda in open() does the removal at once and only the answer
    // lives in the coroutine. With "t1" queued, the first drop removes one entry and answers true,
    // a second removes none and answers false.
    static QCoro::Task<bool> answerDropped(bool dropped) { co_return dropped; }

    TaskMutations &mutations() { return m_container->notifier(taskMutationsProvider); }
    CompletedTasks &completed() { return m_container->notifier(completedTasksProvider); }

    // Returns copies, so a list taken before a mutation can be compared with the one after it.
    std::vector<Task> active()
    {
        std::vector<Task> tasks;
        const auto state = m_container->read(tasksProvider);
        for (const auto &task : state.value())
            tasks.push_back(*task);
        return tasks;
    }

    QStringList activeIds()
    {
        QStringList ids;
        for (const Task &task : active())
            ids << task.id;
        return ids;
    }

    std::optional<Task> activeTask(const QString &id)
    {
        return findTaskInListState(m_container->notifier(tasksProvider), id);
    }

    // Alternates the container's microtasks with Qt's events, as each can give the other work. It
    // runs for 50 ms of real time and does not stop when idle, so anything slower is still pending
    // when it returns.
    void settle()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 50) {
            m_scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    std::shared_ptr<QueueWrites> m_queue = std::make_shared<QueueWrites>();
    std::shared_ptr<FakeNotifications> m_notifications = std::make_shared<FakeNotifications>();
    std::shared_ptr<FakePermissions> m_permissions = std::make_shared<FakePermissions>();
    // Ids whose delete counts as still queued. The override reads this list when it is called, so
    // a test may fill it after open().
    QStringList m_queuedDeletes;
    // Taken by open() before the standard ones.
    std::vector<Override> m_extraOverrides;
    std::unique_ptr<ProviderContainer> m_container;
    // Declared after m_container so that it is destroyed first, the same order open() keeps by
    // hand.
    std::vector<ProviderSubscription<AsyncValue<DecodedList<Task>>>> m_subscriptions;
};

} // namespace quellory::testing
