/*
 * Connects syncing to provider containers in two ways. WiredStandaloneSyncSession builds a
 * container of its own from a setup and hands the outbox, feed and cache state to a caller that
 * drives the cycle; open() must finish before the sign-in state, outbox or feed is used, and
 * dispose() takes everything apart. RootContainerSyncHost looks up the SyncService of an existing
 * container on each call and has a fallback answer for when there is none.
 */
#include "core/sync/wiring/standalone_sync_session.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/session_providers.h"
#include "core/session/wiring/session_overrides.h"
#include "core/store/entity_cache.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/connectivity/device_id.h"
#include "core/sync/feed/sync_feed_source.h"
#include "core/sync/replay/queue_replay_outbox.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"

#include <stdexcept>

namespace quellory {

namespace {

void requireSetup(const StandaloneSyncSetup &setup)
{
    if (!setup.scheduler || !setup.cache || !setup.config || !setup.connectivity || !setup.keyStore ||
        !setup.openPreferences)
        throw std::invalid_argument("a stand-alone sync needs a scheduler, a cache, a configuration, "
                                    "connectivity, a key store and preferences");
}

std::vector<Override> standaloneOverrides(const StandaloneSyncSetup &setup,
                                          const std::shared_ptr<LocalPreferences> &preferences)
{
    SessionWiring session;
    session.preferences = preferences;
    std::vector<Override> overrides = sessionOverrides(session);
    overrides.push_back(apiConfigProvider.overrideWithValue(setup.config));
    overrides.push_back(secureStorageProvider.overrideWithValue(setup.keyStore));
    overrides.push_back(connectivityServiceProvider.overrideWithValue(setup.connectivity));
    overrides.push_back(syncEntityCacheProvider.overrideWithValue(setup.cache));
    overrides.push_back(syncPreferencesProvider.overrideWithValue(preferences));
    // Resolved through ref, because the queue belongs to the container that these overrides are
    // still being collected for.
    overrides.push_back(outboxWriterProvider.overrideWith(
        [](Ref &ref) -> std::shared_ptr<OutboxWriter> { return ref.read(offlineQueueServiceProvider); }));
    // No sync service runs here: the run itself is the sync the client would ask for.
    overrides.push_back(requestSyncProvider.overrideWithValue(std::function<void()>([] {})));
    for (const Override &override : setup.overrides)
        overrides.push_back(override);
    return overrides;
}

// Keeps the service while its forced cycle runs.
QCoro::Task<> forcedCycleOf(std::shared_ptr<SyncService> sync)
{
    if (!sync)
        co_return;
    // A local of this coroutine, so the host lives until the forced cycle ends. Returning the
    // host's task directly would destroy the host while the task still needs it.
    SyncServiceHost host(*sync);
    co_await host.syncNowForced();
}

} // namespace

WiredStandaloneSyncSession::WiredStandaloneSyncSession(StandaloneSyncSetup setup) : m_setup(std::move(setup))
{
    requireSetup(m_setup);
}

WiredStandaloneSyncSession::~WiredStandaloneSyncSession()
{
    // The outbox refers to the queue and to the container by plain reference and pointer, so it
    // goes before them. After dispose() these resets find nothing left to do.
    m_outbox.reset();
    m_feed.reset();
    m_authWatch.reset();
    m_container.reset();
}

// The headless sync holds the session for the whole of each call, so `this` outlives every await.
QCoro::Task<> WiredStandaloneSyncSession::open()
{
    // The steps build on each other: the device id is loaded from the opened preferences, and the
    // container is made only once the parts its overrides hand out are ready.
    co_await m_setup.config->initialize();
    m_preferences = co_await m_setup.openPreferences();
    co_await m_setup.connectivity->init();
    co_await m_setup.cache->ready();
    const QString deviceId = co_await loadOrCreateDeviceId(m_preferences);

    m_container =
        std::make_unique<ProviderContainer>(*m_setup.scheduler, standaloneOverrides(m_setup, m_preferences));
    // Set before the queue is read, so whatever is created along with the queue already finds the
    // device id.
    m_container->notifier(deviceIdProvider).set(deviceId);
    m_queue = m_container->read(offlineQueueServiceProvider);
    m_authWatch = std::make_shared<ProviderSubscription<AuthState>>(m_container->watch(authStateProvider));
}

QCoro::Task<bool> WiredStandaloneSyncSession::isSignedIn()
{
    // Waits for the stored sign-in to load; read earlier, the state could say signed out for a
    // user who is signed in.
    const SharedFuture<> loaded = openedContainer().notifier(authStateProvider).ready();
    co_await loaded;
    co_return openedContainer().read(authStateProvider).isSignedIn();
}

ConnectivityStatus WiredStandaloneSyncSession::connectivity() const
{
    return m_setup.connectivity->effectiveStatus();
}

QCoro::Task<> WiredStandaloneSyncSession::prepareCache()
{
    const AuthState state = openedContainer().read(authStateProvider);
    // The queue and the feed work in the signed-in user's store.
    if (state.isSignedIn() && m_setup.cache->userId() != state.user->id)
        m_setup.cache->setUser(state.user->id);
    co_await m_setup.cache->prepare();
}

quint64 WiredStandaloneSyncSession::cacheGeneration() const
{
    return m_setup.cache->generation();
}

SyncOutbox &WiredStandaloneSyncSession::outbox()
{
    if (!m_outbox) {
        // Called before m_queue is dereferenced: without open() this throws instead of following
        // an empty pointer.
        ProviderContainer *container = &openedContainer();
        // The client is looked up whenever the outbox asks for it. The lambda holds a plain
        // pointer, so the outbox must not outlive the container.
        m_outbox = std::make_unique<QueueReplayOutbox>(
            *m_queue, [container] { return container->read(apiClientProvider); });
    }
    return *m_outbox;
}

SyncFeed &WiredStandaloneSyncSession::feed()
{
    // Made on first use and then kept; unlike the outbox, the feed is given its client once, at
    // this point.
    if (!m_feed)
        m_feed = std::make_unique<SyncFeedSource>(openedContainer().read(apiClientProvider), m_setup.cache,
                                                  m_preferences);
    return *m_feed;
}

QCoro::Task<> WiredStandaloneSyncSession::dispose()
{
    // What uses the container is released before the container itself. A second call finds
    // everything empty and does nothing.
    m_outbox.reset();
    m_feed.reset();
    m_authWatch.reset();
    // The container's disposal disposes the queue and retires the client.
    if (m_container)
        m_container->dispose();
    m_container.reset();
    m_queue.reset();
    co_return;
}

ProviderContainer &WiredStandaloneSyncSession::openedContainer() const
{
    if (!m_container)
        throw std::logic_error("the stand-alone sync set-up is not open");
    return *m_container;
}

std::function<std::unique_ptr<StandaloneSyncSession>()> standaloneSyncSessions(StandaloneSyncSetup setup)
{
    // The constructor checks too, but here an incomplete setup fails when the factory is made and
    // not at the first session.
    requireSetup(setup);
    return [setup] { return std::make_unique<WiredStandaloneSyncSession>(setup); };
}

RootContainerSyncHost::RootContainerSyncHost(std::function<ProviderContainer *()> container)
    : m_container(std::move(container))
{
}

std::shared_ptr<SyncService> RootContainerSyncHost::service() const
{
    // Asked anew on each call, since the container may appear, be replaced or be disposed between
    // calls. A missing callback counts as no container.
    ProviderContainer *container = m_container ? m_container() : nullptr;
    if (!container || container->isDisposed())
        return nullptr;
    return container->read(syncServiceProvider);
}

bool RootContainerSyncHost::isStarted() const
{
    const auto sync = service();
    return sync && sync->isStarted();
}

SharedFuture<> RootContainerSyncHost::started() const
{
    const auto sync = service();
    // Without a service the caller must not get a completed future, which would look like a start.
    return sync ? sync->started() : m_neverStarts.future();
}

QCoro::Task<> RootContainerSyncHost::syncNowForced()
{
    // The service is passed by value, so it stays alive for the whole cycle even if the container
    // drops it. Without one the task completes at once.
    return forcedCycleOf(service());
}

bool RootContainerSyncHost::mayStart() const
{
    ProviderContainer *container = m_container ? m_container() : nullptr;
    // Depends on the sign-in state alone, so this can be true before the service has been
    // attached.
    return container && !container->isDisposed() && container->read(authStateProvider).isSignedIn();
}

bool RootContainerSyncHost::isOffline() const
{
    const auto sync = service();
    // No service counts as offline, in line with a service that has no connectivity.
    return !sync || sync->isOffline();
}

} // namespace quellory
