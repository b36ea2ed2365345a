#include "tools/stand-in-service/memory_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

namespace quellory {

MemoryRoutes::MemoryRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts)
{
}

void MemoryRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/memories/today"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        nlohmann::ordered_json memory;
        for (const nlohmann::ordered_json &row : m_entities.all(QStringLiteral("memories"), userId)) {
            const auto hidden = row.find("is_hidden");
            if (hidden == row.end() || *hidden != true)
                memory = row;
        }
        return ServiceResponse::json({{"memory", memory}});
    });
}

} // namespace quellory
