#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The signed-in user's links of tags to items, rows of the kind "entity_tag_associations" (created
// through the entity store with "entity_type", "entity_id" and "tag_id"):
//   GET /tags/associations → {"associations": [the stored rows in creation order]}
class TagAssociationRoutes final : public EndpointFamily {
public:
    TagAssociationRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

    static const QString kind;

private:
    ServiceResponse listAssociations(const ServiceRequest &request) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
