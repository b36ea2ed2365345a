#pragma once

#include "core/sync/connectivity/connectivity_probe.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// A secondary window's connectivity: changes are the main window's relays, and the current answer
// is the main window's reply to "get_connectivity". No reply, or a failed call, counts as online:
// the window then learns otherwise from its own failed requests.
class BridgedConnectivityProbe final : public ConnectivityProbe {
public:
    // Asks the main window; none when it gave no answer.
    using Ask = std::function<QCoro::Task<std::optional<bool>>()>;

    BridgedConnectivityProbe(std::shared_ptr<BridgedConnectivitySource> relays, Ask ask);

    Stream<ConnectivityResults> changes() const override { return m_relays->changes(); }
    QCoro::Task<ConnectivityResults> check() override;

private:
    std::shared_ptr<BridgedConnectivitySource> m_relays;
    Ask m_ask;
};

} // namespace quellory
