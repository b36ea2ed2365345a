/*
 * Serves a user's saved filters on top of the general entity routes, adding a set of defaults and
 * a reordering call. Rows live in the entity store under the kind "filters", and rowsOf() gives
 * them their display order for both list() and createDefaults(). The sort_order field carries that
 * order: newRow() sets a fixed value, changedFields() keeps clients from editing it, and reorder()
 * rewrites it.
 */
#include "tools/stand-in-service/filter_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

#include <algorithm>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

// A new filter is placed far behind the others until the user reorders.
constexpr qint64 kNewFilterSortOrder = 999;

// A missing or non-text field reads as empty, so sorting and the name check need not deal with
// JSON type errors.
std::string textAt(const Json &row, const char *key)
{
    return row.contains(key) && row.at(key).is_string() ? row.at(key).get<std::string>() : std::string();
}

// A row without a numeric sort_order counts as 0 and sorts with the front ones.
qint64 sortOrderAt(const Json &row)
{
    return row.contains("sort_order") && row.at("sort_order").is_number() ? row.at("sort_order").get<qint64>()
                                                                          : 0;
}

Json defaultFilter(const char *name, const char *color, Json criteria, qint64 sortOrder)
{
    return Json{{"name", name},
                {"color", color},
                {"is_default", true},
                {"criteria", criteria},
                {"sort_order", sortOrder}};
}

} // namespace

FilterRoutes::FilterRoutes(EntityStore &entities, AccountStore &accounts)
    : EntityRoutes(QStringLiteral("filters"), entities, accounts)
{
}

void FilterRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/filters/defaults"),
               [this](const ServiceRequest &request) { return createDefaults(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/filters/reorder"),
               [this](const ServiceRequest &request) { return reorder(request); });
    EntityRoutes::registerRoutes(router);
}

// New filters share the sort_order 999, so among them the creation time decides, then the id.
std::vector<Json> FilterRoutes::rowsOf(const QString &userId) const
{
    auto rows = entities().all(kind(), userId);
    std::ranges::stable_sort(rows, [](const Json &a, const Json &b) {
        return std::tuple(sortOrderAt(a), textAt(a, "created_at"), textAt(a, "id")) <
               std::tuple(sortOrderAt(b), textAt(b, "created_at"), textAt(b, "id"));
    });
    return rows;
}

ServiceResponse FilterRoutes::list(const ServiceRequest &request) const
{
    Json answer = Json::array();
    for (Json &row : rowsOf(accounts().requireUser(request)))
        answer.push_back(std::move(row));
    return ServiceResponse::json(answer);
}

// Copies only the named fields, so an "is_default" or "sort_order" sent by the client has no
// effect. The name is trimmed for the blank check alone and stored as sent; a missing color is
// stored as null.
Json FilterRoutes::newRow(const Json &body) const
{
    if (!body.is_object() || QString::fromStdString(textAt(body, "name")).trimmed().isEmpty())
        throw ServiceError(400, QStringLiteral("name must not be blank"));
    if (!body.contains("criteria") || !body.at("criteria").is_object())
        throw ServiceError(400, QStringLiteral("criteria must be an object"));
    Json row{{"name", body.at("name")},
             {"color", body.contains("color") ? body.at("color") : Json()},
             {"is_default", false},
             {"criteria", body.at("criteria")},
             {"sort_order", kNewFilterSortOrder}};
    return row;
}

Json FilterRoutes::changedFields(const Json &body) const
{
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("body must be an object"));
    Json fields = body;
    // expected_version is a guard on the write, not row data, and would be stored as a field if
    // left in. The other two are dropped silently rather than refused.
    for (const char *fixed : {"expected_version", "is_default", "sort_order"})
        fields.erase(fixed);
    return fields;
}

ServiceResponse FilterRoutes::createDefaults(const ServiceRequest &request) const
{
    const QString userId = accounts().requireUser(request);
    // Adds the defaults only when the user has no live filters, so a second call just lists what
    // is there. A user who has deleted every filter gets them again as new rows. Their sort orders
    // 0 and 1 put them ahead of new filters at 999.
    if (rowsOf(userId).empty()) {
        entities().create(kind(), userId,
                          defaultFilter("Due today", "#E2725B", Json{{"due_date_preset", "today"}}, 0));
        entities().create(kind(), userId,
                          defaultFilter("High priority", "#D64545", Json{{"priorities", {"high"}}}, 1));
    }
    return list(request);
}

ServiceResponse FilterRoutes::reorder(const ServiceRequest &request) const
{
    const QString userId = accounts().requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || !body.contains("filter_ids") || !body.at("filter_ids").is_array())
        throw ServiceError(400, QStringLiteral("filter_ids must be a list"));
    // Counts only the filters that are found: for a, an unknown id, b, the result is a at 0 and b
    // at 1. An id given twice keeps its later place. Filters not named keep their old sort_order.
    qint64 position = 0;
    for (const Json &id : body.at("filter_ids")) {
        if (!id.is_string())
            throw ServiceError(400, QStringLiteral("filter_ids must hold texts"));
        const QString filterId = QString::fromStdString(id.get<std::string>());
        // Looked up first because update() throws for a deleted or unknown id, and one stale id
        // would then end the whole reorder.
        if (entities().current(kind(), userId, filterId))
            entities().update(kind(), userId, filterId, Json{{"sort_order", position++}});
    }
    return ServiceResponse::noContent();
}

} // namespace quellory
