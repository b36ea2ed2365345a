#pragma once

// Kept free of the handlers' headers so that provider code (whose headers clash with some of them)
// can assemble clients through it.
#include "core/api/breadcrumb.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace quellory {

class ApiConfig;
class AuthSession;
class CircuitBreaker;
class ConnectivityView;
class HttpClient;
class Interceptor;
class NoRetryZones;
class OutboxWriter;
class RateLimitGate;
class Scheduler;
class Transport;

// Time-outs of the service client: the connection must stand within 8 s; sending and receiving may
// then each stall for up to 20 s.
inline constexpr std::chrono::milliseconds kApiConnectTimeout{8000};
inline constexpr std::chrono::milliseconds kApiTransferTimeout{20000};
// The refresh client gives up sooner: a session check must not hold the start-up for long.
inline constexpr std::chrono::milliseconds kAuthRefreshTimeout{6000};
// The import source's API is slower and answers large exports.
inline constexpr std::chrono::milliseconds kImportConnectTimeout{20000};
inline constexpr std::chrono::milliseconds kImportReceiveTimeout{40000};

// Lets a caller wrap each handler as it is added (tracing, tests); returns the handler to add.
using HandlerDecorator =
    std::function<std::shared_ptr<Interceptor>(const QString &name, std::shared_ptr<Interceptor> handler)>;

// The names of the service client's handlers, in chain order.
const QStringList &apiClientHandlerNames();

// Everything the service client is built from. The gate, the default breaker and the no-retry zones
// are the window's; the rest are the seams to the outbox, connectivity, sync and session.
struct ApiClientParts {
    std::shared_ptr<Transport> transport;
    Scheduler *scheduler = nullptr;
    QString baseUrl;
    QString userAgent;
    QString deviceId;
    std::shared_ptr<NoRetryZones> noRetryZones;
    std::shared_ptr<RateLimitGate> rateLimitGate;
    std::shared_ptr<CircuitBreaker> defaultBreaker;
    std::shared_ptr<ConnectivityView> connectivity;
    std::shared_ptr<OutboxWriter> outbox;
    std::function<void()> requestSync;
    std::shared_ptr<AuthSession> session;
    // Draws from [0, 1) for the retry jitter; a randomly seeded source when empty.
    std::function<double()> random;
    BreadcrumbSink breadcrumbs;
    HandlerDecorator decorate;
};

// The service client: base URL, JSON headers, device id, time-outs and the nine handlers in order
// (no-retry zone, rate-limit gate, GET coalescing, idempotency key, applied answer, offline queue,
// circuit breaker, retry, bearer authentication).
std::shared_ptr<HttpClient> buildApiClient(ApiClientParts parts);

// The client that refreshes and revokes tokens: base URL, JSON headers and user agent, 6 s time-outs
// and the rate-limit gate as its only handler; its callers send their own headers and handle their
// own failures.
std::shared_ptr<HttpClient> buildAuthRefreshClient(std::shared_ptr<Transport> transport, QString baseUrl,
                                                   QString userAgent, std::shared_ptr<RateLimitGate> gate);

// The import source's base URL: the setting QUELLORY_IMPORT_SOURCE_BASE_URL (environment), else the
// built-in address.
QString importSourceBaseUrl();

// The client for the import source's API: its own base URL, 20 s connect and 40 s receive time-outs,
// every status accepted as an answer and no handlers; the importer judges the answers itself.
std::shared_ptr<HttpClient> buildTodoistClient(std::shared_ptr<Transport> transport, QString userAgent);

// Closes `client` and keeps it alive until the requests still in flight have settled (at once when
// `force` aborts them), so that dropping the last owner does not cut them off. Pauses before
// re-sends end at once either way; `scheduler` is no longer used and stays for the callers.
void retireClient(std::shared_ptr<HttpClient> client, Scheduler &scheduler, bool force);

// The window's shared pieces, made where their full types are known.
std::shared_ptr<ApiConfig> makeBuiltInApiConfig();
QString baseUrlOf(const ApiConfig &config);
QString userAgentOf(const ApiConfig &config);
// The network with the configuration's user agent on requests that name none; keeps `config` alive.
std::shared_ptr<Transport> makeConfiguredTransport(std::shared_ptr<ApiConfig> config, Scheduler &scheduler);
std::shared_ptr<RateLimitGate> makeRateLimitGate(Scheduler &scheduler);
std::shared_ptr<CircuitBreaker> makeCircuitBreaker(Scheduler &scheduler);
std::shared_ptr<NoRetryZones> makeNoRetryZones();

} // namespace quellory
