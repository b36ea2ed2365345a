#pragma once

// Wires the sync bridge and the wake port to the main window's sync service for as long as the
// service is started: create these on SyncService::attach, destroy them on SyncService::stop.
#include "core/sync/bridge/sync_bridge.h"
#include "core/types/named_port.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace quellory {

class ConnectivityService;
class SyncService;

// The handler of "quellory.sync_bridge" over the main window's services, plus the relay of every
// connectivity change to the secondary windows. Uninstalls itself when destroyed.
class MainWindowSyncBridge {
public:
    // `connectivity` may be null (answers false). `reloadOutbox` reads the outbox from the store
    // again (OfflineQueueService::loadOutbox); may be empty. `sync` must outlive this object.
    MainWindowSyncBridge(WindowBusEndpoint &endpoint, SecondaryWindowList secondaryWindows, SyncService &sync,
                         std::shared_ptr<ConnectivityService> connectivity,
                         std::function<QCoro::Task<>()> reloadOutbox);
    ~MainWindowSyncBridge();
    MainWindowSyncBridge(const MainWindowSyncBridge &) = delete;
    MainWindowSyncBridge &operator=(const MainWindowSyncBridge &) = delete;

    const SyncBridge &bridge() const { return *m_bridge; }

private:
    std::shared_ptr<SyncBridge> m_bridge;
    StreamSubscription m_connectivitySubscription;
    AliveFlag m_alive;
};

// The wake port "app.getquellory/sync_wake" of a started sync service: each call is acknowledged
// at once and then runs a forced sync in this engine. Unregisters itself when destroyed.
class SyncWakeRegistration {
public:
    explicit SyncWakeRegistration(SyncService &sync,
                                  NamedPortRegistry &ports = NamedPortRegistry::instance());
    ~SyncWakeRegistration();
    SyncWakeRegistration(const SyncWakeRegistration &) = delete;
    SyncWakeRegistration &operator=(const SyncWakeRegistration &) = delete;

private:
    NamedPortRegistry &m_ports;
    ReceivePort m_port;
    AliveFlag m_alive;
};

} // namespace quellory
