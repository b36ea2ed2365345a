/*
 * Sends each line to the installed sink, or else to standard output, under one mutex that keeps
 * lines from different threads apart.
 */
#include "shared-native/native_log.h"

#include <cstdio>
#include <mutex>

namespace quellory {

namespace {

std::mutex &sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

NativeLog::Sink &currentSink()
{
    static NativeLog::Sink sink;
    return sink;
}

} // namespace

void NativeLog::write(const QString &line)
{
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        // Runs with the lock held, so a sink must not log or replace itself.
        currentSink()(line);
        return;
    }
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void NativeLog::setSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

} // namespace quellory
