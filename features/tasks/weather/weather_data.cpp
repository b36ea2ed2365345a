/*
 * Reads and writes weather values as JSON and turns them into the text and icons that labels show.
 * The readers build on one another: a cache entry holds a snapshot and a location, and a snapshot
 * holds days. Mandatory fields go through the required helpers, which throw std::runtime_error
 * naming the record, while unknown condition and unit names fall back to a default. Coordinates
 * are rounded both on reading and on writing, so a place does not drift when it is stored and read
 * back.
 */
#include "features/tasks/public/weather_data.h"

#include "core/types/enum_table.h"
#include "ui/theme/material_icons.h"

#include <QDate>

#include <cmath>
#include <stdexcept>
#include <string>

namespace quellory {

namespace {

[[noreturn]] void fail(const char *record, const char *key)
{
    throw std::runtime_error(std::string(record) + ": missing or invalid \"" + key + "\"");
}

// A missing key and an explicit null both fail here, so callers need to check only the type. The
// returned reference points into `json`, which must outlive it.
const Json &required(const Json &json, const char *record, const char *key)
{
    if (!json.is_object())
        throw std::runtime_error(std::string(record) + ": not an object");
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        fail(record, key);
    return *found;
}

double requiredNumber(const Json &json, const char *record, const char *key)
{
    const Json &value = required(json, record, key);
    if (!value.is_number())
        fail(record, key);
    return value.get<double>();
}

QString requiredText(const Json &json, const char *record, const char *key)
{
    const Json &value = required(json, record, key);
    if (!value.is_string())
        fail(record, key);
    return jsonString(value);
}

// Temperatures arrive as any number; the fraction is dropped (toward zero).
int truncatedTemperature(double value)
{
    // 4.9 gives 4 and -4.9 gives -4, where rounding down would give -5.
    return static_cast<int>(std::trunc(value));
}

struct ConditionLook {
    const char *label;
    char32_t glyph; // the installed icon font's nearest glyph
};

ConditionLook lookOf(WeatherCondition condition)
{
    switch (condition) {
    case WeatherCondition::clear:
        return {"Clear", 0xE430}; // wb_sunny
    case WeatherCondition::partlyCloudy:
        return {"Partly cloudy", 0xE3DD}; // filter_drama
    case WeatherCondition::cloudy:
        return {"Cloudy", 0xE2BD}; // cloud
    case WeatherCondition::fog:
        return {"Fog", 0xE818}; // foggy
    case WeatherCondition::rain:
        return {"Rain", 0xF1AD}; // umbrella
    case WeatherCondition::sleet:
        return {"Sleet", 0xE810}; // cloudy_snowing
    case WeatherCondition::snow:
        return {"Snow", 0xEB3B}; // ac_unit
    case WeatherCondition::thunder:
        return {"Thunderstorms", 0xEBDB}; // thunderstorm
    }
    // Reached only by a value outside the cases above; it gets the look of cloudy, the same
    // fallback that weatherConditionFromName uses.
    return {"Cloudy", 0xE2BD};
}

} // namespace

double roundCoordinate(double value)
{
    // Goes through decimal text: 59.9139 becomes "59.91", which is parsed back to the double
    // nearest 59.91. Rounding that result again changes nothing.
    return QString::number(value, 'f', 2).toDouble();
}

bool isWeatherSnapshotFresh(const WeatherSnapshot &snapshot, const DateTime &now)
{
    // The bound is strict: a snapshot exactly kWeatherFreshFor old is no longer fresh.
    return now.toUtc() - snapshot.fetchedAt.toUtc() < kWeatherFreshFor;
}

WeatherCondition weatherConditionFromName(const QString &name)
{
    return enumFromName<WeatherCondition>(name).value_or(WeatherCondition::cloudy);
}

// Matches the exact wire value; an absent name, or one that fits no unit, gives
// defaultWeatherUnit().
WeatherUnit weatherUnitFromName(const std::optional<QString> &name)
{
    if (name) {
        for (const WeatherUnit unit : enumValues<WeatherUnit>()) {
            if (*name == weatherUnitWireValue(unit))
                return unit;
        }
    }
    return defaultWeatherUnit();
}

WeatherUnit defaultWeatherUnit(const QLocale &locale)
{
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Liberia:
    case QLocale::Myanmar:
        return WeatherUnit::fahrenheit;
    default:
        return WeatherUnit::celsius;
    }
}

QString weatherUnitWireValue(WeatherUnit unit)
{
    return enumName(unit);
}

QString weatherUnitSymbol(WeatherUnit unit)
{
    return unit == WeatherUnit::fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
}

WeatherLocation readWeatherLocation(const Json &json)
{
    WeatherLocation location;
    location.displayName = requiredText(json, "WeatherLocation", "displayName");
    location.latitude = roundCoordinate(requiredNumber(json, "WeatherLocation", "latitude"));
    location.longitude = roundCoordinate(requiredNumber(json, "WeatherLocation", "longitude"));
    return location;
}

WeatherDay readWeatherDay(const Json &json)
{
    WeatherDay day;
    day.date = requiredText(json, "WeatherDay", "date");
    day.maxTemp = truncatedTemperature(requiredNumber(json, "WeatherDay", "maxTemp"));
    day.condition = weatherConditionFromName(requiredText(json, "WeatherDay", "condition"));
    return day;
}

WeatherSnapshot readWeatherSnapshot(const Json &json)
{
    WeatherSnapshot snapshot;
    snapshot.currentTemp = truncatedTemperature(requiredNumber(json, "WeatherSnapshot", "currentTemp"));
    snapshot.currentCondition =
        weatherConditionFromName(requiredText(json, "WeatherSnapshot", "currentCondition"));
    // "daily" may be absent or null, which leaves the list empty. Any other value that is not an
    // array fails, and one unreadable day fails the whole snapshot.
    if (const auto daily = json.find("daily"); daily != json.end() && !daily->is_null()) {
        if (!daily->is_array())
            fail("WeatherSnapshot", "daily");
        for (const Json &day : *daily)
            snapshot.daily.push_back(readWeatherDay(day));
    }
    // The epoch stands in when "fetchedAt" is absent or null, so such a snapshot counts as long
    // stale. A value that is present must be a string that parses, or the read fails.
    snapshot.fetchedAt = DateTime::fromMillisecondsSinceEpoch(0, true);
    if (const auto fetchedAt = json.find("fetchedAt"); fetchedAt != json.end() && !fetchedAt->is_null()) {
        if (!fetchedAt->is_string())
            fail("WeatherSnapshot", "fetchedAt");
        const auto parsed = DateTime::tryParse(jsonString(*fetchedAt));
        if (!parsed)
            fail("WeatherSnapshot", "fetchedAt");
        snapshot.fetchedAt = parsed->toUtc();
    }
    return snapshot;
}

WeatherCacheEntry readWeatherCacheEntry(const Json &json)
{
    WeatherCacheEntry entry;
    entry.snapshot = readWeatherSnapshot(required(json, "WeatherCacheEntry", "snapshot"));
    entry.location = readWeatherLocation(required(json, "WeatherCacheEntry", "location"));
    const auto unit = json.find("unit");
    // Unlike the snapshot and the location, the unit may be absent or of a wrong type; it then
    // falls back as an unknown name does instead of failing the entry.
    entry.unit = weatherUnitFromName(
        unit != json.end() && unit->is_string() ? std::optional<QString>(jsonString(*unit)) : std::nullopt);
    return entry;
}

Json weatherLocationJson(const WeatherLocation &location)
{
    Json json = Json::object();
    json["displayName"] = toJson(location.displayName);
    json["latitude"] = roundCoordinate(location.latitude);
    json["longitude"] = roundCoordinate(location.longitude);
    return json;
}

// Writes the keys that readWeatherSnapshot looks for, with conditions as enum names, so the two
// functions must change together.
Json weatherSnapshotJson(const WeatherSnapshot &snapshot)
{
    Json daily = Json::array();
    for (const WeatherDay &day : snapshot.daily) {
        Json entry = Json::object();
        entry["date"] = toJson(day.date);
        entry["maxTemp"] = day.maxTemp;
        entry["condition"] = toJson(enumName(day.condition));
        daily.push_back(std::move(entry));
    }
    Json json = Json::object();
    json["currentTemp"] = snapshot.currentTemp;
    json["currentCondition"] = toJson(enumName(snapshot.currentCondition));
    json["daily"] = std::move(daily);
    json["fetchedAt"] = toJson(snapshot.fetchedAt.toUtc().toIso8601String());
    return json;
}

Json weatherCacheEntryJson(const WeatherCacheEntry &entry)
{
    Json json = Json::object();
    json["snapshot"] = weatherSnapshotJson(entry.snapshot);
    json["location"] = weatherLocationJson(entry.location);
    json["unit"] = toJson(weatherUnitWireValue(entry.unit));
    return json;
}

std::optional<WeatherDay> dailyWeatherFor(const WeatherSnapshot &snapshot, const QDate &date)
{
    // Days are matched as text and never parsed, so the key is padded with zeros: 7 March 2025
    // gives "2025-03-07". A day written in another form is not found.
    const QString key = QStringLiteral("%1-%2-%3")
                            .arg(date.year(), 4, 10, QLatin1Char('0'))
                            .arg(date.month(), 2, 10, QLatin1Char('0'))
                            .arg(date.day(), 2, 10, QLatin1Char('0'));
    for (const WeatherDay &day : snapshot.daily) {
        if (day.date == key)
            return day;
    }
    return std::nullopt;
}

std::optional<WeatherReading> weatherForViewMode(const WeatherSnapshot &snapshot, WeatherViewMode mode,
                                                 const QDate &today)
{
    // Today takes the current temperature and ignores `today`. The other mode takes the maximum of
    // the following day, so 31 January looks up 1 February, and a forecast without that day gives
    // no reading.
    if (mode == WeatherViewMode::today)
        return WeatherReading{snapshot.currentTemp, snapshot.currentCondition};
    const auto tomorrow = dailyWeatherFor(snapshot, today.addDays(1));
    if (!tomorrow)
        return std::nullopt;
    return WeatherReading{tomorrow->maxTemp, tomorrow->condition};
}

QString weatherConditionLabel(WeatherCondition condition)
{
    return QString::fromLatin1(lookOf(condition).label);
}

QString weatherConditionIcon(WeatherCondition condition)
{
    return IconGlyph{kMaterialIconsFamily, lookOf(condition).glyph}.text();
}

QString weatherAccessibleLabel(const WeatherReading &reading, WeatherUnit unit)
{
    // The first arg fills %1 with the number, the second fills the two places left: 7, celsius and
    // rain give "Weather: 7°C, Rain".
    return QStringLiteral("Weather: %1%2, %3")
        .arg(reading.temperature)
        .arg(weatherUnitSymbol(unit), weatherConditionLabel(reading.condition));
}

} // namespace quellory
