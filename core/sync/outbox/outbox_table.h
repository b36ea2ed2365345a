#pragma once

// Worker side of the outbox: the statements that store queued operations and record their local
// effect on entity_rows. Each runs inside the caller's transaction on the store's connection.

#include "core/sync/outbox/queued_operation.h"
#include "platform/sqlite/connection.h"

#include <optional>
#include <vector>

namespace quellory {

// Insert or ignore: an existing row with the same op_id stays as it is.
void insertOutboxRow(Connection &connection, const QueuedOperation &operation);
// Rewrites every column of the row selected by op_id.
void updateOutboxRow(Connection &connection, const QueuedOperation &operation);
void deleteOutboxRow(Connection &connection, const QString &opId);
// A stored row that does not decode: it stays in the table, outside the queue.
struct UnreadableOutboxRow {
    qint64 seq = 0;
    QString error;
};

struct OutboxRows {
    std::vector<QueuedOperation> operations; // in replay order (seq)
    std::vector<UnreadableOutboxRow> unreadable;
};

// Each row decoded on its own, so one bad row does not hide the others.
OutboxRows readOutboxRows(Connection &connection);
// The rows that decode, in replay order (seq).
std::vector<QueuedOperation> readOutbox(Connection &connection);

struct LocalEffect {
    QueuedTarget target;
    Json patch = Json::object(); // the row patch of the change
    std::optional<Json> version; // the local row data's "version", for creates
    bool newOperation = true;    // false for a merge: rows are patched but not counted again
    std::optional<Json> seed;    // stored when an edited or deleted entity has no row yet
    std::optional<Json> queuedBase;
};

struct LocalEffectResult {
    QStringList touchedTypes; // row types the effect wrote
    QStringList changedTypes; // row types whose list membership changed
    QStringList patchedTypes; // row types whose data now carries the patch (memory follows them)
    QStringList hiddenTypes;  // row types an unarchive took the row out of
};

LocalEffectResult applyLocalEffect(Connection &connection, const LocalEffect &effect);

} // namespace quellory
