#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The signed-in user's organisations (rows of "organizations") and people (rows of "people"), under
// "/organizations" and "/people":
//   GET    /<kind>?include_archived=      → {"<kind>": [...]} in creation order; archived rows only when asked
//   POST   /<kind>                        → 201 and the record, every field present; 400 for a blank name
//   GET    /<kind>/:id                    → the record (a person with its organisation's "organization_name")
//   PUT    /<kind>/:id                    → the record; "expected_version" in the body, 409 when stale.
//                                           "clear_parent_organization": true drops the parent
//   DELETE /<kind>/:id?expected_version=  → 204; 409 when stale
//   POST   /<kind>/:id/archive, /unarchive → the record (restoring a deleted one is the trash's)
// Writes answer a person without "organization_name", as the service does.
class PeopleRoutes final : public EndpointFamily {
public:
    PeopleRoutes(QString kind, EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse list(const ServiceRequest &request) const;
    ServiceResponse create(const ServiceRequest &request) const;
    ServiceResponse read(const ServiceRequest &request) const;
    ServiceResponse update(const ServiceRequest &request) const;
    ServiceResponse remove(const ServiceRequest &request) const;
    ServiceResponse setArchived(const ServiceRequest &request, bool archived) const;
    bool isPeople() const;
    // The record as a read answers it: a person with its organisation's name.
    nlohmann::ordered_json listed(const QString &userId, nlohmann::ordered_json row) const;

    QString m_kind;
    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
