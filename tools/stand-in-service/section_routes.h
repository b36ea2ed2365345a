#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The signed-in user's sections, rows of the kind "sections":
//   GET    /sections                       → every live section, as a list
//   POST   /sections {"id"?, "name", "project_id"}
//                                          → 201 and the section, placed 1000 behind its project's last;
//                                            400 without a name or project
//   GET, PUT, DELETE /sections/:id         (PUT takes "name"?, "is_collapsed"?, "expected_version"?)
//   POST   /sections/reorder {"project_id", "section_ids": [...]}
//                                          → 204; the named sections of the project take 0, 1000, 2000, ...
class SectionRoutes final : public EndpointFamily {
public:
    SectionRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse list(const ServiceRequest &request) const;
    ServiceResponse create(const ServiceRequest &request) const;
    ServiceResponse update(const ServiceRequest &request) const;
    ServiceResponse reorder(const ServiceRequest &request) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
