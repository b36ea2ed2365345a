#pragma once

// One write waiting in the outbox, how it maps onto the cached rows it touches, and its outbox row.

#include "core/store/entity_cache.h"
#include "core/store/local_database.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

// Immutable: a change makes a copy.
struct QueuedOperation {
    QString opId; // the first idempotency key it was given
    QString idempotencyKey;
    QString operationName; // "update_tasks"; informative only
    QString endpoint;      // path with its query
    QString method;        // upper case
    std::optional<Json> body;
    QDateTime createdAt; // UTC
    int retryCount = 0;
    bool versionRestamped = false;
    // It went out once and its answer was lost, so the service may hold it under its key. Kept in
    // memory only: after a restart, a write tried by the replay still shows it by its retry count.
    bool mayHaveArrived = false;

    friend bool operator==(const QueuedOperation &, const QueuedOperation &) = default;
};

enum class QueuedOperationKind { Edit, Delete, Create, Action };

// What an operation does to its entity; computed when needed, never stored.
struct QueuedTarget {
    QString entityId;
    std::optional<Json> actionPatch; // the local change an action stands for
    QString entityRoot;              // "tasks"
    QStringList rowTypes;            // cached row types holding the entity
    QueuedOperationKind kind = QueuedOperationKind::Edit;
};

// The endpoint without its query.
QString endpointPath(const QString &endpoint);
// Path segments without empty ones.
QStringList pathSegments(const QString &endpoint);

// The version an operation names as the one it was made against: "expected_version" of its body, or
// of its query (a delete carries it there).
std::optional<qint64> versionGuardOf(const QueuedOperation &operation);
// The operation naming `version` instead, where it names one (its query when that carries the guard,
// its body otherwise).
QueuedOperation withVersionGuard(QueuedOperation operation, qint64 version);

// Nothing when the endpoint is not one of a cached entity.
std::optional<QueuedTarget> classifyQueuedEndpoint(const QString &method, const QString &endpoint,
                                                   const std::optional<Json> &body);

// The ids of the target's root an operation writes: the target's own, or for a reorder
// ("POST /tasks/reorder") every id its body lists ("task_ids", "section_ids", ...).
QSet<QString> entitiesWrittenBy(const QueuedTarget &target, const QString &method, const QString &endpoint,
                                const Json *body);

// The row patch a change stands for: no "expected_version"; boolean "completed"/"archived" become
// "completed_at"/"archived_at" (now as ISO-8601 UTC text, or null).
Json rowPatchFor(const Json &change, const QDateTime &now);

QueuedEffectKind effectKindOf(QueuedOperationKind kind);

// Outbox rows: every column but seq, by name.
PartialRow outboxRowOf(const QueuedOperation &operation);
// Throws when the row cannot be read (bad body JSON, missing columns).
QueuedOperation queuedOperationFromRow(const SqlRow &row);

} // namespace quellory
