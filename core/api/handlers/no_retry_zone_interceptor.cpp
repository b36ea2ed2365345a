/*
 * Numbers the stretches of work whose requests must not be retried and flags requests sent within
 * them. RequestContext::apply stamps the zone number on a request, and the interceptor checks it
 * at sending time, so a request sent after its zone closed goes out without "skipRetry".
 */
#include "core/api/handlers/no_retry_zone_interceptor.h"

namespace quellory {

std::int64_t NoRetryZones::open()
{
    // Numbers only grow, so a late request stamped with a closed zone cannot match a newer one.
    const auto zone = m_nextZone++;
    m_active.insert(zone);
    return zone;
}

void NoRetryZones::close(std::int64_t zone)
{
    m_active.erase(zone);
}

bool NoRetryZones::isActive(std::int64_t zone) const
{
    return m_active.contains(zone);
}

RequestContext::RequestContext(std::shared_ptr<NoRetryZones> zones, std::int64_t zone)
    : m_zones(std::move(zones)), m_zone(zone)
{
}

bool RequestContext::isNoRetryActive() const
{
    return m_zones && m_zones->isActive(m_zone);
}

RequestOptions RequestContext::apply(RequestOptions options) const
{
    if (m_zones)
        options.extras.set(zoneExtra, m_zone);
    return options;
}

NoRetryZoneInterceptor::NoRetryZoneInterceptor(std::shared_ptr<NoRetryZones> zones)
    : m_zones(std::move(zones))
{
}

QCoro::Task<Interceptor::RequestResult> NoRetryZoneInterceptor::onRequest(RequestOptions options)
{
    const auto zone = options.extras.integer(RequestContext::zoneExtra);
    if (zone && m_zones->isActive(*zone))
        options.extras.set(QStringLiteral("skipRetry"), true);
    co_return Next<RequestOptions>{std::move(options)};
}

} // namespace quellory
