#pragma once

#include "platform/async/detach.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <concepts>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace quellory {

// Thrown to callers that enqueue on a closed queue.
class QueueClosed : public std::runtime_error {
public:
    explicit QueueClosed(const QString &queueName);
};

namespace detail {

// Hands a finished job's outcome to its caller.
using SerialSettlement = std::function<void()>;

struct SerialJob {
    // Runs the job and gives back the settlement of its caller's result; never throws.
    std::function<QCoro::Task<SerialSettlement>()> run;
    // Settles the caller's result with a failure instead of running.
    std::function<void(std::exception_ptr)> fail;
};

struct SerialQueueState {
    QString name;
    bool nextJobFirst = false;
    bool closed = false;
    bool running = false;
    std::deque<SerialJob> jobs;
    std::vector<Completer<>> idleWaiters;
};

// Runs one job; what it gives back hands the outcome to the caller. A failure is logged at once,
// and the queue goes on with the next job.
template <typename T>
QCoro::Task<SerialSettlement> runSerialJob(QString queueName, std::function<QCoro::Task<T>()> job,
                                           Completer<T> result)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await job();
        } catch (...) {
            error = std::current_exception();
        }
        if (!error)
            co_return [result]() mutable { result.complete(); };
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await job());
        } catch (...) {
            error = std::current_exception();
        }
        if (!error)
            co_return [result, value = std::move(value)]() mutable { result.complete(std::move(*value)); };
    }
    logTaskFailure(queueName, error);
    co_return [result, error]() mutable { result.completeError(error); };
}

void startSerialQueue(const std::shared_ptr<SerialQueueState> &state);

template <typename Job> using JobResult = typename std::invoke_result_t<Job &>::value_type;

} // namespace detail

// Runs async jobs strictly one after another in enqueue order; each starts only after the previous
// one finished. Each caller gets its own job's value or failure, while the queue never fails: a
// failed job is logged as "[<name>] task failed: <what()>" and the next one runs.
// The first job of an idle queue starts inside enqueue(). Destroying the queue closes it and fails
// the jobs that have not started with QueueClosed; the running one finishes.
class SerialQueue {
public:
    // Whether a finished job's caller resumes before the next queued job starts, or after it has
    // started (run to its first wait). The second keeps a resource busy while callers queue more:
    // a caller that goes on with long work before its next wait no longer holds up the next job.
    enum class Handover { CallerFirst, NextJobFirst };

    explicit SerialQueue(QString name, Handover handover = Handover::CallerFirst);
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    const QString &name() const { return m_state->name; }

    // Queues `job` (a callable returning a QCoro::Task<T>) and returns a task with its result.
    // On a closed queue the returned task fails with QueueClosed. Values are copied once to the
    // caller, so T must be copyable.
    template <typename Job>
    requires std::invocable<Job &> QCoro::Task<detail::JobResult<Job>> enqueue(Job job)
    {
        using T = detail::JobResult<Job>;
        Completer<T> result;
        if (m_state->closed) {
            result.completeError(std::make_exception_ptr(QueueClosed(m_state->name)));
        } else {
            std::function<QCoro::Task<T>()> start(std::move(job));
            m_state->jobs.push_back(detail::SerialJob{
                [name = m_state->name, start = std::move(start), result] {
                    return detail::runSerialJob<T>(name, start, result);
                },
                [result](std::exception_ptr error) mutable { result.completeError(error); }});
            detail::startSerialQueue(m_state);
        }
        return result.future().task();
    }

    // Refuses later jobs; those already queued still run.
    void close() { m_state->closed = true; }
    bool isClosed() const { return m_state->closed; }
    bool isIdle() const { return !m_state->running && m_state->jobs.empty(); }
    // Jobs queued and not yet started.
    std::size_t pendingJobs() const { return m_state->jobs.size(); }

    // Completes when no job is running or queued (at once if idle). Never fails.
    QCoro::Task<> whenIdle();

private:
    std::shared_ptr<detail::SerialQueueState> m_state;
};

} // namespace quellory
