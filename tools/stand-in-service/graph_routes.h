#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The graph's project ranking for a task or note that has no project yet:
//   GET /graph/project-ranking?entity_type=task|note&entity_id=
//        → {"available", "projects": [{"project_id", "nearby": [{"entity_type", "title"}], "nearby_count"}],
//           "suggested_project_id"}
// A project ranks by its open tasks and notes whose titles share a word of three letters or more
// with the item's title, most first (then by project name); "nearby" holds up to three of them.
// Archived projects and projects with no such item are left out; "available" is false when none
// ranks. 400 without a known entity type or an identifier, 404 for an unknown item.
class GraphRoutes final : public EndpointFamily {
public:
    GraphRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse projectRanking(const ServiceRequest &request) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
