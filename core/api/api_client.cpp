/*
 * Builds the HTTP clients of the program and the pieces they are wired from. Each builder fills
 * base options, starts from the same JSON headers and creates a client over a transport given by
 * the caller; the clients then differ in their interceptors. The main API client gets the full
 * chain, the refresh client just a rate limit gate, and the import client none. The small
 * factories at the end make the config, transport, gate, breaker and zones, which a caller creates
 * first and passes in, so what two clients share depends on passing the same pointer.
 */
#include "core/api/api_client.h"

#include "core/api/api_config.h"
#include "core/api/auth_interceptor.h"
#include "core/api/handlers/circuit_breaker.h"
#include "core/api/handlers/no_retry_zone_interceptor.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/api/handlers/rate_limit_gate.h"
#include "core/api/handlers/retry_interceptor.h"
#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"

#include <QRandomGenerator>

#include "core/api/handlers/get_coalescing_interceptor.h"
#include "core/api/handlers/idempotency_interceptor.h"

namespace quellory {

namespace {

HttpHeaders jsonHeaders(const QString &userAgent)
{
    HttpHeaders headers;
    headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    headers.set(QStringLiteral("Accept"), QStringLiteral("application/json"));
    headers.set(QStringLiteral("User-Agent"), userAgent);
    return headers;
}

// The network transport with the configuration's user agent, keeping that configuration alive.
class ConfiguredTransport final : public Transport {
public:
    // The overrides are built from *m_config, not from the parameter, which the move has already
    // emptied.
    ConfiguredTransport(std::shared_ptr<ApiConfig> config, Scheduler &scheduler)
        : m_config(std::move(config)), m_overrides(std::make_shared<NetworkTransport>(scheduler), *m_config)
    {
    }
    QCoro::Task<Response> send(RequestOptions options) override
    {
        return m_overrides.send(std::move(options));
    }

private:
    // Must stay declared before m_overrides: members are initialized in declaration order, and the
    // overrides are constructed from this config. Destruction runs in reverse, so the config also
    // outlives them.
    std::shared_ptr<ApiConfig> m_config;
    AppHttpOverrides m_overrides;
};

} // namespace

// Index i here names handler i in buildApiClient, so both lists must change together. With fewer
// names than handlers, a decorator lookup there would read past the end.
const QStringList &apiClientHandlerNames()
{
    static const QStringList names = {QStringLiteral("NoRetryZoneInterceptor"),
                                      QStringLiteral("RateLimitGate"),
                                      QStringLiteral("GetCoalescingInterceptor"),
                                      QStringLiteral("IdempotencyInterceptor"),
                                      QStringLiteral("IdempotencyAppliedInterceptor"),
                                      QStringLiteral("OfflineQueueInterceptor"),
                                      QStringLiteral("CircuitBreakerInterceptor"),
                                      QStringLiteral("RetryInterceptor"),
                                      QStringLiteral("AuthInterceptor")};
    return names;
}

// Needs a non-null scheduler, which is dereferenced unconditionally. The client is created before
// its handlers because several of them take a reference to it.
std::shared_ptr<HttpClient> buildApiClient(ApiClientParts parts)
{
    BaseOptions options;
    options.baseUrl = parts.baseUrl;
    options.headers = jsonHeaders(parts.userAgent);
    options.headers.set(QStringLiteral("X-Device-Id"), parts.deviceId);
    options.connectTimeout = kApiConnectTimeout;
    options.sendTimeout = kApiTransferTimeout;
    options.receiveTimeout = kApiTransferTimeout;
    options.responseType = ResponseType::json;
    auto client = std::make_shared<HttpClient>(parts.transport, std::move(options));

    Scheduler &scheduler = *parts.scheduler;
    // One hand-off object is shared by the idempotency-applied, offline queue and circuit breaker
    // handlers, so all three work on the same outbox link.
    const auto handOff = std::make_shared<OutboxHandOff>(parts.outbox);
    // The order of this list is the order of registration. When the caller gives no random source,
    // the retry handler gets one seeded from the global generator; passing one in makes its draws
    // repeatable.
    const std::vector<std::shared_ptr<Interceptor>> handlers = {
        std::make_shared<NoRetryZoneInterceptor>(parts.noRetryZones),
        parts.rateLimitGate,
        std::make_shared<GetCoalescingInterceptor>(*client),
        std::make_shared<IdempotencyInterceptor>(),
        std::make_shared<IdempotencyAppliedInterceptor>(*client, parts.requestSync, handOff),
        std::make_shared<OfflineQueueInterceptor>(parts.connectivity, handOff, parts.requestSync),
        std::make_shared<CircuitBreakerInterceptor>(scheduler, parts.defaultBreaker, handOff),
        std::make_shared<RetryInterceptor>(
            *client, scheduler,
            parts.random ? parts.random : seededUniformSource(QRandomGenerator::global()->generate64())),
        std::make_shared<AuthInterceptor>(*client, parts.session, scheduler.clock(), parts.breadcrumbs),
    };
    const QStringList &names = apiClientHandlerNames();
    // What the decorator returns is registered in place of the handler, so it can wrap or replace
    // it by name; without a decorator the handler goes in unchanged.
    for (std::size_t i = 0; i < handlers.size(); ++i)
        client->addInterceptor(parts.decorate ? parts.decorate(names[qsizetype(i)], handlers[i])
                                              : handlers[i]);
    return client;
}

// Leaves out the auth and retry handlers, so a token refresh cannot set off another refresh
// through its own chain. Both timeouts use the one refresh limit.
std::shared_ptr<HttpClient> buildAuthRefreshClient(std::shared_ptr<Transport> transport, QString baseUrl,
                                                   QString userAgent, std::shared_ptr<RateLimitGate> gate)
{
    BaseOptions options;
    options.baseUrl = std::move(baseUrl);
    options.headers = jsonHeaders(userAgent);
    options.connectTimeout = kAuthRefreshTimeout;
    options.receiveTimeout = kAuthRefreshTimeout;
    options.responseType = ResponseType::json;
    auto client = std::make_shared<HttpClient>(std::move(transport), std::move(options));
    client->addInterceptor(std::move(gate));
    return client;
}

// Read anew on each call. A variable that is unset, empty or only spaces falls back to the address
// compiled in.
QString importSourceBaseUrl()
{
    const QString configured = qEnvironmentVariable("QUELLORY_IMPORT_SOURCE_BASE_URL").trimmed();
    return configured.isEmpty() ? QStringLiteral(QUELLORY_IMPORT_SOURCE_BASE_URL) : configured;
}

std::shared_ptr<HttpClient> buildTodoistClient(std::shared_ptr<Transport> transport, QString userAgent)
{
    BaseOptions options;
    options.baseUrl = importSourceBaseUrl();
    options.headers = jsonHeaders(userAgent);
    options.connectTimeout = kImportConnectTimeout;
    options.receiveTimeout = kImportReceiveTimeout;
    options.responseType = ResponseType::json;
    // Error statuses arrive as ordinary responses, so callers have to check the status themselves.
    options.acceptAnyStatus = true;
    return std::make_shared<HttpClient>(std::move(transport), std::move(options));
}

// Takes a non-null client; force is handed straight to close.
void retireClient(std::shared_ptr<HttpClient> client, Scheduler & /*scheduler*/, bool force)
{
    client->close(force);
    // The client keeps itself until its last request settles; nothing waits on the scheduler.
    HttpClient &retired = *client;
    // The callback owns the client from here and drops it when run. The call goes through the
    // reference because the capture empties the pointer.
    retired.whenSettled([client = std::move(client)]() mutable { client.reset(); });
}

std::shared_ptr<ApiConfig> makeBuiltInApiConfig()
{
    return std::make_shared<ApiConfig>(ApiConfig::Dependencies{});
}

QString baseUrlOf(const ApiConfig &config)
{
    return config.baseUrl();
}

QString userAgentOf(const ApiConfig &config)
{
    return config.userAgentString();
}

std::shared_ptr<Transport> makeConfiguredTransport(std::shared_ptr<ApiConfig> config, Scheduler &scheduler)
{
    return std::make_shared<ConfiguredTransport>(std::move(config), scheduler);
}

std::shared_ptr<RateLimitGate> makeRateLimitGate(Scheduler &scheduler)
{
    return std::make_shared<RateLimitGate>(scheduler);
}

std::shared_ptr<CircuitBreaker> makeCircuitBreaker(Scheduler &scheduler)
{
    return std::make_shared<CircuitBreaker>(scheduler);
}

std::shared_ptr<NoRetryZones> makeNoRetryZones()
{
    return std::make_shared<NoRetryZones>();
}

} // namespace quellory
