#pragma once

#include "tools/stand-in-service/derived_links.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class AccountStore;
class EntityStore;
template <typename Entry> class RowIndex;

// The entity store's kind of an item kind a link can join ("task" -> "tasks"); empty for any other.
QString linkStoreKind(const QString &kind);

// Links between two items of a user, kept as rows of kind "links":
//   POST   /links {"source_type", "source_id", "target_type", "target_id", "link_type", "relation_type"}
//          → 201 the link {"id", "source_type", "source_id", "target_type", "target_id", "link_type",
//            "created_at"}; a manual link in force. 400 for an unknown kind or an empty id, 404 when an
//            end does not exist, 409 when the same link exists.
//   DELETE /links/:id → 204; 404 for an unknown link.
//   GET    /links/entity/:type/:id → {"links": [the item's links in force, newest first, then its
//          structure: the project or area a task or note is filed in, a person's organisation],
//          "has_more": false}
//   GET    /links/backlinks/:type/:id?limit=&offset= → [links in force that end at the item, newest
//          first; no structure]
//   GET    /links/suggestions and /graph/suggestions ?entity_type=&entity_id= → [the item's suggested
//          links (state "inferred") from either end, the other end as the entity: the first 5 by
//          "weight" (0.5 when the row has none), heaviest first, then by id]; with "all"=true, "limit"
//          rows after the "cursor" "weight:id".
//   GET    /links/suggestions/count?entity_type=&entity_id= → {"count"} of them all
//   POST   /graph/relationships/:id/feedback {"verdict", "reason"} → {"relationship_state", "verdict",
//          "applied": true}: "confirmed" establishes the link, "rejected" hides it from every answer,
//          "neutral" restores the state it was found in. 400 for a reason without "rejected", 404
//          for an unknown link.
// A row also keeps "source_kind" ("manual" for the links made here), "relationship_state"
// ("established"; "inferred" for a suggestion), "explanation" and "context_snippet"; tests put rows
// of the service's own finding into the entity store directly. Besides the stored rows, every
// answer has the links derived from the items themselves (derived_links.h). Rows are answered as the client's
// LinkedEntity and Backlink, the other end's title taken from its row.
class LinkRoutes final : public EndpointFamily {
public:
    struct Item {
        QString kind;
        QString id;
    };

    LinkRoutes(EntityStore &entities, AccountStore &accounts);
    ~LinkRoutes() override;
    void registerRoutes(ServiceRouter &router) override;

private:
    // The user's links of `state` that start (side "source") or end ("target") at the item, newest first.
    std::vector<nlohmann::ordered_json> linksAt(const QString &userId, const char *side, const Item &item,
                                                QStringView state) const;
    // The derived links (all in force) that start or end at the item, in the order derivedLinks lists them.
    std::vector<nlohmann::ordered_json> derivedLinksAt(const QString &userId, const char *side,
                                                       const Item &item) const;
    std::optional<nlohmann::ordered_json> itemRow(const QString &userId, const QString &kind, const QString &id) const;
    // The item's title, a project's or area's name; empty for an unknown item.
    QString titleOf(const QString &userId, const QString &kind, const QString &id) const;
    ServiceResponse create(const ServiceRequest &request);
    ServiceResponse entityLinks(const ServiceRequest &request) const;
    ServiceResponse backlinks(const ServiceRequest &request) const;
    ServiceResponse suggestions(const ServiceRequest &request) const;
    ServiceResponse suggestionCount(const ServiceRequest &request) const;
    ServiceResponse feedback(const ServiceRequest &request);

    struct Suggestion {
        nlohmann::ordered_json link;
        Item other;
        double weight = 0.5;
    };
    // The item's inferred links from either end, in page order.
    std::vector<Suggestion> suggestionsOf(const QString &userId, const Item &item) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
    // The reads answer from these; they follow the store's writes by themselves. The stored links are
    // found by their ends, the rows that give links by their id and the items they mention.
    std::unique_ptr<RowIndex<nlohmann::ordered_json>> m_stored;
    std::unique_ptr<RowIndex<DerivedFrom>> m_derived;
};

} // namespace quellory
