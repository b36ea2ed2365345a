/*
 * Lists, adds and removes alias rows, which the entity store keeps per user under a single kind.
 * The person or organisation is just two text fields in the row, so listing and removal both
 * compare them with the path through belongsTo(). The public POST and the test control share add()
 * and differ in the default source they pass; the stored source later decides whether remove()
 * accepts the row.
 */
#include "tools/stand-in-service/alias_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

namespace quellory {

namespace {

const QString kAliases = QStringLiteral("aliases");

nlohmann::ordered_json aliasAnswer(const nlohmann::ordered_json &row)
{
    // at() throws for a missing key, so a row needs all five fields. add() supplies four of them
    // and takes "id" from the row that create() returns.
    return {{"id", row.at("id")},
            {"entity_type", row.at("entity_type")},
            {"entity_id", row.at("entity_id")},
            {"alias", row.at("alias")},
            {"source", row.at("source")}};
}

bool belongsTo(const nlohmann::ordered_json &row, const ServiceRequest &request)
{
    // A row lacking either field reads as empty text here instead of throwing.
    return row.value("entity_type", std::string()) ==
               request.params.value(QStringLiteral("kind")).toStdString() &&
           row.value("entity_id", std::string()) == request.params.value(QStringLiteral("id")).toStdString();
}

} // namespace

AliasRoutes::AliasRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts)
{
}

void AliasRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/aliases/:kind/:id"),
               [this](const ServiceRequest &request) {
                   nlohmann::ordered_json aliases = nlohmann::ordered_json::array();
                   for (const nlohmann::ordered_json &row :
                        m_entities.all(kAliases, m_accounts.requireUser(request))) {
                       if (belongsTo(row, request))
                           aliases.push_back(aliasAnswer(row));
                   }
                   return ServiceResponse::json(aliases);
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/aliases/:kind/:id"),
               [this](const ServiceRequest &request) { return add(request, QStringLiteral("user")); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/aliases/:kind/:id/:aliasId"),
               [this](const ServiceRequest &request) { return remove(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/aliases/:kind/:id"),
               [this](const ServiceRequest &request) { return add(request, QStringLiteral("derived")); });
}

ServiceResponse AliasRoutes::add(const ServiceRequest &request, const QString &defaultSource) const
{
    const nlohmann::ordered_json body = request.json();
    // A missing key, a value that is not text and a body that is no object all become an empty
    // string, so a bad alias ends in the 422 instead of a JSON type error.
    const auto text = [&body](const char *key) {
        const auto found = body.is_object() ? body.find(key) : body.end();
        return found != body.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                         : QString();
    };
    const QString alias = text("alias");
    // Trimming serves this test alone: a name of two spaces is refused, while " Bo " is stored
    // with its spaces.
    if (alias.trimmed().isEmpty())
        throw ServiceError(422, QStringLiteral("alias is required"));
    // Only the test control may say where an alias comes from.
    const QString source =
        defaultSource == u"derived" && !text("source").isEmpty() ? text("source") : defaultSource;
    // requireUser() runs as an argument, so a failed sign-in throws before create() is entered.
    const nlohmann::ordered_json row =
        m_entities.create(kAliases, m_accounts.requireUser(request),
                          {{"entity_type", request.params.value(QStringLiteral("kind")).toStdString()},
                           {"entity_id", request.params.value(QStringLiteral("id")).toStdString()},
                           {"alias", alias.toStdString()},
                           {"source", source.toStdString()}});
    return ServiceResponse::json(aliasAnswer(row), 201);
}

ServiceResponse AliasRoutes::remove(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString aliasId = request.params.value(QStringLiteral("aliasId"));
    const std::optional<nlohmann::ordered_json> row = m_entities.current(kAliases, userId, aliasId);
    // The path must match too: an alias of person A addressed under person B answers 404, as an
    // unknown id does.
    if (!row || !belongsTo(*row, request))
        throw ServiceError(404, QStringLiteral("alias not found"));
    // The refusal depends on the exact text "derived". An alias seeded through the test control
    // with another source can be removed.
    if (row->value("source", std::string()) == "derived")
        throw ServiceError(403, QStringLiteral("a derived alias cannot be removed"));
    m_entities.remove(kAliases, userId, aliasId);
    return ServiceResponse::noContent();
}

} // namespace quellory
