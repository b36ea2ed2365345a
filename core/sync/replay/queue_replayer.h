#pragma once

// Sends the queued operations to the service, oldest first, at the start of each sync cycle, and
// decides for every answer whether the operation is done, waits for the next cycle, is repaired and
// sent again at once, or is given up. Every line it logs begins with "[Sync] ".

#include "core/sync/outbox/offline_queue_service.h"
#include "platform/async/alive_flag.h"
#include "platform/async/clock.h"
#include "platform/http/http_client.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quellory {

enum class ReplayStep {
    Next, // go on with the queue's new first operation (the same one again after a repair)
    Stop, // end the run; the operation stays queued
};

class QueueReplayer {
public:
    // Waits between contention retries; answers false when the run must stop instead.
    using WaitFunction = std::function<QCoro::Task<bool>(Duration)>;

    // `clock` must outlive the replayer; the system clock when null.
    explicit QueueReplayer(WaitFunction wait, const Clock *clock = nullptr);

    // One run over the queue, waiting with `wait` when given. Failures of single operations become
    // steps; a failure while handling one (such as a database error) ends the run and passes on.
    QCoro::Task<> processQueue(std::shared_ptr<HttpClient> client, OfflineQueueService *queue,
                               WaitFunction wait = {});

    // No run starts before this time (set by a 429); carries over from run to run.
    const std::optional<QDateTime> &holdUntil() const { return m_holdUntil; }

private:
    struct Run {
        std::shared_ptr<HttpClient> client;
        OfflineQueueService *queue = nullptr;
        WaitFunction wait;
    };

    QCoro::Task<ReplayStep> replayOne(QueuedOperation operation);
    QueuedOperation stampExpectedVersion(const QueuedOperation &operation) const;
    QCoro::Task<Response> send(QueuedOperation operation, std::optional<Json> body);
    // Settles the operation. The version its write produced is `version` when given (an "already
    // applied" answer may name it), else the answer's.
    QCoro::Task<> acknowledge(QueuedOperation operation, std::optional<Json> answer,
                              std::optional<qint64> version = std::nullopt);
    // Writes `version` into the stored guard of every later queued write of the settled operation's path
    // that carries the guard it was sent with, so that a replay started after a crash sends them right.
    QCoro::Task<> carryVersionForward(QueuedOperation settled, qint64 sentGuard, qint64 version);
    QCoro::Task<> dropUndoneUndo(QString taskId, std::optional<Json> answer);
    QCoro::Task<ReplayStep> handleHttpError(QueuedOperation operation, HttpError error);
    QCoro::Task<ReplayStep> onConflict(QueuedOperation operation, HttpError error);
    QCoro::Task<ReplayStep> retryContention(QueuedOperation operation, HttpError error, QString code);
    QCoro::Task<ReplayStep> onVersionConflict(QueuedOperation operation);
    QCoro::Task<ReplayStep> onIdempotencyKeyReused(QueuedOperation operation);
    QCoro::Task<ReplayStep> onPreconditionRequired(QueuedOperation operation);
    QCoro::Task<ReplayStep> giveUpAsConflict(QueuedOperation operation);
    ReplayStep pauseOn429(const QueuedOperation &operation, const HttpError &error);
    // The entity's current copy; HTTP failures pass on unless swallowed (then none).
    QCoro::Task<std::optional<Json>> refetchCurrent(QueuedOperation operation, bool swallowErrors);
    QCoro::Task<std::optional<Json>> readAppliedCopy(QueuedOperation operation);
    QDateTime now() const;

    WaitFunction m_wait;
    const Clock *m_clock;
    std::optional<QDateTime> m_holdUntil;
    std::map<QString, qint64> m_versionsWritten;
    std::map<QString, int> m_contentionCounts;
    QSet<QString> m_rekeyedOps;
    Run m_run;
    AliveFlag m_alive;
};

} // namespace quellory
