#include "tools/stand-in-service/health_routes.h"

namespace quellory {

void HealthRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/health"), [](const ServiceRequest &) {
        return ServiceResponse::json({{"status", "ok"}});
    });
}

} // namespace quellory
