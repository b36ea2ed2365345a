#pragma once

// What the windows of the fault and crash runs share: a network the test switches, and waiting on
// the event loop.

#include "core/sync/connectivity/connectivity_providers.h"
#include "platform/async/shared_future.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace quellory::testing {

// The window's network as the test sets it.
class SwitchedNetwork final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override { co_return results(); }
    void setOnline(bool online)
    {
        m_online = online;
        m_changes.add(results());
    }
    bool isOnline() const { return m_online; }

private:
    ConnectivityResults results() const
    {
        return {m_online ? ConnectivityResult::wifi : ConnectivityResult::none};
    }
    bool m_online = true;
    Stream<ConnectivityResults> m_changes;
};

// Spins the event loop until `done` or the limit.
inline bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline QCoro::Task<> awaitFuture(SharedFuture<> future)
{
    co_await future;
}

} // namespace quellory::testing
