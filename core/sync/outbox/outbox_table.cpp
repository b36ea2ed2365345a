/*
 * Stores queued writes in the outbox table and mirrors their effect onto entity_rows, so the
 * cached rows carry a change while it is still queued. applyLocalEffect chooses the treatment by
 * the target's kind, sends actions with a known patch through applyAction, and reports which row
 * types were written. Throughout, a row's base keeps the values from before the queued changes and
 * pending counts the operations behind them. Outbox writes take their columns from outboxRowOf,
 * and reads decode through queuedOperationFromRow.
 */
#include "core/sync/outbox/outbox_table.h"

#include "core/store/local_database.h"

namespace quellory {

namespace {

QString jsonText(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// Only an integer yields a value; a missing version, a JSON null or the text "3" gives an empty
// QVariant.
QVariant jsonVersion(const std::optional<Json> &value)
{
    if (!value || !value->is_number_integer())
        return {};
    return QVariant(qint64(value->get<std::int64_t>()));
}

std::optional<Json> versionOf(const Json &data)
{
    if (!data.is_object() || !data.contains("version"))
        return std::nullopt;
    return data["version"];
}

// The merge is shallow: a patch key replaces the whole old value, nested objects included, and a
// null is stored as null instead of removing the key. {"a":1,"b":2} overlaid with {"b":null} gives
// {"a":1,"b":null}.
Json overlaid(Json data, const Json &patch)
{
    if (!data.is_object())
        data = Json::object();
    for (auto it = patch.begin(); it != patch.end(); ++it)
        data[it.key()] = it.value();
    return data;
}

std::optional<SqlRow> readRow(Connection &connection, const QString &type, const QString &id)
{
    auto rows = queryRows(connection, "SELECT data, base FROM entity_rows WHERE type = ? AND id = ?", {type, id});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

// The new row takes its fill from the type's collection_meta entry, or 0 when the type has none.
constexpr std::string_view kInsertSeed =
    "INSERT INTO entity_rows (type, id, data, version, fill, pending, hidden, base) VALUES (?1, ?2, ?3, ?4, "
    "COALESCE((SELECT fill FROM collection_meta WHERE type = ?1), 0), ?5, ?6, ?7)";
// COALESCE keeps the first base, so a second queued change raises pending from 1 to 2 without
// losing the original values. "hidden OR ?" can hide a row but never shows a hidden one again.
constexpr std::string_view kCountPending = "UPDATE entity_rows SET pending = pending + 1, hidden = hidden OR ?, "
                                           "base = COALESCE(base, data) WHERE type = ? AND id = ?";
// When the row already exists, its version, fill, hidden and local columns stay as they are; only
// data, pending and base change.
constexpr std::string_view kInsertLocal =
    "INSERT INTO entity_rows (type, id, data, version, fill, pending, local) VALUES (?1, ?2, ?3, ?4, "
    "COALESCE((SELECT fill FROM collection_meta WHERE type = ?1), 0), 1, 1) ON CONFLICT(type, id) DO UPDATE SET "
    "data = excluded.data, pending = entity_rows.pending + 1, base = COALESCE(entity_rows.base, entity_rows.data)";

void insertSeed(Connection &connection, const QString &type, const QString &id, const Json &seed, const Json &data,
                bool hidden)
{
    runSql(connection, kInsertSeed,
        {type, id, jsonText(data), jsonVersion(versionOf(seed)), 1, hidden ? 1 : 0, jsonText(seed)});
}

// Patches one row type; false when nothing was there to patch.
bool editRow(Connection &connection, const LocalEffect &effect, const QString &type)
{
    const QString &id = effect.target.entityId;
    const auto row = readRow(connection, type, id);
    if (!row) {
        // With a seed, the missing row is created already patched, with the untouched seed as its
        // base and one pending operation. Without one, this row type is skipped.
        if (!effect.seed)
            return false;
        insertSeed(connection, type, id, *effect.seed, overlaid(*effect.seed, effect.patch), false);
        return true;
    }
    const Json current = Json::parse(row->value(QStringLiteral("data")).toString().toStdString());
    const QString data = jsonText(overlaid(current, effect.patch));
    // A merge folds into an operation that pending already includes, so it must add 0 here.
    const int counted = effect.newOperation ? 1 : 0;
    const bool hasBase = row->value(QStringLiteral("base")).isValid();
    const auto baseVersion = effect.queuedBase ? versionOf(*effect.queuedBase) : std::nullopt;
    // The queued base is used only if the row has no base yet and both name the same version. With
    // current {"title":"B","version":4} and queued base {"title":"A","version":4}, base becomes
    // title "A", while keys the queued base lacks keep their current values.
    if (!hasBase && baseVersion && baseVersion == versionOf(current)) {
        // The row may already carry an optimistic change; the queued base holds the values from before it.
        runSql(connection, "UPDATE entity_rows SET data = ?, pending = pending + ?, base = ? WHERE type = ? AND id = ?",
            {data, counted, jsonText(overlaid(current, *effect.queuedBase)), type, id});
    } else {
        // SQL evaluates the right-hand sides against the row as it was, so base receives the old
        // data even though data is assigned in the same statement.
        runSql(connection,
            "UPDATE entity_rows SET data = ?, pending = pending + ?, base = COALESCE(base, data) "
            "WHERE type = ? AND id = ?",
            {data, counted, type, id});
    }
    return true;
}

bool countRow(Connection &connection, const LocalEffect &effect, const QString &type, bool hide)
{
    // The affected row count doubles as the existence check: false means this type holds no such
    // row.
    return runSql(connection, kCountPending, {hide ? 1 : 0, type, effect.target.entityId}) > 0;
}

// Whether an action's patch changes what the row shows.
bool actionChangesRow(const QString &root, const Json &row, const Json &patch)
{
    // A recurring task keeps its data as it is when an action is queued; the operation is still
    // counted on its row.
    if (root == QLatin1String("tasks"))
        return row.value("is_recurring", Json(false)) != Json(true);
    if (root == QLatin1String("goals")) {
        const auto completed = patch.find("completed");
        if (completed == patch.end() || !completed->is_boolean())
            return true;
        // The row stores completion as a timestamp while the action patch carries a boolean, so
        // both are compared as booleans. Completing a goal whose completed_at is already set
        // therefore changes nothing.
        const bool isCompleted = row.contains("completed_at") && !row["completed_at"].is_null();
        return completed->get<bool>() != isCompleted;
    }
    return true;
}

void applyAction(Connection &connection, const LocalEffect &effect, LocalEffectResult &result)
{
    const QueuedTarget &target = effect.target;
    std::optional<Json> current;
    // The first row type that has a row supplies the state to judge the action by. If none has
    // one, nothing is written and the result stays empty.
    for (const QString &type : target.rowTypes) {
        if (const auto row = readRow(connection, type, target.entityId)) {
            current = Json::parse(row->value(QStringLiteral("data")).toString().toStdString());
            break;
        }
    }
    if (!current)
        return;
    if (!actionChangesRow(target.entityRoot, *current, *target.actionPatch)) {
        for (const QString &type : target.rowTypes) {
            if (countRow(connection, effect, type, false))
                result.touchedTypes.push_back(type);
        }
        return;
    }
    const Json &actionPatch = *target.actionPatch;
    // A missing "archived" reads as null, which equals neither true nor false, so other actions
    // set neither flag.
    const bool unarchives = actionPatch.value("archived", Json()) == Json(false);
    const bool archives = actionPatch.value("archived", Json()) == Json(true);
    const QStringList archivedTypes =
        target.entityRoot == QLatin1String("notes") ? QStringList{QStringLiteral("note_archived")} : QStringList{};
    QStringList types = target.rowTypes;
    // classifyQueuedEndpoint lists the archived row type for an archive but not for an unarchive,
    // so it is added here.
    if (unarchives) {
        for (const QString &type : archivedTypes) {
            if (!types.contains(type))
                types.push_back(type);
        }
    }
    for (const QString &type : types) {
        // The archived row is hidden rather than deleted, so its data and base remain in the
        // table.
        if (unarchives && archivedTypes.contains(type)) {
            if (countRow(connection, effect, type, true)) {
                result.touchedTypes.push_back(type);
                result.changedTypes.push_back(type);
                result.hiddenTypes.push_back(type);
            }
            continue;
        }
        if (!editRow(connection, effect, type))
            continue;
        result.touchedTypes.push_back(type);
        result.patchedTypes.push_back(type);
        // An earlier queued unarchive may have hidden this row, and editRow leaves hidden alone,
        // so archiving again has to clear it.
        if (archives && archivedTypes.contains(type) &&
            runSql(connection, "UPDATE entity_rows SET hidden = 0 WHERE type = ? AND id = ? AND pending > 0",
                {type, target.entityId}) > 0)
            result.changedTypes.push_back(type);
    }
}

} // namespace

void insertOutboxRow(Connection &connection, const QueuedOperation &operation)
{
    QStringList columns;
    SqlParams params;
    // Columns and values are collected in the same pass, so each placeholder lines up with its
    // column. Only the column names enter the SQL text; the values are bound.
    for (const auto &[column, value] : outboxRowOf(operation)) {
        columns.push_back(column);
        params.push_back(value);
    }
    const QString sql = QStringLiteral("INSERT OR IGNORE INTO outbox (%1) VALUES (%2)")
                            .arg(columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    runSql(connection, sql.toStdString(), params);
}

void updateOutboxRow(Connection &connection, const QueuedOperation &operation)
{
    QStringList assignments;
    SqlParams params;
    for (const auto &[column, value] : outboxRowOf(operation)) {
        assignments.push_back(column + QStringLiteral(" = ?"));
        params.push_back(value);
    }
    // The key goes last because the WHERE placeholder follows all the assignments. op_id is among
    // those too, and is set to the value it already has.
    params.push_back(operation.opId);
    const QString sql =
        QStringLiteral("UPDATE outbox SET %1 WHERE op_id = ?").arg(assignments.join(QStringLiteral(", ")));
    runSql(connection, sql.toStdString(), params);
}

void deleteOutboxRow(Connection &connection, const QString &opId)
{
    runSql(connection, "DELETE FROM outbox WHERE op_id = ?", {opId});
}

OutboxRows readOutboxRows(Connection &connection)
{
    OutboxRows rows;
    for (const SqlRow &row : queryRows(connection, "SELECT * FROM outbox ORDER BY seq", {})) {
        // The try sits inside the loop so that a decoding error costs only its own row; seq
        // identifies that row in the unreadable list.
        try {
            rows.operations.push_back(queuedOperationFromRow(row));
        } catch (const std::exception &error) {
            rows.unreadable.push_back(
                {row.value(QStringLiteral("seq")).toLongLong(), QString::fromUtf8(error.what())});
        }
    }
    return rows;
}

std::vector<QueuedOperation> readOutbox(Connection &connection)
{
    return readOutboxRows(connection).operations;
}

LocalEffectResult applyLocalEffect(Connection &connection, const LocalEffect &effect)
{
    LocalEffectResult result;
    const QueuedTarget &target = effect.target;
    if (target.kind == QueuedOperationKind::Action && target.actionPatch) {
        applyAction(connection, effect, result);
        return result;
    }
    for (const QString &type : target.rowTypes) {
        bool touched = false;
        switch (target.kind) {
        case QueuedOperationKind::Edit:
            touched = editRow(connection, effect, type);
            if (touched)
                result.patchedTypes.push_back(type);
            break;
        case QueuedOperationKind::Create: {
            Json data = effect.patch;
            // The id is written over any id in the patch, so the JSON agrees with the row's key.
            data["id"] = target.entityId.toStdString();
            runSql(connection, kInsertLocal, {type, target.entityId, jsonText(data), jsonVersion(effect.version)});
            touched = true;
            result.changedTypes.push_back(type);
            break;
        }
        case QueuedOperationKind::Delete:
            // A delete hides the row and keeps its data. If there is no row, the seed is stored
            // already hidden, so the pending delete still has a row to be counted on.
            touched = countRow(connection, effect, type, true);
            if (!touched && effect.seed) {
                insertSeed(connection, type, target.entityId, *effect.seed, *effect.seed, true);
                touched = true;
            }
            if (touched)
                result.changedTypes.push_back(type);
            break;
        // An action without a known patch only raises pending; the row's data stays as it is until
        // something else updates it.
        case QueuedOperationKind::Action:
            touched = countRow(connection, effect, type, false);
            break;
        }
        if (touched)
            result.touchedTypes.push_back(type);
    }
    return result;
}

} // namespace quellory
