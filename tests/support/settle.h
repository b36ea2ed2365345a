#pragma once

// Lets pending coroutines of a virtual-time test run up to their next real wait: microtasks and
// queued events for a short span of real time.

#include "platform/async/scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>

namespace quellory::testing {

inline void settle(VirtualScheduler &scheduler)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 50) {
        scheduler.runMicrotasks();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Runs microtasks and the event loop until `done` holds or `limit` passed; whether it held.
template <typename Done>
bool settleUntil(VirtualScheduler &scheduler, Done done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    QElapsedTimer elapsed;
    elapsed.start();
    do {
        scheduler.runMicrotasks();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done())
            return true;
        QThread::msleep(1);
    } while (elapsed.elapsed() < limit.count());
    return done();
}

} // namespace quellory::testing
