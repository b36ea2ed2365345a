#pragma once

#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/stored_documents.h"

#include <map>
#include <vector>

namespace quellory {

class AccountStore;

// Google Calendar as the service relays it. Kept in the service's database, per user (a connection
// under way only in memory):
//   GET    /calendar/google/accounts → [{"id", "email", "connected_at", "read_only", "needs_reauth"}]
//   GET    /calendar/google/calendars → every calendar of the user's accounts, each with "account_id"
//          and "account_email"
//   GET    /calendar/google/events?account_id&calendar_id&time_min&time_max → the calendar's events
//          that overlap the window (Google's own event objects)
//   PATCH  /calendar/google/events {"account_id", "calendar_id", "event_id", "start", "end", "scope"}
//          → the moved event with a new "updated"; 403 for a read-only account
//   GET    /calendar/google/connect?read_only&force_reauth → {"url"}: the consent page below
//   GET    /calendar/google/authorize?state= → 302 to "quellory://calendar/google/callback?code&state"
//          (Google's consent page, which needs no sign-in of ours)
//   POST   /calendar/google/complete {"code", "state"} → 204 and the account connected; 400 with
//          "reason" "state_invalid" (unknown state), "account_mismatch" (another user started it)
//          or "code_expired" (the code is not the one issued)
//   DELETE /calendar/google/disconnect?account_id → 204; 404 for an unknown account
//   GET    /calendar/preferences → [{"account_id", "calendar_id", "visible", "color"}]
//   PUT    /calendar/preferences {"account_id", "calendar_id", "visible", "color"} → 204
// Test control (the run's secret):
//   POST   /test-control/calendar/next-account {"email", "calendars": [...], "events": {calendar id: [...]}}
//          what the next completed connection brings (by default an account with one owned calendar)
//   POST   /test-control/calendar/events {"account_id", "calendar_id", "events": [...]} adds events
//   POST   /test-control/calendar/account {"account_id", "needs_reauth"} marks an account
class CalendarRoutes final : public EndpointFamily {
public:
    CalendarRoutes(ServiceStore &store, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

    // Connects the account `source` describes ({"email", "calendars", "events": {calendar id: [...]}})
    // for `userId`, as a completed consent does, and writes it through; the account's identifier.
    // An account of an address already connected renews its grant and keeps its calendars.
    QString connectAccount(const QString &userId, const nlohmann::ordered_json &source, bool readOnly);

private:
    struct Connection {
        nlohmann::ordered_json account;
        std::vector<nlohmann::ordered_json> calendars;
        // calendar id → events
        std::map<QString, std::vector<nlohmann::ordered_json>> events;
    };
    struct PendingConnect {
        QString userId;
        QString code;
        bool readOnly = false;
    };
    struct UserCalendars {
        std::vector<Connection> connections;
        std::vector<nlohmann::ordered_json> preferences;
    };

    ServiceResponse connect(const ServiceRequest &request);
    ServiceResponse complete(const ServiceRequest &request);
    ServiceResponse events(const ServiceRequest &request);
    ServiceResponse editEvent(const ServiceRequest &request);
    ServiceResponse savePreference(const ServiceRequest &request);
    Connection *findConnection(const QString &accountId, QString *userId = nullptr);
    Connection &requireConnection(const QString &userId, const QString &accountId);
    // Writes the user's connections and preferences through to the database.
    void persist(const QString &userId);

    AccountStore &m_accounts;
    StoredDocuments m_stored; // by user: {"connections": [{"account", "calendars", "events"}], "preferences"}
    std::map<QString, UserCalendars> m_users;
    std::map<QString, PendingConnect> m_pending; // by state
    std::vector<nlohmann::ordered_json> m_nextAccounts;
    int m_counter = 0;
};

} // namespace quellory
