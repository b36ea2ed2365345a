#include "core/api/api_providers.h"

namespace quellory {

namespace {

template <class T> T unprovided(const char *name)
{
    throw ProviderError(
        QStringLiteral("%1 has no implementation in this container").arg(QLatin1String(name)));
}

std::shared_ptr<HttpClient> buildWindowApiClient(Ref &ref)
{
    const auto config = ref.read(apiConfigProvider);
    ApiClientParts parts;
    parts.transport = ref.read(httpTransportProvider);
    parts.scheduler = &ref.scheduler();
    parts.baseUrl = baseUrlOf(*config);
    parts.userAgent = userAgentOf(*config);
    parts.deviceId = ref.read(deviceIdProvider);
    parts.noRetryZones = ref.read(noRetryZonesProvider);
    parts.rateLimitGate = ref.read(rateLimitGateProvider);
    parts.defaultBreaker = ref.read(defaultCircuitBreakerProvider);
    parts.connectivity = ref.read(connectivityViewProvider);
    parts.outbox = ref.read(outboxWriterProvider);
    parts.requestSync = ref.read(requestSyncProvider);
    parts.session = ref.read(authSessionProvider);
    parts.breadcrumbs = ref.read(breadcrumbSinkProvider);
    auto client = buildApiClient(std::move(parts));
    Scheduler *scheduler = &ref.scheduler();
    ref.onDispose([client, scheduler] { retireClient(client, *scheduler, false); });
    return client;
}

std::shared_ptr<HttpClient> buildWindowAuthRefreshClient(Ref &ref)
{
    const auto config = ref.read(apiConfigProvider);
    auto client = buildAuthRefreshClient(ref.read(httpTransportProvider), baseUrlOf(*config),
                                         userAgentOf(*config), ref.read(rateLimitGateProvider));
    Scheduler *scheduler = &ref.scheduler();
    ref.onDispose([client, scheduler] { retireClient(client, *scheduler, true); });
    return client;
}

std::shared_ptr<HttpClient> buildWindowTodoistClient(Ref &ref)
{
    const auto config = ref.read(apiConfigProvider);
    auto client = buildTodoistClient(ref.read(httpTransportProvider), userAgentOf(*config));
    Scheduler *scheduler = &ref.scheduler();
    ref.onDispose([client, scheduler] { retireClient(client, *scheduler, false); });
    return client;
}

} // namespace

const Provider<std::shared_ptr<ApiConfig>> apiConfigProvider(
    QStringLiteral("apiConfigProvider"), [](Ref &) { return makeBuiltInApiConfig(); }, KeepAlive::yes);

const Provider<std::shared_ptr<Transport>> httpTransportProvider(
    QStringLiteral("httpTransportProvider"),
    [](Ref &ref) -> std::shared_ptr<Transport> {
        return makeConfiguredTransport(ref.read(apiConfigProvider), ref.scheduler());
    },
    KeepAlive::yes);

const StateProvider<QString> deviceIdProvider(
    QStringLiteral("deviceIdProvider"), [](Ref &) { return QString(); }, KeepAlive::yes);

const Provider<std::shared_ptr<RateLimitGate>> rateLimitGateProvider(
    QStringLiteral("rateLimitGateProvider"), [](Ref &ref) { return makeRateLimitGate(ref.scheduler()); },
    KeepAlive::yes);

const Provider<std::shared_ptr<CircuitBreaker>> defaultCircuitBreakerProvider(
    QStringLiteral("defaultCircuitBreakerProvider"),
    [](Ref &ref) { return makeCircuitBreaker(ref.scheduler()); }, KeepAlive::yes);

const Provider<std::shared_ptr<NoRetryZones>> noRetryZonesProvider(
    QStringLiteral("noRetryZonesProvider"), [](Ref &) { return makeNoRetryZones(); }, KeepAlive::yes);

const Provider<std::shared_ptr<ConnectivityView>> connectivityViewProvider(
    QStringLiteral("connectivityViewProvider"),
    [](Ref &) { return unprovided<std::shared_ptr<ConnectivityView>>("connectivityViewProvider"); },
    KeepAlive::yes);

const Provider<std::shared_ptr<OutboxWriter>> outboxWriterProvider(
    QStringLiteral("outboxWriterProvider"),
    [](Ref &) { return unprovided<std::shared_ptr<OutboxWriter>>("outboxWriterProvider"); }, KeepAlive::yes);

const Provider<std::function<void()>> requestSyncProvider(
    QStringLiteral("requestSyncProvider"),
    [](Ref &) { return unprovided<std::function<void()>>("requestSyncProvider"); }, KeepAlive::yes);

const Provider<std::shared_ptr<AuthSession>> authSessionProvider(
    QStringLiteral("authSessionProvider"),
    [](Ref &) { return unprovided<std::shared_ptr<AuthSession>>("authSessionProvider"); }, KeepAlive::yes);

const Provider<BreadcrumbSink> breadcrumbSinkProvider(
    QStringLiteral("breadcrumbSinkProvider"), [](Ref &) { return BreadcrumbSink(); }, KeepAlive::yes);

const Provider<std::shared_ptr<HttpClient>> apiClientProvider(QStringLiteral("apiClientProvider"),
                                                              &buildWindowApiClient, KeepAlive::yes);

const Provider<std::shared_ptr<HttpClient>>
    authRefreshClientProvider(QStringLiteral("authRefreshClientProvider"), &buildWindowAuthRefreshClient,
                              KeepAlive::yes);

const Provider<std::shared_ptr<HttpClient>> todoistClientProvider(QStringLiteral("todoistClientProvider"),
                                                                 &buildWindowTodoistClient, KeepAlive::yes);

} // namespace quellory
