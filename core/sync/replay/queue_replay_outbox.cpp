#include "core/sync/replay/queue_replay_outbox.h"

namespace quellory {

namespace {

QCoro::Task<bool> stopAtOnce(Duration)
{
    co_return false;
}

} // namespace

QueueReplayOutbox::QueueReplayOutbox(OfflineQueueService &queue,
                                     std::function<std::shared_ptr<HttpClient>()> client, const Clock *clock)
    : m_queue(queue), m_client(std::move(client)), m_replayer(stopAtOnce, clock)
{
}

QCoro::Task<> QueueReplayOutbox::replay(ReplayWait wait)
{
    auto client = m_client ? m_client() : nullptr;
    if (!client)
        co_return;
    const auto alive = m_alive.token();
    co_await m_queue.ensureLoaded();
    if (!alive)
        co_return;
    co_await m_replayer.processQueue(std::move(client), &m_queue, std::move(wait));
}

} // namespace quellory
