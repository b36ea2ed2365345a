#include "tools/stand-in-service/graph_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/derived_links.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/link_routes.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace quellory {

namespace {

using nlohmann::ordered_json;

constexpr int kNearbyShown = 3;

QString textOf(const ordered_json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : QString();
}

bool flagged(const ordered_json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && !found->is_null() && *found != false;
}

QSet<QString> wordsOf(const QString &title)
{
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"));
    QSet<QString> words;
    for (const QString &word : title.toLower().split(separators, Qt::SkipEmptyParts)) {
        if (word.size() >= 3)
            words.insert(word);
    }
    return words;
}

const char *const kGraphKinds[] = {"task", "note", "person", "organization", "project", "area", "goal", "habit"};

std::string keyOf(const ordered_json &edge, const char *end)
{
    const std::string prefix(end);
    return edge.at(prefix + "_type").get<std::string>() + ":" + edge.at(prefix + "_id").get<std::string>();
}

ordered_json graphEdge(const std::string &linkId, const std::string &sourceType, const std::string &sourceId,
                       const std::string &targetType, const std::string &targetId, const ordered_json &relation,
                       const std::string &sourceKind, const std::string &state)
{
    return {{"link_id", linkId},         {"source_type", sourceType}, {"source_id", sourceId},
            {"target_type", targetType}, {"target_id", targetId},     {"link_type", "related"},
            {"relation_type", relation.is_string() ? relation : ordered_json("")},
            {"source_kind", sourceKind}, {"relevance", state == "established" ? 1.0 : 0.5},
            {"tier", sourceKind == "structural" ? "secondary" : "primary"},
            {"relationship_state", state}, {"feedback_verdict", nullptr}, {"explanation", ""}};
}

struct Ranked {
    ordered_json project;
    ordered_json nearby = ordered_json::array();
    int count = 0;
};

} // namespace

GraphRoutes::GraphRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts)
{
}

void GraphRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/graph/edges"),
               [this](const ServiceRequest &request) { return graphPage(request, false); });
    router.add(QStringLiteral("GET"), QStringLiteral("/graph/connections"),
               [this](const ServiceRequest &request) { return graphPage(request, true); });
    router.add(QStringLiteral("GET"), QStringLiteral("/graph/project-ranking"),
               [this](const ServiceRequest &request) { return projectRanking(request); });
}

ServiceResponse GraphRoutes::graphPage(const ServiceRequest &request, bool connectionsOnly) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString contextType = request.query.queryItemValue(QStringLiteral("context_type"));
    const QString contextId = request.query.queryItemValue(QStringLiteral("context_id"), QUrl::FullyDecoded);
    const bool focused = !contextType.isEmpty() || !contextId.isEmpty() || connectionsOnly;
    if (focused) {
        if (linkStoreKind(contextType).isEmpty() || contextId.isEmpty())
            throw ServiceError(400, QStringLiteral("context_type and context_id are required"));
        if (!m_entities.current(linkStoreKind(contextType), userId, contextId))
            throw ServiceError(404, QStringLiteral("not found"));
    }
    std::map<std::string, ordered_json> nodes; // by key
    std::vector<std::string> order;
    for (const char *kind : kGraphKinds) {
        const QString type = QString::fromLatin1(kind);
        for (const ordered_json &row : m_entities.all(linkStoreKind(type), userId)) {
            if (flagged(row, "deleted_at") || flagged(row, "is_archived") || flagged(row, "archived_at"))
                continue;
            const std::string id = row.at("id").get<std::string>();
            const QString title = itemTitle(type, row);
            const std::string key = std::string(kind) + ":" + id;
            nodes[key] = {{"id", id},          {"type", kind},        {"title", title.toStdString()},
                          {"is_completed", flagged(row, "completed_at")}, {"canonical_id", id},
                          {"stacked_ids", ordered_json::array({id})}, {"stack_count", 1}};
            order.push_back(key);
        }
    }
    std::vector<ordered_json> links = m_entities.all(QStringLiteral("links"), userId);
    std::ranges::move(derivedLinks(m_entities, userId), std::back_inserter(links));
    std::vector<ordered_json> edges;
    for (const ordered_json &link : links) {
        const std::string state = link.value("relationship_state", std::string("established"));
        // A relationship the user rejected shows nowhere.
        if ((connectionsOnly && state != "established") || textOf(link, "feedback_verdict") == u"rejected")
            continue;
        edges.push_back(graphEdge(link.at("id").get<std::string>(), link.at("source_type").get<std::string>(),
                                  link.at("source_id").get<std::string>(), link.at("target_type").get<std::string>(),
                                  link.at("target_id").get<std::string>(), link.value("relation_type", ordered_json()),
                                  link.value("source_kind", std::string("manual")), state));
    }
    std::erase_if(edges, [&](const ordered_json &edge) {
        return !nodes.contains(keyOf(edge, "source")) || !nodes.contains(keyOf(edge, "target"));
    });
    if (focused) {
        const std::string context = contextType.toStdString() + ":" + contextId.toStdString();
        std::set<std::string> near{context};
        for (const ordered_json &edge : edges) {
            if (keyOf(edge, "source") == context)
                near.insert(keyOf(edge, "target"));
            if (keyOf(edge, "target") == context)
                near.insert(keyOf(edge, "source"));
        }
        if (!connectionsOnly) {
            const std::set<std::string> first = near;
            for (const ordered_json &edge : edges) {
                if (first.contains(keyOf(edge, "source")))
                    near.insert(keyOf(edge, "target"));
                else if (first.contains(keyOf(edge, "target")))
                    near.insert(keyOf(edge, "source"));
            }
        }
        std::erase_if(order, [&](const std::string &key) { return !near.contains(key); });
        std::erase_if(edges, [&](const ordered_json &edge) {
            return !near.contains(keyOf(edge, "source")) || !near.contains(keyOf(edge, "target"));
        });
    }
    ordered_json nodeList = ordered_json::array();
    for (const std::string &key : order)
        nodeList.push_back(nodes.at(key));
    const auto total = edges.size();
    return ServiceResponse::json({{"edges", edges},     {"nodes", nodeList},         {"total", total},
                                  {"truncated", false}, {"nodes_truncated", false}, {"scope_limited", false}});
}

ServiceResponse GraphRoutes::projectRanking(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString type = request.query.queryItemValue(QStringLiteral("entity_type"));
    const QString id = request.query.queryItemValue(QStringLiteral("entity_id"), QUrl::FullyDecoded);
    if ((type != QStringLiteral("task") && type != QStringLiteral("note")) || id.isEmpty())
        throw ServiceError(400, QStringLiteral("entity_type (task or note) and entity_id are required"));
    const QString kind = type + QLatin1Char('s');
    const std::optional<ordered_json> item = m_entities.current(kind, userId, id);
    if (!item)
        throw ServiceError(404, QStringLiteral("not found"));
    const QSet<QString> words = wordsOf(textOf(*item, "title"));

    std::vector<Ranked> ranked;
    for (ordered_json &project : m_entities.all(QStringLiteral("projects"), userId)) {
        if (!flagged(project, "is_archived"))
            ranked.push_back({std::move(project)});
    }
    for (const char *nearbyKind : {"tasks", "notes"}) {
        const QString nearbyType = QString::fromLatin1(nearbyKind).chopped(1);
        for (const ordered_json &row : m_entities.all(QString::fromLatin1(nearbyKind), userId)) {
            if (textOf(row, "id") == id || flagged(row, "completed_at") || !wordsOf(textOf(row, "title")).intersects(words))
                continue;
            const QString projectId = textOf(row, "project_id");
            auto project = std::ranges::find_if(ranked, [&](const Ranked &r) { return textOf(r.project, "id") == projectId; });
            if (projectId.isEmpty() || project == ranked.end())
                continue;
            if (++project->count <= kNearbyShown)
                project->nearby.push_back({{"entity_type", nearbyType.toStdString()}, {"title", row.at("title")}});
        }
    }
    std::erase_if(ranked, [](const Ranked &r) { return r.count == 0; });
    std::ranges::stable_sort(ranked, [](const Ranked &a, const Ranked &b) {
        if (a.count != b.count)
            return a.count > b.count;
        return textOf(a.project, "name") < textOf(b.project, "name");
    });
    ordered_json projects = ordered_json::array();
    for (const Ranked &r : ranked)
        projects.push_back({{"project_id", r.project.at("id")}, {"nearby", r.nearby}, {"nearby_count", r.count}});
    return ServiceResponse::json({{"available", !ranked.empty()},
                                  {"projects", projects},
                                  {"suggested_project_id", ranked.empty() ? ordered_json() : ranked.front().project.at("id")}});
}

} // namespace quellory
