#include "tools/stand-in-service/todoist_routes.h"

#include <QDateTime>
#include <QUrlQuery>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

// A small account for running the app by hand: one project with a section, a few tasks, a label.
Json sampleAccount()
{
    return Json::parse(R"({
        "user": {"id": "2671355", "inbox_project_id": "inbox", "tz_info": {"timezone": "UTC"},
                 "joined_at": "2024-01-10T09:00:00.000000Z", "days_off": [6, 7]},
        "projects": [{"id": "inbox", "name": "Inbox", "inbox_project": true},
                     {"id": "home", "name": "Home", "view_style": "list"}],
        "sections": [{"id": "errands", "project_id": "home", "name": "Errands"}],
        "items": [{"id": "t1", "content": "Buy milk", "project_id": "home", "section_id": "errands",
                   "priority": 3, "labels": ["shopping"]},
                  {"id": "t2", "content": "Water the plants", "project_id": "home",
                   "due": {"date": "2024-06-03", "string": "every monday", "lang": "en", "is_recurring": true}},
                  {"id": "t3", "content": "Call the bank", "project_id": "inbox"}],
        "labels": [{"id": "l1", "name": "shopping", "item_order": 1}],
        "project_notes": [], "reminders": [],
        "completed": [{"id": "t4", "content": "Book flights", "project_id": "home",
                       "completed_at": "2024-05-02T10:00:00.000000Z"}],
        "archived_projects": [], "archived_tasks": [], "archived_sections": []
    })");
}

std::optional<QDateTime> timeOf(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

bool ofProject(const Json &entry, const QString &projectId)
{
    return projectId.isEmpty() ||
           (entry.contains("project_id") && entry["project_id"].is_string() &&
            QString::fromStdString(entry["project_id"].get<std::string>()) == projectId);
}

// One page of `entries`: "limit" (default 50, at most 200) from the offset the cursor names.
ServiceResponse page(const Json &entries, const ServiceRequest &request, const char *key)
{
    bool ok = false;
    int limit = request.query.queryItemValue(QStringLiteral("limit"), QUrl::FullyDecoded).toInt(&ok);
    if (!ok || limit <= 0)
        limit = 50;
    limit = std::min(limit, 200);
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded);
    const std::size_t offset = cursor.isEmpty() ? 0 : cursor.toULongLong();
    Json items = Json::array();
    for (std::size_t i = offset; i < entries.size() && items.size() < std::size_t(limit); ++i)
        items.push_back(entries[i]);
    const std::size_t next = offset + items.size();
    Json body = Json::object();
    body[key] = std::move(items);
    body["next_cursor"] = next < entries.size() ? Json(std::to_string(next)) : Json();
    return ServiceResponse::json(body);
}

// Todoist reads these bodies only as forms.
void requireForm(const ServiceRequest &request)
{
    if (!request.header("Content-Type").startsWith("application/x-www-form-urlencoded"))
        throw ServiceError(400, QStringLiteral("a form body is expected"));
}

} // namespace

TodoistRoutes::TodoistRoutes() : m_account(sampleAccount()) {}

Json TodoistRoutes::list(const char *key) const
{
    return m_account.contains(key) && m_account[key].is_array() ? m_account[key] : Json::array();
}

void TodoistRoutes::requireToken(const ServiceRequest &request) const
{
    const QString header = QString::fromUtf8(request.header("Authorization"));
    if (!header.startsWith(QLatin1String("Bearer ")) || !m_tokens.contains(header.mid(7)))
        throw ServiceError(401, QStringLiteral("Unauthorized"), Json{{"error_tag", "AUTH_INVALID_TOKEN"}});
}

void TodoistRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/oauth/access_token"),
               [this](const ServiceRequest &request) {
                   requireForm(request);
        const QUrlQuery form(QString::fromUtf8(request.body));
                   const QString code = form.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
                   if (code.isEmpty() || form.queryItemValue(QStringLiteral("code_verifier")).isEmpty())
                       return ServiceResponse::json(Json{{"error", "invalid_grant"}}, 400);
                   const QString token = QStringLiteral("todoist-token-%1").arg(++m_issued);
                   m_tokens.insert(token);
                   return ServiceResponse::json(
                       Json{{"access_token", token.toStdString()}, {"token_type", "Bearer"}});
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/v1/sync"), [this](const ServiceRequest &request) {
        requireToken(request);
        requireForm(request);
        Json body = Json::object();
        body["sync_token"] = "stand-in";
        body["full_sync"] = true;
        body["user"] = m_account.contains("user") ? m_account["user"] : Json::object();
        for (const char *key : {"projects", "items", "sections", "labels", "project_notes", "reminders"})
            body[key] = list(key);
        return ServiceResponse::json(body);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/tasks/completed/by_completion_date"),
               [this](const ServiceRequest &request) {
                   requireToken(request);
                   const auto since = timeOf(request.query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded));
                   const auto until = timeOf(request.query.queryItemValue(QStringLiteral("until"), QUrl::FullyDecoded));
                   if (!since || !until)
                       throw ServiceError(400, QStringLiteral("since and until are required"));
                   const QString projectId = request.query.queryItemValue(QStringLiteral("project_id"), QUrl::FullyDecoded);
                   Json found = Json::array();
                   for (const Json &item : list("completed")) {
                       const auto completed =
                           item.contains("completed_at") && item["completed_at"].is_string()
                               ? timeOf(QString::fromStdString(item["completed_at"].get<std::string>()))
                               : std::nullopt;
                       if (completed && *completed >= *since && *completed < *until &&
                           ofProject(item, projectId))
                           found.push_back(item);
                   }
                   return page(found, request, "items");
               });
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/projects/archived"),
               [this](const ServiceRequest &request) {
                   requireToken(request);
                   return page(list("archived_projects"), request, "results");
               });
    const auto byProject = [this](const char *key) {
        return [this, key](const ServiceRequest &request) {
            requireToken(request);
            const QString projectId = request.query.queryItemValue(QStringLiteral("project_id"), QUrl::FullyDecoded);
            Json found = Json::array();
            for (const Json &entry : list(key))
                if (ofProject(entry, projectId))
                    found.push_back(entry);
            return page(found, request, "results");
        };
    };
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/tasks"), byProject("archived_tasks"));
    router.add(QStringLiteral("GET"), QStringLiteral("/api/v1/sections"), byProject("archived_sections"));
    router.add(QStringLiteral("PUT"), QStringLiteral("/test-control/todoist/account"),
               [this](const ServiceRequest &request) {
                   setAccount(request.json());
                   return ServiceResponse::noContent();
               });
}

} // namespace quellory
