/*
 * Runs queued jobs on one thread. Posting appends under a mutex and wakes the thread, whose loop
 * takes jobs from the front until it receives an empty function, the signal to end.
 */
#include "shell/channels/serial_worker.h"

#include "platform/log/log.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <deque>

namespace quellory {

class SerialWorker::Thread : public QThread {
public:
    void post(std::function<void()> job)
    {
        const QMutexLocker lock(&m_mutex);
        m_jobs.push_back(std::move(job));
        m_wake.wakeOne();
    }

    void stop()
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_wake.wakeOne();
        }
        // Waits after the lock is released: the thread needs the mutex to drain the queue, so
        // waiting with it held would deadlock.
        wait();
    }

protected:
    void run() override
    {
        while (auto job = next()) {
            try {
                // Runs without the mutex held, so a job may itself post another.
                job();
            } catch (...) {
                logLine(QStringLiteral("[SerialWorker] ") + objectName() + QStringLiteral(" job failed: ") +
                        exceptionMessage(std::current_exception()));
            }
        }
    }

private:
    // The next job, or an empty one once stopping and nothing is left.
    std::function<void()> next()
    {
        QMutexLocker lock(&m_mutex);
        while (m_jobs.empty() && !m_stopping)
            m_wake.wait(&m_mutex);
        // Tests the queue, not m_stopping: with three jobs left at stop, all three run before the
        // loop ends.
        if (m_jobs.empty())
            return {};
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        return job;
    }

    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
};

SerialWorker::SerialWorker(const QString &name) : m_thread(std::make_unique<Thread>())
{
    m_thread->setObjectName(name); // also the system thread name, for debuggers
    m_thread->start();
}

SerialWorker::~SerialWorker()
{
    m_thread->stop();
}

void SerialWorker::post(std::function<void()> job)
{
    if (job) // an empty job would read as the end of the queue
        m_thread->post(std::move(job));
}

bool SerialWorker::isWorkerThread() const
{
    return QThread::currentThread() == m_thread.get();
}

} // namespace quellory
