#pragma once

#include <QObject>
#include <QString>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class SerialWorker;

// What SerialWorker::call gives: await it once. Copies share one slot, so the coroutine
// machinery may copy it freely.
template <typename T> class WorkerResult {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting);
    T await_resume()
    {
        if (m_slot->failure)
            std::rethrow_exception(m_slot->failure);
        return std::move(*m_slot->value);
    }

private:
    friend class SerialWorker;
    struct Slot {
        SerialWorker *worker = nullptr;
        QObject *context = nullptr;
        std::function<T()> job;
        std::optional<T> value;
        std::exception_ptr failure;
    };
    explicit WorkerResult(std::shared_ptr<Slot> slot) : m_slot(std::move(slot)) {}
    std::shared_ptr<Slot> m_slot;
};

// One thread that runs posted jobs one at a time, in the order they were posted. The shell's
// keychain and file work goes through it so two calls never touch the shared session at once.
// Destroying the worker runs what is still queued, then stops the thread.
class SerialWorker {
public:
    explicit SerialWorker(const QString &name);
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // Queues `job`. A job that throws is logged and dropped; the next job still runs.
    void post(std::function<void()> job);

    // Queues `job`; awaiting the result resumes the coroutine from `context`'s event queue with
    // the job's value (or rethrows its exception). Results reach that thread in the order the
    // jobs ran, never inside the co_await. `context` must outlive the awaiting coroutine.
    template <typename T> WorkerResult<T> call(QObject *context, std::function<T()> job);

    // Whether the caller runs on this worker's thread.
    bool isWorkerThread() const;

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};

template <typename T> WorkerResult<T> SerialWorker::call(QObject *context, std::function<T()> job)
{
    auto slot = std::make_shared<typename WorkerResult<T>::Slot>();
    slot->worker = this;
    slot->context = context;
    slot->job = std::move(job);
    return WorkerResult<T>(std::move(slot));
}

template <typename T> void WorkerResult<T>::await_suspend(std::coroutine_handle<> waiting)
{
    // Queued only once the coroutine is suspended: the result always arrives through the
    // context's event queue, behind the results of earlier jobs.
    m_slot->worker->post([slot = m_slot, waiting] {
        try {
            slot->value.emplace(slot->job());
        } catch (...) {
            slot->failure = std::current_exception();
        }
        slot->job = nullptr; // the job's captures are released on the worker
        QMetaObject::invokeMethod(
            slot->context, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    });
}

} // namespace quellory
