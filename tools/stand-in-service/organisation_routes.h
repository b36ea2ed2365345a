#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The signed-in user's favourites and area tree. Favourites are rows of the kind "favorites"; areas
// and projects are rows of "areas" and "projects" (created through the entity store).
//   GET    /favorites                      → [{"id", "entity_id", "entity_type", "sort_order", "created_at"}]
//                                            by sort order, then creation
//   POST   /favorites {"entity_id", "entity_type"}
//                                          → 201 and the favourite, placed 1000 behind the last; 200 and
//                                            the listed one when the pair is already a favourite
//   DELETE /favorites/:type/:entityId      → 204; 404 when the pair is not listed
//   PUT    /favorites/reorder {"items": [{"entity_id", "entity_type"}]}
//                                          → the list with the named pairs at sort orders 0, 1, 2, ... and
//                                            the others behind them
//   GET    /areas/with-projects            → the live areas by sort order, then id, each with its live
//                                            top-level projects by sort order and their live sub-projects
//   POST   /areas/reorder {"area_ids": [...]} → 204; the named areas take sort orders 0, 1, 2, ...;
//                                            unknown ids are skipped
//   POST   /areas {"id"?, "name", "color"?, "icon"?}
//                                          → 201 and the area, placed one behind the last live area;
//                                            400 for a blank name, 409 when the id is taken
//   GET    /areas/:id                      → the area; 404 unknown, 410 deleted
//   GET    /areas                          → the live areas by sort order
//   PUT    /areas/:id {"name"?, "color"?, "icon"?, "sort_order"?, "default_tab"?, "archived"?,
//                      "expected_version"?}
//                                          → the area; an empty colour or icon clears it; "archived" sets or
//                                            clears "archived_at"; 400 for a blank name
//   DELETE /areas/:id?move_projects_to=    → 204; every project of the area (archived and sub-projects
//                                            too) moves to the destination behind its projects, keeping
//                                            their order; tasks and notes filed in the area lose it.
//                                            409 when the area holds projects and no destination is given;
//                                            400 when the destination is the area itself or not a live area
//   GET    /projects                       → every project (archived ones too) in creation order
//   POST   /projects {"id"?, "name", "color"?, "area_id"?, "parent_project_id"?}
//                                          → 201 and the project, placed behind its siblings; 400 for a
//                                            blank name, 409 when the id is taken
//   GET    /projects/:id                   → the project; 404 unknown, 410 deleted
//   PUT    /projects/:id {"name"?, "color"?, "view_mode"?, "default_tab"?, "archived"?, "expected_version"?}
//                                          → the project; an empty colour clears it; "archived" sets or
//                                            clears "archived_at"
//   DELETE /projects/:id                   → 204; its sub-projects and the sections of both go too; their
//                                            tasks and notes lose the project (and the section)
//   POST   /projects/reorder {"area_id"?, "parent_project_id"?, "project_ids": [...]}
//                                          → 204; the named projects take sort orders 0, 1, 2, ...
// 400 for a body of the wrong shape.
// The user's system area ("is_system"), made as "Journal" behind the live areas when there is none;
// `made` tells which.
nlohmann::ordered_json journalAreaOf(EntityStore &entities, const QString &userId, bool *made = nullptr);

class OrganisationRoutes final : public EndpointFamily {
public:
    OrganisationRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse listFavorites(const ServiceRequest &request) const;
    ServiceResponse addFavorite(const ServiceRequest &request) const;
    ServiceResponse removeFavorite(const ServiceRequest &request) const;
    ServiceResponse reorderFavorites(const ServiceRequest &request) const;
    ServiceResponse areasWithProjects(const ServiceRequest &request) const;
    ServiceResponse reorderAreas(const ServiceRequest &request) const;
    ServiceResponse createArea(const ServiceRequest &request) const;
    // POST "/areas/journal": the account's system area, made ("Journal") when it has none.
    ServiceResponse ensureJournalArea(const ServiceRequest &request) const;
    ServiceResponse getArea(const ServiceRequest &request) const;
    ServiceResponse updateArea(const ServiceRequest &request) const;
    ServiceResponse deleteArea(const ServiceRequest &request) const;
    ServiceResponse listAreas(const ServiceRequest &request) const;
    ServiceResponse listProjects(const ServiceRequest &request) const;
    ServiceResponse updateProject(const ServiceRequest &request) const;
    ServiceResponse deleteProject(const ServiceRequest &request) const;
    ServiceResponse reorderProjects(const ServiceRequest &request) const;
    ServiceResponse createProject(const ServiceRequest &request) const;

    // The user's favourite rows in list order.
    std::vector<nlohmann::ordered_json> favoriteRows(const QString &userId) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
