#include "tools/stand-in-service/graph_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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
    router.add(QStringLiteral("GET"), QStringLiteral("/graph/project-ranking"),
               [this](const ServiceRequest &request) { return projectRanking(request); });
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
