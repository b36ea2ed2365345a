#pragma once

// The main window's side of the auth bridge, installed on the window's bus endpoint.
#include "platform/providers/providers.h"

#include <QPointer>

#include <memory>

namespace quellory {

class WindowBusEndpoint;

// Answers "quellory.auth_bridge" on `endpoint` for as long as it lives: "get_session" from the
// container's auth state once its restore finished, "refresh_session" through the container's
// token refresh coordinator. Both are looked up at each call, so after the root scope's rebuild
// the answers come from the new session, never from the disposed one. Must not outlive the
// container; destroying it uninstalls the handler.
class MainWindowAuthBridge {
public:
    MainWindowAuthBridge(ProviderContainer &container, WindowBusEndpoint &endpoint);
    ~MainWindowAuthBridge();
    MainWindowAuthBridge(const MainWindowAuthBridge &) = delete;
    MainWindowAuthBridge &operator=(const MainWindowAuthBridge &) = delete;

private:
    QPointer<WindowBusEndpoint> m_endpoint;
    // Cleared on destruction: calls still in flight stop reading the container.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
