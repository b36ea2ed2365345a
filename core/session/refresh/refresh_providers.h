#pragma once

// Forward declarations only: the provider container's headers cannot share a file with the record
// headers that the coordinator's pull in.
#include "platform/providers/providers.h"

#include <functional>
#include <memory>

namespace quellory {

class HttpClient;
class KeyStore;
class Scheduler;
class SecureStorage;
class SessionRevocations;
class ShellSessionMirror;
class TokenRefreshCoordinator;

// What the coordinator and the revocations are built from. The app's wiring overrides each with
// its own provider's value (the refresh client, the secure storage service, the key store, the
// shell mirror, the widget reload); reading one that was not wired fails.
extern const Provider<std::shared_ptr<HttpClient>> sessionRefreshClientProvider;
extern const Provider<std::shared_ptr<SecureStorage>> sessionSecureStorageProvider;
extern const Provider<std::shared_ptr<KeyStore>> sessionKeyStoreProvider;
// None by default: no shell in this process.
extern const Provider<std::shared_ptr<ShellSessionMirror>> sessionShellMirrorProvider;
// Does nothing by default.
extern const Provider<std::function<void()>> reloadAllWidgetsNowProvider;

// The window's coordinator; disposing the provider closes its token stream.
extern const Provider<std::shared_ptr<TokenRefreshCoordinator>> tokenRefreshCoordinatorProvider;
// Start-up injects the run-long instance (SessionRevocations::start). Otherwise one is built from
// the refresh client (its base URL is the server) and the key store; it neither listens to
// connectivity nor drains at creation, and goes with the provider.
extern const Provider<std::shared_ptr<SessionRevocations>> sessionRevocationsProvider;

} // namespace quellory
