#pragma once

// The outbox as the sync cycle sees it: each replay loads the outbox of the current store when it
// has not been read yet, then runs the replayer over it.

#include "core/sync/replay/queue_replayer.h"
#include "core/sync/service/sync_seams.h"

#include <functional>
#include <memory>

namespace quellory {

class QueueReplayOutbox final : public SyncOutbox {
public:
    // `queue` and `clock` outlive this; `client` gives the service client of the moment (none: no replay).
    QueueReplayOutbox(OfflineQueueService &queue, std::function<std::shared_ptr<HttpClient>()> client,
                      const Clock *clock = nullptr);

    QCoro::Task<> replay(ReplayWait wait) override;
    std::map<QString, QString> pendingAreaMoves() const override { return m_queue.pendingAreaMoves(); }
    const QueueReplayer &replayer() const { return m_replayer; }

private:
    OfflineQueueService &m_queue;
    std::function<std::shared_ptr<HttpClient>()> m_client;
    QueueReplayer m_replayer;
    AliveFlag m_alive;
};

} // namespace quellory
