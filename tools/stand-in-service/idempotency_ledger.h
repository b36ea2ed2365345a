#pragma once

#include "tools/stand-in-service/service_router.h"

#include <optional>

namespace quellory {

class ServiceStore;

// Remembers the answers to writes that carried an "Idempotency-Key", per user, so a write sent again
// (a retry after a lost answer, an outbox replay) is not applied twice. A repeat answers 409
// {"conflict": "idempotency_applied"} when the client sent "X-Idempotency-Accept-Applied: 1", and the
// first answer again otherwise. A key reused for a different method, path or body answers 422. Only
// successful answers are kept: a failed write may be sent again with the same key and run for real.
class IdempotencyLedger {
public:
    explicit IdempotencyLedger(ServiceStore &store);

    // The answer for a repeated write, or nothing when the request should run.
    std::optional<ServiceResponse> replay(const ServiceRequest &request, const QString &userScope) const;
    void record(const ServiceRequest &request, const QString &userScope, const ServiceResponse &response);

private:
    ServiceStore &m_store;
};

} // namespace quellory
