#pragma once

// The weather behind the day headers: the repository over the service's two weather calls, the
// chosen place and unit (list preferences), the forecast with its one-slot local cache, and the
// place search.

#include "features/tasks/public/weather_data.h"
#include "platform/async/cancel_token.h"
#include "platform/async/clock.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;
class PreferenceStore;

// Transport failures become ApiError; an answer that does not read passes the reader's error on.
class WeatherRepository {
public:
    // `clock` stamps each answer's receiving time.
    WeatherRepository(std::shared_ptr<HttpClient> client, const Clock &clock);

    // GET "/weather/forecast" (lat, lon, unit); "fetchedAt" is the client's own receiving time.
    // Cancelling `cancel` aborts the request.
    QCoro::Task<WeatherSnapshot> fetchForecast(WeatherLocation location, WeatherUnit unit,
                                               CancelToken cancel = {}) const;
    // GET "/weather/locations" (q); a query of fewer than 2 characters after trimming asks nothing.
    QCoro::Task<std::vector<WeatherLocation>> searchLocations(QString query) const;

private:
    std::shared_ptr<HttpClient> m_client;
    const Clock &m_clock;
};

extern const Provider<std::shared_ptr<WeatherRepository>> weatherRepositoryProvider;
extern const Provider<std::optional<WeatherLocation>> weatherLocationProvider;
extern const Provider<WeatherUnit> weatherUnitProvider;

// The forecast for the chosen place and unit, or none without a place. A cached answer younger than
// 3 hours shows at once while a new one is fetched; failures are logged and never shown.
class WeatherForecastNotifier final : public Notifier<AsyncValue<std::optional<WeatherSnapshot>>> {
public:
    State build(Ref &ref) override;
    // On resume: fetches again unless loading, without a place, or the forecast is under 30 min old.
    void refreshIfStale();

private:
    struct Run;
    static QCoro::Task<> fetchAndCache(std::shared_ptr<Run> run);
};
extern const NotifierProvider<WeatherForecastNotifier> weatherForecastProvider;

class WeatherLocationSearch {
public:
    explicit WeatherLocationSearch(std::shared_ptr<WeatherRepository> repository);
    QCoro::Task<std::vector<WeatherLocation>> search(QString query) const;

private:
    std::shared_ptr<WeatherRepository> m_repository;
};
extern const Provider<std::shared_ptr<WeatherLocationSearch>> weatherLocationSearchProvider;

// Writes of the two settings (through the list preferences).
void chooseWeatherLocation(ProviderContainer &container, const std::optional<WeatherLocation> &location);
void chooseWeatherUnit(ProviderContainer &container, WeatherUnit unit);
// Drops the cached forecast.
QCoro::Task<> removeWeatherCache(std::shared_ptr<PreferenceStore> store);
// The cache entry is not kept per user: a sign-out removes it, so the next user of this device does
// not learn the last one's place. Held by the window for as long as it follows sessions.
std::shared_ptr<void> clearWeatherCacheAtSignOut(ProviderContainer &container);

} // namespace quellory
