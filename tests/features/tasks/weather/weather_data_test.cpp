// The weather records' reading rules, the freshness and unit rules, and what a label shows.

#include "features/tasks/public/weather_data.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory::testing {
namespace {

// A complete, valid answer. Tests copy it and spoil single keys, so each one shows the effect of
// just that change. Its temperatures have fractions on purpose, one above zero and one below.
Json snapshotJson()
{
    return Json{
        {"currentTemp", 71.9},
        {"currentCondition", "partlyCloudy"},
        {"daily", Json::array({Json{{"date", "2026-12-20"}, {"maxTemp", -3.7}, {"condition", "snow"}}})},
        {"fetchedAt", "2026-12-19T08:00:00.000Z"}};
}

TEST(WeatherRecordsTest, AnswersReadWithTheirFallbacks)
{
    const WeatherSnapshot read = readWeatherSnapshot(snapshotJson());
    // 71.9 reads as 71 and is not rounded up. The negative day below tells truncation from
    // rounding down: -3.7 gives -3, where a floor would give -4.
    EXPECT_EQ(read.currentTemp, 71);
    EXPECT_EQ(read.currentCondition, WeatherCondition::partlyCloudy);
    ASSERT_EQ(read.daily.size(), 1u);
    EXPECT_EQ(read.daily[0].maxTemp, -3) << "the fraction is dropped toward zero";
    EXPECT_EQ(read.fetchedAt, DateTime::utc(2026, 12, 19, 8));

    // Three gaps the reader tolerates: an unknown condition becomes cloudy, a null day list reads
    // as empty, and a missing fetch time becomes the epoch, which is old enough to count as stale
    // under the three-hour rule.
    Json odd = snapshotJson();
    odd["currentCondition"] = "hail";
    odd.erase("fetchedAt");
    odd["daily"] = nullptr;
    const WeatherSnapshot fallback = readWeatherSnapshot(odd);
    EXPECT_EQ(fallback.currentCondition, WeatherCondition::cloudy);
    EXPECT_TRUE(fallback.daily.empty());
    EXPECT_EQ(fallback.fetchedAt, DateTime::fromMillisecondsSinceEpoch(0, true));

    // Starts from the record already read, whose fractions are gone, so writing and reading it
    // again must give an equal one.
    EXPECT_EQ(readWeatherSnapshot(weatherSnapshotJson(read)), read);
}

TEST(WeatherRecordsTest, AMissingOrWronglyTypedRequiredKeyFailsTheWholeRead)
{
    const struct {
        const char *name;
        // Tolerance ends at the required keys and at values of the wrong kind. A missing fetchedAt
        // falls back, but one that is no date throws, and a single bad day fails the whole
        // snapshot instead of being skipped.
        Json json;
    } cases[] = {
        {"no currentTemp", Json{{"currentCondition", "clear"}}},
        {"currentTemp as text", Json{{"currentTemp", "70"}, {"currentCondition", "clear"}}},
        {"no currentCondition", Json{{"currentTemp", 70}}},
        {"a day without maxTemp",
         Json{{"currentTemp", 70},
              {"currentCondition", "clear"},
              {"daily", Json::array({Json{{"date", "2026-12-20"}, {"condition", "rain"}}})}}},
        {"fetchedAt not a date",
         Json{{"currentTemp", 70}, {"currentCondition", "clear"}, {"fetchedAt", "soon"}}},
        {"not an object", Json::array()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(readWeatherSnapshot(c.json), std::runtime_error);
    }
    // The longitude is missing here, and the cache entry below has neither a location nor a unit.
    EXPECT_THROW(readWeatherLocation(Json{{"displayName", "Oslo"}, {"latitude", 59.9}}), std::runtime_error);
    EXPECT_THROW(readWeatherCacheEntry(Json{{"snapshot", snapshotJson()}}), std::runtime_error);
}

TEST(WeatherRecordsTest, PlacesKeepTwoDecimalsAndCacheEntriesRoundTrip)
{
    const WeatherLocation place = readWeatherLocation(
        Json{{"displayName", "New York"}, {"latitude", 40.71278}, {"longitude", -74.00597}});
    // Rounds to the nearest hundredth and does not cut: -74.00597 becomes -74.01, where cutting
    // would give -74.00.
    EXPECT_EQ(place.latitude, 40.71);
    EXPECT_EQ(place.longitude, -74.01);
    EXPECT_EQ(roundCoordinate(52.5167), 52.52);

    const WeatherCacheEntry entry{readWeatherSnapshot(snapshotJson()), place, WeatherUnit::celsius};
    const WeatherCacheEntry back = readWeatherCacheEntry(weatherCacheEntryJson(entry));
    EXPECT_EQ(back.snapshot, entry.snapshot);
    EXPECT_EQ(back.location, place);
    EXPECT_EQ(back.unit, WeatherUnit::celsius);
    EXPECT_EQ(weatherCacheEntryJson(entry).at("unit"), "celsius");
}

TEST(WeatherRulesTest, UnitsFollowTheRegionAndTheirWireValues)
{
    // The region decides and not the language, as English appears with both units. The C locale
    // names no such region and gets celsius.
    const struct {
        QLocale locale;
        WeatherUnit unit;
    } regions[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), WeatherUnit::fahrenheit},
        {QLocale(QLocale::English, QLocale::Liberia), WeatherUnit::fahrenheit},
        {QLocale(QLocale::Burmese, QLocale::Myanmar), WeatherUnit::fahrenheit},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), WeatherUnit::celsius},
        {QLocale(QLocale::German, QLocale::Germany), WeatherUnit::celsius},
        {QLocale::c(), WeatherUnit::celsius},
    };
    for (const auto &region : regions) {
        SCOPED_TRACE(region.locale.name().toStdString());
        EXPECT_EQ(defaultWeatherUnit(region.locale), region.unit);
    }
    EXPECT_EQ(weatherUnitFromName(QStringLiteral("celsius")), WeatherUnit::celsius);
    EXPECT_EQ(weatherUnitFromName(QStringLiteral("fahrenheit")), WeatherUnit::fahrenheit);
    // An unknown or absent name falls back to the default. The comparison uses the call itself, so
    // the test does not depend on which unit that is.
    EXPECT_EQ(weatherUnitFromName(QStringLiteral("kelvin")), defaultWeatherUnit());
    EXPECT_EQ(weatherUnitFromName(std::nullopt), defaultWeatherUnit());
}

TEST(WeatherRulesTest, ASnapshotIsFreshForUnderThreeHours)
{
    WeatherSnapshot snapshot;
    snapshot.fetchedAt = DateTime::utc(2026, 12, 19, 9);
    // Fetched at 9:00, the snapshot is fresh at 11:59 and stale at 12:00, so an age of exactly
    // three hours is already too old. A time before the fetch gives a negative age and counts as
    // fresh. The local-time case shows that instants are compared, not clock readings.
    const struct {
        DateTime now;
        bool fresh;
    } cases[] = {
        {DateTime::utc(2026, 12, 19, 11, 59), true},
        {DateTime::utc(2026, 12, 19, 12, 0), false},
        {DateTime::utc(2026, 12, 19, 8, 0), true}, // fetched "in the future"
        {DateTime::utc(2026, 12, 19, 11, 59).toLocal(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toIso8601String().toStdString());
        EXPECT_EQ(isWeatherSnapshotFresh(snapshot, c.now), c.fresh);
    }
}

TEST(WeatherLabelsTest, TomorrowIsTheNextCalendarDayOfTheDayList)
{
    WeatherSnapshot snapshot;
    snapshot.currentTemp = 72;
    snapshot.currentCondition = WeatherCondition::partlyCloudy;
    // The two days straddle a year's end, so finding tomorrow takes real date arithmetic and not
    // just a higher day number.
    snapshot.daily = {{QStringLiteral("2026-12-31"), 40, WeatherCondition::rain},
                      {QStringLiteral("2027-01-01"), 38, WeatherCondition::snow}};

    // Today's view shows the current 72 and not the day's highest of 40, although the list has an
    // entry for that date.
    const auto today = weatherForViewMode(snapshot, WeatherViewMode::today, QDate(2026, 12, 31));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->temperature, 72);
    EXPECT_EQ(weatherAccessibleLabel(*today, WeatherUnit::fahrenheit),
              QStringLiteral("Weather: 72°F, Partly cloudy"));

    const auto tomorrow = weatherForViewMode(snapshot, WeatherViewMode::tomorrow, QDate(2026, 12, 31));
    ASSERT_TRUE(tomorrow);
    EXPECT_EQ(tomorrow->temperature, 38);
    EXPECT_EQ(tomorrow->condition, WeatherCondition::snow);
    // Tomorrow would be 2027-01-02, which the list lacks. The answer is empty and does not fall
    // back to the last known day.
    EXPECT_FALSE(weatherForViewMode(snapshot, WeatherViewMode::tomorrow, QDate(2027, 1, 1)));

    EXPECT_EQ(dailyWeatherFor(snapshot, QDate(2026, 12, 31))->maxTemp, 40)
        << "a day's chip shows its highest";
    EXPECT_FALSE(dailyWeatherFor(snapshot, QDate(2026, 12, 30)));
    EXPECT_EQ(weatherConditionLabel(WeatherCondition::thunder), QStringLiteral("Thunderstorms"));
}

} // namespace
} // namespace quellory::testing
