#pragma once

// A secondary window's side of "quellory.sync_bridge": it tells the main window about queued
// changes and focus, asks it for connectivity, and follows its connectivity relays.
#include "core/session/bridge/bridge_protocol.h"
#include "core/types/bridged_connectivity_source.h"

#include <QCborValue>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class SecondarySyncBridge {
public:
    // `relays` receives every "quellory_connectivity" the main window sends; may be null.
    SecondarySyncBridge(MainWindowLink link, std::shared_ptr<BridgedConnectivitySource> relays);
    // Removes the relay handler from this window's endpoint.
    ~SecondarySyncBridge();
    SecondarySyncBridge(const SecondarySyncBridge &) = delete;
    SecondarySyncBridge &operator=(const SecondarySyncBridge &) = delete;

    // Both send without waiting; a failure is logged, never thrown.
    void notifyOutboxChanged() const;
    void notifyFocus(bool focused) const;
    // For OfflineQueueOptions::onNewOperation.
    std::function<void()> outboxChangedNotifier() const;

    // The main window's answer to "get_connectivity": none when it is not a bool. A failed call
    // fails (BridgedConnectivityProbe logs it and counts it as online).
    QCoro::Task<std::optional<bool>> askConnectivity() const;

private:
    MainWindowLink m_link;
};

} // namespace quellory
