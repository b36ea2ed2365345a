#include "tools/stand-in-service/section_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_routes.h"
#include "tools/stand-in-service/entity_store.h"

#include <algorithm>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

const QString kSections = QStringLiteral("sections");
constexpr qint64 kStep = 1000;

QString textOf(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

bool isLive(const Json &row)
{
    const auto archived = row.find("archived_at");
    return archived == row.end() || archived->is_null();
}

} // namespace

SectionRoutes::SectionRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts)
{
}

void SectionRoutes::registerRoutes(ServiceRouter &router)
{
    const QString item = QStringLiteral("/sections/:id");
    router.add(QStringLiteral("POST"), QStringLiteral("/sections/reorder"),
               [this](const ServiceRequest &request) { return reorder(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/sections"),
               [this](const ServiceRequest &request) { return list(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/sections"),
               [this](const ServiceRequest &request) { return create(request); });
    router.add(QStringLiteral("GET"), item, [this](const ServiceRequest &request) {
        return ServiceResponse::json(
            m_entities.get(kSections, m_accounts.requireUser(request), request.params.value(QStringLiteral("id"))));
    });
    router.add(QStringLiteral("PUT"), item, [this](const ServiceRequest &request) { return update(request); });
    router.add(QStringLiteral("DELETE"), item, [this](const ServiceRequest &request) {
        m_entities.remove(kSections, m_accounts.requireUser(request), request.params.value(QStringLiteral("id")),
                          expectedVersionOf(request));
        return ServiceResponse::noContent();
    });
}

ServiceResponse SectionRoutes::list(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    Json answer = Json::array();
    for (const Json &section : m_entities.all(kSections, userId)) {
        if (isLive(section))
            answer.push_back(section);
    }
    return ServiceResponse::json(answer);
}

ServiceResponse SectionRoutes::update(const ServiceRequest &request) const
{
    const Json body = request.json();
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("the body must be an object"));
    Json fields = Json::object();
    for (const char *key : {"name", "is_collapsed"}) {
        if (body.contains(key))
            fields[key] = body.at(key);
    }
    return ServiceResponse::json(m_entities.update(kSections, m_accounts.requireUser(request),
                                                   request.params.value(QStringLiteral("id")), fields,
                                                   expectedVersionOf(request)));
}

ServiceResponse SectionRoutes::create(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || textOf(body, "name").trimmed().isEmpty() || textOf(body, "project_id").isEmpty())
        throw ServiceError(400, QStringLiteral("name and project_id are required"));
    qint64 last = -kStep;
    for (const Json &section : m_entities.all(kSections, userId)) {
        if (textOf(section, "project_id") == textOf(body, "project_id") && section.contains("sort_order") &&
            section.at("sort_order").is_number())
            last = std::max(last, section.at("sort_order").get<qint64>());
    }
    Json fields{{"project_id", body.at("project_id")},
                {"name", body.at("name")},
                {"sort_order", last + kStep},
                {"is_collapsed", false},
                {"archived_at", nullptr}};
    if (body.contains("id") && body.at("id").is_string()) {
        // A deleted section made again under its id (the Undo of a delete) comes back with the new fields.
        const QString id = textOf(body, "id");
        if (!m_entities.current(kSections, userId, id) && m_entities.exists(kSections, userId, id)) {
            m_entities.restore(kSections, userId, id);
            return ServiceResponse::json(m_entities.update(kSections, userId, id, fields), 201);
        }
        fields["id"] = body.at("id");
    }
    return ServiceResponse::json(m_entities.create(kSections, userId, fields), 201);
}

ServiceResponse SectionRoutes::reorder(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || !body.contains("section_ids") || !body.at("section_ids").is_array())
        throw ServiceError(400, QStringLiteral("section_ids must be a list"));
    const QString projectId = textOf(body, "project_id");
    qint64 position = 0;
    for (const Json &id : body.at("section_ids")) {
        if (!id.is_string())
            throw ServiceError(400, QStringLiteral("section_ids must hold texts"));
        const QString sectionId = QString::fromStdString(id.get<std::string>());
        const auto current = m_entities.current(kSections, userId, sectionId);
        if (current && textOf(*current, "project_id") == projectId)
            m_entities.update(kSections, userId, sectionId, Json{{"sort_order", position * kStep}});
        ++position;
    }
    return ServiceResponse::noContent();
}

} // namespace quellory
