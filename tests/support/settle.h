#pragma once

// Lets pending coroutines of a virtual-time test run up to their next real wait: microtasks and
// queued events for a short span of real time.

#include "platform/async/scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

} // namespace quellory::testing
