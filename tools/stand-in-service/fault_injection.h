#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <chrono>
#include <optional>
#include <vector>

namespace quellory {

// How the service misbehaves for a request that matches an armed fault.
enum class FaultKind {
    DropBeforeApply,  // the connection drops without an answer; the write never happens
    DropAfterApply,   // the write lands, then the connection drops: the client never learns it did
    Unavailable,      // 503, with "Retry-After" when asked for
    Delay,            // the request runs and is answered only after the delay
    NotHttp,          // bytes that are no HTTP answer (a TLS alert, as from a wrong port or a portal's
                      // proxy), then the connection closes; the write never happens
    RequestTimeout,   // 408 without running the request
    BadRequest,       // 400 without running the request: the service refuses what it was sent
    DeliveredTwice,   // the request runs twice (a proxy resent it); the second answer goes back
    RepeatedFeedPage, // a change feed read gets the page the user was given last time, as a stale
                      // cache would serve it; answered normally when there is none yet
    MissingRoute,     // 405 without running the request, as from a service that lacks the route
};

// One fault as it was applied to a request, for a test's account of what its run met.
struct FaultHit {
    FaultKind kind = FaultKind::DropBeforeApply;
    QString method;
    QString path;
};

struct FaultRule {
    FaultKind kind = FaultKind::DropBeforeApply;
    int count = 1;  // how many matching requests it hits; 0: every one until cleared
    QString method; // empty: any method
    QString path;   // empty: any path
    std::optional<int> retryAfterSeconds;
    // Delay: how long the answer waits. BadRequest: how long the refusal waits (none: at once).
    std::chrono::milliseconds delay{0};
};

// Faults armed by tests, applied by the HTTP server (they are about the wire, so calling
// StandInService::handle() directly never sees them). Control paths and the realtime stream are exempt.
class FaultInjection {
public:
    // Throws ServiceError 422 for a rule that cannot be applied.
    void arm(FaultRule rule);
    void clear() { m_rules.clear(); }
    bool isArmed() const { return !m_rules.empty(); }

    // The fault for this request, used up by one; nothing when it should be answered normally.
    std::optional<FaultRule> take(const ServiceRequest &request);
    // The server notes each fault it applied; the record stays until the service goes.
    void noteHit(FaultKind kind, const ServiceRequest &request);
    const std::vector<FaultHit> &hits() const { return m_hits; }
    int hitCount(FaultKind kind) const;
    static const char *nameOf(FaultKind kind);

    static ServiceResponse unavailable(const FaultRule &rule);

private:
    std::vector<FaultRule> m_rules;
    std::vector<FaultHit> m_hits;
};

// Hooks for tests that make the service misbehave (127.0.0.1 only and the run's secret, like every
// control):
//   POST   /test-control/fault {"kind", "count"?, "method"?, "path"?, "retry_after"?, "delay_ms"?} → 204
//          kind: "drop_before_apply", "drop_after_apply", "unavailable", "delay" (needs "delay_ms"),
//          "not_http", "request_timeout", "bad_request", "delivered_twice" or
//          "repeated_feed_page" or "missing_route"
//   DELETE /test-control/fault → 204, disarms every fault
class FaultInjectionRoutes final : public EndpointFamily {
public:
    explicit FaultInjectionRoutes(FaultInjection &faults) : m_faults(faults) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    FaultInjection &m_faults;
};

} // namespace quellory
