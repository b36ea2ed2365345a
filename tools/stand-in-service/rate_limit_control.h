#pragma once

#include "tools/stand-in-service/service_router.h"

#include <optional>
#include <vector>

namespace quellory {

// A 429 that tests ask for: the next `count` requests that match answer "Too many requests" with
// "Retry-After" and, when `scope` is set, "X-RateLimit-Scope" (no scope: the service as a whole is busy).
// With `conflict` set ("contention", "idempotency_in_progress", ...) they answer 409
// {"conflict": code} with "Retry-After" instead: a busy row rather than a busy service.
struct RateLimitRule {
    QString scope;
    QString conflict;
    int retryAfterSeconds = 60;
    int count = 1;
    QString method; // empty: any method
    QString path;   // empty: any path
};

// Answers armed rules before routing. Requests to "/health" and "/test-control/..." always pass, so a
// test can still disarm what it armed.
// Whether a request matches a rule's method and path (empty: any); "/tasks/" and "/tasks" are one path.
bool requestMatches(const QString &method, const QString &path, const ServiceRequest &request);
// "/health" and "/test-control/..." pass every armed rule, so a test can still disarm what it armed.
bool isControlPath(const QString &path);

class RateLimitControl {
public:
    void arm(RateLimitRule rule);
    void clear() { m_rules.clear(); }

    std::optional<ServiceResponse> intercept(const ServiceRequest &request);

private:
    std::vector<RateLimitRule> m_rules;
};

} // namespace quellory
