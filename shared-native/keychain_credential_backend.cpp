#include "shared-native/credential_backend.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace quellory {

namespace {

// What a finished job reported; shared with the job so a caller that gave up leaves it safe.
struct JobOutcome {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int error = KeychainCredentialBackend::timedOut;
    QString text;
};

using JobFactory = std::function<QKeychain::Job *(QObject *parent)>;

} // namespace

// The keychain library queues every job through one executor object that must only ever see one
// thread; the session store in the application runs its jobs on the main thread, so these run there
// too. A caller on another thread waits for the answer; a caller on the main thread spins a local
// event loop instead (waiting would block the very thread the job needs).
struct KeychainCredentialBackend::Worker {
    QPointer<QObject> context;

    Worker()
    {
        if (QCoreApplication *app = QCoreApplication::instance()) {
            context = new QObject;
            context->moveToThread(app->thread());
        }
    }

    ~Worker()
    {
        if (context)
            context->deleteLater(); // a job still running is the context's child and goes with it
    }

    // Starts the job on the main thread and waits for it up to `timeout`.
    std::shared_ptr<JobOutcome> run(JobFactory factory, std::chrono::milliseconds timeout)
    {
        auto outcome = std::make_shared<JobOutcome>();
        if (!context)
            return outcome; // no application, no keychain: reads as a time-out
        auto start = [context = context, factory = std::move(factory), outcome]() -> QKeychain::Job * {
            if (!context)
                return nullptr;
            QKeychain::Job *job = factory(context);
            QObject::connect(job, &QKeychain::Job::finished, context, [outcome](QKeychain::Job *finished) {
                std::lock_guard lock(outcome->mutex);
                outcome->error = finished->error();
                if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
                    outcome->text = read->textData();
                outcome->done = true;
                outcome->finished.notify_all();
            });
            job->start();
            return job;
        };
        if (QThread::currentThread() == context->thread()) {
            QEventLoop loop;
            QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
            QObject::connect(start(), &QKeychain::Job::finished, &loop, &QEventLoop::quit);
            loop.exec();
            return outcome;
        }
        QMetaObject::invokeMethod(context, [start = std::move(start)] { start(); }, Qt::QueuedConnection);
        std::unique_lock lock(outcome->mutex);
        outcome->finished.wait_for(lock, timeout, [&] { return outcome->done; });
        return outcome;
    }
};

KeychainCredentialBackend::KeychainCredentialBackend(QString service, std::chrono::milliseconds timeout)
    : m_worker(std::make_unique<Worker>()), m_service(std::move(service)), m_timeout(timeout)
{
}

KeychainCredentialBackend::~KeychainCredentialBackend() = default;

std::optional<QString> KeychainCredentialBackend::read(const QString &account)
{
    const auto outcome = m_worker->run(
        [service = m_service, account](QObject *parent) {
            auto *job = new QKeychain::ReadPasswordJob(service, parent);
            job->setKey(account);
            return job;
        },
        m_timeout);
    std::lock_guard lock(outcome->mutex);
    if (!outcome->done || outcome->error != QKeychain::NoError)
        return std::nullopt;
    return outcome->text;
}

int KeychainCredentialBackend::write(const QString &account, const QString &value)
{
    const auto outcome = m_worker->run(
        [service = m_service, account, value](QObject *parent) {
            auto *job = new QKeychain::WritePasswordJob(service, parent);
            job->setKey(account);
            job->setTextData(value);
            return job;
        },
        m_timeout);
    std::lock_guard lock(outcome->mutex);
    return outcome->done ? outcome->error : timedOut;
}

bool KeychainCredentialBackend::remove(const QString &account)
{
    const auto outcome = m_worker->run(
        [service = m_service, account](QObject *parent) {
            auto *job = new QKeychain::DeletePasswordJob(service, parent);
            job->setKey(account);
            return job;
        },
        m_timeout);
    std::lock_guard lock(outcome->mutex);
    return outcome->done &&
           (outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound);
}

} // namespace quellory
