#pragma once

// The weather a day header shows: the chosen place, one answer of the weather service, the one-slot
// cache entry, their JSON forms and the rules that read them. The service does the meteorology; the
// client only keeps the last answer for the current place and unit.

#include "core/time/date_time.h"
#include "core/types/enums.h"
#include "platform/json/json.h"

#include <QLocale>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace quellory {

struct WeatherLocation {
    QString displayName;
    double latitude = 0; // always rounded to two decimals
    double longitude = 0;

    bool operator==(const WeatherLocation &) const = default;
};

struct WeatherDay {
    QString date; // "YYYY-MM-DD" as the service sends it; compared as text
    int maxTemp = 0;
    WeatherCondition condition = WeatherCondition::cloudy;

    bool operator==(const WeatherDay &) const = default;
};

struct WeatherSnapshot {
    int currentTemp = 0;
    WeatherCondition currentCondition = WeatherCondition::cloudy;
    std::vector<WeatherDay> daily;
    DateTime fetchedAt; // UTC, when the client received the answer

    bool operator==(const WeatherSnapshot &) const = default;
};

struct WeatherCacheEntry {
    WeatherSnapshot snapshot;
    WeatherLocation location;
    WeatherUnit unit = WeatherUnit::celsius;
};

// The list-preference keys of the place and the unit, and the local cache key.
inline constexpr auto kWeatherLocationKey = "weather_location";
inline constexpr auto kWeatherUnitKey = "weather_unit";
inline constexpr auto kWeatherCacheKey = "weather_snapshot_cache_v1";

inline constexpr std::chrono::seconds kWeatherFreshFor{10800};
inline constexpr std::chrono::seconds kWeatherResumeRefreshAfter{1800};

// The number printed with exactly two decimals and read back (52.5167 → 52.52).
double roundCoordinate(double value);
// Fresh while less than 3 hours old; a fetch time in the future counts as fresh.
bool isWeatherSnapshotFresh(const WeatherSnapshot &snapshot, const DateTime &now);
WeatherCondition weatherConditionFromName(const QString &name); // unknown → cloudy
WeatherUnit weatherUnitFromName(const std::optional<QString> &name);
// Fahrenheit for the regions that use it (US, LR, MM), Celsius otherwise and without a region.
WeatherUnit defaultWeatherUnit(const QLocale &locale = QLocale::system());
QString weatherUnitWireValue(WeatherUnit unit);
QString weatherUnitSymbol(WeatherUnit unit); // "°F", "°C"

// Readers throw std::runtime_error for a missing or wrongly typed required key.
WeatherLocation readWeatherLocation(const Json &json);
WeatherDay readWeatherDay(const Json &json);
WeatherSnapshot readWeatherSnapshot(const Json &json);
WeatherCacheEntry readWeatherCacheEntry(const Json &json);

Json weatherLocationJson(const WeatherLocation &location);
Json weatherSnapshotJson(const WeatherSnapshot &snapshot);
Json weatherCacheEntryJson(const WeatherCacheEntry &entry);

// The day of `snapshot` whose date is `date` ("YYYY-MM-DD"), if the service sent it.
std::optional<WeatherDay> dailyWeatherFor(const WeatherSnapshot &snapshot, const QDate &date);

struct WeatherReading {
    int temperature = 0;
    WeatherCondition condition = WeatherCondition::cloudy;
};
// Today: the current temperature and condition; tomorrow: that day's entry of the day list.
std::optional<WeatherReading> weatherForViewMode(const WeatherSnapshot &snapshot, WeatherViewMode mode,
                                                 const QDate &today);

QString weatherConditionLabel(WeatherCondition condition); // "Partly cloudy"
QString weatherConditionIcon(WeatherCondition condition);  // the icon font's glyph
// "Weather: 72°F, Partly cloudy"
QString weatherAccessibleLabel(const WeatherReading &reading, WeatherUnit unit);

} // namespace quellory
