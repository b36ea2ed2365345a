#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// Looking Back, over the stored rows of kind "memories":
//   GET /memories/today → {"memory": the newest stored row of kind "memories" not marked "is_hidden",
//                          or null}
//   GET /memories?limit=&cursor= → {"memories": newest "local_date" first, "next_cursor": the offset
//                          of the next page as text, or null}
//   POST /memories/:id/seen | /dismiss (marks "is_hidden") → 204
//   PUT /memories/:id/feedback {"value", "reason"} → the memory; DELETE clears it
//   DELETE /memories/:id → 204; DELETE /memories → {"removed": n}
//   POST /memories/dates/:date/hide, DELETE /memories/dates/2000-MM-DD/hide → 204
//   GET /memories/hidden-dates → {"dates": [{"month", "day"}]} (rows of "memory_hidden_dates")
//   GET /memories/suppressions → {"items": [...]} (rows of "memory_suppressions");
//   DELETE /memories/suppressions/:type/:id → 204
// The stand-in has no memory service of its own: a test or a script stores the rows it wants shown.
class MemoryRoutes final : public EndpointFamily {
public:
    MemoryRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse history(const ServiceRequest &request) const;
    ServiceResponse setFeedback(const ServiceRequest &request, bool clear) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
