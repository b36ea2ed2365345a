#include "tools/stand-in-service/weather_routes.h"

#include "tools/stand-in-service/account_store.h"

#include <array>
#include <cmath>

namespace quellory {

namespace {

using nlohmann::ordered_json;

constexpr std::array<const char *, 8> kConditions{"clear", "partlyCloudy", "cloudy", "fog",
                                                  "rain",  "sleet",        "snow",   "thunder"};

struct Place {
    const char *name;
    double latitude;
    double longitude;
};

constexpr Place kPlaces[] = {
    {"Berlin, Germany", 52.52, 13.40},
    {"Bergen, Norway", 60.39, 5.32},
    {"London, United Kingdom", 51.51, -0.13},
    {"Lisbon, Portugal", 38.72, -9.14},
    {"Oslo, Norway", 59.91, 10.75},
    {"Paris, France", 48.86, 2.35},
    {"New York, United States", 40.71, -74.01},
    {"Newcastle, United Kingdom", 54.98, -1.61},
    {"San Francisco, United States", 37.77, -122.42},
    {"Seattle, United States", 47.61, -122.33},
    {"Tokyo, Japan", 35.68, 139.69},
    {"Toronto, Canada", 43.65, -79.38},
    {"Sydney, Australia", -33.87, 151.21},
    {"Cape Town, South Africa", -33.92, 18.42},
    {"Monrovia, Liberia", 6.30, -10.80},
    {"Yangon, Myanmar", 16.87, 96.20},
};

double requiredNumber(const ServiceRequest &request, const QString &name)
{
    bool valid = false;
    const double value = request.query.queryItemValue(name).toDouble(&valid);
    if (!valid || !std::isfinite(value))
        throw ServiceError(400, name + QStringLiteral(" is required"));
    return value;
}

// A steady pattern: warmer towards the equator, a few degrees up and down from day to day.
int celsiusFor(double latitude, double longitude, int day)
{
    const double base = 28.0 - std::abs(latitude) * 0.35;
    const int swing = (int(std::abs(longitude) * 10) + day * 7) % 9 - 4;
    return int(std::lround(base)) + swing;
}

const char *conditionFor(double latitude, double longitude, int day)
{
    const int seed = int(std::abs(latitude * 100) + std::abs(longitude * 100)) + day * 3;
    return kConditions[std::size_t(seed % int(kConditions.size()))];
}

ordered_json forecast(double latitude, double longitude, bool fahrenheit, const QDate &today)
{
    const auto inUnit = [fahrenheit](int celsius) {
        return fahrenheit ? double(celsius) * 9.0 / 5.0 + 32.0 + 0.4 : double(celsius) + 0.4;
    };
    ordered_json daily = ordered_json::array();
    for (int day = 0; day < 7; ++day) {
        daily.push_back({{"date", today.addDays(day).toString(Qt::ISODate).toStdString()},
                         {"maxTemp", inUnit(celsiusFor(latitude, longitude, day) + 3)},
                         {"condition", conditionFor(latitude, longitude, day)}});
    }
    return {{"currentTemp", inUnit(celsiusFor(latitude, longitude, 0))},
            {"currentCondition", conditionFor(latitude, longitude, 0)},
            {"daily", std::move(daily)}};
}

} // namespace

WeatherRoutes::WeatherRoutes(AccountStore &accounts, std::function<QDate()> today)
    : m_accounts(accounts), m_today(std::move(today))
{
}

void WeatherRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/weather/forecast"),
               [this](const ServiceRequest &request) {
                   m_accounts.requireUser(request);
                   const double latitude = requiredNumber(request, QStringLiteral("lat"));
                   const double longitude = requiredNumber(request, QStringLiteral("lon"));
                   const QString unit = request.query.queryItemValue(QStringLiteral("unit"));
                   if (unit != QStringLiteral("fahrenheit") && unit != QStringLiteral("celsius"))
                       throw ServiceError(400, QStringLiteral("unit must be fahrenheit or celsius"));
                   return ServiceResponse::json(
                       forecast(latitude, longitude, unit == QStringLiteral("fahrenheit"), m_today()));
               });
    router.add(QStringLiteral("GET"), QStringLiteral("/weather/locations"),
               [this](const ServiceRequest &request) {
                   m_accounts.requireUser(request);
                   if (!request.query.hasQueryItem(QStringLiteral("q")))
                       throw ServiceError(400, QStringLiteral("q is required"));
                   const QString query =
                       request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
                   ordered_json places = ordered_json::array();
                   for (const Place &place : kPlaces) {
                       if (places.size() < 10 &&
                           QString::fromLatin1(place.name).contains(query, Qt::CaseInsensitive))
                           places.push_back({{"displayName", place.name},
                                             {"latitude", place.latitude},
                                             {"longitude", place.longitude}});
                   }
                   return ServiceResponse::json(places);
               });
}

} // namespace quellory
