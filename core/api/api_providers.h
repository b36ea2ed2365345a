#pragma once

#include "core/api/api_client.h"
#include "platform/providers/providers.h"

#include <functional>
#include <memory>

namespace quellory {

// The window's service configuration; start-up overrides it with the one it initialised.
extern const Provider<std::shared_ptr<ApiConfig>> apiConfigProvider;
// The low-level transport of every client of the window (the network, with the configuration's user
// agent on requests that name none).
extern const Provider<std::shared_ptr<Transport>> httpTransportProvider;
// The device identifier; start-up sets it from the stored one before the first request.
extern const StateProvider<QString> deviceIdProvider;

// Shared by every client of the window and reset at the session's scope end.
extern const Provider<std::shared_ptr<RateLimitGate>> rateLimitGateProvider;
extern const Provider<std::shared_ptr<CircuitBreaker>> defaultCircuitBreakerProvider;
extern const Provider<std::shared_ptr<NoRetryZones>> noRetryZonesProvider;

// Seams the sync, connectivity and session subsystems override; reading one that nobody provided
// fails with a ProviderError naming it.
extern const Provider<std::shared_ptr<ConnectivityView>> connectivityViewProvider;
extern const Provider<std::shared_ptr<OutboxWriter>> outboxWriterProvider;
// Asks the window's sync service for a sync with its default arguments.
extern const Provider<std::function<void()>> requestSyncProvider;
extern const Provider<std::shared_ptr<AuthSession>> authSessionProvider;
// Where the bearer handler's breadcrumbs go; drops them unless error reporting provides a sink.
extern const Provider<BreadcrumbSink> breadcrumbSinkProvider;

// The service client (buildApiClient). Disposing or invalidating it closes the client without force:
// requests in flight finish, new ones are refused.
extern const Provider<std::shared_ptr<HttpClient>> apiClientProvider;
// The token refresh and revocation client (buildAuthRefreshClient). Disposing it closes the client
// with force: requests in flight are aborted.
extern const Provider<std::shared_ptr<HttpClient>> authRefreshClientProvider;
// The import source's client (buildTodoistClient); disposing it closes the client without force.
extern const Provider<std::shared_ptr<HttpClient>> todoistClientProvider;

} // namespace quellory
