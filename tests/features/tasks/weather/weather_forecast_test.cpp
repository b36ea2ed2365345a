// The forecast over the stand-in service in virtual time: what is asked, what the cache serves and
// keeps, the resume rule, failures, the settings and the place search.

#include "platform/log/log.h"
#include "tests/features/tasks/weather/weather_service_fixture.h"
#include "tests/support/run_task.h"

namespace quellory::testing {
namespace {

class WeatherForecastTest : public WeatherServiceTest {
protected:
    using State = WeatherForecastNotifier::State;

    // Watches the forecast, as the first header on screen does.
    void watchForecast() { m_watch.emplace(container().watch(weatherForecastProvider)); }
    State forecast() { return container().read(weatherForecastProvider); }
    bool settledWithData()
    {
        return settle([this] { return !forecast().isLoading(); });
    }
    WeatherSnapshot snapshotAgo(std::chrono::minutes age, int temperature)
    {
        WeatherSnapshot snapshot;
        snapshot.currentTemp = temperature;
        snapshot.currentCondition = WeatherCondition::fog;
        snapshot.fetchedAt = DateTime::fromTimePoint(m_scheduler.now() - age, true);
        return snapshot;
    }

    std::optional<ProviderSubscription<State>> m_watch;
};

TEST_F(WeatherForecastTest, TheRequestCarriesThePlaceAndUnitAndItsAnswerIsCached)
{
    choosePlace({QStringLiteral("New York"), 40.71278, -74.00597});
    setListPreference(kWeatherUnitKey, QStringLiteral("fahrenheit"));
    watchForecast();
    ASSERT_TRUE(settledWithData());

    EXPECT_EQ(queriesTo("/weather/forecast"),
              QStringList{QStringLiteral("lat=40.71&lon=-74.01&unit=fahrenheit")});
    const State state = forecast();
    const auto *snapshot = state.valueOrNull();
    ASSERT_TRUE(snapshot && *snapshot);
    EXPECT_EQ((*snapshot)->daily.size(), 7u);
    EXPECT_EQ((*snapshot)->fetchedAt, DateTime::fromTimePoint(m_scheduler.now(), true))
        << "the client stamps the receiving time";
    const auto entry = cached();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->snapshot, **snapshot);
    EXPECT_EQ(entry->location.latitude, 40.71);
    EXPECT_EQ(entry->unit, WeatherUnit::fahrenheit);
}

TEST_F(WeatherForecastTest, AFreshMatchingCacheShowsAtOnceAndIsStillFollowedByARequest)
{
    const struct {
        const char *name;
        std::chrono::minutes age;
        WeatherUnit cachedUnit;
        bool servedAtOnce;
    } cases[] = {
        {"2 h 59 min, same unit", std::chrono::minutes(179), WeatherUnit::celsius, true},
        {"3 h", std::chrono::minutes(180), WeatherUnit::celsius, false},
        {"another unit", std::chrono::minutes(5), WeatherUnit::fahrenheit, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_watch.reset();
        m_container.reset();
        cache({snapshotAgo(c.age, -40), kOslo, c.cachedUnit});
        choosePlace(kOslo);
        setListPreference(kWeatherUnitKey, QStringLiteral("celsius"));
        const int asked = int(queriesTo("/weather/forecast").size());
        watchForecast();
        const State first = forecast();
        if (c.servedAtOnce) {
            ASSERT_FALSE(first.isLoading());
            EXPECT_EQ(first.value()->currentTemp, -40);
        } else {
            EXPECT_TRUE(first.isLoading());
        }
        ASSERT_TRUE(settle([&] { return int(queriesTo("/weather/forecast").size()) == asked + 1; }));
        ASSERT_TRUE(settle([&] {
            return forecast().hasValue() && forecast().value() && forecast().value()->currentTemp != -40;
        }));
    }
}

TEST_F(WeatherForecastTest, AFailedFetchKeepsTheServedCacheOrShowsNothingAndIsOnlyLogged)
{
    LogCapture log;
    cache({snapshotAgo(std::chrono::minutes(30), -40), kOslo, WeatherUnit::celsius});
    choosePlace(kOslo);
    setListPreference(kWeatherUnitKey, QStringLiteral("celsius"));
    failNext("/weather/forecast");
    watchForecast();
    ASSERT_TRUE(
        settle([&] { return log.contains(QStringLiteral("[WeatherProvider] Forecast fetch failed: ")); }));
    ASSERT_TRUE(forecast().hasValue());
    EXPECT_FALSE(forecast().hasError());
    EXPECT_EQ(forecast().value()->currentTemp, -40);

    // Without a fresh cache the value is none, never an error.
    m_watch.reset();
    m_container.reset();
    cache({snapshotAgo(std::chrono::hours(4), -40), kOslo, WeatherUnit::celsius});
    choosePlace(kOslo);
    failNext("/weather/forecast");
    watchForecast();
    ASSERT_TRUE(settledWithData());
    EXPECT_FALSE(forecast().hasError());
    EXPECT_FALSE(forecast().value().has_value());
}

TEST_F(WeatherForecastTest, NoPlaceMeansNoRequestAndNoCacheEntry)
{
    LogCapture log;
    cache({snapshotAgo(std::chrono::minutes(1), 3), kOslo, WeatherUnit::celsius});
    setListPreference(kWeatherLocationKey, QString());
    watchForecast();
    ASSERT_TRUE(settle([&] { return !cached(); }));
    EXPECT_FALSE(forecast().value().has_value());

    setListPreference(kWeatherLocationKey, QStringLiteral("{\"displayName\":\"Oslo\"}"));
    EXPECT_FALSE(forecast().value().has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("[WeatherPreferences] Corrupt location JSON: ")));
    settle([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(queriesTo("/weather/forecast").isEmpty());
}

TEST_F(WeatherForecastTest, AResumeFetchesAgainOnlyAfterHalfAnHourOrAFailure)
{
    choosePlace(kOslo);
    watchForecast();
    ASSERT_TRUE(settledWithData());
    auto &notifier = container().notifier(weatherForecastProvider);

    m_scheduler.advance(std::chrono::minutes(29));
    notifier.refreshIfStale();
    settle([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(queriesTo("/weather/forecast").size(), 1);

    m_scheduler.advance(std::chrono::minutes(2));
    notifier.refreshIfStale();
    ASSERT_TRUE(settle([&] { return queriesTo("/weather/forecast").size() == 2; }));
    ASSERT_TRUE(settledWithData());

    // After a failed fetch without a cache there is no snapshot: the next resume asks again.
    m_watch.reset();
    m_container.reset();
    detach(m_store->removeKey(QString::fromLatin1(kWeatherCacheKey)), QStringLiteral("test"));
    choosePlace(kOslo);
    failNext("/weather/forecast");
    watchForecast();
    ASSERT_TRUE(settledWithData());
    ASSERT_FALSE(forecast().value().has_value());
    container().notifier(weatherForecastProvider).refreshIfStale();
    ASSERT_TRUE(settle([&] { return queriesTo("/weather/forecast").size() == 4; }));
    ASSERT_TRUE(settledWithData());
}

TEST_F(WeatherForecastTest, TheSearchAsksOnlyForTwoCharactersOrMore)
{
    const auto search = container().read(weatherLocationSearchProvider);
    EXPECT_TRUE(runToEnd(search->search(QStringLiteral("  b  "))).empty());
    EXPECT_TRUE(queriesTo("/weather/locations").isEmpty());

    const auto found = runToEnd(search->search(QStringLiteral(" be ")));
    EXPECT_EQ(queriesTo("/weather/locations"), QStringList{QStringLiteral("q=be")});
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().displayName, QStringLiteral("Berlin, Germany"));
}

} // namespace
} // namespace quellory::testing
