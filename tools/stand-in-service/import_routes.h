#pragma once

#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/stored_documents.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace quellory {

class AccountStore;
class EntityStore;

// Imports from other applications, per user and source word ("ticktick-csv", "todoist-api",
// "markdown-files"):
//   GET  /imports/external-ids?source=    → {"areas", "projects", "sections", "notes", "tasks",
//                                            "tasks_outside_a_series"}: the external ids imported so far
//   POST /imports/batch {"source", "entity_type", "items": [{..., "external_id"}]}
//                                          → {"results": [{"external_id", "outcome", "reason", "message",
//                                            "tags_not_added"}]}, one per item in order; an item already
//                                            imported is "skipped"/"already_imported", a repeat within
//                                            the batch "skipped"/"duplicate_in_batch", one without a
//                                            title or name "failed"/"invalid"; the rest are stored as
//                                            rows of their kind. An area named as one the user has
//                                            (any case) is "skipped"/"already_imported" and the
//                                            items of the run that name it go into that area. A
//                                            task's or note's "tag_names" become links to the tags
//                                            of those names, made when missing. 400 past 200 items
//                                            or for an unknown source or kind; 413 when the body is
//                                            larger than a test set (setMaxBatchBytes).
//   POST /imports/runs {"source", "imported_counts", "skipped", "failed"} → 201 and the run record
// Slow-down answers and faults come from the rate-limit and fault controls, as for every route.
class ImportRoutes final : public EndpointFamily {
public:
    ImportRoutes(ServiceStore &store, EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;
    // Tests: the largest batch body taken, as a service behind a proxy has one; 0 takes any.
    void setMaxBatchBytes(qint64 bytes) { m_maxBatchBytes = bytes; }

private:
    struct Imported {
        std::map<QString, QSet<QString>> byKind; // batch kind word → external ids
        QSet<QString> tasksOutsideASeries;
        QHash<QString, QString> areasFiledInto; // id of an imported area → the user's area of that name
    };

    ServiceResponse externalIds(const ServiceRequest &request) const;
    ServiceResponse batch(const ServiceRequest &request);
    ServiceResponse recordRun(const ServiceRequest &request);
    // The user's live, unarchived area of that name, whatever its case and outer blanks.
    std::optional<nlohmann::ordered_json> liveAreaNamed(const QString &userId, const QString &name) const;
    // Writes what the user imported from a source through to the database.
    void persist(const QString &key);

    EntityStore &m_entities;
    AccountStore &m_accounts;
    StoredDocuments
        m_stored; // by m_imported's key: {"by_kind", "tasks_outside_a_series", "areas_filed_into"}
    std::map<QString, Imported> m_imported; // user id + "|" + source word
    qint64 m_maxBatchBytes = 0;
};

} // namespace quellory
