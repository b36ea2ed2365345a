#include "tools/stand-in-service/tag_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/tag_association_routes.h"

#include <QSet>

#include <algorithm>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 kNewTagSortOrder = 999;

QString textAt(const Json &row, const char *key)
{
    return row.contains(key) && row.at(key).is_string() ? QString::fromStdString(row.at(key).get<std::string>())
                                                        : QString();
}

qint64 sortOrderAt(const Json &row)
{
    return row.contains("sort_order") && row.at("sort_order").is_number() ? row.at("sort_order").get<qint64>()
                                                                          : 0;
}

QStringList idsUnder(const ServiceRequest &request, const char *key)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains(key) || !body.at(key).is_array())
        throw ServiceError(400, QString::fromLatin1(key) + QStringLiteral(" must be a list"));
    QStringList ids;
    for (const Json &id : body.at(key)) {
        if (!id.is_string())
            throw ServiceError(400, QString::fromLatin1(key) + QStringLiteral(" must hold texts"));
        ids.append(QString::fromStdString(id.get<std::string>()));
    }
    return ids;
}

// Where the stand-in keeps the items of each kind word, and the field that names them.
struct ContentKind {
    const char *word;
    const char *list;
    const char *storeKind;
};
constexpr ContentKind kContentKinds[] = {
    {"task", "tasks", "tasks"},         {"note", "notes", "notes"},
    {"person", "people", "people"},     {"organization", "organizations", "organizations"},
    {"project", "projects", "projects"}, {"goal", "goals", "goals"},
    {"area", "areas", "areas"},         {"habit", "habits", "habits"},
};

QString itemName(const Json &row)
{
    const QString title = textAt(row, "title");
    return title.isEmpty() ? textAt(row, "name") : title;
}

// Every tag's usage count is the number of its links.
void recountTags(EntityStore &entities, const QString &userId, const QSet<QString> &tagIds)
{
    const std::vector<Json> links = entities.all(TagAssociationRoutes::kind, userId);
    for (const QString &tagId : tagIds) {
        if (!entities.current(QStringLiteral("tags"), userId, tagId))
            continue;
        const auto count =
            std::ranges::count_if(links, [&](const Json &link) { return textAt(link, "tag_id") == tagId; });
        entities.update(QStringLiteral("tags"), userId, tagId, Json{{"usage_count", count}});
    }
}

Json newTagRow(const Json &body)
{
    if (!body.is_object() || textAt(body, "name").trimmed().isEmpty())
        throw ServiceError(400, QStringLiteral("name must not be blank"));
    Json row{{"name", body.at("name")},
             {"color", body.contains("color") ? body.at("color") : Json()},
             {"sort_order", kNewTagSortOrder},
             {"usage_count", 0},
             {"total_usage_count", nullptr}};
    if (body.contains("id"))
        row["id"] = body.at("id");
    return row;
}

} // namespace

QStringList tagItemByNames(EntityStore &entities, const QString &userId, const QString &entityType,
                           const QString &entityId, const QStringList &names)
{
    const auto key = [](const QString &name) { return name.trimmed().toCaseFolded(); };
    QStringList notAdded;
    QSet<QString> tagIds;
    std::vector<Json> tags = entities.all(QStringLiteral("tags"), userId);
    for (const QString &name : names) {
        if (key(name).isEmpty()) {
            notAdded.append(name);
            continue;
        }
        auto tag = std::ranges::find_if(
            tags, [&](const Json &row) { return key(textAt(row, "name")) == key(name); });
        if (tag == tags.end()) {
            tags.push_back(entities.create(QStringLiteral("tags"), userId,
                                           newTagRow(Json{{"name", name.trimmed().toStdString()}})));
            tag = std::prev(tags.end());
        }
        const QString tagId = textAt(*tag, "id");
        if (tagIds.contains(tagId))
            continue;
        tagIds.insert(tagId);
        entities.create(TagAssociationRoutes::kind, userId,
                        Json{{"entity_type", entityType.toStdString()},
                             {"entity_id", entityId.toStdString()},
                             {"tag_id", tagId.toStdString()}});
    }
    recountTags(entities, userId, tagIds);
    return notAdded;
}

TagRoutes::TagRoutes(EntityStore &entities, AccountStore &accounts)
    : EntityRoutes(QStringLiteral("tags"), entities, accounts)
{
}

void TagRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/tags/reorder"),
               [this](const ServiceRequest &request) { return reorder(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/tags/:id/restore"),
               [this](const ServiceRequest &request) { return restore(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/tags/:id/merge"),
               [this](const ServiceRequest &request) { return merge(request); });
    router.add(QStringLiteral("PUT"), QStringLiteral("/tags/:kind/:entityId"),
               [this](const ServiceRequest &request) { return setEntityTags(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/tags/note/:noteId/:tagId"),
               [this](const ServiceRequest &request) { return addNoteTag(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/search/tag-contents/:id"),
               [this](const ServiceRequest &request) { return contents(request); });
    EntityRoutes::registerRoutes(router);
}

std::vector<Json> TagRoutes::rowsOf(const QString &userId) const
{
    auto rows = entities().all(kind(), userId);
    std::ranges::stable_sort(rows, [](const Json &a, const Json &b) {
        return std::tuple(sortOrderAt(a), textAt(a, "created_at"), textAt(a, "id")) <
               std::tuple(sortOrderAt(b), textAt(b, "created_at"), textAt(b, "id"));
    });
    return rows;
}

std::vector<Json> TagRoutes::linksOf(const QString &userId) const
{
    return entities().all(TagAssociationRoutes::kind, userId);
}

void TagRoutes::recount(const QString &userId, const QSet<QString> &tagIds) const
{
    recountTags(entities(), userId, tagIds);
}

ServiceResponse TagRoutes::list(const ServiceRequest &request) const
{
    Json tags = Json::array();
    for (Json &row : rowsOf(accounts().requireUser(request)))
        tags.push_back(std::move(row));
    return ServiceResponse::json(Json{{"tags", std::move(tags)}});
}

Json TagRoutes::newRow(const Json &body) const
{
    return newTagRow(body);
}

Json TagRoutes::changedFields(const Json &body) const
{
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("body must be an object"));
    Json fields = Json::object();
    if (body.contains("name") && body.at("name").is_string()) {
        if (textAt(body, "name").trimmed().isEmpty())
            throw ServiceError(400, QStringLiteral("name must not be blank"));
        fields["name"] = body.at("name");
    }
    if (body.contains("color"))
        fields["color"] = body.at("color");
    return fields;
}

ServiceResponse TagRoutes::remove(const ServiceRequest &request)
{
    const QString userId = accounts().requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    entities().remove(kind(), userId, id, expectedVersionOf(request));
    QStringList removed;
    for (const Json &link : linksOf(userId)) {
        if (textAt(link, "tag_id") != id)
            continue;
        entities().remove(TagAssociationRoutes::kind, userId, textAt(link, "id"));
        removed.append(textAt(link, "id"));
    }
    m_removedLinks.insert(userId + u'/' + id, removed);
    return ServiceResponse::noContent();
}

ServiceResponse TagRoutes::restore(const ServiceRequest &request)
{
    const QString userId = accounts().requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    const Json tag = entities().restore(kind(), userId, id);
    for (const QString &linkId : m_removedLinks.take(userId + u'/' + id))
        entities().restore(TagAssociationRoutes::kind, userId, linkId);
    return ServiceResponse::json(tag);
}

ServiceResponse TagRoutes::merge(const ServiceRequest &request) const
{
    const QString userId = accounts().requireUser(request);
    const QString targetId = request.params.value(QStringLiteral("id"));
    entities().get(kind(), userId, targetId);
    QSet<QString> sources;
    for (const QString &source : idsUnder(request, "source_tag_ids")) {
        if (source != targetId && entities().current(kind(), userId, source))
            sources.insert(source);
    }
    QSet<QString> carriers;
    for (const Json &link : linksOf(userId)) {
        if (textAt(link, "tag_id") == targetId)
            carriers.insert(textAt(link, "entity_type") + u':' + textAt(link, "entity_id"));
    }
    qint64 moved = 0;
    for (const Json &link : linksOf(userId)) {
        if (!sources.contains(textAt(link, "tag_id")))
            continue;
        const QString item = textAt(link, "entity_type") + u':' + textAt(link, "entity_id");
        if (carriers.contains(item)) {
            entities().remove(TagAssociationRoutes::kind, userId, textAt(link, "id"));
            continue;
        }
        carriers.insert(item);
        entities().update(TagAssociationRoutes::kind, userId, textAt(link, "id"),
                          Json{{"tag_id", targetId.toStdString()}});
        ++moved;
    }
    for (const QString &source : sources)
        entities().remove(kind(), userId, source);
    recount(userId, {targetId});
    return ServiceResponse::json(Json{{"tag", entities().get(kind(), userId, targetId)},
                                      {"links_moved", moved},
                                      {"tags_merged", qint64(sources.size())}});
}

ServiceResponse TagRoutes::reorder(const ServiceRequest &request) const
{
    const QString userId = accounts().requireUser(request);
    qint64 position = 0;
    for (const QString &id : idsUnder(request, "tag_ids")) {
        if (entities().current(kind(), userId, id))
            entities().update(kind(), userId, id, Json{{"sort_order", position}});
        ++position;
    }
    return ServiceResponse::noContent();
}

ServiceResponse TagRoutes::setEntityTags(const ServiceRequest &request) const
{
    const QString userId = accounts().requireUser(request);
    const QString entityType = request.params.value(QStringLiteral("kind"));
    const QString entityId = request.params.value(QStringLiteral("entityId"));
    const QStringList tagIds = idsUnder(request, "tag_ids");
    QSet<QString> touched(tagIds.begin(), tagIds.end());
    for (const Json &link : linksOf(userId)) {
        if (textAt(link, "entity_type") == entityType && textAt(link, "entity_id") == entityId) {
            touched.insert(textAt(link, "tag_id"));
            entities().remove(TagAssociationRoutes::kind, userId, textAt(link, "id"));
        }
    }
    for (const QString &tagId : tagIds)
        entities().create(TagAssociationRoutes::kind, userId,
                          Json{{"entity_type", entityType.toStdString()},
                               {"entity_id", entityId.toStdString()},
                               {"tag_id", tagId.toStdString()}});
    recount(userId, touched);
    return ServiceResponse::noContent();
}

ServiceResponse TagRoutes::addNoteTag(const ServiceRequest &request) const
{
    const QString userId = accounts().requireUser(request);
    const QString noteId = request.params.value(QStringLiteral("noteId"));
    const QString tagId = request.params.value(QStringLiteral("tagId"));
    const auto links = linksOf(userId);
    const bool carried = std::ranges::any_of(links, [&](const Json &link) {
        return textAt(link, "entity_type") == QLatin1String("note") && textAt(link, "entity_id") == noteId &&
               textAt(link, "tag_id") == tagId;
    });
    if (!carried)
        entities().create(TagAssociationRoutes::kind, userId,
                          Json{{"entity_type", "note"}, {"entity_id", noteId.toStdString()}, {"tag_id", tagId.toStdString()}});
    recount(userId, {tagId});
    return ServiceResponse::noContent();
}

ServiceResponse TagRoutes::contents(const ServiceRequest &request) const
{
    const QString userId = accounts().requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    const Json tag = entities().get(kind(), userId, id);
    Json answer{{"tag_id", id.toStdString()}, {"tag_name", tag.value("name", "")}};
    Json totals = Json::object();
    const auto links = linksOf(userId);
    for (const ContentKind &contentKind : kContentKinds) {
        Json items = Json::array();
        for (const Json &link : links) {
            if (textAt(link, "tag_id") != id || textAt(link, "entity_type") != QLatin1String(contentKind.word))
                continue;
            const auto row =
                entities().current(QString::fromLatin1(contentKind.storeKind), userId, textAt(link, "entity_id"));
            if (!row)
                continue;
            Json item{{"id", textAt(link, "entity_id").toStdString()}, {"name", itemName(*row).toStdString()}};
            if (row->contains("subtitle"))
                item["subtitle"] = row->at("subtitle");
            items.push_back(std::move(item));
        }
        if (!items.empty())
            totals[contentKind.word] = items.size();
        answer[contentKind.list] = std::move(items);
    }
    answer["totals"] = std::move(totals);
    return ServiceResponse::json(answer);
}

} // namespace quellory
