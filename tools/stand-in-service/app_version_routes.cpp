#include "tools/stand-in-service/app_version_routes.h"

namespace quellory {

void AppVersionRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/app/version"),
               [this](const ServiceRequest &) { return ServiceResponse::json(m_manifest); });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/app-version"),
               [this](const ServiceRequest &request) {
                   m_manifest = request.json();
                   return ServiceResponse::json(nlohmann::ordered_json{{"ok", true}});
               });
}

} // namespace quellory
