#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

// GET /health → {"status":"ok"}: lets scripts and tests see that the service is up.
class HealthRoutes final : public EndpointFamily {
public:
    void registerRoutes(ServiceRouter &router) override;
};

} // namespace quellory
