/*
 * Serves what is known about a user from two kinds of rows in the entity store: items and proposed
 * changes to them. Handlers get the user from requireUser() and pass that id to each store call,
 * so they work on that user's rows. The class holds no state of its own beyond its two references,
 * which is why the handlers can be const while still changing the store. review() is where the
 * kinds meet: it closes a proposal and then creates, changes or removes an item.
 */
#include "tools/stand-in-service/knowledge_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

const QString kEntities = QStringLiteral("knowledge_entities");
const QString kPatches = QStringLiteral("knowledge_patches");

// A row without the key counts as active, so rows stored with few fields still show up. The
// default covers a missing key only: a null there makes value() throw.
bool isActive(const Json &row)
{
    return row.value("is_active", true) == true;
}

// Follows the same rule as isActive(): a proposal stored without a status is pending.
bool isPending(const Json &row)
{
    return row.value("status", std::string("pending")) == "pending";
}

QString idOf(const Json &row)
{
    return QString::fromStdString(row.at("id").get<std::string>());
}

} // namespace

// Lays the given fields over the defaults key by key, so {"content": "Likes tea"} stays a
// "context" "fact" with confidence 0.5. Keys without a default are kept as well.
Json createKnowledgeEntity(EntityStore &entities, const QString &userId, const QString &now, const Json &fields)
{
    Json row{{"user_id", userId.toStdString()}, {"category", "context"}, {"entity_type", "fact"},
             {"subject", ""}, {"content", ""}, {"attributes", Json::object()}, {"schema_version", 1},
             {"confidence", 0.5}, {"mention_count", 1}, {"is_active", true},
             {"last_accessed_at", now.toStdString()}, {"is_pinned", false}, {"pinned_at", nullptr}};
    for (const auto &[key, value] : fields.items())
        row[key] = value;
    // Dropped after the merge, so an id among the given fields never reaches the store's create().
    row.erase("id");
    return entities.create(kEntities, userId, row);
}

KnowledgeRoutes::KnowledgeRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts)
{
}

void KnowledgeRoutes::registerRoutes(ServiceRouter &router)
{
    // Fits handlers that take only the request. setPinned() needs a flag as well, so its two
    // routes have lambdas of their own.
    const auto route = [&router, this](const char *method, const char *pattern,
                                       ServiceResponse (KnowledgeRoutes::*handler)(const ServiceRequest &) const) {
        router.add(QString::fromLatin1(method), QString::fromLatin1(pattern),
                   [this, handler](const ServiceRequest &request) { return (this->*handler)(request); });
    };
    route("GET", "/knowledge/profile/summary", &KnowledgeRoutes::summary);
    // "all" would also fit the ":id" pattern of the single delete registered further down, so keep
    // this literal route ahead of it.
    route("DELETE", "/knowledge/entities/all", &KnowledgeRoutes::clearAll);
    router.add(QStringLiteral("GET"), QStringLiteral("/knowledge/entities"), [this](const ServiceRequest &request) {
        Json items = Json::array();
        for (const Json &row : m_entities.all(kEntities, m_accounts.requireUser(request))) {
            if (isActive(row))
                items.push_back(row);
        }
        return ServiceResponse::json(items);
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/knowledge/entities/:id/pin"),
               [this](const ServiceRequest &request) { return setPinned(request, true); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/knowledge/entities/:id/pin"),
               [this](const ServiceRequest &request) { return setPinned(request, false); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/knowledge/entities/:id"), [this](const ServiceRequest &request) {
        m_entities.remove(kEntities, m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/knowledge/patches"), [this](const ServiceRequest &request) {
        Json items = Json::array();
        for (const Json &row : m_entities.all(kPatches, m_accounts.requireUser(request))) {
            if (isPending(row))
                items.push_back(row);
        }
        return ServiceResponse::json(items);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/knowledge/patches/stats"), [this](const ServiceRequest &request) {
        qint64 pending = 0;
        for (const Json &row : m_entities.all(kPatches, m_accounts.requireUser(request)))
            pending += isPending(row) ? 1 : 0;
        return ServiceResponse::json(Json{{"pending_count", pending}});
    });
    route("POST", "/knowledge/patches/:id", &KnowledgeRoutes::review);
}

ServiceResponse KnowledgeRoutes::summary(const ServiceRequest &request) const
{
    qint64 known = 0;
    Json facts = Json::array();
    // Inactive rows count nowhere, even when pinned. With five rows, one of them inactive and two
    // of the active ones pinned, the summary says "Knows 4 things about you." and there are two
    // core facts.
    for (const Json &row : m_entities.all(kEntities, m_accounts.requireUser(request))) {
        if (!isActive(row))
            continue;
        ++known;
        if (row.value("is_pinned", false) == true)
            facts.push_back(Json{{"category", row.value("category", std::string())},
                                 {"content", row.value("content", std::string())},
                                 {"entity_id", row.at("id")}});
    }
    const std::string summary = known == 0 ? std::string() : "Knows " + std::to_string(known) + " things about you.";
    return ServiceResponse::json(Json{{"summary", summary}, {"core_facts", facts}});
}

ServiceResponse KnowledgeRoutes::setPinned(const ServiceRequest &request, bool pinned) const
{
    // Takes the time from the token clock, as review() does, so both follow whatever that clock is
    // set to.
    const QString now = m_accounts.tokens().now().toUTC().toString(Qt::ISODateWithMs);
    // Unpinning writes an explicit null, so the old time does not stay behind in the row.
    const Json fields{{"is_pinned", pinned}, {"pinned_at", pinned ? Json(now.toStdString()) : Json()}};
    return ServiceResponse::json(m_entities.update(kEntities, m_accounts.requireUser(request),
                                                   request.params.value(QStringLiteral("id")), fields));
}

ServiceResponse KnowledgeRoutes::clearAll(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    qint64 deleted = 0;
    // Has no isActive() filter, so inactive items are removed and counted too; the count can
    // exceed what the list route showed.
    for (const Json &row : m_entities.all(kEntities, userId)) {
        m_entities.remove(kEntities, userId, idOf(row));
        ++deleted;
    }
    // Removes proposals whatever their status, and leaves them out of "deleted_count".
    for (const Json &row : m_entities.all(kPatches, userId))
        m_entities.remove(kPatches, userId, idOf(row));
    return ServiceResponse::json(Json{{"deleted_count", deleted}});
}

ServiceResponse KnowledgeRoutes::review(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    const Json body = request.json();
    // A body that is not an object, or an action that is not a string, becomes an empty action and
    // so gets the 400 below rather than a JSON type error.
    const std::string action = body.is_object() && body.value("action", Json()).is_string()
                                   ? body.at("action").get<std::string>()
                                   : std::string();
    if (action != "approve" && action != "reject")
        throw ServiceError(400, QStringLiteral("action must be approve or reject"));
    const auto patch = m_entities.current(kPatches, userId, id);
    // Unknown and already reviewed proposals get the same 404, so approving one twice cannot
    // create its item twice.
    if (!patch || !isPending(*patch))
        throw ServiceError(404, QStringLiteral("no pending proposal ") + id);
    const QString now = m_accounts.tokens().now().toUTC().toString(Qt::ISODateWithMs);
    // The status is set before the change is carried out, for approval and rejection alike; from
    // here on the proposal is no longer pending.
    m_entities.update(kPatches, userId, id,
                      Json{{"status", action == "approve" ? "approved" : "rejected"}, {"reviewed_at", now.toStdString()}});
    if (action == "reject")
        return ServiceResponse::json(Json());
    const Json proposed = patch->value("proposed_content", Json::object());
    const std::string operation = patch->value("operation", std::string());
    const Json target = patch->value("entity_id", Json());
    if (operation == "create") {
        // The proposal's own confidence is only a fallback: with 0.8 on the proposal and 0.9 in
        // the proposed content the item gets 0.9, and with neither it gets 0.5.
        Json fields{{"confidence", patch->value("confidence", 0.5)}};
        fields.update(proposed);
        return ServiceResponse::json(createKnowledgeEntity(m_entities, userId, now, fields));
    }
    // The operations below need an existing item's id. Without one the proposal stays approved and
    // the answer is null.
    if (!target.is_string())
        return ServiceResponse::json(Json());
    const QString targetId = QString::fromStdString(target.get<std::string>());
    if (operation == "delete") {
        // The item may have been deleted since the proposal was made; approving then just answers
        // null.
        if (m_entities.current(kEntities, userId, targetId))
            m_entities.remove(kEntities, userId, targetId);
        return ServiceResponse::json(Json());
    }
    // Reached by any operation other than "create" or "delete", including a missing one, so those
    // are all handled as updates.
    return ServiceResponse::json(m_entities.update(kEntities, userId, targetId, proposed));
}

} // namespace quellory
