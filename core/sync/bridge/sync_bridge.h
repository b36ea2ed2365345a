#pragma once

// The main window's side of "quellory.sync_bridge": secondary windows ask it for connectivity,
// tell it about queued changes and focus, and it relays every connectivity change to them.
#include "core/types/enums.h"
#include "platform/channels/window_bus.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quellory {

namespace sync_bridge_calls {
// Secondary window -> main window.
inline const QString outboxChanged = QStringLiteral("outbox_changed");
inline const QString windowFocus = QStringLiteral("window_focus");
inline const QString getConnectivity = QStringLiteral("get_connectivity");
// Main window -> each secondary window, with one bool argument (online).
inline const QString connectivity = QStringLiteral("quellory_connectivity");
} // namespace sync_bridge_calls

// A call on the sync bridge: {"method": name, "arguments": value}; "arguments" is left out when
// the call has none.
QCborValue syncBridgePayload(const QString &method, const QCborValue &arguments = {});
QCborValue syncBridgeArguments(const QCborValue &payload);

// What the main window does for each call. A missing connectivity callback means no connectivity
// service is attached; missing others make their calls do nothing.
struct SyncBridgeCallbacks {
    std::function<ConnectivityStatus()> connectivity;
    // Reload the outbox, then ask for a sync.
    std::function<QCoro::Task<>()> outboxChanged;
    std::function<void(const QString &windowId, bool focused)> focusChanged;
};

// The identifiers of every secondary window; may throw when they cannot be read.
using SecondaryWindowList = std::function<QStringList()>;

// Every window of `bus` except `mainWindowId`. The bus must outlive the list.
SecondaryWindowList secondaryWindowsOf(const WindowBus &bus, QString mainWindowId);

// The handler installed on the main window's endpoint. Shared: calls in flight keep it alive.
class SyncBridge {
public:
    SyncBridge(SyncBridgeCallbacks callbacks, SecondaryWindowList secondaryWindows);

    // Registers a new bridge's handler on `endpoint` and returns the bridge.
    static std::shared_ptr<SyncBridge> install(WindowBusEndpoint &endpoint, SyncBridgeCallbacks callbacks,
                                               SecondaryWindowList secondaryWindows);
    // Removes the handler from the endpoint it was installed on (if that endpoint still exists).
    void uninstall();
    bool isInstalled() const { return m_endpoint != nullptr; }

    // "outbox_changed" (none), "window_focus" ({"id", "focused"}, both required; none),
    // "get_connectivity" (bool: online). Anything else, or a malformed focus call, fails with a
    // ChannelError whose message starts with "sync bridge: ".
    QCoro::Task<QCborValue> handleCall(QString method, QCborValue arguments) const;

    // Tells every secondary window whether `status` is online. Never fails: each window that could
    // not be told is logged and the others are still told.
    QCoro::Task<> broadcastConnectivity(ConnectivityStatus status) const;

private:
    static QCoro::Task<QCborValue> outboxChanged(std::function<QCoro::Task<>()> callback);
    static QCoro::Task<> tellWindows(QPointer<WindowBusEndpoint> endpoint, QStringList windows, bool online);

    SyncBridgeCallbacks m_callbacks;
    SecondaryWindowList m_secondaryWindows;
    QPointer<WindowBusEndpoint> m_endpoint;
};

} // namespace quellory
