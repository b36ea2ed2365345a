#pragma once

// A connectivity probe for tests: Wi-Fi when asked, and whatever a test reports as a change.

#include "core/sync/connectivity/connectivity_probe.h"

namespace quellory::testing {

class FakeProbe final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override
    {
        co_return ConnectivityResults{ConnectivityResult::wifi};
    }
    void report(ConnectivityResult result) const { m_changes.add({result}); }

private:
    Stream<ConnectivityResults> m_changes;
};

} // namespace quellory::testing
