// Two windows of one user, each with its own store, syncing over real HTTP against the stand-in
// service on 127.0.0.1: a write made offline in one is queued, goes out on the sync after the
// connection returns, and reaches the other window's store through the change feed. And a silent
// push with no window running: the stand-alone set-up replays the queue and pulls the feed.
#include "core/sync/wiring/standalone_sync_session.h"
#include "core/sync/wiring/sync_overrides.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/key_store.h"
#include "core/session/local_preferences.h"
#include "core/session/session_providers.h"
#include "core/session/wiring/session_overrides.h"
#include "core/store/entity_cache.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/service/sync_service_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"
#include "tests/support/wait_until.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kEmail = QStringLiteral("ada@example.com");
const QString kPassword = QStringLiteral("correct horse");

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

private:
    ConnectivityResults results() const
    {
        return {m_online ? ConnectivityResult::wifi : ConnectivityResult::none};
    }
    bool m_online = true;
    Stream<ConnectivityResults> m_changes;
};

QCoro::Task<> awaitFuture(SharedFuture<> future)
{
    co_await future;
}

// One main window: its own store and network, its session and syncing wired as at start-up, and
// the root view's watch of the auth state and of the sync session.
struct Window {
    // `sharedCache` is the engine's store when given (it outlives the window), else the window has its own.
    Window(Scheduler &scheduler, const std::shared_ptr<ApiConfig> &config, bool realtime,
           const QString &deviceId, EntityCache *sharedCache = nullptr,
           NamedPortRegistry *wakePorts = nullptr)
        : ownCache(sharedCache ? nullptr : makeCache(directory.path())),
          cache(sharedCache ? sharedCache : ownCache.get()), host(scheduler, [this] { container->reset(); })
    {
        connectivity = std::make_shared<ConnectivityService>(network, scheduler);
        runToEnd(connectivity->init());
        auto overrides = sessionOverrides();
        SyncWiring wiring;
        wiring.cache = cache;
        wiring.realtime = realtime;
        wiring.wakePorts = wakePorts;
        for (auto &override : syncOverrides(wiring))
            overrides.push_back(std::move(override));
        overrides.push_back(apiConfigProvider.overrideWithValue(config));
        overrides.push_back(secureStorageProvider.overrideWithValue(keyStore));
        overrides.push_back(connectivityServiceProvider.overrideWithValue(connectivity));
        overrides.push_back(overrideSessionScope(host));
        container = std::make_unique<ProviderContainer>(scheduler, std::move(overrides));
        container->notifier(deviceIdProvider).set(deviceId);
        watchedAuth.emplace(container->watch(authStateProvider));
        watchedSync.emplace(container->watch(syncSessionProvider));
        runToEnd(awaitFuture(container->notifier(authStateProvider).ready()));
    }

    ~Window()
    {
        watchedSync.reset();
        watchedAuth.reset();
        container.reset();
        if (ownCache)
            runToEnd(ownCache->close());
    }

    static std::unique_ptr<EntityCache> makeCache(const QString &root)
    {
        EntityCacheOptions options;
        options.rootDirectory = root;
        options.serverScopeKey = [] { return QStringLiteral("stand-in"); };
        return std::make_unique<EntityCache>(options);
    }

    AuthStateCore &auth() { return container->notifier(authStateProvider).core(); }
    std::shared_ptr<SyncService> sync() { return container->read(syncServiceProvider); }
    std::shared_ptr<OfflineQueueService> queue() { return container->read(offlineQueueServiceProvider); }
    std::shared_ptr<HttpClient> client() { return container->read(apiClientProvider); }
    std::optional<Json> cachedTask(const QString &id)
    {
        return runToEnd(cache->readOne(QStringLiteral("task"), id));
    }

    QTemporaryDir directory;
    std::unique_ptr<EntityCache> ownCache;
    EntityCache *cache;
    std::shared_ptr<SwitchedNetwork> network = std::make_shared<SwitchedNetwork>();
    std::shared_ptr<ConnectivityService> connectivity;
    std::shared_ptr<InMemoryKeyStore> keyStore = std::make_shared<InMemoryKeyStore>();
    SessionScopeHost host;
    std::unique_ptr<ProviderContainer> container;
    std::optional<ProviderSubscription<AuthState>> watchedAuth;
    std::optional<ProviderSubscription<QString>> watchedSync;
};

class SyncEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
    }

    // The task as the service holds it now; none when it answers otherwise.
    std::optional<Json> serviceTask(Window &window, const QString &id)
    {
        try {
            return runToEnd(window.client()->get(QStringLiteral("/tasks/") + id)).json();
        } catch (const HttpError &) {
            return std::nullopt;
        }
    }

    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
};

// Without a realtime stream window B picks the task up on its next sync; with one, the service's
// invalidation after A's replay asks B for that sync.
TEST_F(SyncEndToEnd, taskWrittenOfflineInOneWindowReachesTheOtherWindowsStore)
{
    for (const bool realtime : {false, true}) {
        SCOPED_TRACE(realtime ? "realtime invalidation" : "next sync");
        const QString email =
            realtime ? QStringLiteral("live@example.com") : QStringLiteral("poll@example.com");
        Window a(scheduler, config, realtime, QStringLiteral("device-a"));
        Window b(scheduler, config, realtime, QStringLiteral("device-b"));
        ASSERT_TRUE(runToEnd(a.auth().registerAccount(email, kPassword, QStringLiteral("Ada"))));
        ASSERT_TRUE(runToEnd(b.auth().signIn(email, kPassword)));
        for (Window *window : {&a, &b}) {
            EXPECT_TRUE(window->sync()->isStarted()) << "signing in starts the window's sync service";
            EXPECT_TRUE(window->cache->userId()) << "the store follows the signed-in user";
            EXPECT_TRUE(waitUntil([&] { return window->sync()->completedCycles() >= 1; }))
                << "the sign-in's first cycle pulls the feed to its end";
        }
        EXPECT_EQ(a.cache->userId(), b.cache->userId());
        // Window B shows its task list: the feed keeps a kind only once the whole list is in its store.
        runToEnd(b.cache->replaceCollection(QStringLiteral("task"), std::vector<Json>{}));

        a.network->setOnline(false);
        ASSERT_TRUE(waitUntil([&] { return !a.connectivity->isOnline(); }));
        const QString id = QStringLiteral("written-offline");
        try {
            runToEnd(a.client()->post(QStringLiteral("/tasks"),
                                      JsonBody{{{"id", id.toStdString()}, {"title", "Written offline"}}}));
            ADD_FAILURE() << "an offline write answers that it was queued";
        } catch (const HttpError &error) {
            EXPECT_TRUE(isOfflineQueuedFailure(error)) << error.what();
        }
        ASSERT_EQ(a.queue()->queue().size(), 1u) << "the write waits in the outbox";
        const auto local = a.cachedTask(id);
        ASSERT_TRUE(local) << "the queued write shows in its own window at once";
        EXPECT_EQ((*local)["title"], "Written offline");
        EXPECT_FALSE(serviceTask(b, id)) << "nothing reached the service while offline";

        // Back online: the connectivity change asks for the sync that replays the outbox (spaced
        // from the sign-in's cycle by the trigger's interval).
        a.network->setOnline(true);
        EXPECT_TRUE(waitUntil([&] { return a.queue()->queue().empty(); }, 20s)) << "the outbox drains";
        const auto sent = serviceTask(b, id);
        ASSERT_TRUE(sent);
        EXPECT_EQ((*sent)["title"], "Written offline");

        if (realtime) {
            EXPECT_TRUE(waitUntil([&] { return b.cachedTask(id).has_value(); }, 20s))
                << "the invalidation brings window B's sync";
        } else {
            EXPECT_FALSE(b.cachedTask(id)) << "window B has not synced since";
            runToEnd(b.sync()->syncNowForced());
        }
        const auto pulled = b.cachedTask(id);
        ASSERT_TRUE(pulled) << "window B's sync brings the task through the change feed";
        EXPECT_EQ((*pulled)["title"], "Written offline");
    }
}

bool wakeAcknowledged(NamedPortRegistry &ports)
{
    try {
        return runToEnd(NamedPortEndpoint::syncWake().call({}, ports));
    } catch (const std::exception &) {
        return false;
    }
}

// The wake port follows the running service: absent before sign-in and after the window is gone,
// and while signed in each call is acknowledged and brings a forced sync.
TEST_F(SyncEndToEnd, wakePortReachesTheWindowsServiceOnlyWhileItRuns)
{
    NamedPortRegistry ports(scheduler);
    {
        Window window(scheduler, config, false, QStringLiteral("device-w"), nullptr, &ports);
        EXPECT_FALSE(wakeAcknowledged(ports)) << "no service runs before sign-in";
        ASSERT_TRUE(runToEnd(window.auth().registerAccount(QStringLiteral("wake@example.com"), kPassword,
                                                           QStringLiteral("Ada"))));
        ASSERT_TRUE(waitUntil([&] { return window.sync()->completedCycles() >= 1; }));
        const int cycles = window.sync()->completedCycles();
        EXPECT_TRUE(wakeAcknowledged(ports));
        EXPECT_TRUE(waitUntil([&] { return window.sync()->completedCycles() > cycles; }))
            << "the acknowledged wake runs a forced sync";
    }
    EXPECT_FALSE(wakeAcknowledged(ports)) << "the port went with the window";
}

// The engine as a silent push finds it: a store and a saved session, but no sync service.
class NoRunningService final : public HeadlessSyncHost {
public:
    bool isStarted() const override { return false; }
    SharedFuture<> started() const override { return SharedFuture<>::ready(); }
    QCoro::Task<> syncNowForced() override { co_return; }
};

// The window is gone when the push comes: no sync service and no wake port, so the stand-alone
// set-up sends the write the window queued offline and brings in what another device wrote.
TEST_F(SyncEndToEnd, headlessSyncWithNoWindowReplaysTheQueueAndPullsTheFeed)
{
    QTemporaryDir engineDirectory;
    const auto engineCache = Window::makeCache(engineDirectory.path());
    std::shared_ptr<InMemoryKeyStore> keyStore; // the window's, where its session stays saved
    const QString email = QStringLiteral("headless@example.com");
    const QString queuedId = QStringLiteral("queued-offline");
    const QString otherId = QStringLiteral("from-other-device");
    Window other(scheduler, config, false, QStringLiteral("device-b"));
    {
        Window window(scheduler, config, false, QStringLiteral("device-a"), engineCache.get());
        keyStore = window.keyStore;
        ASSERT_TRUE(runToEnd(window.auth().registerAccount(email, kPassword, QStringLiteral("Ada"))));
        ASSERT_TRUE(waitUntil([&] { return window.sync()->completedCycles() >= 1; }));
        runToEnd(engineCache->replaceCollection(QStringLiteral("task"), std::vector<Json>{}));
        window.network->setOnline(false);
        ASSERT_TRUE(waitUntil([&] { return !window.connectivity->isOnline(); }));
        EXPECT_THROW(
            runToEnd(window.client()->post(QStringLiteral("/tasks"),
                                           JsonBody{{{"id", queuedId.toStdString()}, {"title", "Queued"}}})),
            HttpError);
        ASSERT_EQ(window.queue()->queue().size(), 1u);
    }
    ASSERT_TRUE(runToEnd(other.auth().signIn(email, kPassword)));
    runToEnd(other.client()->post(QStringLiteral("/tasks"),
                                  JsonBody{{{"id", otherId.toStdString()}, {"title", "Elsewhere"}}}));
    ASSERT_FALSE(serviceTask(other, queuedId));

    NamedPortRegistry ports(scheduler); // nobody registered the wake port
    StandaloneSyncSetup setup;
    setup.scheduler = &scheduler;
    setup.cache = engineCache.get();
    setup.config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
    setup.connectivity =
        std::make_shared<ConnectivityService>(std::make_shared<SwitchedNetwork>(), scheduler);
    setup.keyStore = keyStore;
    setup.openPreferences = []() -> QCoro::Task<std::shared_ptr<LocalPreferences>> {
        co_return std::make_shared<InMemoryLocalPreferences>();
    };
    HeadlessSyncOptions options;
    options.scheduler = &scheduler;
    options.host = std::make_shared<NoRunningService>();
    options.standalone = standaloneSyncSessions(setup);
    options.ports = &ports;
    HeadlessSync headless(std::move(options));

    LogCapture log;
    EXPECT_TRUE(runToEnd(headless.onPushSync()));
    const auto sent = serviceTask(other, queuedId);
    ASSERT_TRUE(sent) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ((*sent)["title"], "Queued");
    const auto pulled = runToEnd(engineCache->readOne(QStringLiteral("task"), otherId));
    ASSERT_TRUE(pulled) << "the feed brings the other device's task into the engine's store";
    EXPECT_EQ((*pulled)["title"], "Elsewhere");
    EXPECT_TRUE(log.contains(QStringLiteral("[HeadlessSync] landed ")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("[HeadlessSync] failed: ")));
    runToEnd(engineCache->close());
}

} // namespace
