#pragma once

// The outbox owner: keeps writes that did not reach the service as queued operations, in memory and
// in the store's "outbox" table, and records each one's effect on the cached rows at once. An entry
// is durable before enqueueRequest reports it kept.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/outbox_table.h"
#include "core/sync/outbox/queued_operation.h"
#include "platform/async/alive_flag.h"
#include "platform/async/clock.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quellory {

enum class QueuedChangeFailureReason { VersionConflict, Refused, ServerError, Expired, NotSaved };

// The report of an operation that was given up.
struct QueuedChangeFailure {
    QueuedOperation operation;
    QueuedChangeFailureReason reason = QueuedChangeFailureReason::NotSaved;
    bool conflictKept = false;
    QString message; // technical text for the log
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
};

class OfflineQueueService : public QObject, public OutboxWriter {
    Q_OBJECT
public:
    static constexpr auto notSavedMessage = "it couldn't be saved for offline sync";
    static constexpr auto notReplayableMessage = "This action cannot be saved for offline replay.";
    static constexpr auto noAccountMessage = "no account is signed in";

    explicit OfflineQueueService(OfflineQueueOptions options, QObject *parent = nullptr);
    ~OfflineQueueService() override;

    // Stores the write under the given key (or a new one) and returns the key; throws when it could not
    // be stored, after taking its local effect back and reporting it as not saved.
    QCoro::Task<QString> enqueueRequest(OutboxRequest request) override;
    QCoro::Task<> enqueue(QueuedOperation operation, std::optional<Json> queuedBase, std::optional<Json> queuedRow);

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

    HeldStream<std::vector<QueuedOperation>> &queueStream() { return m_queueStream; }
    HeldStream<QueuedChangeFailure> &failures() { return m_failures; }
    // The row types whose lists must be read again from the cache.
    HeldStream<QString> &changedTypes() { return m_changedTypes; }
    HeldStream<bool> &outboxLost() { return m_outboxLost; }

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
    void emitChangedTypes(const QStringList &types);
    void onCacheReset();
    QDateTime now() const;

    OfflineQueueOptions m_options;
    std::vector<QueuedOperation> m_queue;
    std::optional<QString> m_inFlight;
    QSet<QString> m_beingWritten;
    std::shared_ptr<SerialTaskQueue> m_writer;
    std::optional<quint64> m_loadedGeneration;
    HeldStream<std::vector<QueuedOperation>> m_queueStream{false};
    HeldStream<QueuedChangeFailure> m_failures;
    HeldStream<QString> m_changedTypes;
    HeldStream<bool> m_outboxLost;
    QMetaObject::Connection m_resetConnection;
    AliveFlag m_alive;
};

} // namespace quellory
