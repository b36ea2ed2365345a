/*
 * Installs a bus handler that answers auth bridge calls from the window's container. Each message
 * builds a new handler over the notifier and coordinator of that moment, and a flag shared with
 * the bridge object guards each use of the container.
 */
#include "core/session/wiring/main_window_auth_bridge.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/bridge/bridge_protocol.h"
#include "core/session/refresh/refresh_providers.h"
#include "core/session/wiring/auth_state_bridge.h"

namespace quellory {

namespace {

bool readable(const ProviderContainer *container, const std::shared_ptr<bool> &alive)
{
    // The flag is tested first: once it is false the container may be gone, and the pointer must
    // not be followed.
    return *alive && !container->isDisposed();
}

std::shared_ptr<const AuthBridgeHandler> currentHandler(ProviderContainer *container,
                                                        std::shared_ptr<bool> alive)
{
    if (!readable(container, alive))
        return nullptr;
    CurrentAuthCore currentCore = [container, alive]() -> std::shared_ptr<AuthStateCore> {
        // Checked again because this reader also runs after a wait, when the bridge may have been
        // destroyed.
        if (!readable(container, alive))
            return nullptr;
        return container->notifier(authStateProvider).coreHandle();
    };
    return makeAuthBridgeHandler(makeAuthStateBridgeSession(std::move(currentCore)),
                                 container->read(tokenRefreshCoordinatorProvider));
}

} // namespace

MainWindowAuthBridge::MainWindowAuthBridge(ProviderContainer &container, WindowBusEndpoint &endpoint)
    : m_endpoint(&endpoint)
{
    endpoint.setHandler(
        window_channels::authBridge, [container = &container, alive = m_alive](WindowMessage message) {
            return answerAuthBridge(currentHandler(container, alive), bridgeCallMethod(message.payload));
        });
}

MainWindowAuthBridge::~MainWindowAuthBridge()
{
    *m_alive = false;
    // Null when the endpoint was destroyed first.
    if (m_endpoint)
        m_endpoint->removeHandler(window_channels::authBridge);
}

} // namespace quellory
