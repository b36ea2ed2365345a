#pragma once

#include "tools/stand-in-service/service_router.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <nlohmann/json.hpp>

#include <QSet>
#include <QString>

namespace quellory {

// A stand-in for the Todoist endpoints the import reads, served beside the service so that tests
// and scripts/run can point the app's Todoist address (QUELLORY_IMPORT_SOURCE_BASE_URL) at it.
// Any non-empty code exchanges for a token; the API answers only tokens it gave out.
//
//   POST /oauth/access_token                         form: client_id, code, code_verifier, redirect_uri
//   POST /api/v1/sync                                the account's current data
//   GET  /api/v1/tasks/completed/by_completion_date  "since", "until", "project_id"?; key "items"
//   GET  /api/v1/projects/archived
//   GET  /api/v1/tasks, /api/v1/sections             "project_id" (the archived projects')
//   PUT  /test-control/todoist/account               replaces the account
// List endpoints page with "limit" (at most 200) and "cursor" / "next_cursor".
class TodoistRoutes final : public EndpointFamily {
public:
    TodoistRoutes();
    // Keys: the sync's "user", "projects", "items", "sections", "labels", "project_notes",
    // "reminders"; "completed" (items with "completed_at"); "archived_projects"; "archived_tasks"
    // and "archived_sections" (each entry with its "project_id").
    void setAccount(nlohmann::ordered_json account) { m_account = std::move(account); }
    void registerRoutes(ServiceRouter &router) override;

private:
    void requireToken(const ServiceRequest &request) const;
    nlohmann::ordered_json list(const char *key) const;

    nlohmann::ordered_json m_account;
    QSet<QString> m_tokens;
    int m_issued = 0;
};

} // namespace quellory
