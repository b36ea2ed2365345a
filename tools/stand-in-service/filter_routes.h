#pragma once

#include "tools/stand-in-service/entity_routes.h"

namespace quellory {

// The signed-in user's saved filters, rows of the kind "filters":
//   GET    /filters                  → a JSON list by "sort_order", then "created_at", then "id"
//   POST   /filters {"name", "color"?, "criteria"}
//                                     → 201 and the filter, "is_default" false, placed behind the last;
//                                       400 for a blank name or criteria that are not an object
//   GET, PUT, DELETE /filters/:id     (writes may carry "expected_version"; "is_default" and
//                                       "sort_order" are not changed by a PUT)
//   POST   /filters/defaults          → the default filters, created when the user has none
//   POST   /filters/reorder {"filter_ids": [...]} → 204; the named filters take sort orders 0, 1, ...
class FilterRoutes final : public EntityRoutes {
public:
    FilterRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

protected:
    ServiceResponse list(const ServiceRequest &request) const override;
    nlohmann::ordered_json newRow(const nlohmann::ordered_json &body) const override;
    nlohmann::ordered_json changedFields(const nlohmann::ordered_json &body) const override;

private:
    std::vector<nlohmann::ordered_json> rowsOf(const QString &userId) const;
    ServiceResponse createDefaults(const ServiceRequest &request) const;
    ServiceResponse reorder(const ServiceRequest &request) const;
};

} // namespace quellory
