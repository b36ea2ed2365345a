#pragma once

#include <map>

#include "tools/stand-in-service/stand_in_service.h"

#include <nlohmann/json.hpp>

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
//   GET /graph/edges[?context_type=&context_id=&scope=nearby] and
//   GET /graph/connections?context_type=&context_id=
//        → {"edges": [{"link_id", "source_type", "source_id", "target_type", "target_id", "link_type",
//           "relation_type", "source_kind", "relevance", "tier", "relationship_state", "feedback_verdict",
//           "explanation"}], "nodes": [{"id", "type", "title", "subtitle", "is_completed", "canonical_id",
//           "stacked_ids", "stack_count"}], "total", "truncated", "nodes_truncated", "scope_limited"}
// The user's links (in force and suggested) and the structure of tasks and notes (their project and
// area) between the items that are neither deleted nor archived. With a context the answer keeps the
// context item, its neighbours and (for the edges) the neighbours' own links; /graph/connections
// leaves out suggested links. 400 for a context of an unknown kind, 404 for an unknown context item.
//   GET /graph/discoveries[?since=&cursor=] → {"found_recently": {"since", "total", "truncated",
//           "items": [{"id", "source", "target", "weight", "link_type", "relation_type", "explanation"}],
//           "next_cursor"?}, "needs_a_home": {"total", "items": [endpoint + "created_at"]},
//           "people": {"total", "items": [{"person_id", "name", "item_count", "recent_items"}]}}
//   POST /test-control/graph/connections-page {"size"} → 204: "/graph/connections" answers `size`
//           edges a page from now on ("cursor" is the offset, "next_cursor" while more remain),
//           each page with the context and the nodes its edges reach.
// Found: the suggested links made since "since" (7 days back when absent), heaviest first, 20 a
// page ("cursor" is the offset). Needs a home: open tasks and active notes in no area or project,
// the newest 5 and the count of all. People: those linked to an item in the last 30 days, with 5 of
// their items. An endpoint is {"entity_type",
// "entity_id", "canonical_id", "title", "stack_count", "is_completed", "completed_at"}.
class GraphRoutes final : public EndpointFamily {
public:
    GraphRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse projectRanking(const ServiceRequest &request) const;
    ServiceResponse graphPage(const ServiceRequest &request, bool connectionsOnly) const;
    ServiceResponse discoveries(const ServiceRequest &request) const;
    nlohmann::ordered_json endpoint(const QString &userId, const QString &kind, const QString &id) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
    // Edges a page of "/graph/connections" holds, by user; unset: all in one page.
    std::map<QString, int> m_connectionsPageSize;
};

} // namespace quellory
