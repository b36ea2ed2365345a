/*
 * Connects calls from secondary windows, and a wake port, to the main window's sync service. The
 * constructor packs the services into callbacks for a shared bridge and forwards connectivity
 * changes through it; the destructor undoes both. Callbacks that use the sync service hold only a
 * raw pointer to it, so they check an alive token first.
 */
#include "core/sync/bridge/main_window_sync_bridge.h"

#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/service/sync_service.h"
#include "platform/async/detach.h"

namespace quellory {

namespace {

const QString kBridgeTag = QStringLiteral("SyncBridge");

// Takes its parameters by value so they live in the coroutine frame while the reload is pending.
// The token is read after the await because the owner can be destroyed meanwhile. A reload that
// throws skips the sync request.
QCoro::Task<> reloadThenSync(std::function<QCoro::Task<>()> reload, SyncService *sync, AliveToken alive)
{
    if (reload)
        co_await reload();
    if (alive)
        sync->requestSync();
}

} // namespace

MainWindowSyncBridge::MainWindowSyncBridge(WindowBusEndpoint &endpoint, SecondaryWindowList secondaryWindows,
                                           SyncService &sync,
                                           std::shared_ptr<ConnectivityService> connectivity,
                                           std::function<QCoro::Task<>()> reloadOutbox)
{
    SyncBridgeCallbacks callbacks;
    if (connectivity)
        callbacks.connectivity = [connectivity] { return connectivity->effectiveStatus(); };
    callbacks.outboxChanged = [reload = std::move(reloadOutbox), sync = &sync, alive = m_alive.token()] {
        return reloadThenSync(reload, sync, alive);
    };
    callbacks.focusChanged = [sync = &sync, alive = m_alive.token()](const QString &windowId, bool focused) {
        if (alive)
            sync->onWindowFocusChanged(windowId, focused);
    };
    m_bridge = SyncBridge::install(endpoint, std::move(callbacks), std::move(secondaryWindows));
    if (connectivity)
        m_connectivitySubscription =
            connectivity->statusStream().listen([bridge = m_bridge](ConnectivityStatus status) {
                // This closure can hold the bridge beyond its installation, so a status that
                // arrives after uninstall is dropped.
                if (bridge->isInstalled())
                    detach(bridge->broadcastConnectivity(status), kBridgeTag);
            });
}

MainWindowSyncBridge::~MainWindowSyncBridge()
{
    m_connectivitySubscription.cancel();
    m_bridge->uninstall();
}

SyncWakeRegistration::SyncWakeRegistration(SyncService &sync, NamedPortRegistry &ports) : m_ports(ports)
{
    m_port = NamedPortEndpoint::syncWake().registerPort(
        [sync = &sync, alive = m_alive.token()](const QCborArray &) {
            if (alive)
                detach(sync->syncNowForced(), QStringLiteral("HeadlessSync"));
        },
        m_ports);
}

SyncWakeRegistration::~SyncWakeRegistration()
{
    NamedPortEndpoint::syncWake().unregister(m_port, m_ports);
}

} // namespace quellory
