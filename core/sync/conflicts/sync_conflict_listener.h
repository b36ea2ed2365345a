#pragma once

// Turns the edits that replay set aside into something the user can act on: re-queues what does not
// collide, keeps colliding text in a " (conflict)" copy, or lets the service's copy win and says so.
// Every other lost queued change is shown as a toast.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/outbox/outbox_settlement.h"
#include "core/types/enums.h"
#include "platform/async/alive_flag.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class SerialTaskQueue;

enum class ConflictOutcome { later, serverWins, merged };

// What the listener needs of the outbox owner.
class ConflictQueue {
public:
    virtual ~ConflictQueue() = default;
    // Oldest first.
    virtual QCoro::Task<std::vector<ConflictEntry>> conflicts() = 0;
    virtual QCoro::Task<> deleteConflict(qint64 id) = 0;
    virtual QCoro::Task<> enqueueRequest(OutboxRequest request) = 0;
    // The operations still waiting to be sent.
    virtual std::vector<QueuedOperation> queued() const = 0;
};

// The outbox owner itself as the listener's queue.
class OfflineQueueConflicts final : public ConflictQueue {
public:
    explicit OfflineQueueConflicts(OfflineQueueService &service) : m_service(service) {}
    QCoro::Task<std::vector<ConflictEntry>> conflicts() override;
    QCoro::Task<> deleteConflict(qint64 id) override;
    QCoro::Task<> enqueueRequest(OutboxRequest request) override;
    std::vector<QueuedOperation> queued() const override;

private:
    OfflineQueueService &m_service;
};

struct TaskConflictCopyRequest {
    QString title; // ends in " (conflict)"
    std::optional<Json> description;
    std::optional<Json> descriptionDelta;
    // Placement of the service's task.
    Json areaId;
    Json projectId;
    Json sectionId;
    Json parentId;
    friend bool operator==(const TaskConflictCopyRequest &, const TaskConflictCopyRequest &) = default;
};

struct NoteConflictCopyRequest {
    Json serverNote; // the service's copy the conflict copy is made of
    QString title;   // ends in " (conflict)"
    QString contentDelta;
    friend bool operator==(const NoteConflictCopyRequest &, const NoteConflictCopyRequest &) = default;
};

// The task and note mutations that make conflict copies. Copies are never queued offline; each call
// answers false when no copy was made.
class ConflictCopyMutations {
public:
    virtual ~ConflictCopyMutations() = default;
    virtual QCoro::Task<bool> createTaskCopy(TaskConflictCopyRequest request) = 0;
    virtual QCoro::Task<bool> createNoteCopy(NoteConflictCopyRequest request) = 0;
};

struct SyncConflictListenerOptions {
    ConflictQueue *queue = nullptr;             // none: the listener stays idle
    ConflictCopyMutations *mutations = nullptr; // outlives the listener
    std::function<quint64()> storeGeneration;
    // The body the task mutations last saved for a task, if any.
    std::function<std::optional<Json>(const QString &taskId)> savedTaskBody;
    std::function<void(ToastTone tone, const QString &text, Duration duration)> showToast;
    std::function<void()> requestSync;
    const Clock *clock = nullptr; // the system clock when not given
};

// Where the listener hears about failures, lost outboxes and completed sync cycles.
struct SyncConflictSources {
    HeldStream<QueuedChangeFailure> *failures = nullptr;
    HeldStream<bool> *outboxLost = nullptr;
    std::optional<Stream<int>> completedCycles;
};

class SyncConflictListener {
public:
    static constexpr Duration kToastDuration = std::chrono::seconds(6);
    static constexpr Duration kLostToastDuration = std::chrono::seconds(8);
    static constexpr Duration kRetryDelay = std::chrono::seconds(300);
    static constexpr Duration kDropAge = std::chrono::hours(7 * 24);
    static constexpr auto lostChangesText =
        "Pending offline changes could not be restored and were discarded. "
        "Recent edits made while offline may be lost.";

    explicit SyncConflictListener(SyncConflictListenerOptions options);
    ~SyncConflictListener();
    SyncConflictListener(const SyncConflictListener &) = delete;
    SyncConflictListener &operator=(const SyncConflictListener &) = delete;

    // Starts listening and schedules a first scan; stays idle without a queue.
    void attach(SyncConflictSources sources);
    void dispose();

    void onFailure(const QueuedChangeFailure &failure);
    void onOutboxLost();
    void scheduleScan(bool backoff = false);
    // Completes once every scan and toast scheduled so far has run.
    QCoro::Task<> idle() const;

    QCoro::Task<> scan(bool backoff);
    QCoro::Task<ConflictOutcome> onConflict(ConflictEntry conflict);

private:
    QCoro::Task<ConflictOutcome> handleConflict(ConflictEntry conflict);
    QCoro::Task<ConflictOutcome> handleNote(ConflictEntry conflict);
    QCoro::Task<ConflictOutcome> handleTask(ConflictEntry conflict, QString taskId);
    QCoro::Task<ConflictOutcome> dropConflict(qint64 id);
    QCoro::Task<ConflictOutcome> dropExpired(qint64 id);
    std::optional<Json> baseWithSavedBody(const ConflictEntry &conflict, const QString &taskId) const;
    QSet<QString> pendingFields(const QString &endpoint) const;
    void showServerWins(const std::vector<ConflictEntry> &lost);
    bool mounted(const AliveToken &token) const;
    quint64 generation() const;
    TimePoint now() const;

    SyncConflictListenerOptions m_options;
    std::shared_ptr<SerialTaskQueue> m_serial;
    std::optional<quint64> m_lastGeneration;
    std::map<qint64, TimePoint> m_nextAttempt;
    bool m_scanScheduled = false;
    bool m_scheduledBackoff = false;
    bool m_attached = false;
    bool m_disposed = false;
    StreamSubscription m_cyclesSubscription;
    AliveFlag m_alive;
};

} // namespace quellory
