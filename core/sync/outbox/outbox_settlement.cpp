/*
 * Settles stored rows once a queued operation has ended, and keeps the table of conflicts. For
 * each row type of the target, settlement counts one pending operation off, deletes the row, or
 * writes a final copy chosen from the service's answer, the stored server copy and the row's own
 * data or base. The returned list tells the caller which of these happened. JSON is stored as
 * text, and text that does not parse is read as absent.
 */
#include "core/sync/outbox/outbox_settlement.h"

#include "core/store/local_database.h"

namespace quellory {

namespace {

QString jsonText(const Json &value)
{
    return QString::fromStdString(value.dump());
}

std::optional<Json> parsed(const QVariant &text)
{
    if (!text.isValid() || text.isNull())
        return std::nullopt;
    // The last argument turns parse exceptions off; bad text gives a discarded value, which
    // becomes nullopt.
    Json value = Json::parse(text.toString().toStdString(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// Keeps SQL NULL apart from a stored 0, which matters for versions: no version is not version 0.
std::optional<qint64> integerOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

// The entity the answer carries: its "task" or "habit" object, else the answer itself.
std::optional<Json> serverRowOf(const std::optional<Json> &serverCopy, const QString &entityId)
{
    if (!serverCopy || !serverCopy->is_object())
        return std::nullopt;
    Json row = *serverCopy;
    for (const char *key : {"task", "habit"}) {
        if (serverCopy->contains(key) && (*serverCopy)[key].is_object()) {
            row = (*serverCopy)[key];
            break;
        }
    }
    // Compares as JSON strings, so an answer for another entity, without an id or with a numeric
    // id is ignored, and settlement falls back to the stored copies.
    if (row.value("id", Json()) != Json(entityId.toStdString()))
        return std::nullopt;
    return row;
}

// A missing or non-integer version counts as 0 and so loses to any positive stored version.
qint64 versionOf(const Json &row)
{
    const auto version = row.find("version");
    return version != row.end() && version->is_number_integer() ? version->get<qint64>() : 0;
}

bool isUnarchive(const QueuedTarget &target)
{
    // A patch without the key yields null, which differs from false, so only an explicit false
    // counts.
    return target.actionPatch && target.actionPatch->value("archived", Json()) == Json(false);
}

bool isArchivedType(const QString &type)
{
    return type == QLatin1String("note_archived");
}

} // namespace

std::vector<RowSettlement> settleLocalRows(Connection &connection, const QueuedTarget &target, bool isDelete,
                                           const std::optional<Json> &serverCopy, bool success)
{
    std::vector<RowSettlement> settled;
    const std::optional<Json> serverRow = serverRowOf(serverCopy, target.entityId);
    for (const QString &type : target.rowTypes) {
        // Unarchiving takes the row out of the archived type only; the target's other row types
        // still land the answer.
        const bool toRemove = isDelete || (isUnarchive(target) && isArchivedType(type));
        const auto rows = queryRows(connection,
                                "SELECT data, version, pending, base, server, server_version, local, gone "
                                "FROM entity_rows WHERE type = ? AND id = ?",
                                {type, target.entityId});
        // Nothing is stored for this type, yet it is reported, so the result has one entry per row
        // type.
        if (rows.empty()) {
            settled.push_back({type, RowSettlementKind::Removed, {}});
            continue;
        }
        const SqlRow &row = rows.front();
        const qint64 pending = row.value(QStringLiteral("pending")).toLongLong();
        const std::optional<qint64> shadowVersion = integerOf(row.value(QStringLiteral("server_version")));
        // Other operations on this row are still waiting, so its data stays as shown and only the
        // count falls, for example from 3 to 2. The answer is parked in the server columns until
        // the last one settles.
        if (pending > 1) {
            // Equal versions land: with 5 stored, an answer at 5 replaces the copy and one at 4
            // does not.
            const bool landsShadow =
                success && serverRow && (!shadowVersion || versionOf(*serverRow) >= *shadowVersion);
            // Once one operation has succeeded the row is no longer local only, so a later failure
            // must not delete it through the local check below.
            const QString local = success ? QStringLiteral(", local = 0") : QString();
            const QString where = QStringLiteral(" WHERE type = ? AND id = ?");
            if (landsShadow) {
                const QString sql =
                    QStringLiteral("UPDATE entity_rows SET pending = pending - 1, server = ?, "
                                   "server_version = ?") +
                    local + where;
                runSql(connection, sql.toStdString(),
                    {jsonText(*serverRow), versionOf(*serverRow), type, target.entityId});
            } else {
                const QString sql =
                    QStringLiteral("UPDATE entity_rows SET pending = pending - 1") + local + where;
                runSql(connection, sql.toStdString(), {type, target.entityId});
            }
            settled.push_back({type, RowSettlementKind::Decremented, {}});
            continue;
        }
        const bool gone = row.value(QStringLiteral("gone")).toLongLong() == 1;
        const bool local = row.value(QStringLiteral("local")).toLongLong() == 1;
        // A row marked gone is deleted whatever the outcome, and a local row is deleted when its
        // operation fails. A failed removal of another row falls through and is restored below.
        if (gone || (toRemove && success) || (local && !success)) {
            runSql(connection, "DELETE FROM entity_rows WHERE type = ? AND id = ?", {type, target.entityId});
            settled.push_back({type, RowSettlementKind::Removed, {}});
            continue;
        }
        const std::optional<Json> shadow = parsed(row.value(QStringLiteral("server")));
        QString landed;
        std::optional<qint64> version;
        // Only a strictly newer stored copy wins: stored 7 beats an answer at 6, but not one at 7.
        // An answer without a version is taken as it is.
        const bool shadowWins = shadow && serverRow && shadowVersion && serverRow->contains("version") &&
                                *shadowVersion > versionOf(*serverRow);
        if (serverRow && !shadowWins) {
            landed = jsonText(*serverRow);
            version =
                serverRow->contains("version") ? std::optional<qint64>(versionOf(*serverRow)) : std::nullopt;
        } else if (shadow) {
            landed = jsonText(*shadow);
            version = shadowVersion;
        } else {
            // The stored text as it is: a row memory cannot decode must not become an empty one.
            const QVariant base = row.value(QStringLiteral("base"));
            // Success without a usable answer keeps the optimistic data; failure returns to the
            // base. Without a base there is nothing to return to, so the data stays.
            const bool keepsData = success || !base.isValid() || base.isNull();
            landed = (keepsData ? row.value(QStringLiteral("data")) : base).toString();
            version = integerOf(row.value(QStringLiteral("version")));
        }
        // A row the service just accepted joins the fill under way: a fill whose pages were fetched
        // before the service had it would otherwise prune it as missing when it completes.
        const std::string joinsFill =
            success ? ", fill = MAX(fill, COALESCE((SELECT fill FROM collection_meta "
                      "WHERE collection_meta.type = entity_rows.type), fill))"
                    : "";
        // No operation is pending any more, so the base and server copies are cleared with the
        // flags. MAX never lowers the row's fill: 4 becomes 6 when the collection is at 6, and
        // COALESCE keeps 4 when the type has no collection_meta row.
        runSql(connection,
            "UPDATE entity_rows SET data = ?, version = ?, pending = 0, hidden = 0, local = 0, base = NULL, "
            "server = NULL, server_version = NULL" + joinsFill + " WHERE type = ? AND id = ?",
            {landed, version ? QVariant(*version) : QVariant(), type, target.entityId});
        // Hands back the same text that was written, so the caller need not read the row again.
        settled.push_back({type, RowSettlementKind::Replaced, landed});
    }
    return settled;
}

void insertConflictRow(Connection &connection, const QueuedOperation &operation, const QueuedTarget &target,
                       const std::optional<Json> &base, const Json &server, const QDateTime &now)
{
    // An operation without a body is recorded as an empty object.
    Json local = operation.body.value_or(Json::object());
    // Erasing by key throws on JSON that is not an object, hence the check. The version
    // expectation belongs to the request and is left out of the recorded local change.
    if (local.is_object())
        local.erase("expected_version");
    runSql(connection,
        "INSERT INTO conflicts (entity_root, entity_id, endpoint, method, local, base, server, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {target.entityRoot, target.entityId, operation.endpoint, operation.method, jsonText(local),
         base ? QVariant(jsonText(*base)) : QVariant(), jsonText(server), now.toMSecsSinceEpoch()});
}

std::vector<ConflictEntry> readConflicts(Connection &connection)
{
    std::vector<ConflictEntry> entries;
    // The id settles the order of conflicts created in the same millisecond.
    for (const SqlRow &row : queryRows(connection, "SELECT * FROM conflicts ORDER BY created_at, id", {})) {
        ConflictEntry entry;
        entry.id = row.value(QStringLiteral("id")).toLongLong();
        entry.entityRoot = row.value(QStringLiteral("entity_root")).toString();
        entry.endpoint = row.value(QStringLiteral("endpoint")).toString();
        entry.method = row.value(QStringLiteral("method")).toString();
        // Unreadable text becomes an empty object so the entry is still listed and can be deleted
        // by its id. An unreadable base stays absent instead.
        entry.local = parsed(row.value(QStringLiteral("local"))).value_or(Json::object());
        entry.base = parsed(row.value(QStringLiteral("base")));
        entry.server = parsed(row.value(QStringLiteral("server"))).value_or(Json::object());
        entry.createdAt =
            QDateTime::fromMSecsSinceEpoch(row.value(QStringLiteral("created_at")).toLongLong(), Qt::UTC);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void deleteConflictRow(Connection &connection, qint64 id)
{
    runSql(connection, "DELETE FROM conflicts WHERE id = ?", {id});
}

// Call this before settling the same target if the base is needed, because landing a row sets its
// base to NULL.
std::optional<Json> readBaseCopy(Connection &connection, const QueuedTarget &target)
{
    std::optional<Json> best;
    for (const QString &type : target.rowTypes) {
        const auto rows = queryRows(connection, "SELECT base FROM entity_rows WHERE type = ? AND id = ?",
                                {type, target.entityId});
        if (rows.empty())
            continue;
        const auto base = parsed(rows.front().value(QStringLiteral("base")));
        // The strict comparison keeps the earlier row type on a tie: with 3, 8 and 8 keys the
        // second is returned.
        if (base && base->is_object() && (!best || base->size() > best->size()))
            best = base;
    }
    return best;
}

} // namespace quellory
