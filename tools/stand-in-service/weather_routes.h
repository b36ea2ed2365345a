#pragma once

#include "tools/stand-in-service/stand_in_service.h"

#include <QDate>

#include <functional>

namespace quellory {

class AccountStore;

// A made-up but steady weather service for the signed-in user:
//   GET /weather/forecast?lat=&lon=&unit=fahrenheit|celsius
//        → {"currentTemp", "currentCondition", "daily": [{"date", "maxTemp", "condition"}] × 7}
//        The same place and day always give the same weather; the days start at the service's today.
//   GET /weather/locations?q= → [{"displayName", "latitude", "longitude"}] of the built-in places
//        whose name contains the query (case-insensitive), at most 10.
// 400 without lat, lon or q, or for an unknown unit.
class WeatherRoutes final : public EndpointFamily {
public:
    WeatherRoutes(AccountStore &accounts, std::function<QDate()> today);
    void registerRoutes(ServiceRouter &router) override;

private:
    AccountStore &m_accounts;
    std::function<QDate()> m_today;
};

} // namespace quellory
