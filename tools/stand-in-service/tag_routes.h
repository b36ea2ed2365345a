#pragma once

#include "tools/stand-in-service/entity_routes.h"

#include <QHash>
#include <QStringList>

namespace quellory {

// The signed-in user's tags, rows of the kind "tags", and their links to items (rows of
// TagAssociationRoutes::kind):
//   GET    /tags                         → {"tags": [...]} by "sort_order", then "created_at", then "id"
//   POST   /tags {"name", "color"?}      → 201 and the tag ("usage_count" 0, placed behind the last);
//                                          400 for a blank name
//   GET, PUT, DELETE /tags/:id           (PUT changes "name" and "color"; writes may carry
//                                          "expected_version"); a delete takes the tag's links along
//   POST   /tags/:id/restore             → the tag back with the links it had
//   POST   /tags/:id/merge {"source_tag_ids": [...]}
//                                        → {"tag", "links_moved", "tags_merged"}: the sources' links move to
//                                          the target (once per item), the sources are deleted
//   POST   /tags/reorder {"tag_ids": [...]} → 204; the named tags take sort orders 0, 1, ...
//   PUT    /tags/:kind/:entityId {"tag_ids": [...]} → 204; the item's links are these
//   POST   /tags/note/:noteId/:tagId     → 204; the note carries the tag (once)
//   GET    /search/tag-contents/:id      → {"tag_id", "tag_name", one list per kind, "totals"}
// A link change sets "usage_count" of the tags it touches to the number of their links.
// Links the item to the tags of these names, making the ones missing; a name matches a tag whatever
// its case and outer blanks. Answers the names that could not be added (blank ones).
QStringList tagItemByNames(EntityStore &entities, const QString &userId, const QString &entityType,
                           const QString &entityId, const QStringList &names);

class TagRoutes final : public EntityRoutes {
public:
    TagRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

protected:
    ServiceResponse list(const ServiceRequest &request) const override;
    nlohmann::ordered_json newRow(const nlohmann::ordered_json &body) const override;
    nlohmann::ordered_json changedFields(const nlohmann::ordered_json &body) const override;
    ServiceResponse remove(const ServiceRequest &request) override;

private:
    std::vector<nlohmann::ordered_json> rowsOf(const QString &userId) const;
    std::vector<nlohmann::ordered_json> linksOf(const QString &userId) const;
    void recount(const QString &userId, const QSet<QString> &tagIds) const;
    ServiceResponse restore(const ServiceRequest &request);
    ServiceResponse merge(const ServiceRequest &request) const;
    ServiceResponse reorder(const ServiceRequest &request) const;
    ServiceResponse setEntityTags(const ServiceRequest &request) const;
    ServiceResponse addNoteTag(const ServiceRequest &request) const;
    ServiceResponse contents(const ServiceRequest &request) const;

    // The links a delete took away, by user and tag, for its restore.
    QHash<QString, QStringList> m_removedLinks;
};

} // namespace quellory
