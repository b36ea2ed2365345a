#pragma once

#include "platform/http/interceptor.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>

namespace quellory {

// The no-retry zones of one client that are still running. A zone is open while the body given to
// runWithoutRetry runs and closed once it completes or fails.
class NoRetryZones {
public:
    std::int64_t open();
    void close(std::int64_t zone);
    bool isActive(std::int64_t zone) const;

private:
    std::int64_t m_nextZone = 1;
    std::set<std::int64_t> m_active;
};

// What a caller passes down to the requests it starts: the no-retry zone it runs in, if any. Passed
// explicitly so that work started inside a zone but sent after it closed is retried as usual.
class RequestContext {
public:
    static inline const QString zoneExtra = QStringLiteral("noRetryZone");

    RequestContext() = default;
    RequestContext(std::shared_ptr<NoRetryZones> zones, std::int64_t zone);

    // True while the zone this context belongs to is still open.
    bool isNoRetryActive() const;
    // Marks `options` as sent from this context.
    RequestOptions apply(RequestOptions options) const;

private:
    std::shared_ptr<NoRetryZones> m_zones;
    std::int64_t m_zone = 0;
};

// Heads the chain: a request sent from a context whose no-retry zone is still open gets "skipRetry".
class NoRetryZoneInterceptor : public Interceptor {
public:
    explicit NoRetryZoneInterceptor(std::shared_ptr<NoRetryZones> zones);

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override;

private:
    std::shared_ptr<NoRetryZones> m_zones;
};

namespace detail {

template <typename T>
QCoro::Task<T> runInZone(std::shared_ptr<NoRetryZones> zones, std::int64_t zone,
                         std::function<QCoro::Task<T>(RequestContext)> body)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await body(RequestContext(zones, zone));
            zones->close(zone);
        } else {
            T result = co_await body(RequestContext(zones, zone));
            zones->close(zone);
            co_return result;
        }
    } catch (...) {
        zones->close(zone);
        throw;
    }
}

} // namespace detail

// Runs `body` with a context whose requests are not retried while the body runs; the body's failure
// is passed on.
template <typename T>
QCoro::Task<T> runWithoutRetry(std::shared_ptr<NoRetryZones> zones,
                               std::function<QCoro::Task<T>(RequestContext)> body)
{
    const auto zone = zones->open();
    return detail::runInZone<T>(std::move(zones), zone, std::move(body));
}

} // namespace quellory
