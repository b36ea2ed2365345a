/*
 * Works out what a queued write means for the cached rows and converts the write to and from its
 * outbox row. classifyQueuedEndpoint derives the entity, the row types and the kind from method,
 * path and body, and the local effect is applied from that target. The version guard helpers read
 * and replace expected_version in either the body or the query. outboxRowOf and
 * queuedOperationFromRow are two halves of one format and must change together.
 */
#include "core/sync/outbox/queued_operation.h"

#include <QUrlQuery>

#include <QTimeZone>

#include <map>
#include <stdexcept>

namespace quellory {

namespace {

// A root that is missing here makes classifyQueuedEndpoint return nothing. Notes are cached under
// two row types, so one change to a note has to reach both.
const std::map<QString, QStringList> &rowTypesByRoot()
{
    static const std::map<QString, QStringList> table{
        {"tasks", {"task"}},
        {"notes", {"note", "note_detail"}},
        {"projects", {"project"}},
        {"areas", {"area"}},
        {"sections", {"section"}},
        {"tags", {"tag"}},
        {"goals", {"goal"}},
        {"habits", {"habit"}},
        {"people", {"person"}},
        {"organizations", {"organization"}},
        {"filters", {"filter"}},
    };
    return table;
}

// Kept apart from the main table because only edits, deletes and archives add this type to a
// target.
QStringList archivedRowTypes(const QString &root)
{
    return root == QLatin1String("notes") ? QStringList{QStringLiteral("note_archived")} : QStringList{};
}

// Patches specific to the root are tried first, then those shared by all roots: "archive" on goals
// is not in the goals entry and falls through to {"archived": true}. The flags stay booleans here
// because applyAction compares them as such; rowPatchFor is what turns such flags into timestamps.
std::optional<Json> actionPatchFor(const QString &root, const QString &action)
{
    static const std::map<QString, std::map<QString, Json>> byRoot{
        {"tasks", {{"complete", Json{{"completed", true}}}, {"uncomplete", Json{{"completed", false}}}}},
        {"goals",
         {{"complete", Json{{"status", "completed"}, {"completed", true}}},
          {"uncomplete", Json{{"status", "active"}, {"completed", false}}}}},
    };
    static const std::map<QString, Json> byAction{{"archive", Json{{"archived", true}}},
                                                   {"unarchive", Json{{"archived", false}}}};
    if (const auto root_ = byRoot.find(root); root_ != byRoot.end()) {
        if (const auto patch = root_->second.find(action); patch != root_->second.end())
            return patch->second;
    }
    if (const auto patch = byAction.find(action); patch != byAction.end())
        return patch->second;
    return std::nullopt;
}

// An id that is absent, not a string or empty counts as none, so a create without a usable id is
// not classified.
std::optional<QString> nonEmptyId(const std::optional<Json> &body)
{
    if (!body || !body->is_object() || !body->contains("id") || !(*body)["id"].is_string())
        return std::nullopt;
    const QString id = QString::fromStdString((*body)["id"].get<std::string>());
    return id.isEmpty() ? std::nullopt : std::optional(id);
}

QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// An absent value throws with the column's name, which readOutboxRows then records as the row's
// error. An empty string is accepted.
QString requiredText(const SqlRow &row, const char *column)
{
    const QVariant value = row.value(QLatin1String(column));
    if (!value.isValid())
        throw std::runtime_error(std::string("outbox row lacks ") + column);
    return value.toString();
}

} // namespace

QString endpointPath(const QString &endpoint)
{
    return endpoint.section(QLatin1Char('?'), 0, 0);
}

QStringList pathSegments(const QString &endpoint)
{
    return endpointPath(endpoint).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

namespace {

const QString kGuardItem = QStringLiteral("expected_version");

QUrlQuery queryOf(const QString &endpoint)
{
    // Section 1 onward is everything after the first question mark, and is empty when the endpoint
    // has no query.
    return QUrlQuery(endpoint.section(QLatin1Char('?'), 1));
}

} // namespace

std::optional<qint64> versionGuardOf(const QueuedOperation &operation)
{
    // The body takes precedence: if it has the key with a value that is not an integer, the result
    // is nothing and the query is not consulted.
    if (operation.body && operation.body->is_object()) {
        const auto guard = operation.body->find("expected_version");
        if (guard != operation.body->end())
            return guard->is_number_integer() ? std::optional(guard->get<qint64>()) : std::nullopt;
    }
    const QUrlQuery query = queryOf(operation.endpoint);
    if (!query.hasQueryItem(kGuardItem))
        return std::nullopt;
    bool whole = false;
    // The text must parse as a whole number; "12" gives 12, while "12a" gives nothing.
    const qint64 version = query.queryItemValue(kGuardItem).toLongLong(&whole);
    return whole ? std::optional(version) : std::nullopt;
}

QueuedOperation withVersionGuard(QueuedOperation operation, qint64 version)
{
    QUrlQuery query = queryOf(operation.endpoint);
    const bool inBody =
        operation.body && operation.body->is_object() && operation.body->contains("expected_version");
    if (!inBody && query.hasQueryItem(kGuardItem)) {
        // The old guard is removed before adding the new one, so just one remains.
        // "x?expected_version=3&a=1" with version 5 becomes "x?a=1&expected_version=5"; other
        // query items are kept.
        query.removeAllQueryItems(kGuardItem);
        query.addQueryItem(kGuardItem, QString::number(version));
        operation.endpoint =
            endpointPath(operation.endpoint) + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
        return operation;
    }
    Json body = operation.body.value_or(Json::object());
    body["expected_version"] = version;
    operation.body = std::move(body);
    return operation;
}

std::optional<QueuedTarget> classifyQueuedEndpoint(const QString &method, const QString &endpoint,
                                                   const std::optional<Json> &body)
{
    const QStringList segments = pathSegments(endpoint);
    if (segments.isEmpty())
        return std::nullopt;
    const auto rowTypes = rowTypesByRoot().find(segments.front());
    if (rowTypes == rowTypesByRoot().end())
        return std::nullopt;
    const QString verb = method.toUpper();
    QueuedTarget target;
    target.entityRoot = segments.front();
    target.rowTypes = rowTypes->second;

    // In notes/daily/... the second segment is not an entity id, so the id is taken from the body,
    // as for a plain create. Such a create writes only the detail row.
    const bool isDailyNote = segments.size() == 3 && segments[0] == QLatin1String("notes") &&
                             segments[1] == QLatin1String("daily");
    if (verb == QLatin1String("POST") && (segments.size() == 1 || isDailyNote)) {
        const auto id = nonEmptyId(body);
        if (!id)
            return std::nullopt;
        target.entityId = *id;
        target.kind = QueuedOperationKind::Create;
        if (isDailyNote)
            target.rowTypes = {QStringLiteral("note_detail")};
        return target;
    }
    // What is left with a single segment addresses a whole collection and has no entity to map to.
    if (segments.size() == 1)
        return std::nullopt;

    target.entityId = segments[1];
    // Exactly two segments with a matching verb make an edit or a delete. Everything else is an
    // action, including POST /tasks/reorder, whose entityId is then "reorder"; entitiesWrittenBy
    // finds the real ids.
    if (segments.size() == 2 && (verb == QLatin1String("PUT") || verb == QLatin1String("PATCH")))
        target.kind = QueuedOperationKind::Edit;
    else if (segments.size() == 2 && verb == QLatin1String("DELETE"))
        target.kind = QueuedOperationKind::Delete;
    else
        target.kind = QueuedOperationKind::Action;

    if (verb == QLatin1String("POST") && segments.size() == 3)
        target.actionPatch = actionPatchFor(target.entityRoot, segments[2]);
    // A pin carries its flag in the body; the stored row takes it, so a restart still shows it.
    if (verb == QLatin1String("POST") && segments.size() == 3 && segments[2] == QLatin1String("pin") &&
        body && body->is_object() && body->contains("is_pinned") && (*body)["is_pinned"].is_boolean())
        target.actionPatch = Json{{"is_pinned", (*body)["is_pinned"]}};

    // An unarchive does not add the archived row type here; applyAction does that and hides the
    // row. PATCH /notes/7 gives note, note_detail and note_archived.
    const bool archives = target.actionPatch && target.actionPatch->value("archived", Json()) == Json(true);
    if (target.kind == QueuedOperationKind::Edit || target.kind == QueuedOperationKind::Delete || archives)
        target.rowTypes += archivedRowTypes(target.entityRoot);
    return target;
}

QSet<QString> entitiesWrittenBy(const QueuedTarget &target, const QString &method, const QString &endpoint,
                                const Json *body)
{
    const QStringList segments = pathSegments(endpoint);
    const bool reorder = method.toUpper() == QLatin1String("POST") && segments.size() == 2 &&
                         segments[1] == QLatin1String("reorder");
    if (!reorder)
        return {target.entityId};
    QSet<QString> ids;
    // A reorder without an object body yields an empty set, not the target's own id, which is only
    // the word "reorder".
    if (!body || !body->is_object())
        return ids;
    for (auto list = body->begin(); list != body->end(); ++list) {
        // Any array under a key ending in "_ids" counts, and entries that are not strings are
        // skipped. {"task_ids":["a","b","a"]} gives a and b once each.
        if (!list.key().ends_with("_ids") || !list.value().is_array())
            continue;
        for (const Json &id : list.value()) {
            if (id.is_string())
                ids.insert(QString::fromStdString(id.get<std::string>()));
        }
    }
    return ids;
}

Json rowPatchFor(const Json &change, const QDateTime &now)
{
    // A change that is not an object gives an empty patch.
    Json patch = change.is_object() ? change : Json::object();
    patch.erase("expected_version");
    const std::string stamp = now.toUTC().toString(Qt::ISODateWithMs).toStdString();
    // Only boolean flags are converted: {"completed": true} becomes completed_at with the current
    // stamp, and false becomes null, which clears it. A flag of another type stays in the patch
    // unchanged.
    for (const auto &[flag, stampKey] : {std::pair{"completed", "completed_at"}, std::pair{"archived", "archived_at"}}) {
        const auto found = patch.find(flag);
        if (found == patch.end() || !found->is_boolean())
            continue;
        // The flag is read before the erase because erasing invalidates the iterator.
        const bool set = found->get<bool>();
        patch.erase(flag);
        patch[stampKey] = set ? Json(stamp) : Json(nullptr);
    }
    return patch;
}

QueuedEffectKind effectKindOf(QueuedOperationKind kind)
{
    switch (kind) {
    case QueuedOperationKind::Edit:
        return QueuedEffectKind::Edit;
    case QueuedOperationKind::Delete:
        return QueuedEffectKind::Delete;
    case QueuedOperationKind::Create:
        return QueuedEffectKind::Create;
    case QueuedOperationKind::Action:
        // Action leaves the switch and is returned below, which also covers a value outside the
        // enum.
        break;
    }
    return QueuedEffectKind::Action;
}

PartialRow outboxRowOf(const QueuedOperation &operation)
{
    const std::optional<QString> body =
        operation.body ? std::optional(QString::fromStdString(operation.body->dump())) : std::nullopt;
    // These names must match the ones queuedOperationFromRow reads. The "kind" column holds the
    // operation's name, not its QueuedOperationKind, which is worked out again from the endpoint.
    return {
        {QStringLiteral("op_id"), operation.opId},
        {QStringLiteral("idempotency_key"), operation.idempotencyKey},
        {QStringLiteral("kind"), operation.operationName},
        {QStringLiteral("endpoint"), operation.endpoint},
        {QStringLiteral("method"), operation.method},
        {QStringLiteral("body"), textOrNull(body)},
        {QStringLiteral("created_at"), operation.createdAt.toMSecsSinceEpoch()},
        {QStringLiteral("retry_count"), operation.retryCount},
        {QStringLiteral("version_restamped"), operation.versionRestamped ? 1 : 0},
    };
}

QueuedOperation queuedOperationFromRow(const SqlRow &row)
{
    QueuedOperation operation;
    operation.opId = requiredText(row, "op_id");
    operation.idempotencyKey = requiredText(row, "idempotency_key");
    operation.operationName = requiredText(row, "kind");
    operation.endpoint = requiredText(row, "endpoint");
    operation.method = requiredText(row, "method");
    const QVariant body = row.value(QStringLiteral("body"));
    // An operation without a body is stored with an empty value and read back as no body, distinct
    // from an empty object. Malformed JSON throws here.
    if (body.isValid())
        operation.body = Json::parse(body.toString().toStdString());
    // The stored milliseconds are read back as UTC. Unlike the text columns above, an absent time
    // or retry count does not throw but reads as 0.
    operation.createdAt =
        QDateTime::fromMSecsSinceEpoch(row.value(QStringLiteral("created_at")).toLongLong(), Qt::UTC);
    operation.retryCount = row.value(QStringLiteral("retry_count")).toInt();
    operation.versionRestamped = row.value(QStringLiteral("version_restamped")).toLongLong() != 0;
    return operation;
}

} // namespace quellory
