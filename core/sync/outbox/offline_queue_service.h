#pragma once

// The outbox owner: keeps writes that did not reach the service as queued operations, in memory and
// in the store's "outbox" table, and records each one's effect on the cached rows at once. An entry
// is durable before enqueueRequest reports it kept.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/outbox_settlement.h"
#include "core/sync/outbox/outbox_table.h"
#include "core/sync/outbox/queued_operation.h"
#include "platform/async/alive_flag.h"
#include "platform/async/clock.h"
#include "platform/async/shared_future.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quellory {

class LocalPreferences;

enum class QueuedChangeFailureReason { VersionConflict, Refused, ServerError, Expired, NotSaved };

// The report of an operation that was given up.
struct QueuedChangeFailure {
    QueuedOperation operation;
    QueuedChangeFailureReason reason = QueuedChangeFailureReason::NotSaved;
    bool conflictKept = false;
    QString message; // technical text for the log
};

// A replayed POST to an action path ("/tasks/<id>/complete").
struct QueuedActionReplayed {
    QString entityRoot;
    QString entityId;
    QString action;
    bool transitioned = true; // false only when the answer said so
};

// A broadcast stream. A holding stream keeps the events sent while nobody listens for its first listener.
template <typename T> class HeldStream {
public:
    explicit HeldStream(bool holds = true) : m_holds(holds) {}
    using Listener = std::function<void(const T &)>;
    void listen(Listener listener)
    {
        m_listeners.push_back(std::move(listener));
        if (m_listeners.size() == 1) {
            for (const T &event : std::exchange(m_held, {}))
                m_listeners.front()(event);
        }
    }
    void emit_(const T &event)
    {
        if (m_closed)
            return;
        if (m_listeners.empty()) {
            if (m_holds)
                m_held.push_back(event);
            return;
        }
        const auto listeners = m_listeners;
        for (const auto &listener : listeners)
            listener(event);
    }
    void close()
    {
        m_closed = true;
        m_listeners.clear();
        m_held.clear();
    }
    bool isClosed() const { return m_closed; }

private:
    std::vector<Listener> m_listeners;
    std::vector<T> m_held;
    bool m_holds = true;
    bool m_closed = false;
};

// A write the outbox refuses, or cannot take now.
class OutboxStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct OfflineQueueOptions {
    EntityCache *cache = nullptr; // outlives the service
    // A secondary window's way of telling the main window about a new operation.
    std::function<void()> onNewOperation;
    const Clock *clock = nullptr; // the system clock when not given
    // Holds the older preference-based queue ("offline_queue") and its owner
    // ("last_active_user_id_v1"); none in a secondary window. Outlives the service.
    LocalPreferences *preferences = nullptr;
    // Rebuilds the cached "area_with_projects" from the cached areas and projects, with the queued
    // area moves applied, stored as derived; true when written. The change feed's tree rebuild fills
    // it; without it the tree is left as it is.
    std::function<QCoro::Task<bool>(std::map<QString, QString> pendingAreaMoves)> rebuildAreaTree;
};

class OfflineQueueService : public QObject, public OutboxWriter {
    Q_OBJECT
public:
    static constexpr auto notSavedMessage = "it couldn't be saved for offline sync";
    static constexpr auto notReplayableMessage = "This action cannot be saved for offline replay.";
    static constexpr auto noAccountMessage = "no account is signed in";
    static constexpr auto conflictMessage = "conflict (server-side version is newer)";
    static constexpr auto expiredMessage = "expired: queued offline for over 7 days";
    static constexpr auto needsOnlineMessage = "this action needs an online connection; please try again";
    static constexpr int kRetryBudget = 3;
    static constexpr qint64 kExpirySeconds = 7 * 24 * 3600;

    explicit OfflineQueueService(OfflineQueueOptions options, QObject *parent = nullptr);
    ~OfflineQueueService() override;

    // Stores the write under the given key (or a new one) and returns the key; throws when it could not
    // be stored, after taking its local effect back and reporting it as not saved.
    QCoro::Task<QString> enqueueRequest(OutboxRequest request) override;
    QCoro::Task<> enqueue(QueuedOperation operation, std::optional<Json> queuedBase,
                          std::optional<Json> queuedRow);
    // Whether the write addresses an entity (root and id) of a queued operation, in flight or being
    // stored; for endpoints of no cached entity, the path of one. Never for a create. A reorder
    // addresses every entity its body lists, so it waits behind a queued move of one of them (its
    // versions and sections are the ones the move leaves), and an edit of one waits behind a queued
    // reorder.
    bool holdsWriteFor(const QString &endpoint, const QString &method, const Json *body) const override;

    // Reads the outbox of the current store generation; operations still being written stay.
    QCoro::Task<> loadOutbox();
    bool isLoaded() const;

    const std::vector<QueuedOperation> &queue() const { return m_queue; }
    const std::optional<QString> &inFlight() const { return m_inFlight; }
    void setInFlight(std::optional<QString> opId) { m_inFlight = std::move(opId); }

    // Area id -> "move_projects_to" of every queued area delete that carries it.
    std::map<QString, QString> pendingAreaMoves() const;
    static bool touchesAreaTree(const std::optional<QueuedTarget> &target);

    // Runs `write` in one transaction on the store of the generation current now, after every earlier
    // write of this service. False when there was no store for that generation.
    using OutboxWrite = std::function<void(Connection &)>;
    QCoro::Task<bool> runWrite(OutboxWrite write);

    void publishQueue();
    void dispose();

    // Announces the types whose lists changed and rebuilds the area tree when an area or a project
    // is among them, announcing "area_with_projects" after it.
    void scheduleAreaRebuild(const QStringList &types);
    // One rebuild at a time: a request while one runs gets that one. False when it failed.
    QCoro::Task<bool> rebuildAreaTree();

    // How an operation ends. Each takes it out of the queue and, in one write, deletes its outbox
    // row and lands (success) or rolls back its rows.
    void reportFailure(const QueuedChangeFailure &failure);
    void reportLost();
    QCoro::Task<> settle(QString opId, std::optional<Json> serverCopy);
    QCoro::Task<> fail(QString opId, QueuedChangeFailureReason reason, QString message);
    // True when the operation is kept for another try (its retry count grew); false when given up.
    QCoro::Task<bool> retryOrFail(QString opId, QString message);
    QCoro::Task<> setAsideAsConflict(QueuedOperation operation, std::optional<Json> base, Json server);
    // True when the operation was queued, not in flight, and is now dropped.
    QCoro::Task<bool> dropQueued(QString opId, std::optional<Json> serverRow);
    // Withdraws the last queued, not yet sent delete of the entity; false when there is none.
    QCoro::Task<bool> dropQueuedDelete(QString root, QString id);
    // Sign-out without syncing: forgets every queued operation and conflict and rolls the rows back.
    QCoro::Task<> discardUnsynced();

    // Rewrites a queued operation (memory and outbox row).
    using QueuedChange = std::function<QueuedOperation(QueuedOperation)>;
    QCoro::Task<> updateQueued(QString opId, QueuedChange change);
    QCoro::Task<> stampVersion(QString opId, qint64 version);
    QCoro::Task<> renewIdempotencyKey(QString opId);

    // The stored base of the operation's entity; none when the edit was made from an older state.
    QCoro::Task<std::optional<Json>> baseCopyFor(QueuedOperation operation);
    // Loads the outbox when the current store generation has not been loaded yet.
    QCoro::Task<> ensureLoaded();
    QCoro::Task<std::vector<ConflictEntry>> conflicts();
    QCoro::Task<> deleteConflict(qint64 id);

    HeldStream<std::vector<QueuedOperation>> &queueStream() { return m_queueStream; }
    HeldStream<QueuedChangeFailure> &failures() { return m_failures; }
    // The row types whose lists must be read again from the cache.
    HeldStream<QString> &changedTypes() { return m_changedTypes; }
    // The notice that stored offline changes were unreadable and were discarded.
    HeldStream<bool> &outboxLost() { return m_outboxLost; }
    HeldStream<QueuedActionReplayed> &replayedActions() { return m_replayedActions; }

private:
    // Rows as memory held them before a change: nothing for a row memory did not hold.
    using MemoryRows = std::map<QString, std::optional<Json>>;

    QCoro::Task<> mergeIntoQueued(std::size_t index, QueuedOperation operation);
    // Writes the outbox row (inserted, or rewritten for a merge) and the local effect in one transaction.
    QCoro::Task<LocalEffectResult> writeEffect(QueuedOperation operation, bool merged, LocalEffect effect);
    MemoryRows memoryRows(const std::optional<QueuedTarget> &target);
    void restoreMemory(const std::optional<QueuedTarget> &target, const MemoryRows &before);
    void reportNotSaved(const QueuedOperation &operation, const std::optional<QueuedTarget> &target,
                        const MemoryRows &before, const QString &error);
    QCoro::Task<> rebuildAreaTreeAndNotify();
    bool queueTouchesAreaTree() const;
    void onCacheReset();
    QDateTime now() const;

    QCoro::Task<> loadOutboxNow();
    // Logs each unreadable row the first time a load meets it, and tells the user once per load that
    // met new ones. The rows stay in the table.
    void setAsideUnreadable(const std::vector<UnreadableOutboxRow> &rows);
    // Book-keeping of memory changes not yet in the table (see m_unwritten).
    void noteChange(const QString &opId);
    void noteWritten(const QString &opId);
    // Writes a noted change of the operation.
    QCoro::Task<> writeChange(QString opId, OutboxWrite write);
    // The read rows, with memory's copy (or absence) for the operations the running reload keeps.
    std::vector<QueuedOperation> withMemoryChanges(std::vector<QueuedOperation> stored) const;
    std::optional<QueuedOperation> takeQueued(const QString &opId);
    // Deletes the outbox row, runs `extra` and settles the rows in one write; emits the changed types.
    QCoro::Task<> finishOperation(QueuedOperation operation, std::optional<Json> serverCopy, bool success,
                                  OutboxWrite extra = {});
    void applySettlements(const QueuedTarget &target, const std::vector<RowSettlement> &settled,
                          bool success);
    // Rolls back and reports the operations older than 7 days; returns the ones kept.
    QCoro::Task<std::vector<QueuedOperation>> expireOld(std::vector<QueuedOperation> stored);
    QCoro::Task<> migrateLegacyQueue();

    OfflineQueueOptions m_options;
    std::vector<QueuedOperation> m_queue;
    std::optional<QString> m_inFlight;
    // Operations whose change in memory (queued, rewritten or taken out) has not reached the table,
    // with how many such changes are waiting.
    std::map<QString, int> m_unwritten;
    // While a reload runs: the operations memory was ahead on when its read ran, and those changed
    // since. The reload keeps them as memory holds them instead of as the read found them.
    std::optional<QSet<QString>> m_reloadKeeps;
    // Outbox rows (seq) of this store generation that do not decode and were reported.
    QSet<qint64> m_setAside;
    std::shared_ptr<SerialTaskQueue> m_writer;
    std::shared_ptr<SerialTaskQueue> m_loader;
    std::optional<quint64> m_loadedGeneration;
    HeldStream<std::vector<QueuedOperation>> m_queueStream{false};
    HeldStream<QueuedChangeFailure> m_failures;
    HeldStream<QString> m_changedTypes;
    HeldStream<bool> m_outboxLost;
    HeldStream<QueuedActionReplayed> m_replayedActions{false};
    QMetaObject::Connection m_resetConnection;
    std::optional<std::optional<QString>> m_legacyOwner; // read once
    std::optional<SharedFuture<bool>> m_areaRebuild;
    AliveFlag m_alive;
};

} // namespace quellory
