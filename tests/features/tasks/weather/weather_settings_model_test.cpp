// The Weather settings as the user drives them: the debounced city search, its failure text, a
// late answer of a replaced search, choosing and clearing a place, and the unit switch.

#include "features/tasks/public/weather_view_models.h"
#include "tests/features/tasks/weather/weather_service_fixture.h"

#include <QSignalSpy>

namespace quellory::testing {
namespace {

class WeatherSettingsModelTest : public WeatherServiceTest {
protected:
    WeatherSettingsModel &model()
    {
        if (!m_model)
            m_model = std::make_unique<WeatherSettingsModel>(container(),
                                                             [this](const QString &url) { m_opened << url; });
        return *m_model;
    }
    QStringList resultNames()
    {
        QStringList names;
        for (const QVariant &row : model().results())
            names << row.toMap().value(QStringLiteral("name")).toString();
        return names;
    }
    void delayNextSearch(std::chrono::milliseconds delay)
    {
        FaultRule rule;
        rule.kind = FaultKind::Delay;
        rule.method = QStringLiteral("GET");
        rule.path = QStringLiteral("/weather/locations");
        rule.delay = delay;
        m_service.faults().arm(rule);
    }

    std::unique_ptr<WeatherSettingsModel> m_model;
    QStringList m_opened;
};

TEST_F(WeatherSettingsModelTest, TheSearchWaitsForAPauseInTyping)
{
    model().setQuery(QStringLiteral("b"));
    m_scheduler.advance(std::chrono::seconds(1));
    EXPECT_TRUE(queriesTo("/weather/locations").isEmpty()) << "one character asks nothing";

    model().setQuery(QStringLiteral("be"));
    m_scheduler.advance(std::chrono::milliseconds(200));
    model().setQuery(QStringLiteral("ber"));
    m_scheduler.advance(std::chrono::milliseconds(249));
    EXPECT_TRUE(queriesTo("/weather/locations").isEmpty());
    m_scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(model().loading());
    ASSERT_TRUE(settle([&] { return !model().loading(); }));
    EXPECT_EQ(queriesTo("/weather/locations"), QStringList{QStringLiteral("q=ber")});
    EXPECT_EQ(resultNames().join(u'|'), QStringLiteral("Berlin, Germany|Bergen, Norway|Monrovia, Liberia"));
}

TEST_F(WeatherSettingsModelTest, AFailedSearchSaysSoUntilTheQueryChanges)
{
    failNext("/weather/locations");
    model().setQuery(QStringLiteral("os"));
    m_scheduler.advance(WeatherSettingsModel::kSearchDelay);
    ASSERT_TRUE(settle([&] { return !model().loading(); }));
    EXPECT_EQ(model().error(), QStringLiteral("Can't reach weather service"));
    EXPECT_TRUE(resultNames().isEmpty());

    model().setQuery(QStringLiteral("o"));
    EXPECT_TRUE(model().error().isEmpty());
}

TEST_F(WeatherSettingsModelTest, ALateAnswerOfAReplacedSearchIsDropped)
{
    delayNextSearch(std::chrono::milliseconds(400));
    model().setQuery(QStringLiteral("be"));
    m_scheduler.advance(WeatherSettingsModel::kSearchDelay);
    ASSERT_TRUE(settle([&] { return queriesTo("/weather/locations").size() == 1; }));
    model().setQuery(QStringLiteral("oslo"));
    m_scheduler.advance(WeatherSettingsModel::kSearchDelay);
    ASSERT_TRUE(settle([&] { return resultNames() == QStringList{QStringLiteral("Oslo, Norway")}; }));
    settle([] { return false; }, std::chrono::milliseconds(600));
    EXPECT_EQ(resultNames(), QStringList{QStringLiteral("Oslo, Norway")}) << "the earlier answer came last";
    EXPECT_FALSE(model().loading());
}

TEST_F(WeatherSettingsModelTest, ChoosingAPlaceStoresItRoundedAndClearingForgetsIt)
{
    QSignalSpy focus(&model(), &WeatherSettingsModel::releaseFocus);
    model().setQuery(QStringLiteral("york"));
    m_scheduler.advance(WeatherSettingsModel::kSearchDelay);
    ASSERT_TRUE(settle([&] { return !resultNames().isEmpty(); }));
    model().chooseResult(0);
    m_scheduler.runMicrotasks();
    EXPECT_EQ(focus.count(), 1);
    EXPECT_TRUE(model().query().isEmpty());
    EXPECT_TRUE(resultNames().isEmpty());
    EXPECT_TRUE(model().hasLocation());
    EXPECT_EQ(model().locationName(), QStringLiteral("New York, United States"));
    const QVariant stored =
        container().read(listPreferencesProvider).at(QString::fromLatin1(kWeatherLocationKey));
    EXPECT_EQ(readWeatherLocation(parseJson(stored.toString())),
              (WeatherLocation{QStringLiteral("New York, United States"), 40.71, -74.01}));

    model().clearLocation();
    m_scheduler.runMicrotasks();
    EXPECT_FALSE(model().hasLocation());
    EXPECT_EQ(container().read(listPreferencesProvider).at(QString::fromLatin1(kWeatherLocationKey)),
              QString());
}

TEST_F(WeatherSettingsModelTest, TheUnitSwitchOffersFahrenheitThenCelsius)
{
    model().chooseUnit(1);
    m_scheduler.runMicrotasks();
    const QVariantList units = model().units();
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].toMap().value(QStringLiteral("accessibleName")), QStringLiteral("Fahrenheit"));
    EXPECT_EQ(units[1].toMap().value(QStringLiteral("symbol")), QStringLiteral("°C"));
    EXPECT_TRUE(units[1].toMap().value(QStringLiteral("selected")).toBool());
    EXPECT_EQ(container().read(weatherUnitProvider), WeatherUnit::celsius);
    EXPECT_EQ(container().read(listPreferencesProvider).at(QString::fromLatin1(kWeatherUnitKey)),
              QStringLiteral("celsius"));

    model().openCredit(1);
    model().openCredit(2);
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("https://www.geonames.org/")});
}

} // namespace
} // namespace quellory::testing
