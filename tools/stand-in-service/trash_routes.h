#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The trash of the signed-in user: deleted rows that can still be restored, kept 30 days.
//   GET    /trash?limit=            → {"items": [{"entity_type", "id", "title", "deleted_at", "purge_at"}]},
//                                      newest deletion first, at most `limit` (500 when absent)
//   DELETE /trash/:kind/:id         → 204, the item can no longer be restored; 404 when not in the trash
//   DELETE /trash                   → {"deleted": n}, every item, however many the listing shows
//   POST   /notes/:id/restore, /people/:id/restore, /organizations/:id/restore (tags: TagRoutes)
//                                   → the restored row
class TrashRoutes final : public EndpointFamily {
public:
    static constexpr int kKeptDays = 30;

    TrashRoutes(EntityStore &entities, AccountStore &accounts) : m_entities(entities), m_accounts(accounts) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
