#include "platform/async/serial_queue.h"

namespace quellory {

QueueClosed::QueueClosed(const QString &queueName)
    : std::runtime_error(QStringLiteral("%1 is closed").arg(queueName).toStdString())
{
}

namespace detail {

namespace {

// One loop per busy period. A job that finishes without suspending does not nest the next one,
// so a long run of quick jobs stays flat on the stack. A settlement may queue more jobs, so the
// queue is idle only once the last one has been handed over with none left.
QCoro::Task<> drainSerialQueue(std::shared_ptr<SerialQueueState> state)
{
    SerialSettlement unsettled;
    for (;;) {
        if (state->jobs.empty()) {
            if (!unsettled)
                break;
            std::exchange(unsettled, {})();
            continue;
        }
        auto job = std::move(state->jobs.front());
        state->jobs.pop_front();
        QCoro::Task<SerialSettlement> running = job.run();
        if (unsettled)
            std::exchange(unsettled, {})();
        SerialSettlement settlement = co_await std::move(running);
        if (state->nextJobFirst)
            unsettled = std::move(settlement);
        else
            settlement();
    }
    state->running = false;
    for (auto &waiter : std::exchange(state->idleWaiters, {}))
        waiter.complete();
}

} // namespace

void startSerialQueue(const std::shared_ptr<SerialQueueState> &state)
{
    if (state->running)
        return;
    state->running = true;
    drainSerialQueue(state);
}

} // namespace detail

SerialQueue::SerialQueue(QString name, Handover handover)
    : m_state(std::make_shared<detail::SerialQueueState>())
{
    m_state->name = std::move(name);
    m_state->nextJobFirst = handover == Handover::NextJobFirst;
}

SerialQueue::~SerialQueue()
{
    m_state->closed = true;
    const auto closed = std::make_exception_ptr(QueueClosed(m_state->name));
    for (auto &job : std::exchange(m_state->jobs, {}))
        job.fail(closed);
}

QCoro::Task<> SerialQueue::whenIdle()
{
    if (isIdle())
        return SharedFuture<>::ready().task();
    Completer<> idle;
    m_state->idleWaiters.push_back(idle);
    return idle.future().task();
}

} // namespace quellory
