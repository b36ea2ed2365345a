#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// Stores a new active item of the user with `fields` over the defaults (a "context" "fact" seen
// once) and answers it.
nlohmann::ordered_json createKnowledgeEntity(EntityStore &entities, const QString &userId, const QString &now,
                                             const nlohmann::ordered_json &fields);

// What the assistant knows about the signed-in user: items (rows of the kind "knowledge_entities")
// and proposed changes ("knowledge_patches"). A test or a script stores the rows it wants shown.
//   GET    /knowledge/profile/summary      → {"summary": "Knows <n> things about you." or "" without
//                                             items, "core_facts": the pinned items as
//                                             {"category", "content", "entity_id"}}
//   GET    /knowledge/entities             → the active items, oldest first
//   POST   /knowledge/entities/:id/pin     → the item, pinned now; DELETE unpins it
//   DELETE /knowledge/entities/:id         → 204; 404 for an unknown item
//   DELETE /knowledge/entities/all         → {"deleted_count": n}; the pending proposals go too
//   GET    /knowledge/patches              → the pending proposals, oldest first
//   GET    /knowledge/patches/stats        → {"pending_count": n}
//   POST   /knowledge/patches/:id {"action": "approve" | "reject"}
//          → approving a "create" makes the item from "proposed_content" and answers it, an
//            "update" merges it into the item it names and answers that, a "delete" removes the
//            item and answers null; rejecting answers null. 400 for another action, 404 for a
//            proposal that is unknown or no longer pending.
class KnowledgeRoutes final : public EndpointFamily {
public:
    KnowledgeRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse summary(const ServiceRequest &request) const;
    ServiceResponse setPinned(const ServiceRequest &request, bool pinned) const;
    ServiceResponse clearAll(const ServiceRequest &request) const;
    ServiceResponse review(const ServiceRequest &request) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
