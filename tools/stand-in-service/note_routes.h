#pragma once

// /notes: the entity routes plus the note actions: pinning, archiving and unarchiving one note, the
// search, the manual order, appending text to a note, the scratch pad, the daily note of a day, the
// daily roll-over and the saved versions (version_routes.h). GET /notes with "is_daily_note" or
// "is_meeting_note" answers every live, unarchived note with that flag in one page. A daily note is
// made in the user's journal area.

#include "tools/stand-in-service/entity_routes.h"

#include <QDate>

#include <memory>
#include <optional>

namespace quellory {

struct DailyFacts;
template <typename Entry> class RowIndex;

class NoteRoutes final : public EntityRoutes {
public:
    NoteRoutes(EntityStore &entities, AccountStore &accounts);
    ~NoteRoutes() override;
    void registerRoutes(ServiceRouter &router) override;

protected:
    ServiceResponse list(const ServiceRequest &request) const override;
    // A note created with a "google_event_id" is a meeting note.
    nlohmann::ordered_json newRow(const nlohmann::ordered_json &body) const override;

private:
    // POST /notes/daily-rollover: unchecked to-dos ("- [ ] " lines of the plain text) of earlier
    // daily notes move into the daily note of the user's today (made when missing); answers the notes
    // it changed.
    ServiceResponse rollOver(const ServiceRequest &request);
    // The daily note of that day made from `fields`, filed in the user's journal area (made when the
    // user has none yet).
    nlohmann::ordered_json createDailyNote(const QString &userId, QDate day, nlohmann::ordered_json fields);
    // The user's live note of that day, if any.
    std::optional<nlohmann::ordered_json> dailyNoteOf(const QString &userId, QDate day) const;
    // Merges `fields` into the note of the request's ":id" and answers the stored note.
    void addChange(ServiceRouter &router, const char *pattern,
                   std::function<nlohmann::ordered_json(const ServiceRequest &request)> fields);

    // The daily-note reads answer from it; it follows the store's writes by itself.
    std::unique_ptr<RowIndex<DailyFacts>> m_daily;
};

} // namespace quellory
