#include "tools/stand-in-service/goal_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

#include <QDateTime>

#include <algorithm>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

const QString kGoals = QStringLiteral("goals");
const QString kProgress = QStringLiteral("goal_progress");
constexpr qint64 kGoalXp = 50;

std::string textAt(const Json &row, const char *key)
{
    return row.contains(key) && row.at(key).is_string() ? row.at(key).get<std::string>() : std::string();
}

qint64 sortOrderAt(const Json &row)
{
    return row.contains("sort_order") && row.at("sort_order").is_number() ? row.at("sort_order").get<qint64>() : 0;
}

QString idOf(const ServiceRequest &request)
{
    return request.params.value(QStringLiteral("id"));
}

std::string nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

void GoalRoutes::registerRoutes(ServiceRouter &router)
{
    const QString item = QStringLiteral("/goals/:id");
    router.add(QStringLiteral("GET"), QStringLiteral("/goals"), [this](const ServiceRequest &r) { return list(r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/goals"), [this](const ServiceRequest &r) { return create(r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/goals/reorder"),
               [this](const ServiceRequest &r) { return reorder(r); });
    router.add(QStringLiteral("GET"), item, [this](const ServiceRequest &r) {
        return ServiceResponse::json(m_entities.get(kGoals, m_accounts.requireUser(r), idOf(r)));
    });
    router.add(QStringLiteral("PUT"), item, [this](const ServiceRequest &r) {
        Json fields = r.json();
        if (!fields.is_object())
            throw ServiceError(400, QStringLiteral("body must be an object"));
        for (const char *fixed : {"expected_version", "user_id", "sort_order", "completed_at", "archived_at"})
            fields.erase(fixed);
        return change(r, fields);
    });
    router.add(QStringLiteral("DELETE"), item, [this](const ServiceRequest &r) {
        m_entities.remove(kGoals, m_accounts.requireUser(r), idOf(r));
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("POST"), item + QStringLiteral("/complete"),
               [this](const ServiceRequest &r) { return complete(r); });
    router.add(QStringLiteral("POST"), item + QStringLiteral("/uncomplete"), [this](const ServiceRequest &r) {
        return change(r, Json{{"status", "active"}, {"completed_at", nullptr}});
    });
    router.add(QStringLiteral("POST"), item + QStringLiteral("/archive"),
               [this](const ServiceRequest &r) { return change(r, Json{{"archived_at", nowText()}}); });
    router.add(QStringLiteral("POST"), item + QStringLiteral("/unarchive"),
               [this](const ServiceRequest &r) { return change(r, Json{{"archived_at", nullptr}}); });
    router.add(QStringLiteral("GET"), item + QStringLiteral("/progress"),
               [this](const ServiceRequest &r) { return progress(r); });
    router.add(QStringLiteral("POST"), item + QStringLiteral("/progress"),
               [this](const ServiceRequest &r) { return logProgress(r); });
    router.add(QStringLiteral("GET"), item + QStringLiteral("/tasks"), [this](const ServiceRequest &r) { return tasks(r); });
}

ServiceResponse GoalRoutes::list(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const int limit = limitOf(request);
    const bool withArchived = flagOf(request, QStringLiteral("include_archived")).value_or(false);
    auto rows = m_entities.all(kGoals, userId);
    std::ranges::stable_sort(rows, [](const Json &a, const Json &b) {
        return std::tuple(sortOrderAt(a), textAt(a, "created_at")) < std::tuple(sortOrderAt(b), textAt(b, "created_at"));
    });
    Json goals = Json::array();
    for (Json &row : rows) {
        if (!withArchived && row.contains("archived_at") && !row.at("archived_at").is_null())
            continue;
        if (limit > 0 && int(goals.size()) >= limit)
            break;
        goals.push_back(std::move(row));
    }
    return ServiceResponse::json(Json{{"goals", std::move(goals)}});
}

ServiceResponse GoalRoutes::create(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || QString::fromStdString(textAt(body, "title")).trimmed().isEmpty())
        throw ServiceError(400, QStringLiteral("title must not be blank"));
    Json row;
    for (const auto &[key, value] : body.items()) {
        if (!value.is_null())
            row[key] = value;
    }
    row["user_id"] = userId.toStdString();
    if (!row.contains("goal_type"))
        row["goal_type"] = "binary";
    if (!row.contains("status"))
        row["status"] = "not_started";
    row["sort_order"] = qint64(m_entities.all(kGoals, userId).size());
    row["completed_at"] = nullptr;
    row["archived_at"] = nullptr;
    return ServiceResponse::json(m_entities.create(kGoals, userId, row), 201);
}

ServiceResponse GoalRoutes::change(const ServiceRequest &request, const Json &fields) const
{
    return ServiceResponse::json(
        m_entities.update(kGoals, m_accounts.requireUser(request), idOf(request), fields, expectedVersionOf(request)));
}

ServiceResponse GoalRoutes::complete(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    Json goal = m_entities.update(kGoals, userId, idOf(request), Json{{"status", "completed"}, {"completed_at", nowText()}});
    Json answer = goal;
    answer["gamification"] = Json{{"xp_earned", kGoalXp},
                                  {"total_xp", kGoalXp},
                                  {"level", 1},
                                  {"level_name", "Starter"},
                                  {"leveled_up", false},
                                  {"new_achievements", Json::array()}};
    return ServiceResponse::json(answer);
}

ServiceResponse GoalRoutes::logProgress(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || !body.contains("value") || !body.at("value").is_number())
        throw ServiceError(400, QStringLiteral("value must be a number"));
    Json goal = m_entities.update(kGoals, userId, idOf(request), Json{{"current_value", body.at("value")}});
    m_entities.create(kProgress, userId,
                      Json{{"goal_id", idOf(request).toStdString()},
                           {"user_id", userId.toStdString()},
                           {"value", body.at("value")},
                           {"note", body.contains("note") ? body.at("note") : Json()},
                           {"recorded_at", nowText()}});
    return ServiceResponse::json(goal);
}

ServiceResponse GoalRoutes::progress(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    m_entities.get(kGoals, userId, idOf(request));
    Json entries = Json::array();
    for (Json &row : m_entities.all(kProgress, userId)) {
        if (QString::fromStdString(textAt(row, "goal_id")) == idOf(request))
            entries.insert(entries.begin(), std::move(row));
    }
    return ServiceResponse::json(entries);
}

ServiceResponse GoalRoutes::tasks(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    m_entities.get(kGoals, userId, idOf(request));
    Json linked = Json::array();
    qint64 completed = 0;
    for (Json &row : m_entities.all(QStringLiteral("tasks"), userId)) {
        if (QString::fromStdString(textAt(row, "goal_id")) != idOf(request))
            continue;
        if (row.contains("completed_at") && !row.at("completed_at").is_null())
            ++completed;
        linked.push_back(std::move(row));
    }
    const auto total = qint64(linked.size());
    return ServiceResponse::json(Json{{"tasks", std::move(linked)}, {"progress", {{"completed", completed}, {"total", total}}}});
}

ServiceResponse GoalRoutes::reorder(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || !body.contains("goal_ids") || !body.at("goal_ids").is_array())
        throw ServiceError(400, QStringLiteral("goal_ids must be a list"));
    qint64 position = 0;
    for (const Json &id : body.at("goal_ids")) {
        if (!id.is_string())
            throw ServiceError(400, QStringLiteral("goal_ids must hold texts"));
        const QString goalId = QString::fromStdString(id.get<std::string>());
        if (m_entities.current(kGoals, userId, goalId))
            m_entities.update(kGoals, userId, goalId, Json{{"sort_order", position}});
        ++position;
    }
    return ServiceResponse::noContent();
}

} // namespace quellory
