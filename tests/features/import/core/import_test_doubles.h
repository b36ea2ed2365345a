#pragma once

// Doubles the import engine's and controller's tests share: a connectivity the test switches, and a
// wait that ends at once.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "platform/async/clock.h"

#include <QCoro/QCoroTask>

namespace quellory::testing {

class SwitchedConnectivity final : public ConnectivityView {
public:
    ConnectivityStatus status = ConnectivityStatus::online;
    ConnectivityStatus effectiveStatus() const override { return status; }
    void markReachable() override {}
    void markUnreachable() override {}
};

inline QCoro::Task<> noWait(Duration)
{
    co_return;
}

} // namespace quellory::testing
