#pragma once

// One main window for the fault runs: its own store and switchable network, its session and syncing
// wired as at start-up, and a task repository over its service client and store.

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/key_store.h"
#include "core/session/session_providers.h"
#include "core/session/wiring/session_overrides.h"
#include "core/store/entity_cache.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/tasks/repository/task_repository.h"
#include "platform/async/scheduler.h"
#include "tests/support/run_task.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quellory::testing {

// The window's network as the test sets it.
class SwitchedNetwork final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override { co_return results(); }
    void setOnline(bool online)
    {
        m_online = online;
        m_changes.add(results());
    }
    bool isOnline() const { return m_online; }

private:
    ConnectivityResults results() const
    {
        return {m_online ? ConnectivityResult::wifi : ConnectivityResult::none};
    }
    bool m_online = true;
    Stream<ConnectivityResults> m_changes;
};

// Spins the event loop until `done` or the limit.
inline bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline QCoro::Task<> awaitFuture(SharedFuture<> future)
{
    co_await future;
}

class FaultWindow {
public:
    using OpenDatabase = std::function<std::shared_ptr<LocalDatabase>(const QString &file)>;

    // `storeRoot` holds the window's store; `keyStore` its saved session (shared with a later
    // window on the same store to restore the session); `openDatabase` opens the store's database
    // (openLocalDatabase when not given).
    FaultWindow(Scheduler &scheduler, const std::shared_ptr<ApiConfig> &config, const QString &storeRoot,
                std::shared_ptr<KeyStore> keyStore, const QString &deviceId, OpenDatabase openDatabase = {})
        : cache(makeCache(storeRoot, std::move(openDatabase))), m_host(scheduler, [this] { m_container->reset(); })
    {
        connectivity = std::make_shared<ConnectivityService>(network, scheduler);
        runToEnd(connectivity->init());
        auto overrides = sessionOverrides();
        SyncWiring wiring;
        wiring.cache = cache.get();
        wiring.realtime = false;
        for (auto &override : syncOverrides(wiring))
            overrides.push_back(std::move(override));
        overrides.push_back(apiConfigProvider.overrideWithValue(config));
        overrides.push_back(secureStorageProvider.overrideWithValue(std::move(keyStore)));
        overrides.push_back(connectivityServiceProvider.overrideWithValue(connectivity));
        overrides.push_back(overrideSessionScope(m_host));
        m_container = std::make_unique<ProviderContainer>(scheduler, std::move(overrides));
        m_container->notifier(deviceIdProvider).set(deviceId);
        m_watchedAuth.emplace(m_container->watch(authStateProvider));
        m_watchedSync.emplace(m_container->watch(syncSessionProvider));
        runToEnd(awaitFuture(m_container->notifier(authStateProvider).ready()));
        TaskRepositoryParts parts;
        parts.client = client();
        parts.cache = cache.get();
        repository = std::make_unique<TaskRepository>(std::move(parts));
    }

    ~FaultWindow()
    {
        repository.reset();
        m_watchedSync.reset();
        m_watchedAuth.reset();
        m_container.reset();
        runToEnd(cache->close());
    }

    FaultWindow(const FaultWindow &) = delete;
    FaultWindow &operator=(const FaultWindow &) = delete;

    AuthStateCore &auth() { return m_container->notifier(authStateProvider).core(); }
    std::shared_ptr<SyncService> sync() { return m_container->read(syncServiceProvider); }
    std::shared_ptr<OfflineQueueService> queue() { return m_container->read(offlineQueueServiceProvider); }
    std::shared_ptr<HttpClient> client() { return m_container->read(apiClientProvider); }

    // The task rows of the store now; none when the kind is not loaded.
    std::optional<std::vector<Json>> taskRows() { return runToEnd(cache->readSnapshot(QStringLiteral("task"))); }

    // Reconnects when a failed request left the window treating the service as unreachable.
    void reconnect()
    {
        if (connectivity->isOnline())
            return;
        network->setOnline(false);
        network->setOnline(true);
        spinUntil([this] { return connectivity->isOnline(); }, std::chrono::seconds(2));
    }

    std::unique_ptr<EntityCache> cache;
    std::shared_ptr<SwitchedNetwork> network = std::make_shared<SwitchedNetwork>();
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<TaskRepository> repository;

private:
    static std::unique_ptr<EntityCache> makeCache(const QString &root, OpenDatabase openDatabase)
    {
        EntityCacheOptions options;
        options.rootDirectory = root;
        options.serverScopeKey = [] { return QStringLiteral("stand-in"); };
        options.openDatabase = std::move(openDatabase);
        return std::make_unique<EntityCache>(options);
    }

    SessionScopeHost m_host;
    std::unique_ptr<ProviderContainer> m_container;
    std::optional<ProviderSubscription<AuthState>> m_watchedAuth;
    std::optional<ProviderSubscription<QString>> m_watchedSync;
};

} // namespace quellory::testing
