#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// Today's Looking Back memory:
//   GET /memories/today → {"memory": the newest stored row of kind "memories" not marked "is_hidden",
//                          or null}
// The stand-in has no memory service of its own: a test or a script stores the rows it wants shown.
class MemoryRoutes final : public EndpointFamily {
public:
    MemoryRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
