#pragma once

// The connectivity of a secondary window: it has no connectivity monitor of its own, so the main
// window relays its online state, and this source turns each relay into a connectivity change.

#include "core/types/enum_table.h"
#include "platform/providers/stream.h"

#include <QList>

namespace quellory {

// The kinds of connection the platform reports.
enum class ConnectivityResult { bluetooth, wifi, ethernet, mobile, none, vpn, other };

constexpr auto describeEnum(ConnectivityResult)
{
    using enum ConnectivityResult;
    return enumTable<ConnectivityResult>("ConnectivityResult", {{bluetooth, "bluetooth"},
                                                                {wifi, "wifi"},
                                                                {ethernet, "ethernet"},
                                                                {mobile, "mobile"},
                                                                {none, "none"},
                                                                {vpn, "vpn"},
                                                                {other, "other"}});
}

using ConnectivityResults = QList<ConnectivityResult>;

// Where a window's connectivity service takes its changes from.
class ConnectivitySource {
public:
    virtual ~ConnectivitySource() = default;
    // Each event is the list of connections now available ([none] when offline).
    virtual Stream<ConnectivityResults> changes() const = 0;
};

// Lives as long as its secondary window; the main window's relays are its only input.
class BridgedConnectivitySource final : public ConnectivitySource {
public:
    Stream<ConnectivityResults> changes() const override { return m_controller; }
    // Adds [wifi] when online, [none] when not.
    void setOnline(bool online);

private:
    Stream<ConnectivityResults> m_controller;
};

} // namespace quellory
