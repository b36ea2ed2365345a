#pragma once

#include "platform/async/serial_queue.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace quellory {

namespace detail {

// Runs `job` and marks it finished for the queue's tail, whether it succeeded or failed.
template <typename T>
QCoro::Task<T> runMarkingFinished(std::function<QCoro::Task<T>()> job, Completer<> finished)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await job();
            finished.complete();
        } else {
            T value = co_await job();
            finished.complete();
            co_return value;
        }
    } catch (...) {
        finished.complete();
        throw;
    }
}

} // namespace detail

// A named queue that keeps read-modify-write sequences on one resource from interleaving: tasks
// run one after another in the order handed over; a failed task is logged ("[<name>] task
// failed: ...") and the next one still runs. The tail tells owners when everything handed over so
// far has finished.
class SerialTaskQueue {
public:
    explicit SerialTaskQueue(QString name,
                             SerialQueue::Handover handover = SerialQueue::Handover::CallerFirst)
        : m_queue(std::move(name), handover), m_tail(SharedFuture<>::ready())
    {
    }

    const QString &name() const { return m_queue.name(); }

    // The task's own value or failure. A closed queue fails at once with "<name> is closed" and
    // never starts the task.
    template <typename Job>
    requires std::invocable<Job &>
    auto run(Job job) -> QCoro::Task<detail::JobResult<Job>>
    {
        using T = detail::JobResult<Job>;
        if (m_queue.isClosed())
            return m_queue.enqueue(std::move(job));
        Completer<> finished;
        m_tail = finished.future();
        std::function<QCoro::Task<T>()> start(std::move(job));
        return m_queue.enqueue(
            [start = std::move(start), finished] { return detail::runMarkingFinished<T>(start, finished); });
    }

    // Later run() calls fail; tasks already handed over still run in order.
    void close() { m_queue.close(); }
    bool isClosed() const { return m_queue.isClosed(); }

    // Completes once every task handed over so far has finished; never fails.
    QCoro::Task<> tail() const { return m_tail.task(); }

private:
    SerialQueue m_queue;
    SharedFuture<> m_tail;
};

} // namespace quellory
