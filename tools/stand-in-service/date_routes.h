#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The items the user created on one day:
//   GET /dates/:date/entities?tz_offset_minutes=&tz_offset_hours=
//        → {"date", "entities": [{"entity_type", "entity_id", "title", "created_at"}], "total"}
//        The day is the date (YYYY-MM-DD) at the given offset from UTC (minutes; 0 without one);
//        tasks and notes count, oldest first. 400 for a date or an offset that does not read.
class DateRoutes final : public EndpointFamily {
public:
    DateRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
