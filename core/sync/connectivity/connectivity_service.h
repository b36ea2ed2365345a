#pragma once

#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/sync/connectivity/connectivity_probe.h"
#include "core/types/enums.h"
#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace quellory {

// Whether the service may be tried now: the interfaces' status, overridden to offline for a while
// after a request failed for lack of network, so writes go straight to the outbox and the sync loop
// pauses instead of timing out again and again. One instance per window.
class ConnectivityService final : public ConnectivityView {
public:
    static constexpr Duration failureWindow = std::chrono::seconds(30);

    ConnectivityService(std::shared_ptr<ConnectivityProbe> source, Scheduler &scheduler);

    // Subscribes to the source once, then asks it for its current answer (every call asks again).
    QCoro::Task<> init();

    ConnectivityStatus rawStatus() const { return m_rawStatus; }
    ConnectivityStatus effectiveStatus() const override;
    bool isOnline() const { return effectiveStatus() == ConnectivityStatus::online; }

    // A request failed for lack of network: offline for failureWindow, which a later failure does
    // not extend.
    void reportNetworkFailure();
    // A response arrived: the service is reachable again.
    void reportSuccess();
    void markUnreachable() override { reportNetworkFailure(); }
    void markReachable() override { reportSuccess(); }

    // Every change of the effective status, delivered in a later microtask.
    Stream<ConnectivityStatus> statusStream() const { return m_statusStream; }

    // One report of the source: the connections now available.
    void handleChange(const ConnectivityResults &results);

private:
    bool failureWindowOpen() const;
    void publish();

    std::shared_ptr<ConnectivityProbe> m_source;
    Scheduler &m_scheduler;
    Stream<ConnectivityStatus> m_statusStream;
    StreamSubscription m_sourceSubscription;
    ConnectivityStatus m_rawStatus = ConnectivityStatus::unknown;
    ConnectivityStatus m_lastPublished = ConnectivityStatus::unknown;
    std::optional<TimePoint> m_lastNetworkFailure;
    AliveFlag m_alive;
};

} // namespace quellory
