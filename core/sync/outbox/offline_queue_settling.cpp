// How queued operations end: settled, failed, set aside, dropped or expired; and how the outbox is
// read back, with the older preference-based queue moved into it first.

#include "core/api/handlers/write_endpoints.h"
#include "core/session/local_preferences.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

namespace {

// Both preferences are read only by migrateLegacyQueue. The first holds a JSON array of queued
// writes as text and the second the id of the user they belong to. discardUnsynced removes the
// first one as well.
const QString kLegacyQueueKey = QStringLiteral("offline_queue");
const QString kLastActiveUserKey = QStringLiteral("last_active_user_id_v1");

QString reasonName(QueuedChangeFailureReason reason)
{
    switch (reason) {
    case QueuedChangeFailureReason::VersionConflict:
        return QStringLiteral("versionConflict");
    case QueuedChangeFailureReason::Refused:
        return QStringLiteral("refused");
    case QueuedChangeFailureReason::ServerError:
        return QStringLiteral("serverError");
    case QueuedChangeFailureReason::Expired:
        return QStringLiteral("expired");
    case QueuedChangeFailureReason::NotSaved:
        return QStringLiteral("notSaved");
    }
    return {};
}

// Throws when the key is absent or its value is not a string, which is how legacyQueueItemFromJson
// rejects a malformed entry.
QString textOf(const Json &item, const char *key)
{
    return QString::fromStdString(item.at(key).get<std::string>());
}

// One entry of the older queue; throws when it has the wrong shape.
QueuedOperation legacyQueueItemFromJson(const Json &item)
{
    QueuedOperation operation;
    operation.opId = textOf(item, "id");
    // The old format carries no separate idempotency key, so the entry's id serves as both; every
    // replay of a migrated entry then starts out with the same key.
    operation.idempotencyKey = operation.opId;
    operation.operationName = item.contains("type") ? textOf(item, "type") : QString();
    operation.endpoint = textOf(item, "endpoint");
    operation.method = textOf(item, "method").toUpper();
    // An absent "data" and an explicit null both leave the body unset, so a write without a body
    // is not turned into one that sends JSON null.
    if (item.contains("data") && !item["data"].is_null())
        operation.body = item["data"];
    operation.createdAt = QDateTime::fromString(textOf(item, "createdAt"), Qt::ISODateWithMs).toUTC();
    // fromString reports bad text through an invalid date and does not throw. Without this check
    // an entry with no usable age would reach the outbox, where expireOld compares createdAt with
    // its cutoff.
    if (!operation.createdAt.isValid())
        throw std::runtime_error("bad createdAt in " + operation.opId.toStdString());
    operation.retryCount = item.value("retryCount", 0);
    operation.versionRestamped = item.value("versionRestamped", false);
    return operation;
}

// A missing, null or non-string preference counts as not set, so callers have a single empty case
// to handle.
std::optional<QString> textPreference(const std::optional<QVariant> &value)
{
    if (!value || value->isNull() || value->typeId() != QMetaType::QString)
        return std::nullopt;
    return value->toString();
}

} // namespace

// Logs first, then emits. The log line names method, endpoint and reason but not the body.
// m_failures is a holding stream, so a failure reported before anyone listens waits for the first
// listener.
void OfflineQueueService::reportFailure(const QueuedChangeFailure &failure)
{
    logLine(QStringLiteral("[OfflineQueue] ") + failure.operation.method + QLatin1Char(' ') +
            failure.operation.endpoint + QStringLiteral(" dropped (") + reasonName(failure.reason) +
            QStringLiteral("): ") + failure.message);
    m_failures.emit_(failure);
}

void OfflineQueueService::reportLost()
{
    m_outboxLost.emit_(true);
}

// Takes the operation out of memory at once, before any write, so a second call for the same id
// finds nothing and its caller returns early. That makes settle, fail and setAsideAsConflict
// harmless when repeated. The caller must pass the result to finishOperation: it deletes the row
// and balances the noteChange made here.
std::optional<QueuedOperation> OfflineQueueService::takeQueued(const QString &opId)
{
    const auto stored = std::find_if(m_queue.begin(), m_queue.end(),
                                     [&](const QueuedOperation &queued) { return queued.opId == opId; });
    if (stored == m_queue.end())
        return std::nullopt;
    // Copied before the erase, which invalidates the iterator.
    QueuedOperation operation = *stored;
    m_queue.erase(stored);
    noteChange(opId); // written by finishOperation
    if (m_inFlight == opId)
        m_inFlight.reset();
    publishQueue();
    return operation;
}

QCoro::Task<> OfflineQueueService::finishOperation(QueuedOperation operation, std::optional<Json> serverCopy,
                                                   bool success, OutboxWrite extra)
{
    const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    const bool isDelete = target && target->kind == QueuedOperationKind::Delete;
    // Shared because the write closure fills it in while the coroutine is suspended, and the
    // coroutine reads it afterwards to bring the cache's memory in line.
    auto settled = std::make_shared<std::vector<RowSettlement>>();
    OutboxWrite write = [opId = operation.opId, target, isDelete, serverCopy, success, extra,
                         settled](Connection &connection) {
        // Row deletion, the extra step and the row settlement share one transaction, so the store
        // never shows an operation gone from the outbox while its local effect is still pending,
        // or the reverse.
        deleteOutboxRow(connection, opId);
        if (extra)
            extra(connection);
        if (target)
            *settled = settleLocalRows(connection, *target, isDelete, serverCopy, success);
    };
    const auto alive = m_alive.token();
    // If the write fails, the exception leaves here and applySettlements does not run, so the
    // cached rows in memory are not settled ahead of the store.
    co_await writeChange(operation.opId, std::move(write));
    if (!alive || !target)
        co_return;
    applySettlements(*target, *settled, success);
}

void OfflineQueueService::applySettlements(const QueuedTarget &target,
                                           const std::vector<RowSettlement> &settled, bool success)
{
    QStringList changed;
    for (const RowSettlement &row : settled) {
        // Memory is updated for every settled row, but not every row is announced. With success
        // true, a row the cache reports as not applied stays silent; with success false the same
        // row is announced. A Decremented row is announced in neither case.
        const bool applied = m_options.cache->applySettlement(row.type, target.entityId, row.kind, row.data);
        // A rollback rebuilds every list that may still show the optimistic state.
        if (row.kind != RowSettlementKind::Decremented && (applied || !success))
            changed.push_back(row.type);
    }
    scheduleAreaRebuild(changed);
}

QCoro::Task<> OfflineQueueService::settle(QString opId, std::optional<Json> serverCopy)
{
    const auto operation = takeQueued(opId);
    if (!operation)
        co_return;
    co_await finishOperation(*operation, std::move(serverCopy), true);
}

QCoro::Task<> OfflineQueueService::fail(QString opId, QueuedChangeFailureReason reason, QString message)
{
    const auto operation = takeQueued(opId);
    if (!operation)
        co_return;
    // Reported before the write, so the user hears of the failure even when the rollback cannot be
    // stored.
    reportFailure(QueuedChangeFailure{*operation, reason, false, message});
    co_await finishOperation(*operation, std::nullopt, false);
}

QCoro::Task<bool> OfflineQueueService::retryOrFail(QString opId, QString message)
{
    const auto stored = std::find_if(m_queue.begin(), m_queue.end(),
                                     [&](const QueuedOperation &queued) { return queued.opId == opId; });
    if (stored == m_queue.end())
        co_return false;
    // With a budget of 3, an operation starting at retryCount 0 is kept on its first three
    // failures (the count goes to 1, 2, 3) and given up on the fourth. The count is stored in the
    // outbox row too, so reloading does not start it over.
    if (stored->retryCount < kRetryBudget) {
        QueuedChange grow = [](QueuedOperation operation) {
            ++operation.retryCount;
            return operation;
        };
        co_await updateQueued(opId, std::move(grow));
        co_return true;
    }
    co_await fail(opId, QueuedChangeFailureReason::ServerError, message);
    co_return false;
}

QCoro::Task<> OfflineQueueService::setAsideAsConflict(QueuedOperation operation, std::optional<Json> base,
                                                      Json server)
{
    // The queue's own copy is used from here on, not the one passed in, since it holds any later
    // updateQueued changes. The argument only supplies the id.
    const auto stored = takeQueued(operation.opId);
    if (!stored)
        co_return;
    const auto target = classifyQueuedEndpoint(stored->method, stored->endpoint, stored->body);
    // A conflict entry needs a recognised target and a body. Without either, the operation is
    // still removed and reported, but with conflictKept false.
    const bool kept = target.has_value() && stored->body.has_value();
    OutboxWrite keep;
    if (kept) {
        // Everything, including the time, is captured by value, so the closure does not touch the
        // service when it runs later. It runs as the extra step of finishOperation: the conflict
        // is recorded in the same transaction that deletes the queued row, so the user's edit is
        // not lost between the two.
        keep = [operation = *stored, target = *target, base, server, now = now()](Connection &connection) {
            insertConflictRow(connection, operation, target, base, server, now);
        };
    }
    const auto alive = m_alive.token();
    // Settled as a rollback, but with the server's copy handed along. The report follows the
    // write, so a listener that reads the conflicts finds the entry already stored.
    co_await finishOperation(*stored, server, false, std::move(keep));
    if (!alive)
        co_return;
    reportFailure(QueuedChangeFailure{*stored, QueuedChangeFailureReason::VersionConflict, kept,
                                      QString::fromLatin1(conflictMessage)});
}

QCoro::Task<bool> OfflineQueueService::dropQueued(QString opId, std::optional<Json> serverRow)
{
    // An operation in flight may already have reached the server, so it cannot be withdrawn
    // locally; its replay decides how it ends.
    if (m_inFlight == opId)
        co_return false;
    const auto operation = takeQueued(opId);
    if (!operation)
        co_return false;
    // Uses the rollback path without reportFailure, because a withdrawn operation is not a failed
    // one.
    co_await finishOperation(*operation, std::move(serverRow), false);
    co_return true;
}

QCoro::Task<bool> OfflineQueueService::dropQueuedDelete(QString root, QString id)
{
    // Searches from the newest entry. The iterators stay valid because the loop does not suspend
    // before a match, and a match returns straight away.
    for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
        const auto target = classifyQueuedEndpoint(it->method, it->endpoint, it->body);
        const bool matches = target && target->kind == QueuedOperationKind::Delete &&
                             target->entityRoot == root && target->entityId == id && it->opId != m_inFlight;
        if (matches)
            co_return co_await dropQueued(it->opId, std::nullopt);
    }
    co_return false;
}

// Runs the write for a change already counted by noteChange and takes that count back whether the
// write succeeds or throws. The exception is kept and rethrown afterwards, so callers still see
// the failure. The alive check guards against the service being destroyed during the wait.
QCoro::Task<> OfflineQueueService::writeChange(QString opId, OutboxWrite write)
{
    const auto alive = m_alive.token();
    std::exception_ptr failure;
    try {
        co_await runWrite(std::move(write));
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        noteWritten(opId);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> OfflineQueueService::discardUnsynced()
{
    // Must be worked out before the queue is emptied below, since it depends on the queued
    // operations.
    const bool touchedAreaTree = queueTouchesAreaTree();
    // Noted before the first suspension, so a reload running meanwhile keeps these operations
    // absent instead of bringing them back from rows it read earlier.
    for (const QueuedOperation &operation : m_queue)
        noteChange(operation.opId);
    const std::vector<QueuedOperation> discarded = std::exchange(m_queue, {});
    m_inFlight.reset();
    publishQueue();
    const auto alive = m_alive.token();
    if (LocalPreferences *preferences = m_options.preferences) {
        // The older queue goes too; otherwise a later migration could move its entries into the
        // emptied outbox.
        co_await preferences->remove(kLegacyQueueKey);
        if (!alive)
            co_return;
    }
    OutboxWrite discard = [](Connection &connection) {
        connection.execute("DELETE FROM outbox");
        connection.execute("DELETE FROM conflicts");
        // Pending rows marked local or gone are deleted outright. This must come before the
        // update, which clears pending on whatever is left and would hide them from this
        // condition.
        connection.execute("DELETE FROM entity_rows WHERE pending > 0 AND (local = 1 OR gone = 1)");
        // Each remaining pending row falls back to the server copy, else its base, else its
        // present data. For example, data B with base A and no server copy becomes A and keeps its
        // version; with server copy C at server_version 7 it becomes C at version 7. Setting
        // hidden to 0 brings back rows hidden by a queued change.
        connection.execute(
            "UPDATE entity_rows SET data = COALESCE(server, base, data), version = CASE WHEN server IS NULL "
            "THEN "
            "version ELSE COALESCE(server_version, version) END, pending = 0, hidden = 0, base = NULL, "
            "server = NULL, server_version = NULL WHERE pending > 0");
    };
    co_await runWrite(std::move(discard));
    if (!alive)
        co_return;
    for (const QueuedOperation &operation : discarded)
        noteWritten(operation.opId);
    // The cache's memory is reset only after the store has been rolled back, and the area tree is
    // rebuilt last so that it is made from the restored rows.
    co_await m_options.cache->discardPending();
    if (alive && touchedAreaTree)
        co_await rebuildAreaTreeAndNotify();
}

QCoro::Task<> OfflineQueueService::updateQueued(QString opId, QueuedChange change)
{
    const auto stored = std::find_if(m_queue.begin(), m_queue.end(),
                                     [&](const QueuedOperation &queued) { return queued.opId == opId; });
    if (stored == m_queue.end())
        co_return;
    *stored = change(*stored);
    // A snapshot for the closure: the queue may change or reallocate while the write waits, so the
    // iterator must not be used after this point.
    const QueuedOperation updated = *stored;
    noteChange(opId);
    publishQueue();
    OutboxWrite write = [updated](Connection &connection) { updateOutboxRow(connection, updated); };
    co_await writeChange(opId, std::move(write));
}

// Puts the given version into the operation's guard and marks it as restamped, in one change, so
// memory and the outbox row never hold one without the other.
QCoro::Task<> OfflineQueueService::stampVersion(QString opId, qint64 version)
{
    QueuedChange stamp = [version](QueuedOperation operation) {
        operation = withVersionGuard(std::move(operation), version);
        operation.versionRestamped = true;
        return operation;
    };
    co_await updateQueued(std::move(opId), std::move(stamp));
}

QCoro::Task<> OfflineQueueService::renewIdempotencyKey(QString opId)
{
    QueuedChange renew = [](QueuedOperation operation) {
        operation.idempotencyKey = newIdempotencyKey();
        return operation;
    };
    co_await updateQueued(std::move(opId), std::move(renew));
}

QCoro::Task<std::optional<Json>> OfflineQueueService::baseCopyFor(QueuedOperation operation)
{
    const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    if (!target)
        co_return std::nullopt;
    const auto alive = m_alive.token();
    // Waits for the cache's outstanding writes first, so that the read below does not see rows
    // older than memory.
    co_await m_options.cache->pendingWrites();
    if (!alive)
        co_return std::nullopt;
    auto base = std::make_shared<std::optional<Json>>();
    OutboxWrite read = [target = *target, base](Connection &connection) {
        *base = readBaseCopy(connection, target);
    };
    // Only locals are used after this wait, so no further alive check is needed. Without a store
    // for this generation the closure does not run and the result is empty.
    co_await runWrite(std::move(read));
    if (!*base || !operation.body || !operation.body->is_object())
        co_return *base;
    const Json guard = operation.body->value("expected_version", Json());
    const Json baseVersion = (*base)->value("version", Json());
    // An edit guarded by an older version than the stored base was not made from that base. With
    // expected_version 4 and a base at version 6 the result is none; with both at 6 the base is
    // returned. A missing or non-integer guard, or a base without a numeric version, skips the
    // comparison.
    if (guard.is_number_integer() && baseVersion.is_number() &&
        guard.get<double>() < baseVersion.get<double>())
        co_return std::nullopt;
    co_return *base;
}

QCoro::Task<> OfflineQueueService::ensureLoaded()
{
    if (!isLoaded())
        co_await loadOutbox();
}

// Empty both when there are no conflicts and when the current generation has no store.
QCoro::Task<std::vector<ConflictEntry>> OfflineQueueService::conflicts()
{
    auto entries = std::make_shared<std::vector<ConflictEntry>>();
    OutboxWrite read = [entries](Connection &connection) { *entries = readConflicts(connection); };
    co_await runWrite(std::move(read));
    co_return *entries;
}

QCoro::Task<> OfflineQueueService::deleteConflict(qint64 id)
{
    OutboxWrite remove = [id](Connection &connection) { deleteConflictRow(connection, id); };
    co_await runWrite(std::move(remove));
}

QCoro::Task<std::vector<QueuedOperation>> OfflineQueueService::expireOld(std::vector<QueuedOperation> stored)
{
    const QDateTime cutoff = now().addSecs(-kExpirySeconds);
    std::vector<QueuedOperation> kept;
    std::vector<QueuedOperation> expired;
    // An operation exactly seven days old is kept; only older ones expire. Both lists keep the
    // order of the input.
    for (QueuedOperation &operation : stored)
        (operation.createdAt >= cutoff ? kept : expired).push_back(std::move(operation));
    if (expired.empty())
        co_return kept;

    using Settled = std::vector<std::pair<QueuedTarget, std::vector<RowSettlement>>>;
    auto settled = std::make_shared<Settled>();
    OutboxWrite rollBack = [expired, cutoff, settled](Connection &connection) {
        for (const QueuedOperation &operation : expired) {
            // An operation whose endpoint is not recognised has no rows to roll back, but is still
            // deleted below and reported as expired.
            const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
            if (!target)
                continue;
            const bool isDelete = target->kind == QueuedOperationKind::Delete;
            settled->emplace_back(*target,
                                  settleLocalRows(connection, *target, isDelete, std::nullopt, false));
        }
        // By id: a row that cannot be read is never deleted with them.
        for (const QueuedOperation &operation : expired)
            deleteOutboxRow(connection, operation.opId);
    };
    const auto alive = m_alive.token();
    co_await runWrite(std::move(rollBack));
    if (!alive)
        co_return kept;
    // Reported only after the rollback is stored, so a write that throws produces no expiry
    // notice. The cache in memory is then settled target by target.
    for (const QueuedOperation &operation : expired)
        reportFailure(QueuedChangeFailure{operation, QueuedChangeFailureReason::Expired, false,
                                          QString::fromLatin1(expiredMessage)});
    for (const auto &[target, rows] : *settled)
        applySettlements(target, rows, false);
    co_return kept;
}

QCoro::Task<> OfflineQueueService::migrateLegacyQueue()
{
    LocalPreferences *preferences = m_options.preferences;
    if (!preferences)
        co_return;
    const auto alive = m_alive.token();
    const auto text = textPreference(co_await preferences->get(kLegacyQueueKey));
    if (!alive || !text)
        co_return;
    // The outer optional records that the preference was read, the inner one whether it named a
    // user. The first answer is kept, so a later change of the preference does not alter who the
    // old queue belongs to.
    if (!m_legacyOwner) {
        const auto owner = textPreference(co_await preferences->get(kLastActiveUserKey));
        if (!alive)
            co_return;
        m_legacyOwner = owner;
    }
    const auto user = m_options.cache->userId();
    // With nobody signed in, ownership cannot be decided, so the old queue is left where it is.
    if (!user)
        co_return;
    // The user is known to be set here, so a queue without a recorded owner also counts as another
    // account's and is discarded.
    if (*m_legacyOwner != user) {
        // Another account's changes are never replayed here; its user is told they are gone.
        logLine(QStringLiteral("[OfflineQueue] Legacy queue of another account discarded"));
        co_await preferences->remove(kLegacyQueueKey);
        if (alive)
            reportLost();
        co_return;
    }

    std::vector<QueuedOperation> items;
    std::optional<QString> unreadable;
    // All or nothing: one malformed entry makes the whole list unreadable, and none of it is
    // moved. The error text is carried out of the handler because a coroutine cannot co_await
    // inside a catch block, and the removal below has to.
    try {
        const Json list = Json::parse(text->toStdString());
        if (!list.is_array())
            throw std::runtime_error("not a list");
        for (const Json &item : list)
            items.push_back(legacyQueueItemFromJson(item));
    } catch (const std::exception &error) {
        unreadable = QString::fromUtf8(error.what());
    }
    if (unreadable) {
        logLine(QStringLiteral("[OfflineQueue] Legacy queue unreadable: ") + *unreadable);
        co_await preferences->remove(kLegacyQueueKey);
        if (alive)
            reportLost();
        co_return;
    }

    std::vector<QueuedOperation> moved;
    std::vector<QueuedOperation> refused;
    for (QueuedOperation &item : items) {
        // Entries whose endpoint cannot be replayed are split off here, so they never enter the
        // outbox; the user is told about them instead. Replayable ones keep their order.
        const bool replayable = isReplayableEndpoint(item.method, endpointPath(item.endpoint));
        (replayable ? moved : refused).push_back(std::move(item));
    }
    OutboxWrite insert = [moved](Connection &connection) {
        for (const QueuedOperation &operation : moved)
            insertOutboxRow(connection, operation);
    };
    // All moved entries are inserted in one transaction, and the preference is removed only at the
    // end. An insert that throws therefore leaves the old queue in place.
    co_await runWrite(std::move(insert));
    if (!alive)
        co_return;
    for (QueuedOperation &operation : refused) {
        // The failure report for a refused entry goes out without its body, so listeners get only
        // the method, the endpoint and the other details.
        operation.body.reset();
        reportFailure(QueuedChangeFailure{operation, QueuedChangeFailureReason::NotSaved, false,
                                          QString::fromLatin1(needsOnlineMessage)});
    }
    co_await preferences->remove(kLegacyQueueKey);
}

} // namespace quellory
