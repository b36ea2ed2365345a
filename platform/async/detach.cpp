#include "platform/async/detach.h"

#include "platform/log/log.h"

namespace quellory {

namespace {

// The returned task is dropped by the caller; QCoro then frees this frame when it finishes.
QCoro::Task<> runDetached(QCoro::Task<> task, QString name)
{
    std::exception_ptr error;
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        logTaskFailure(name, error);
}

} // namespace

void logTaskFailure(const QString &name, std::exception_ptr error)
{
    try {
        logLine(QStringLiteral("[%1] task failed: %2").arg(name, exceptionMessage(error)));
    } catch (...) {
        // Logging is best effort; a failure here must not escape into the event loop.
    }
}

void detach(QCoro::Task<> task, QString name)
{
    runDetached(std::move(task), std::move(name));
}

} // namespace quellory
