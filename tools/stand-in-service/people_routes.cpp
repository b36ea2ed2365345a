/*
 * Serves list, create, read, update, delete and archive requests for one kind of entity row,
 * people or organizations, with the kind chosen when the object is built. Each handler first gets
 * the user's id from the account store, then checks the input and calls the entity store with the
 * kind and that id, so rows are looked up per user. Bad input leaves a handler as a thrown
 * ServiceError with its HTTP status. List and read pass rows through a step that adds an
 * organization's name to a person; the other answers carry the store's row as it is.
 */
#include "tools/stand-in-service/people_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_routes.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/service_router.h"

#include <QDateTime>

#include <span>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

// Create copies exactly these keys from the body, so a new optional field has to be added here to
// be stored on creation.
constexpr const char *kOrganizationFields[] = {"domain", "logo_url", "color", "icon", "notes",
                                               "parent_organization_id"};
constexpr const char *kPersonFields[] = {"email", "phone", "avatar_url", "organization_id", "role", "notes"};

// Absent, null and non-string values all come back as an empty string, so a blank check on the
// result also catches a wrong type.
QString textAt(const Json &row, const char *key)
{
    return row.contains(key) && row.at(key).is_string() ? QString::fromStdString(row.at(key).get<std::string>())
                                                        : QString();
}

// Returns its own argument, so the result lives only as long as the JSON passed in.
const Json &objectBody(const Json &body)
{
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("body must be an object"));
    return body;
}

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace

// Both stores are held by reference and must outlive this object. The kind serves as URL segment,
// store kind and key of the list answer.
PeopleRoutes::PeopleRoutes(QString kind, EntityStore &entities, AccountStore &accounts)
    : m_kind(std::move(kind)), m_entities(entities), m_accounts(accounts)
{
}

bool PeopleRoutes::isPeople() const
{
    return m_kind == u"people";
}

// The handlers capture `this`, so the object must stay alive while the router can call them. For
// "people" the paths are /people, /people/:id and /people/:id/archive.
void PeopleRoutes::registerRoutes(ServiceRouter &router)
{
    const QString collection = u'/' + m_kind;
    const QString item = collection + QStringLiteral("/:id");
    router.add(QStringLiteral("GET"), collection, [this](const ServiceRequest &request) { return list(request); });
    router.add(QStringLiteral("POST"), collection, [this](const ServiceRequest &request) { return create(request); });
    router.add(QStringLiteral("GET"), item, [this](const ServiceRequest &request) { return read(request); });
    router.add(QStringLiteral("PUT"), item, [this](const ServiceRequest &request) { return update(request); });
    router.add(QStringLiteral("DELETE"), item, [this](const ServiceRequest &request) { return remove(request); });
    router.add(QStringLiteral("POST"), item + QStringLiteral("/archive"),
               [this](const ServiceRequest &request) { return setArchived(request, true); });
    router.add(QStringLiteral("POST"), item + QStringLiteral("/unarchive"),
               [this](const ServiceRequest &request) { return setArchived(request, false); });
}

// The name is looked up at each reading and not stored with the person, so a renamed organization
// shows at once. It is null when the person has no organization or the lookup finds none.
Json PeopleRoutes::listed(const QString &userId, Json row) const
{
    if (!isPeople())
        return row;
    const QString organizationId = textAt(row, "organization_id");
    const auto organization = organizationId.isEmpty()
                                  ? std::nullopt
                                  : m_entities.current(QStringLiteral("organizations"), userId, organizationId);
    row["organization_name"] = organization && organization->contains("name") ? organization->at("name") : Json();
    return row;
}

ServiceResponse PeopleRoutes::list(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const bool withArchived = flagOf(request, QStringLiteral("include_archived")).value_or(false);
    Json rows = Json::array();
    for (Json &row : m_entities.all(m_kind, userId)) {
        // A row counts as live when "archived_at" is null or missing altogether.
        if (withArchived || !row.contains("archived_at") || row.at("archived_at").is_null())
            rows.push_back(listed(userId, std::move(row)));
    }
    return ServiceResponse::json(Json{{m_kind.toStdString(), std::move(rows)}});
}

ServiceResponse PeopleRoutes::create(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    objectBody(body);
    if (textAt(body, "name").trimmed().isEmpty())
        throw ServiceError(400, QStringLiteral("name must not be blank"));
    // The name is stored as sent; trimming serves only the blank check.
    Json row{{"name", body.at("name")}};
    if (body.contains("id") && body.at("id").is_string())
        row["id"] = body.at("id");
    // Fields the body leaves out are stored as null, so a new row has every key. The span lets the
    // two lists differ in length.
    for (const char *key : isPeople() ? std::span<const char *const>(kPersonFields)
                                      : std::span<const char *const>(kOrganizationFields))
        row[key] = body.contains(key) ? body.at(key) : Json();
    if (isPeople())
        row["additional_emails"] = Json::array();
    row["archived_at"] = nullptr;
    return ServiceResponse::json(m_entities.create(m_kind, userId, row), 201);
}

ServiceResponse PeopleRoutes::read(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    return ServiceResponse::json(listed(userId, m_entities.get(m_kind, userId, request.params.value(QStringLiteral("id")))));
}

ServiceResponse PeopleRoutes::update(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    // A copy, since the keys that must not reach the store are erased from it below.
    Json fields = objectBody(request.json());
    const std::optional<qint64> expected = expectedVersionOf(request);
    fields.erase("expected_version");
    if (fields.contains("clear_parent_organization")) {
        // Only a JSON true clears the parent, and it wins over a "parent_organization_id" in the
        // same body; any other value is just dropped.
        if (fields.at("clear_parent_organization") == true)
            fields["parent_organization_id"] = nullptr;
        fields.erase("clear_parent_organization");
    }
    // Dropped without an error, so a client can send back a whole row it has read.
    for (const char *fixed : {"id", "version", "created_at", "organization_name"})
        fields.erase(fixed);
    // A missing name leaves the stored one alone, while a null or blank one is refused.
    if (fields.contains("name") && textAt(fields, "name").trimmed().isEmpty())
        throw ServiceError(400, QStringLiteral("name must not be blank"));
    return ServiceResponse::json(
        m_entities.update(m_kind, userId, request.params.value(QStringLiteral("id")), fields, expected));
}

ServiceResponse PeopleRoutes::remove(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    std::optional<qint64> expected;
    if (const auto text = optionalItem(request, QStringLiteral("expected_version"))) {
        bool valid = false;
        // A failed conversion yields 0, so `valid` is what tells "12x" from a real 0.
        expected = text->toLongLong(&valid);
        if (!valid)
            throw ServiceError(422, QStringLiteral("expected_version must be a whole number"));
    }
    m_entities.remove(m_kind, userId, request.params.value(QStringLiteral("id")), expected);
    return ServiceResponse::noContent();
}

ServiceResponse PeopleRoutes::setArchived(const ServiceRequest &request, bool archived) const
{
    const QString userId = m_accounts.requireUser(request);
    // Archiving again replaces the earlier time, and unarchiving writes null. No expected version
    // is passed on.
    const Json fields{{"archived_at", archived ? Json(nowText().toStdString()) : Json()}};
    return ServiceResponse::json(m_entities.update(m_kind, userId, request.params.value(QStringLiteral("id")), fields));
}

} // namespace quellory
