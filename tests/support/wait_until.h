#pragma once

// Waiting on real time in tests that talk to a real socket or window: the event loop runs while the
// test waits.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace quellory::testing {

// Runs the event loop for `span` of real time.
inline void pumpEventsFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds (true) or the limit passes (false). The default outlasts a
// sync run spaced 10 s after the one before (a write replayed once the device is back online) with
// room for a loaded machine.
inline bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = std::chrono::seconds(25))
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count())
            return false;
        pumpEventsFor(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace quellory::testing
