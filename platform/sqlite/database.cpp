#include "platform/sqlite/database.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace quellory {

namespace detail {

namespace {

std::exception_ptr closedError()
{
    return std::make_exception_ptr(SqliteError(SQLITE_MISUSE, QStringLiteral("database is closed")));
}

std::exception_ptr alreadyOpenedError()
{
    return std::make_exception_ptr(
        SqliteError(SQLITE_MISUSE, QStringLiteral("database was already opened; a database opens once")));
}

// How often (in virtual machine steps) a running statement checks whether it was abandoned.
constexpr int abandonCheckInterval = 1000;

int abandonCheck(void *flag)
{
    return static_cast<const std::atomic<bool> *>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
}

} // namespace

std::exception_ptr notOpenError()
{
    return std::make_exception_ptr(SqliteError(SQLITE_MISUSE, QStringLiteral("database is not open")));
}

// One receiver per requesting thread, living as long as that thread, so a reply never depends on
// an object that a Database or a request could take down with it.
namespace {
QObject *threadMailbox()
{
    thread_local const std::unique_ptr<QObject> mailbox = std::make_unique<QObject>();
    return mailbox.get();
}
} // namespace

ReplyBase::ReplyBase() : m_receiver(threadMailbox()) {}

ReplyBase::~ReplyBase() = default;

void ReplyBase::deliver(std::shared_ptr<ReplyBase> reply)
{
    QObject *receiver = reply->m_receiver;
    QMetaObject::invokeMethod(
        receiver,
        [reply = std::move(reply)]() mutable {
            // Released here, on the requesting thread, whoever destroys the call object later.
            const auto arrived = std::move(reply);
            arrived->arrive();
        },
        Qt::QueuedConnection);
}

void ReplyBase::arrive()
{
    m_delivered = true;
    if (auto waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

Job::~Job()
{
    // Never leave a caller waiting, even for a job dropped without running.
    fail(closedError());
}

void Job::fail(std::exception_ptr error)
{
    if (!m_reply)
        return;
    m_reply->setError(std::move(error));
    ReplyBase::deliver(std::move(m_reply));
}

void Job::succeed()
{
    if (m_reply)
        ReplyBase::deliver(std::move(m_reply));
}

// The queue between callers and the worker thread, and the connection the worker owns.
class WorkerState {
public:
    // Caller's side.
    void startAccepting()
    {
        std::lock_guard lock(m_mutex);
        m_accepting = true;
    }
    // Returns whether requests were being accepted until now.
    bool stopAccepting()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_accepting, false);
    }
    bool isAccepting() const
    {
        std::lock_guard lock(m_mutex);
        return m_accepting;
    }
    // Queues `job` unless requests are no longer accepted; `force` queues it regardless.
    bool enqueue(std::unique_ptr<Job> &job, bool force = false)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_accepting && !force)
                return false;
            m_queue.push_back(std::move(job));
        }
        m_wake.notify_one();
        return true;
    }
    void cancelQueued()
    {
        std::deque<std::unique_ptr<Job>> cancelled;
        {
            std::lock_guard lock(m_mutex);
            std::deque<std::unique_ptr<Job>> kept;
            for (auto &job : m_queue)
                (job->isCancellable() ? cancelled : kept).push_back(std::move(job));
            m_queue = std::move(kept);
        }
        // Outside the lock: failing a job posts its reply.
        for (auto &job : cancelled)
            job->fail(closedError());
    }
    // Drops queued work and makes running statements fail with SQLITE_INTERRUPT.
    void abandon()
    {
        m_abandoned.store(true, std::memory_order_relaxed);
        cancelQueued();
    }
    void requestStop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopRequested = true;
        }
        m_wake.notify_one();
    }

    // Worker's side.
    void loop()
    {
        for (;;) {
            std::unique_ptr<Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopRequested; });
                if (m_queue.empty())
                    break;
                job = std::move(m_queue.front());
                m_queue.pop_front();
            }
            job->execute(m_connection.get());
        }
        closeConnection();
    }
    void openConnection(const QString &path, const ConnectionSettings &settings, int openFlags)
    {
        auto connection = std::make_unique<Connection>(path, openFlags);
        connection->configure(settings);
        sqlite3_progress_handler(connection->handle(), abandonCheckInterval, &abandonCheck, &m_abandoned);
        m_connection = std::move(connection);
    }
    void closeConnection() { m_connection.reset(); }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<Job>> m_queue;
    bool m_accepting = false;
    bool m_stopRequested = false;
    std::atomic<bool> m_abandoned{false};
    std::unique_ptr<Connection> m_connection; // worker thread only
};

namespace {

class OpenJob final : public Job {
public:
    OpenJob(std::shared_ptr<ReplyBase> reply, WorkerState *state, QString path, ConnectionSettings settings,
            int openFlags, Database::BeforeOpen beforeOpen)
        : Job(std::move(reply)), m_state(state), m_path(std::move(path)), m_settings(settings),
          m_openFlags(openFlags), m_beforeOpen(std::move(beforeOpen))
    {
    }
    void execute(Connection *) override
    {
        try {
            if (m_beforeOpen)
                m_beforeOpen(m_path);
            m_state->openConnection(m_path, m_settings, m_openFlags);
        } catch (...) {
            return fail(std::current_exception());
        }
        succeed();
    }

private:
    WorkerState *m_state;
    QString m_path;
    ConnectionSettings m_settings;
    int m_openFlags;
    Database::BeforeOpen m_beforeOpen;
};

class CloseJob final : public Job {
public:
    CloseJob(std::shared_ptr<ReplyBase> reply, WorkerState *state) : Job(std::move(reply)), m_state(state) {}
    void execute(Connection *) override
    {
        m_state->closeConnection();
        m_state->requestStop();
        succeed();
    }
    bool isCancellable() const override { return false; }

private:
    WorkerState *m_state;
};

QCoro::Task<bool> resolved(bool value)
{
    co_return value;
}

QCoro::Task<bool> finishClose(std::shared_ptr<WorkerState> state, std::shared_ptr<QThread> thread,
                              std::shared_ptr<Reply<void>> reply, Scheduler *scheduler,
                              std::chrono::milliseconds timeout)
{
    auto timedOut = std::make_shared<bool>(false);
    Timer timer = scheduler->singleShot(timeout, [state, timedOut] {
        *timedOut = true;
        state->abandon();
    });
    ReplyAwaiter<void> closed{std::move(reply)};
    co_await closed;
    timer.cancel();
    // The close request was the worker's last: it is already on its way out.
    thread->wait();
    co_return !*timedOut;
}

} // namespace

} // namespace detail

Database::Database(Scheduler &scheduler)
    : m_scheduler(scheduler), m_state(std::make_shared<detail::WorkerState>())
{
}

Database::~Database()
{
    if (!m_thread)
        return;
    m_state->stopAccepting();
    m_state->cancelQueued();
    m_state->requestStop();
    m_thread->wait();
}

QCoro::Task<> Database::open(QString path, ConnectionSettings settings, int openFlags, BeforeOpen beforeOpen)
{
    auto reply = std::make_shared<detail::Reply<void>>();
    std::unique_ptr<detail::Job> job = std::make_unique<detail::OpenJob>(reply, m_state.get(), std::move(path),
                                                                         settings, openFlags, std::move(beforeOpen));
    if (m_thread) {
        job->fail(detail::alreadyOpenedError());
    } else {
        m_state->startAccepting();
        m_state->enqueue(job);
        m_thread.reset(QThread::create([state = m_state] { state->loop(); }));
        m_thread->setObjectName(QStringLiteral("sqlite-worker"));
        m_thread->start();
    }
    return detail::awaitReply<void>(std::move(reply));
}

void Database::submit(std::unique_ptr<detail::Job> job)
{
    if (!m_state->enqueue(job))
        job->fail(m_thread ? detail::closedError() : detail::notOpenError());
}

QCoro::Task<bool> Database::close(std::chrono::milliseconds timeout)
{
    if (!m_thread || !m_state->stopAccepting())
        return detail::resolved(true);
    auto reply = std::make_shared<detail::Reply<void>>();
    std::unique_ptr<detail::Job> job = std::make_unique<detail::CloseJob>(reply, m_state.get());
    m_state->enqueue(job, true);
    return detail::finishClose(m_state, m_thread, std::move(reply), &m_scheduler, timeout);
}

bool Database::isOpen() const
{
    return m_state->isAccepting();
}

} // namespace quellory
