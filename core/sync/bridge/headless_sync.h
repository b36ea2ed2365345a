#pragma once

// Pulls changes when a silent push asks for it, within a time budget: through the running sync
// service, else by waking the main engine over the wake port, else with a minimal stand-alone
// set-up that replays the outbox and pulls the change feed.
#include "core/sync/service/sync_seams.h"
#include "core/types/enums.h"
#include "core/types/named_port.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace quellory {

class SyncService;

// The running sync service as the headless sync sees it.
class HeadlessSyncHost {
public:
    virtual ~HeadlessSyncHost() = default;
    virtual bool isStarted() const = 0;
    // Completes when the service starts.
    virtual SharedFuture<> started() const = 0;
    virtual QCoro::Task<> syncNowForced() = 0;
    // False when the service cannot start soon because nobody is signed in: waiting is skipped.
    virtual bool mayStart() const { return true; }
    // The started service would skip its cycle: the connection is off.
    virtual bool isOffline() const { return false; }
};

// SyncService as a host; the service must outlive it.
class SyncServiceHost final : public HeadlessSyncHost {
public:
    explicit SyncServiceHost(SyncService &service) : m_service(service) {}
    bool isStarted() const override;
    SharedFuture<> started() const override;
    // Fails with the cycle's error when the forced cycle did not run through.
    QCoro::Task<> syncNowForced() override;
    bool isOffline() const override;

private:
    SyncService &m_service;
};

// The minimal set-up of a stand-alone sync, built fresh for each run and disposed at its end.
class StandaloneSyncSession {
public:
    virtual ~StandaloneSyncSession() = default;
    // Service configuration, preferences, connectivity, a ready entity cache, an offline queue
    // over it and a container with the queue, preferences and device identifier.
    virtual QCoro::Task<> open() = 0;
    // Authenticated with a user and an access token (after the auth state has loaded).
    virtual QCoro::Task<bool> isSignedIn() = 0;
    virtual ConnectivityStatus connectivity() const = 0;
    // Scopes the entity cache to the current server and loads its index.
    virtual QCoro::Task<> prepareCache() = 0;
    virtual quint64 cacheGeneration() const = 0;
    // The queue (its replay loads the outbox first) and the change feed over the cache.
    virtual SyncOutbox &outbox() = 0;
    virtual SyncFeed &feed() = 0;
    // Disposes the container and the queue.
    virtual QCoro::Task<> dispose() = 0;
};

// How one headless sync ended.
struct HeadlessSyncOutcome {
    enum class Kind { synced, notSignedIn, offline, stillRunning, failed };
    Kind kind = Kind::synced;
    QString failure; // the error, for Kind::failed
    Duration budget{0};

    // Empty when synced; else why not: "nobody is signed in", "offline", "still running after 25 s"
    // or the failure.
    QString notSyncedReason() const;
    friend bool operator==(const HeadlessSyncOutcome &, const HeadlessSyncOutcome &) = default;
};

struct HeadlessSyncOptions {
    Scheduler *scheduler = nullptr;         // required; outlives the headless sync and its runs
    std::shared_ptr<HeadlessSyncHost> host; // required
    // Builds the stand-alone set-up; empty means there is none (the stand-alone sync is skipped).
    std::function<std::unique_ptr<StandaloneSyncSession>()> standalone;
    NamedPortRegistry *ports = nullptr; // NamedPortRegistry::instance() when not given
};

class HeadlessSync {
public:
    static constexpr Duration defaultBudget = std::chrono::seconds(25);

    explicit HeadlessSync(HeadlessSyncOptions options);

    // One headless sync within `budget` for each of its three ways. A call while a run is in
    // progress shares that run. Fails only when waiting for the sync service to start fails.
    SharedFuture<HeadlessSyncOutcome> run(Duration budget = defaultBudget);
    // The push channel's "sync": runs with the default budget and answers true after the run.
    QCoro::Task<bool> onPushSync();
    // Replays the outbox and pulls the change feed with its own set-up; the pull stops being
    // applied at `deadline`. Logs every failure instead of failing.
    QCoro::Task<HeadlessSyncOutcome> standaloneSync(TimePoint deadline);

    // "Sync now" to the running main engine over its wake port: true when a running sync service
    // acknowledged it (the sync then runs there; the caller does not wait for it). A failed or
    // unanswered call is logged and answers false.
    static QCoro::Task<bool> wakeRunningSync(NamedPortRegistry &ports);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace quellory
