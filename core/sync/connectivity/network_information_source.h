#pragma once

#include "core/sync/connectivity/connectivity_probe.h"

#include <QNetworkInformation>
#include <QObject>

#include <optional>

namespace quellory {

// The system's network interfaces through QNetworkInformation. Without a backend (no
// NetworkManager, containers, CI) the network counts as up: failed requests then mark the service
// unreachable, which beats refusing to try at all.
class NetworkInformationSource final : public ConnectivityProbe {
public:
    NetworkInformationSource();
    ~NetworkInformationSource() override;

    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override;

    bool hasBackend() const { return m_information != nullptr; }

    // What a reachability (none without a backend) means as a list of connections.
    static ConnectivityResults resultsFor(std::optional<QNetworkInformation::Reachability> reachability);

private:
    ConnectivityResults current() const;

    QNetworkInformation *m_information = nullptr;
    QMetaObject::Connection m_connection;
    Stream<ConnectivityResults> m_changes;
};

} // namespace quellory
