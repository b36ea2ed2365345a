#pragma once

#include "tools/stand-in-service/entity_routes.h"

namespace quellory {

// The signed-in user's goals, rows of the kind "goals" (each carries "user_id"):
//   GET    /goals?status=&include_archived=&limit=   → {"goals": [...]} by "sort_order", then "created_at"
//   POST   /goals {"title", "goal_type"?, ...}        → 201 and the goal; 400 for a blank title
//   GET, PUT, DELETE /goals/:id                       (PUT may carry "expected_version"; 409 on a stale one)
//   POST   /goals/:id/complete                        → the goal with "completed_at", "status" "completed",
//                                                       and {"gamification": {...}} beside its fields
//   POST   /goals/:id/uncomplete, /archive, /unarchive → the goal
//   GET    /goals/:id/progress                        → the logged values, newest first
//   POST   /goals/:id/progress {"value", "note"?}     → the goal with the new "current_value"
//   GET    /goals/:id/tasks                           → {"tasks": the tasks whose "goal_id" is it,
//                                                        "progress": {"completed", "total"}}
//   POST   /goals/reorder {"goal_ids": [...]}         → 204; the named goals take sort orders 0, 1, ...
class GoalRoutes final : public EndpointFamily {
public:
    GoalRoutes(EntityStore &entities, AccountStore &accounts) : m_entities(entities), m_accounts(accounts) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse list(const ServiceRequest &request) const;
    ServiceResponse create(const ServiceRequest &request) const;
    ServiceResponse change(const ServiceRequest &request, const nlohmann::ordered_json &fields) const;
    ServiceResponse complete(const ServiceRequest &request) const;
    ServiceResponse logProgress(const ServiceRequest &request) const;
    ServiceResponse progress(const ServiceRequest &request) const;
    ServiceResponse tasks(const ServiceRequest &request) const;
    ServiceResponse reorder(const ServiceRequest &request) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
