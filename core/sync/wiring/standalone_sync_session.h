#pragma once

// The stand-alone set-up of a headless sync: what a silent push needs to replay the outbox and pull
// the change feed when no window's sync service runs in this engine. Each run builds its own
// container and offline queue over the engine's entity cache and disposes both at its end.

#include "core/sync/bridge/headless_sync.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ApiConfig;
class ConnectivityService;
class EntityCache;
class KeyStore;
class LocalPreferences;
class OfflineQueueService;

// What the engine lends to each stand-alone run.
struct StandaloneSyncSetup {
    Scheduler *scheduler = nullptr; // required; outlives every run
    // The engine's entity cache (shared with its windows); required, outlives every run.
    EntityCache *cache = nullptr;
    std::shared_ptr<ApiConfig> config;                 // required; initialised by each run
    std::shared_ptr<ConnectivityService> connectivity; // required; the engine's single instance
    std::shared_ptr<KeyStore> keyStore;                // required; where the signed-in session is kept
    // Opens the preferences store; required.
    std::function<QCoro::Task<std::shared_ptr<LocalPreferences>>()> openPreferences;
    // Added to the run's container last (a test's transport, for example).
    std::vector<Override> overrides;
};

class WiredStandaloneSyncSession final : public StandaloneSyncSession {
public:
    // Throws std::invalid_argument when a required part of `setup` is missing.
    explicit WiredStandaloneSyncSession(StandaloneSyncSetup setup);
    ~WiredStandaloneSyncSession() override;

    QCoro::Task<> open() override;
    QCoro::Task<bool> isSignedIn() override;
    ConnectivityStatus connectivity() const override;
    QCoro::Task<> prepareCache() override;
    quint64 cacheGeneration() const override;
    SyncOutbox &outbox() override;
    SyncFeed &feed() override;
    QCoro::Task<> dispose() override;

    // The run's container (none before open and after dispose).
    ProviderContainer *container() const { return m_container.get(); }

private:
    ProviderContainer &openedContainer() const;

    StandaloneSyncSetup m_setup;
    std::shared_ptr<LocalPreferences> m_preferences;
    std::unique_ptr<ProviderContainer> m_container;
    std::shared_ptr<OfflineQueueService> m_queue;
    std::shared_ptr<void> m_authWatch; // keeps the auth state loaded while the run lasts
    std::unique_ptr<SyncOutbox> m_outbox;
    std::unique_ptr<SyncFeed> m_feed;
};

// The factory HeadlessSyncOptions::standalone takes: a fresh set-up over `setup` for each run.
std::function<std::unique_ptr<StandaloneSyncSession>()> standaloneSyncSessions(StandaloneSyncSetup setup);

// The sync service of a window's current root container, read afresh at each call (a sign-out
// gives the window a new container). No container, or nobody signed in: the service may not start.
class RootContainerSyncHost final : public HeadlessSyncHost {
public:
    explicit RootContainerSyncHost(std::function<ProviderContainer *()> container);
    bool isStarted() const override;
    SharedFuture<> started() const override;
    QCoro::Task<> syncNowForced() override;
    bool mayStart() const override;
    bool isOffline() const override;

private:
    std::shared_ptr<SyncService> service() const;

    std::function<ProviderContainer *()> m_container;
    Completer<> m_neverStarts;
};

} // namespace quellory
