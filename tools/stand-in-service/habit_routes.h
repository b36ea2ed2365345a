#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <QDate>

#include <functional>
#include <memory>

namespace quellory {

class AccountStore;
class EntityStore;
template <typename Entry> class RowIndex;

// The signed-in user's habits (rows of the kind "habits") and their check-ins ("habit_checkins").
// Every habit answered carries the figures of `today` (today_value, today_skipped, period_value,
// period_complete, is_expected_today, last_checkin_at, current_streak, longest_streak), which are
// also written back to the row so the change feed carries them:
//   GET    /habits                          → {"habits": [...]}, archived ones too
//   POST   /habits {"id"?, "title", ...}    → 201 and the habit; 400 without a title
//   GET, PUT, DELETE /habits/:id            (PUT merges the keys it carries, nulls included)
//   POST   /habits/:id/archive | /unarchive → the habit
//   POST   /habits/:id/checkin {"value"?, "note"?, "date"}
//                                           → {"checkin", "habit", "gamification": null}
//   POST   /habits/:id/skip {"date"}        → {"checkin" (a skip record), "habit", "gamification": null}
//   DELETE /habits/:id/checkin?date=<day>   → the habit, without that day's records
//   DELETE /habits/:id/checkins/:checkinId  → the habit; 404 for an unknown record
//   GET    /habits/:id/checkins?from=&to=   → {"days": [{"day", "total", "complete"}]} for days with records
//   GET    /habits/:id/checkins/records?from=&to= → {"checkins": [...]}, newest first
//   POST   /habits/reorder {"habit_ids": [...]} → 204; the named habits take sort orders 0, 1, 2, ...
//   GET    /habits/:id/reminders            → the habit's "reminders", an array of {"id", "habit_id",
//   "remind_at"} POST   /habits/:id/reminders {"remind_at": "HH:MM[:SS]"} → 201 and the new reminder; 400 for
//   another text DELETE /habits/:id/reminders/:reminderId → 204; 404 for an unknown one
// (the habit's "reminders" always holds what these routes answer)
// The row a created habit starts from: a daily yes/no habit, once a day, not archived.
nlohmann::ordered_json newHabitRow(const QString &userId, const nlohmann::ordered_json &title,
                                   qint64 sortOrder);

class HabitRoutes final : public EndpointFamily {
public:
    HabitRoutes(EntityStore &entities, AccountStore &accounts, std::function<QDate()> today);
    ~HabitRoutes() override;
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse list(const ServiceRequest &request) const;
    ServiceResponse create(const ServiceRequest &request) const;
    ServiceResponse update(const ServiceRequest &request) const;
    ServiceResponse setArchived(const ServiceRequest &request, bool archived) const;
    ServiceResponse checkIn(const ServiceRequest &request, bool skip) const;
    ServiceResponse clearDay(const ServiceRequest &request) const;
    ServiceResponse deleteCheckin(const ServiceRequest &request) const;
    ServiceResponse history(const ServiceRequest &request) const;
    ServiceResponse records(const ServiceRequest &request) const;
    ServiceResponse reorder(const ServiceRequest &request) const;
    ServiceResponse reminders(const ServiceRequest &request) const;
    ServiceResponse addReminder(const ServiceRequest &request) const;
    ServiceResponse removeReminder(const ServiceRequest &request) const;
    // The stored habit with its figures brought up to date (and written back).
    nlohmann::ordered_json refreshed(const QString &userId, const QString &habitId) const;
    // Calls `visit` with the habit's stored check-ins, in creation order.
    template <typename Visit>
    void visitCheckins(const QString &userId, const QString &habitId, Visit &&visit) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
    std::function<QDate()> m_today;
    // The check-ins by habit; it follows the store's writes by itself.
    std::unique_ptr<RowIndex<nlohmann::ordered_json>> m_checkins;
};

} // namespace quellory
