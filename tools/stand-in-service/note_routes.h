#pragma once

// /notes: the entity routes plus the note actions: pinning, archiving and unarchiving one note, the
// scratch pad and the daily note of a day.

#include "tools/stand-in-service/entity_routes.h"

#include <QDate>

#include <optional>

namespace quellory {

class NoteRoutes final : public EntityRoutes {
public:
    NoteRoutes(EntityStore &entities, AccountStore &accounts)
        : EntityRoutes(QStringLiteral("notes"), entities, accounts)
    {
    }
    void registerRoutes(ServiceRouter &router) override;

private:
    // The user's live note of that day, if any.
    std::optional<nlohmann::ordered_json> dailyNoteOf(const QString &userId, QDate day) const;
    // Merges `fields` into the note of the request's ":id" and answers the stored note.
    void addChange(ServiceRouter &router, const char *pattern,
                   std::function<nlohmann::ordered_json(const ServiceRequest &request)> fields);
};

} // namespace quellory
