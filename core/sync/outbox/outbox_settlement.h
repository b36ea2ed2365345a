#pragma once

// Worker side of how a queued operation ends: landing or rolling back the rows it touched, the
// conflicts table and the stored base copies. Each runs inside the caller's transaction.

#include "core/store/entity_cache.h"
#include "core/sync/outbox/queued_operation.h"
#include "platform/sqlite/connection.h"

#include <optional>
#include <vector>

namespace quellory {

struct RowSettlement {
    QString type;
    RowSettlementKind kind = RowSettlementKind::Removed;
    QString data; // the landed row as stored, for Replaced
};

// Lands (success) or rolls back (failure) the rows of one operation's target. `serverCopy` is the
// service's answer; its "task" or "habit" object is used when present.
std::vector<RowSettlement> settleLocalRows(Connection &connection, const QueuedTarget &target, bool isDelete,
                                           const std::optional<Json> &serverCopy, bool success);

// One row of the conflicts table.
struct ConflictEntry {
    qint64 id = 0;
    QString entityRoot;
    QString endpoint;
    QString method;
    Json local;
    std::optional<Json> base;
    Json server;
    QDateTime createdAt; // UTC
};

void insertConflictRow(Connection &connection, const QueuedOperation &operation, const QueuedTarget &target,
                       const std::optional<Json> &base, const Json &server, const QDateTime &now);
std::vector<ConflictEntry> readConflicts(Connection &connection);
void deleteConflictRow(Connection &connection, qint64 id);

// The decodable stored base with the most keys among the target's row types.
std::optional<Json> readBaseCopy(Connection &connection, const QueuedTarget &target);

} // namespace quellory
