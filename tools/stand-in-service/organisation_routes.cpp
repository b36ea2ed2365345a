#include "tools/stand-in-service/organisation_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_routes.h"
#include "tools/stand-in-service/entity_store.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

const QString kFavorites = QStringLiteral("favorites");
const QString kAreas = QStringLiteral("areas");
const QString kProjects = QStringLiteral("projects");
constexpr qint64 kFavoriteStep = 1000;

QString textOf(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : QString();
}

qint64 sortOrderOf(const Json &row)
{
    const auto found = row.find("sort_order");
    return found != row.end() && found->is_number() ? found->get<qint64>() : 0;
}

bool isLive(const Json &row)
{
    const auto archived = row.find("archived_at");
    return archived == row.end() || archived->is_null();
}

Json valueOr(const Json &row, const char *key, Json fallback)
{
    const auto found = row.find(key);
    return found != row.end() && !found->is_null() ? *found : fallback;
}

// Stable, so equal sort orders keep their incoming (creation or id) order.
void sortBySortOrder(std::vector<Json> &rows)
{
    std::ranges::stable_sort(rows, {}, sortOrderOf);
}

Json favoriteAnswer(const Json &row)
{
    return Json{{"id", row.at("id")},
                {"entity_id", row.at("entity_id")},
                {"entity_type", row.at("entity_type")},
                {"sort_order", sortOrderOf(row)},
                {"created_at", row.at("created_at")}};
}

// The (entity_id, entity_type) pair of a request object; 400 when either is not text.
std::pair<QString, QString> pairOf(const Json &object)
{
    if (!object.is_object() || !object.contains("entity_id") || !object.contains("entity_type") ||
        !object.at("entity_id").is_string() || !object.at("entity_type").is_string())
        throw ServiceError(400, QStringLiteral("entity_id and entity_type are required"));
    return {textOf(object, "entity_id"), textOf(object, "entity_type")};
}

const Json *findPair(const std::vector<Json> &rows, const QString &entityId, const QString &type)
{
    for (const Json &row : rows) {
        if (textOf(row, "entity_id") == entityId && textOf(row, "entity_type") == type)
            return &row;
    }
    return nullptr;
}

Json projectNode(const Json &project, const std::vector<Json> &subprojects)
{
    return Json{{"id", project.at("id")},
                {"name", valueOr(project, "name", "")},
                {"color", valueOr(project, "color", nullptr)},
                {"area_id", valueOr(project, "area_id", nullptr)},
                {"parent_project_id", nullptr},
                {"sort_order", sortOrderOf(project)},
                {"default_tab", valueOr(project, "default_tab", "tasks")},
                {"subprojects", subprojects}};
}

// A text field of a change: empty clears it (null).
Json clearedWhenEmpty(const Json &value)
{
    return value.is_string() && value.get<std::string>().empty() ? Json(nullptr) : value;
}

void requireName(const Json &body)
{
    if (!body.contains("name") || !body.at("name").is_string() || textOf(body, "name").trimmed().isEmpty())
        throw ServiceError(400, QStringLiteral("name is required"));
}

// The fields a PUT changes: a blank name refused, an empty colour or icon cleared, "archived" turned
// into "archived_at".
Json changedFields(const Json &body, std::initializer_list<const char *> clearable,
                   std::initializer_list<const char *> plain)
{
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("the body must be an object"));
    Json fields = Json::object();
    if (body.contains("name")) {
        requireName(body);
        fields["name"] = body.at("name");
    }
    for (const char *key : clearable) {
        if (body.contains(key))
            fields[key] = clearedWhenEmpty(body.at(key));
    }
    for (const char *key : plain) {
        if (body.contains(key))
            fields[key] = body.at(key);
    }
    if (body.contains("archived")) {
        const bool archived = body.at("archived").is_boolean() && body.at("archived").get<bool>();
        fields["archived_at"] =
            archived ? Json(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString())
                     : Json(nullptr);
    }
    return fields;
}

// The rows named under `key` of the body take sort orders 0, 1, 2, ... in that order; unknown ids keep
// their place in the numbering.
void placeInOrder(EntityStore &entities, const QString &kind, const QString &userId, const Json &body,
                  const char *key)
{
    const QString list = QString::fromLatin1(key);
    if (!body.is_object() || !body.contains(key) || !body.at(key).is_array())
        throw ServiceError(400, list + QStringLiteral(" must be a list"));
    qint64 position = 0;
    for (const Json &id : body.at(key)) {
        if (!id.is_string())
            throw ServiceError(400, list + QStringLiteral(" must hold texts"));
        const QString rowId = QString::fromStdString(id.get<std::string>());
        if (entities.current(kind, userId, rowId))
            entities.update(kind, userId, rowId, Json{{"sort_order", position}});
        ++position;
    }
}

Json areaNode(const Json &area, Json projects)
{
    return Json{{"id", area.at("id")},
                {"name", valueOr(area, "name", "")},
                {"color", valueOr(area, "color", nullptr)},
                {"icon", valueOr(area, "icon", nullptr)},
                {"sort_order", sortOrderOf(area)},
                {"default_tab", valueOr(area, "default_tab", "tasks")},
                {"is_system", valueOr(area, "is_system", false)},
                {"version", valueOr(area, "version", 1)},
                {"projects", std::move(projects)}};
}

} // namespace

Json journalAreaOf(EntityStore &entities, const QString &userId, bool *made)
{
    qint64 last = -1;
    for (const Json &area : entities.all(kAreas, userId)) {
        if (!isLive(area))
            continue;
        if (valueOr(area, "is_system", false))
            return area;
        last = std::max(last, sortOrderOf(area));
    }
    if (made)
        *made = true;
    const Json fields{{"name", "Journal"},      {"color", nullptr},       {"icon", nullptr},
                      {"sort_order", last + 1}, {"default_tab", "notes"}, {"archived_at", nullptr},
                      {"is_system", true}};
    return entities.create(kAreas, userId, fields);
}

OrganisationRoutes::OrganisationRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts)
{
}

void OrganisationRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/favorites"),
               [this](const ServiceRequest &request) { return listFavorites(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/favorites"),
               [this](const ServiceRequest &request) { return addFavorite(request); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/favorites/:type/:entityId"),
               [this](const ServiceRequest &request) { return removeFavorite(request); });
    router.add(QStringLiteral("PUT"), QStringLiteral("/favorites/reorder"),
               [this](const ServiceRequest &request) { return reorderFavorites(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/areas/with-projects"),
               [this](const ServiceRequest &request) { return areasWithProjects(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/areas/reorder"),
               [this](const ServiceRequest &request) { return reorderAreas(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/areas"),
               [this](const ServiceRequest &request) { return createArea(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/areas/journal"),
               [this](const ServiceRequest &request) { return ensureJournalArea(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/areas/:id"),
               [this](const ServiceRequest &request) { return getArea(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/areas"),
               [this](const ServiceRequest &request) { return listAreas(request); });
    router.add(QStringLiteral("PUT"), QStringLiteral("/areas/:id"),
               [this](const ServiceRequest &request) { return updateArea(request); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/areas/:id"),
               [this](const ServiceRequest &request) { return deleteArea(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/projects"),
               [this](const ServiceRequest &request) { return listProjects(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/projects"),
               [this](const ServiceRequest &request) { return createProject(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/projects/reorder"),
               [this](const ServiceRequest &request) { return reorderProjects(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/projects/:id"), [this](const ServiceRequest &request) {
        return ServiceResponse::json(m_entities.get(kProjects, m_accounts.requireUser(request),
                                                    request.params.value(QStringLiteral("id"))));
    });
    router.add(QStringLiteral("PUT"), QStringLiteral("/projects/:id"),
               [this](const ServiceRequest &request) { return updateProject(request); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/projects/:id"),
               [this](const ServiceRequest &request) { return deleteProject(request); });
}

std::vector<Json> OrganisationRoutes::favoriteRows(const QString &userId) const
{
    auto rows = m_entities.all(kFavorites, userId);
    sortBySortOrder(rows);
    return rows;
}

ServiceResponse OrganisationRoutes::listFavorites(const ServiceRequest &request) const
{
    Json answer = Json::array();
    for (const Json &row : favoriteRows(m_accounts.requireUser(request)))
        answer.push_back(favoriteAnswer(row));
    return ServiceResponse::json(answer);
}

ServiceResponse OrganisationRoutes::addFavorite(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const auto [entityId, type] = pairOf(request.json());
    const auto rows = favoriteRows(userId);
    if (const Json *listed = findPair(rows, entityId, type))
        return ServiceResponse::json(favoriteAnswer(*listed));
    const qint64 sortOrder = rows.empty() ? kFavoriteStep : sortOrderOf(rows.back()) + kFavoriteStep;
    const Json fields{{"entity_id", entityId.toStdString()},
                      {"entity_type", type.toStdString()},
                      {"sort_order", sortOrder}};
    return ServiceResponse::json(favoriteAnswer(m_entities.create(kFavorites, userId, fields)), 201);
}

ServiceResponse OrganisationRoutes::removeFavorite(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const auto rows = favoriteRows(userId);
    const Json *listed = findPair(rows, request.params.value(QStringLiteral("entityId")),
                                  request.params.value(QStringLiteral("type")));
    if (!listed)
        throw ServiceError(404, QStringLiteral("favorite not found"));
    m_entities.remove(kFavorites, userId, textOf(*listed, "id"));
    return ServiceResponse::noContent();
}

ServiceResponse OrganisationRoutes::reorderFavorites(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || !body.contains("items") || !body.at("items").is_array())
        throw ServiceError(400, QStringLiteral("items must be a list"));
    const auto rows = favoriteRows(userId);
    std::vector<QString> placed;
    for (const Json &item : body.at("items")) {
        const auto [entityId, type] = pairOf(item);
        if (const Json *listed = findPair(rows, entityId, type)) {
            const Json fields{{"sort_order", qint64(placed.size())}};
            placed.push_back(textOf(*listed, "id"));
            m_entities.update(kFavorites, userId, placed.back(), fields);
        }
    }
    qint64 next = qint64(placed.size());
    for (const Json &row : rows) {
        if (std::ranges::find(placed, textOf(row, "id")) == placed.end())
            m_entities.update(kFavorites, userId, textOf(row, "id"), Json{{"sort_order", next++}});
    }
    return listFavorites(request);
}

ServiceResponse OrganisationRoutes::areasWithProjects(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    std::vector<Json> areas;
    for (const Json &area : m_entities.all(kAreas, userId)) {
        if (isLive(area))
            areas.push_back(area);
    }
    std::ranges::sort(areas, [](const Json &a, const Json &b) {
        return std::pair(sortOrderOf(a), textOf(a, "id")) < std::pair(sortOrderOf(b), textOf(b, "id"));
    });
    std::vector<Json> projects;
    for (const Json &project : m_entities.all(kProjects, userId)) {
        if (isLive(project))
            projects.push_back(project);
    }
    sortBySortOrder(projects);

    Json answer = Json::array();
    for (const Json &area : areas) {
        const QString areaId = textOf(area, "id");
        Json nodes = Json::array();
        for (const Json &project : projects) {
            if (textOf(project, "area_id") != areaId || !textOf(project, "parent_project_id").isEmpty())
                continue;
            std::vector<Json> children;
            for (const Json &child : projects) {
                if (textOf(child, "parent_project_id") == textOf(project, "id"))
                    children.push_back(child);
            }
            nodes.push_back(projectNode(project, children));
        }
        answer.push_back(areaNode(area, std::move(nodes)));
    }
    return ServiceResponse::json(answer);
}

ServiceResponse OrganisationRoutes::reorderAreas(const ServiceRequest &request) const
{
    placeInOrder(m_entities, kAreas, m_accounts.requireUser(request), request.json(), "area_ids");
    return ServiceResponse::noContent();
}

ServiceResponse OrganisationRoutes::createArea(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || textOf(body, "name").trimmed().isEmpty())
        throw ServiceError(400, QStringLiteral("name is required"));
    qint64 last = -1;
    for (const Json &area : m_entities.all(kAreas, userId)) {
        if (isLive(area))
            last = std::max(last, sortOrderOf(area));
    }
    Json fields{{"name", body.at("name")},
                {"color", valueOr(body, "color", nullptr)},
                {"icon", valueOr(body, "icon", nullptr)},
                {"sort_order", last + 1},
                {"default_tab", "tasks"},
                {"archived_at", nullptr},
                {"is_system", false}};
    if (body.contains("id") && body.at("id").is_string())
        fields["id"] = body.at("id");
    return ServiceResponse::json(m_entities.create(kAreas, userId, fields), 201);
}

ServiceResponse OrganisationRoutes::ensureJournalArea(const ServiceRequest &request) const
{
    bool made = false;
    Json area = journalAreaOf(m_entities, m_accounts.requireUser(request), &made);
    return ServiceResponse::json(std::move(area), made ? 201 : 200);
}

ServiceResponse OrganisationRoutes::getArea(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    return ServiceResponse::json(m_entities.get(kAreas, userId, request.params.value(QStringLiteral("id"))));
}

ServiceResponse OrganisationRoutes::updateArea(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json fields = changedFields(request.json(), {"color", "icon"}, {"sort_order", "default_tab"});
    return ServiceResponse::json(m_entities.update(kAreas, userId, request.params.value(QStringLiteral("id")),
                                                   fields, expectedVersionOf(request)));
}

ServiceResponse OrganisationRoutes::deleteArea(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString areaId = request.params.value(QStringLiteral("id"));
    m_entities.get(kAreas, userId, areaId);
    std::vector<Json> held;
    qint64 next = 0;
    const std::optional<QString> destination = optionalItem(request, QStringLiteral("move_projects_to"));
    for (const Json &project : m_entities.all(kProjects, userId)) {
        if (textOf(project, "area_id") == areaId)
            held.push_back(project);
        else if (destination && textOf(project, "area_id") == *destination)
            next = std::max(next, sortOrderOf(project) + 1);
    }
    if (!held.empty() && !destination)
        throw ServiceError(409, QStringLiteral("the area still holds projects"),
                           Json{{"projects", held.size()}});
    if (destination) {
        const auto target = m_entities.current(kAreas, userId, *destination);
        if (*destination == areaId || !target || !isLive(*target))
            throw ServiceError(400, QStringLiteral("move_projects_to must name another live area"));
    }
    sortBySortOrder(held);
    for (const Json &project : held) {
        m_entities.update(kProjects, userId, textOf(project, "id"),
                          Json{{"area_id", destination->toStdString()}, {"sort_order", next++}});
    }
    for (const QString &kind : {QStringLiteral("tasks"), QStringLiteral("notes")}) {
        for (const Json &item : m_entities.all(kind, userId)) {
            if (textOf(item, "area_id") == areaId)
                m_entities.update(kind, userId, textOf(item, "id"), Json{{"area_id", nullptr}});
        }
    }
    m_entities.remove(kAreas, userId, areaId, expectedVersionOf(request));
    return ServiceResponse::noContent();
}

ServiceResponse OrganisationRoutes::listAreas(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    std::vector<Json> areas;
    for (const Json &area : m_entities.all(kAreas, userId)) {
        if (isLive(area))
            areas.push_back(area);
    }
    sortBySortOrder(areas);
    Json answer = Json::array();
    for (Json &area : areas)
        answer.push_back(std::move(area));
    return ServiceResponse::json(answer);
}

ServiceResponse OrganisationRoutes::updateProject(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json fields = changedFields(request.json(), {"color"}, {"view_mode", "default_tab"});
    return ServiceResponse::json(m_entities.update(kProjects, userId, request.params.value(QStringLiteral("id")),
                                                   fields, expectedVersionOf(request)));
}

ServiceResponse OrganisationRoutes::deleteProject(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString projectId = request.params.value(QStringLiteral("id"));
    m_entities.get(kProjects, userId, projectId);
    QStringList gone{projectId};
    for (const Json &project : m_entities.all(kProjects, userId)) {
        if (textOf(project, "parent_project_id") == projectId)
            gone << textOf(project, "id");
    }
    for (const Json &section : m_entities.all(QStringLiteral("sections"), userId)) {
        if (gone.contains(textOf(section, "project_id")))
            m_entities.remove(QStringLiteral("sections"), userId, textOf(section, "id"));
    }
    // Tasks move to the Inbox; notes stay in Notes without the project.
    for (const QString &kind : {QStringLiteral("tasks"), QStringLiteral("notes")}) {
        for (const Json &item : m_entities.all(kind, userId)) {
            if (gone.contains(textOf(item, "project_id")))
                m_entities.update(kind, userId, textOf(item, "id"), Json{{"project_id", nullptr}, {"section_id", nullptr}});
        }
    }
    for (const QString &id : gone) {
        if (id != projectId)
            m_entities.remove(kProjects, userId, id);
    }
    m_entities.remove(kProjects, userId, projectId, expectedVersionOf(request));
    return ServiceResponse::noContent();
}

ServiceResponse OrganisationRoutes::reorderProjects(const ServiceRequest &request) const
{
    placeInOrder(m_entities, kProjects, m_accounts.requireUser(request), request.json(), "project_ids");
    return ServiceResponse::noContent();
}

ServiceResponse OrganisationRoutes::listProjects(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    Json answer = Json::array();
    for (const Json &project : m_entities.all(kProjects, userId))
        answer.push_back(project);
    return ServiceResponse::json(answer);
}

ServiceResponse OrganisationRoutes::createProject(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("the body must be an object"));
    requireName(body);
    const Json areaId = valueOr(body, "area_id", nullptr);
    const Json parentId = valueOr(body, "parent_project_id", nullptr);
    qint64 last = -1;
    for (const Json &project : m_entities.all(kProjects, userId)) {
        if (valueOr(project, "area_id", nullptr) == areaId &&
            valueOr(project, "parent_project_id", nullptr) == parentId)
            last = std::max(last, sortOrderOf(project));
    }
    Json fields{{"name", body.at("name")}, {"color", valueOr(body, "color", nullptr)},
                {"area_id", areaId},       {"parent_project_id", parentId},
                {"view_mode", "list"},     {"sort_order", last + 1},
                {"default_tab", "tasks"},  {"archived_at", nullptr}};
    if (body.contains("id") && body.at("id").is_string())
        fields["id"] = body.at("id");
    return ServiceResponse::json(m_entities.create(kProjects, userId, fields), 201);
}

} // namespace quellory
