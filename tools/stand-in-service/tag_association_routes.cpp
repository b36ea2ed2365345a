#include "tools/stand-in-service/tag_association_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

namespace quellory {

const QString TagAssociationRoutes::kind = QStringLiteral("entity_tag_associations");

TagAssociationRoutes::TagAssociationRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts)
{
}

void TagAssociationRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/tags/associations"),
               [this](const ServiceRequest &request) { return listAssociations(request); });
}

ServiceResponse TagAssociationRoutes::listAssociations(const ServiceRequest &request) const
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (auto &row : m_entities.all(kind, m_accounts.requireUser(request)))
        rows.push_back(std::move(row));
    return ServiceResponse::json(nlohmann::ordered_json{{"associations", std::move(rows)}});
}

} // namespace quellory
