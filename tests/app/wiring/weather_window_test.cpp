// The weather in a real main window over the stand-in service: a place chosen in the list
// preferences puts today's weather under Today's date, and a sign-out takes the cached forecast off
// the device.
#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/preference_store.h"
#include "features/preferences/public/preference_scope.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/weather/weather_providers.h"
#include "features/tasks/public/weather_view_models.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Takes a pointer because the coroutine keeps its parameters across each co_await; the container
// must stay alive until the task finishes, which the caller ensures by blocking in QCoro::waitFor.
QCoro::Task<> choosePlace(ProviderContainer *providers)
{
    auto &preferences = providers->notifier(listPreferencesProvider);
    // The unit is set explicitly, and before the place, so the °C texts checked later do not
    // depend on a default.
    co_await preferences.set(QString::fromLatin1(kWeatherUnitKey), QStringLiteral("celsius"));
    const WeatherLocation oslo{QStringLiteral("Oslo, Norway"), 59.91, 10.75};
    // The place is stored as JSON text, the form the settings test below parses back with
    // readWeatherLocation.
    co_await preferences.set(QString::fromLatin1(kWeatherLocationKey),
                             dumpJsonString(weatherLocationJson(oslo)));
}

QCoro::Task<> signOutOf(ProviderContainer *providers)
{
    co_await providers->notifier(authStateProvider).signOut();
}

TEST(WeatherWindowTest, TodaysHeaderShowsTheWeatherAndASignOutDropsTheCachedForecast)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ProviderContainer &providers = window.context->providers();
    // This baseline ties the label's later appearance to the chosen place.
    EXPECT_FALSE(window.shownItem(QStringLiteral("todayWeather"))) << "no place, no weather";

    QCoro::waitFor(choosePlace(&providers));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("todayWeather")) != nullptr; }));
    const auto forecast = providers.read(weatherForecastProvider);
    // Two conditions, because a provider that has its value may still hold no snapshot, and the
    // next line dereferences it.
    ASSERT_TRUE(forecast.hasValue() && forecast.value());
    const WeatherSnapshot &snapshot = *forecast.value();
    // Built from the snapshot the provider holds, so no particular weather is assumed: a
    // currentTemp of 12 makes the temperature checked below "12°C".
    const QString expected =
        weatherAccessibleLabel({snapshot.currentTemp, snapshot.currentCondition}, WeatherUnit::celsius);
    QQuickItem *label = window.shownItem(QStringLiteral("todayWeather"));
    // The cast gives null when the property is empty or holds another type, so the assertion must
    // come before the model is used.
    auto *model = qobject_cast<WeatherLabelModel *>(label->property("model").value<QObject *>());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->accessibleLabel(), expected);
    EXPECT_EQ(model->temperature(), QString::number(snapshot.currentTemp) + QStringLiteral("°C"));
    // The label was compared only with the helper's own output, so these two checks pin the
    // wording itself.
    EXPECT_TRUE(expected.startsWith(QStringLiteral("Weather: "))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("°C, "))) << expected.toStdString();
#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("today_weather"));
#endif

    const auto store = providers.read(sharedPreferencesProvider);
    // The cache entry must be seen before signing out; otherwise the final check could pass with
    // nothing ever removed.
    ASSERT_TRUE(waitUntil([&] { return store->contains(QString::fromLatin1(kWeatherCacheKey)); }));
    QCoro::waitFor(signOutOf(&providers));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("loginPage")) != nullptr; }));
    // Polled, since the entry may go only after the login page is up.
    EXPECT_TRUE(waitUntil([&] { return !store->contains(QString::fromLatin1(kWeatherCacheKey)); }))
        << "the next user of this device does not learn the last one's place";
}

// The Weather section of the settings: a city typed and chosen becomes the place, and Today shows its
// weather.
TEST(WeatherWindowTest, APlaceChosenInTheSettingsBringsTheWeatherToToday)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/settings"));
    QQuickItem *input = nullptr;
    // The condition assigns the item it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (input = window.shownItem(QStringLiteral("citySearchInput"))) != nullptr; }));
    // The section sits below the first screenful: the field takes the focus as a tab onto it would.
    input->forceActiveFocus(Qt::TabFocusReason);
    window.type(QStringLiteral("osl"));
    QQuickItem *result = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (result = window.shownItem(QStringLiteral("cityResult0"))) != nullptr; }));
    result->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    // The clear button marks the choice as taken, so the preference is read only after it shows.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("clearLocationButton")) != nullptr; }));
    const auto stored = window.context->providers().read(listPreferencesProvider).at(QString::fromLatin1(kWeatherLocationKey));
    EXPECT_EQ(readWeatherLocation(parseJson(stored.toString())).displayName, QStringLiteral("Oslo, Norway"));
#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    QQuickItem *list = window.shownItem(QStringLiteral("settingsHomeList"));
    QQuickItem *section = window.shownItem(QStringLiteral("weatherSection"));
    if (list && section) {
        auto *content = list->property("contentItem").value<QQuickItem *>();
        // Positions are taken in the list's content, so the current scroll does not matter: a
        // section at 900 gives a contentY of 840, leaving 60 above it.
        list->setProperty("contentY", section->mapToItem(content, QPointF()).y() - 60);
    }
    window.photograph(dir, QStringLiteral("settings_weather"));
#endif

    window.context->router()->go(QStringLiteral("/tasks/today"));
    // Only the label's presence is checked, as this test sets no unit.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("todayWeather")) != nullptr; }));
}

} // namespace
} // namespace quellory
