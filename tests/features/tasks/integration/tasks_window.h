#pragma once

// A main window wired as at start-up for the tasks domain: session, syncing and the tasks domain's
// overrides over its own store and switchable network, the root view's watches of the task lists
// and toasts, and the conflict listener attached as after the first frame.

#include "tests/core/sync/faults/fault_window.h"
#include "tests/support/run_task.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/key_store.h"
#include "core/session/session_providers.h"
#include "core/session/wiring/session_overrides.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/integration/task_conflict_copies.h"
#include "features/tasks/integration/tasks_domain_overrides.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/async/scheduler.h"
#include "ui/toast/toast_controller.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace quellory::testing {

struct TasksWindowOptions {
    bool realtime = false; // the window keeps the service's event stream open, as the app does
    // Opens the store's database; openLocalDatabase when not given.
    std::function<std::shared_ptr<LocalDatabase>(const QString &file)> openDatabase;
    // Where the store lives (a window started again on the same store); empty: a folder of its own.
    QString storeRoot;
    // The saved session; none: kept in memory for this window only.
    std::shared_ptr<KeyStore> keyStore;
    // More of the window's wiring (the notes' catch-up fetch, say); without it the note list is empty.
    std::vector<Override> more;
};

class TasksWindow {
    QTemporaryDir m_directory; // first: the store lives in it

public:
    static QCoro::Task<std::vector<Json>> noNotes(RequestContext) { co_return std::vector<Json>{}; }

    TasksWindow(Scheduler &scheduler, const std::shared_ptr<ApiConfig> &config, const QString &deviceId,
                TasksWindowOptions options = {})
        : cache(makeCache(options.storeRoot.isEmpty() ? m_directory.path() : options.storeRoot, options)),
          m_keyStore(options.keyStore ? options.keyStore : std::make_shared<InMemoryKeyStore>()), m_host(scheduler, [this] { m_container->reset(); })
    {
        connectivity = std::make_shared<ConnectivityService>(network, scheduler);
        runToEnd(connectivity->init());
        auto overrides = sessionOverrides();
        SyncWiring wiring;
        wiring.cache = cache.get();
        wiring.realtime = options.realtime;
        for (auto &override : syncOverrides(wiring))
            overrides.push_back(std::move(override));
        for (auto &override : tasksDomainOverrides())
            overrides.push_back(std::move(override));
        overrides.push_back(apiConfigProvider.overrideWithValue(config));
        overrides.push_back(secureStorageProvider.overrideWithValue(m_keyStore));
        overrides.push_back(connectivityServiceProvider.overrideWithValue(connectivity));
        // Without notes a window's note list is empty rather than unprovided.
        overrides.push_back(noteCollectionSessionProvider.overrideWithValue(CollectionFetch(noNotes)));
        for (Override &override : options.more)
            overrides.push_back(std::move(override));
        overrides.push_back(overrideSessionScope(m_host));
        m_container = std::make_unique<ProviderContainer>(scheduler, std::move(overrides));
        m_container->notifier(deviceIdProvider).set(deviceId);
        m_watchedAuth.emplace(m_container->watch(authStateProvider));
        m_watchedSync.emplace(m_container->watch(syncSessionProvider));
        runToEnd(awaitFuture(m_container->notifier(authStateProvider).ready()));
    }

    ~TasksWindow()
    {
        m_conflicts.reset();
        m_watchedLists.clear();
        m_watchedToasts.reset();
        m_watchedSync.reset();
        m_watchedAuth.reset();
        m_container.reset();
        runToEnd(cache->close());
    }

    TasksWindow(const TasksWindow &) = delete;
    TasksWindow &operator=(const TasksWindow &) = delete;

    // After sign-in: the root view mounts the task screens and the conflict listener.
    void mount()
    {
        const auto ignore = [](const auto &, const auto &) {};
        m_watchedLists.push_back(m_container->listen(tasksProvider, ignore));
        m_watchedCompleted.emplace(m_container->listen(completedTasksProvider, ignore));
        m_watchedToday.emplace(m_container->listen(todayTasksProvider, ignore));
        m_watchedToasts.emplace(m_container->listen(toastControllerProvider, ignore));
        m_conflicts = std::make_unique<WindowConflictListener>(*m_container);
        m_conflicts->attach();
    }

    AuthStateCore &auth() { return m_container->notifier(authStateProvider).core(); }
    ProviderContainer &container() { return *m_container; }
    std::shared_ptr<SyncService> sync() { return m_container->read(syncServiceProvider); }
    std::shared_ptr<OfflineQueueService> queue() { return m_container->read(offlineQueueServiceProvider); }
    TaskMutations &mutations() { return m_container->notifier(taskMutationsProvider); }
    SyncConflictListener &conflictListener() { return *m_conflicts->listener(); }

    QStringList ids(const std::vector<TaskRef> &tasks) const
    {
        QStringList ids;
        for (const auto &task : tasks)
            ids << task->id;
        return ids;
    }
    QStringList todayIds() { return ids(m_container->read(todayTasksProvider).tasks); }
    QStringList activeIds()
    {
        const auto state = m_container->read(tasksProvider);
        return state.hasValue() ? ids(state.value()) : QStringList();
    }
    QStringList completedIds()
    {
        const auto state = m_container->read(completedTasksProvider);
        return state.hasValue() ? ids(state.value()) : QStringList();
    }
    std::optional<Json> storedTask(const QString &id)
    {
        return runToEnd(cache->readOne(QStringLiteral("task"), id));
    }
    std::optional<QString> toastText() const
    {
        const auto &toast = m_container->read(toastControllerProvider);
        return toast ? std::optional<QString>(toast->message) : std::nullopt;
    }

    void setOnline(bool online)
    {
        network->setOnline(online);
        spinUntil([&] { return connectivity->isOnline() == online; }, std::chrono::seconds(2));
    }

    // Reconnects when a failed request left the window treating the service as unreachable.
    void reconnect()
    {
        if (connectivity->isOnline())
            return;
        network->setOnline(false);
        setOnline(true);
    }

    std::unique_ptr<EntityCache> cache;
    std::shared_ptr<SwitchedNetwork> network = std::make_shared<SwitchedNetwork>();
    std::shared_ptr<ConnectivityService> connectivity;

private:
    static std::unique_ptr<EntityCache> makeCache(const QString &root, const TasksWindowOptions &window)
    {
        EntityCacheOptions options;
        options.rootDirectory = root;
        options.serverScopeKey = [] { return QStringLiteral("stand-in"); };
        options.openDatabase = window.openDatabase;
        return std::make_unique<EntityCache>(options);
    }

    std::shared_ptr<KeyStore> m_keyStore;
    SessionScopeHost m_host;
    std::unique_ptr<ProviderContainer> m_container;
    std::optional<ProviderSubscription<AuthState>> m_watchedAuth;
    std::optional<ProviderSubscription<QString>> m_watchedSync;
    std::vector<ProviderSubscription<AsyncValue<DecodedList<Task>>>> m_watchedLists;
    std::optional<ProviderSubscription<CompletedState>> m_watchedCompleted;
    std::optional<ProviderSubscription<TaskListSelection>> m_watchedToday;
    std::optional<ProviderSubscription<std::optional<Toast>>> m_watchedToasts;
    std::unique_ptr<WindowConflictListener> m_conflicts;
};

} // namespace quellory::testing
