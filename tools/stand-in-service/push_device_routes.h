#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <QStringList>

namespace quellory {

class AccountStore;
class RealtimeEvents;

// Push device registration and a realtime hook for tests (controls: 127.0.0.1 and the run's secret):
//   POST   "/users/me/devices" {"token", "platform", "device_id"?} → {"push_delivery": bool}
//   DELETE "/users/me/devices" {"token"} → 204
//   POST   "/test-control/push-delivery" {"push_delivery": bool} → 204: what later registrations answer
//   POST   "/test-control/realtime" {"user_id", "event"} → 204: the event goes to the user's streams
class PushDeviceRoutes final : public EndpointFamily {
public:
    PushDeviceRoutes(AccountStore &accounts, RealtimeEvents &realtime) : m_accounts(accounts), m_realtime(realtime) {}
    void registerRoutes(ServiceRouter &router) override;

    // The tokens registered now, in the order they came.
    const QStringList &tokens() const { return m_tokens; }

private:
    AccountStore &m_accounts;
    RealtimeEvents &m_realtime;
    bool m_pushDelivery = false;
    QStringList m_tokens;
};

} // namespace quellory
