#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <memory>

namespace quellory {

class AccountStore;
class EntityStore;
template <typename Entry> class RowIndex;
struct SearchedRow;

// Quick find's searches over the signed-in user's tasks and notes: a case-insensitive match of the
// trimmed query inside the title, tasks first, each kind in creation order.
//   GET /search?q=&limit=&status=active|all&include_archived=true
//        → {"results": [{"id", "entity_type", "name", "subtitle", "due_date", "has_due_time",
//                        "priority", "completed_at", "archived", "matched_alias"}], "query", "degraded"}
//   GET /search/hybrid?q=&strategy=&limit=&debug=&status=&include_archived=
//        → {"results": [the same entries with "title" and no "matched_alias"], "query", "strategy",
//           "total_keyword_matches", "total_semantic_matches", "degraded"}
//   GET /search/mentions?q=&limit=&types=person,task,…
//        → {"results": [the "/search" entries over people, organisations, notes, tasks, projects,
//           areas, goals and habits, in that order, matching by name or title, archived ones left
//           out; a person's subtitle is its organisation, else its e-mail; a task's "Active" or
//           "Completed"], "query", "degraded"}
// "status=active" leaves out completed tasks; archived rows come only with include_archived=true.
// 400 without a "q".
class SearchRoutes final : public EndpointFamily {
public:
    SearchRoutes(EntityStore &entities, AccountStore &accounts);
    ~SearchRoutes() override;
    void registerRoutes(ServiceRouter &router) override;

private:
    EntityStore &m_entities;
    AccountStore &m_accounts;
    // Tasks and notes, with what "/search" and "/search/hybrid" read of them.
    std::unique_ptr<RowIndex<SearchedRow>> m_searched;
};

} // namespace quellory
