/*
 * Answers the account-wide change feed by turning slices of the change log into JSON pages. A
 * reader takes a starting position from the cursor route, then calls the changes route with it and
 * goes on from each page's next_cursor. The log decides which changes belong to a page; the
 * helpers here fold them into one entry per row, grouped by collection. Row contents come from the
 * entity store at the time of the request, not from the log.
 */
#include "tools/stand-in-service/feed_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/change_log.h"
#include "tools/stand-in-service/entity_store.h"

namespace quellory {

namespace {

using nlohmann::ordered_json;

// Positions travel as text, since a JSON reader that holds numbers as doubles would lose digits
// above 2^53.
std::string decimal(qint64 value)
{
    return std::to_string(value);
}

// No limit, or an empty one, means the largest page. Zero, negative and non-numeric values get a
// 400, while a value above the maximum is lowered to it.
int pageLimitOf(const ServiceRequest &request)
{
    const QString text = request.query.queryItemValue(QStringLiteral("limit"));
    if (text.isEmpty())
        return ChangeLog::maxPageSize;
    bool valid = false;
    const int limit = text.toInt(&valid);
    if (!valid || limit < 1)
        throw ServiceError(400, QStringLiteral("limit must be a positive number"));
    return std::min(limit, ChangeLog::maxPageSize);
}

// One collection's part of a page: each row once, under its latest change in the page.
struct CollectionChanges {
    QString collection;
    std::vector<QString> order;
    QHash<QString, bool> deleted;

    // Keeps the ids in order of their latest change. For upsert A, upsert B, delete A, the order
    // ends as B, A with A marked deleted.
    void add(const LoggedChange &change)
    {
        // The order list and the hash hold the same ids, so the find always succeeds here; erasing
        // at end() would be undefined.
        if (deleted.contains(change.entityId))
            order.erase(std::find(order.begin(), order.end(), change.entityId));
        order.push_back(change.entityId);
        deleted.insert(change.entityId, change.deleted);
    }
};

// Collections come out in the order in which they first appear in the slice, and changes within
// each keep their log order, which add() relies on to let the latest one win.
std::vector<CollectionChanges> groupByCollection(const std::vector<LoggedChange> &changes)
{
    std::vector<CollectionChanges> groups;
    for (const LoggedChange &change : changes) {
        auto group = std::find_if(groups.begin(), groups.end(), [&change](const CollectionChanges &g) {
            return g.collection == change.collection;
        });
        // insert() returns an iterator to the new group, which stays usable even when the vector
        // has moved its storage.
        if (group == groups.end())
            group = groups.insert(groups.end(), CollectionChanges{change.collection, {}, {}});
        group->add(change);
    }
    return groups;
}

} // namespace

void FeedRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/sync/changes"),
               [this](const ServiceRequest &request) { return changes(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/sync/cursor"),
               [this](const ServiceRequest &request) { return cursor(request); });
}

ServiceResponse FeedRoutes::cursor(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    return ServiceResponse::json(
        {{"cursor", decimal(m_log.freshPosition())}, {"prune_horizon", decimal(m_log.horizon(userId))}});
}

ServiceResponse FeedRoutes::changes(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    if (!request.query.hasQueryItem(QStringLiteral("since")))
        throw ServiceError(400, QStringLiteral("since is required"));
    const qint64 since =
        parsePosition(request.query.queryItemValue(QStringLiteral("since")), QStringLiteral("since"));
    // Stays unset when the reader sends no horizon, so the log can tell that apart from a horizon
    // of 0.
    std::optional<qint64> horizon;
    if (request.query.hasQueryItem(QStringLiteral("horizon")))
        horizon =
            parsePosition(request.query.queryItemValue(QStringLiteral("horizon")), QStringLiteral("horizon"));
    const bool withRows = request.query.queryItemValue(QStringLiteral("include")) == QLatin1String("rows");

    const ChangeSlice slice = m_log.read(userId, since, pageLimitOf(request), horizon);
    // A resync answer carries no changes and no next_cursor, so a reader must look for "resync"
    // before it reads the page.
    if (slice.resync)
        return ServiceResponse::json({{"resync", true}, {"prune_horizon", decimal(slice.pruneHorizon)}});

    // Started as an object so that a page without changes gives {} rather than null.
    ordered_json changes = ordered_json::object();
    for (const CollectionChanges &group : groupByCollection(slice.changes)) {
        ordered_json upserts = ordered_json::array();
        ordered_json deletes = ordered_json::array();
        ordered_json rows = ordered_json::array();
        for (const QString &id : group.order) {
            if (group.deleted.value(id)) {
                deletes.push_back(id.toStdString());
                continue;
            }
            upserts.push_back(id.toStdString());
            if (!withRows)
                continue;
            // The copy may be newer than the change that named it, and a row deleted since then
            // has none. "rows" can therefore be shorter than "upserts": match them by id, not by
            // position.
            if (auto row = m_entities.current(group.collection, userId, id))
                rows.push_back(std::move(*row));
        }
        ordered_json entry = {{"upserts", std::move(upserts)}, {"deletes", std::move(deletes)}};
        if (withRows)
            entry["rows"] = std::move(rows);
        changes[group.collection.toStdString()] = std::move(entry);
    }
    return ServiceResponse::json({{"changes", std::move(changes)},
                                  {"next_cursor", decimal(slice.nextPosition)},
                                  {"has_more", slice.hasMore},
                                  {"held_back", slice.heldBack},
                                  {"prune_horizon", decimal(slice.pruneHorizon)}});
}

} // namespace quellory
