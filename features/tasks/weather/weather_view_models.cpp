/*
 * Gives QML the weather labels and the weather settings page, both fed by listening to the weather
 * providers. A label reads forecast and unit again on each change and signals only when what it
 * shows differs. The settings model never sets its own place or unit when the user picks one: it
 * writes the choice to the preferences and takes the new value from its listeners. Its place
 * search runs after a typing delay, and a generation number decides which answer may still be
 * shown.
 */
#include "features/tasks/public/weather_view_models.h"

#include "core/items/lists/task_list_providers.h"
#include "features/tasks/weather/weather_providers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"
#include "ui/theme/material_icons.h"

#include <QVariantMap>

namespace quellory {

// Passes a null day, as forDay passes no mode: whether m_mode is set tells the two kinds of label
// apart everywhere else in the class.
WeatherLabelModel *WeatherLabelModel::forViewMode(ProviderContainer &container, WeatherViewMode mode,
                                                  QObject *parent)
{
    return new WeatherLabelModel(container, mode, {}, parent);
}

WeatherLabelModel *WeatherLabelModel::forDay(ProviderContainer &container, QDate day, QObject *parent)
{
    return new WeatherLabelModel(container, std::nullopt, day, parent);
}

// The listeners capture `this`, and their subscriptions are kept in m_watches so that they are
// held as a part of the label.
WeatherLabelModel::WeatherLabelModel(ProviderContainer &container, std::optional<WeatherViewMode> mode,
                                     QDate day, QObject *parent)
    : QObject(parent), m_container(container), m_mode(mode), m_day(day)
{
    const auto changedAny = [this](const auto &, const auto &) { recompute(); };
    m_watches.push_back(holdSubscription(m_container.listen(weatherForecastProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(weatherUnitProvider, changedAny)));
    // Only tomorrow's reading depends on the current date; today's uses the current values and a
    // day label has a fixed day.
    if (m_mode == WeatherViewMode::tomorrow)
        m_watches.push_back(holdSubscription(m_container.listen(todayAnchorProvider, changedAny)));
    recompute();
}

WeatherLabelModel::~WeatherLabelModel() = default;

// Works out the reading afresh from the providers rather than from the listener's arguments, so
// one function serves all watches and the first fill.
void WeatherLabelModel::recompute()
{
    // Only a forecast that holds data shows: loading (also a reload without a fresh cached answer),
    // a failure and "no place" all show nothing.
    std::optional<WeatherReading> reading;
    const auto forecast = m_container.read(weatherForecastProvider);
    const auto *snapshot = forecast.isLoading() || forecast.hasError() ? nullptr : forecast.valueOrNull();
    if (snapshot && *snapshot) {
        if (m_mode) {
            reading = weatherForViewMode(**snapshot, *m_mode, m_container.read(todayAnchorProvider));
        } else if (const auto day = dailyWeatherFor(**snapshot, m_day)) {
            // A day label shows the day's maximum; a day outside the forecast leaves the reading
            // empty.
            reading = WeatherReading{day->maxTemp, day->condition};
        }
    }
    const WeatherUnit unit = m_container.read(weatherUnitProvider);
    // Presence is compared first, so m_reading is dereferenced only when both readings exist. A
    // change of unit alone also counts as a difference.
    const bool same = unit == m_unit && reading.has_value() == m_reading.has_value() &&
                      (!reading || (reading->temperature == m_reading->temperature &&
                                    reading->condition == m_reading->condition));
    // The members are set before the signal, so a handler that calls the getters sees the new
    // values.
    m_reading = reading;
    m_unit = unit;
    if (!same)
        emit changed();
}

QString WeatherLabelModel::icon() const
{
    return m_reading ? weatherConditionIcon(m_reading->condition) : QString();
}

QString WeatherLabelModel::temperature() const
{
    // The number is not converted here: the forecast was requested in the chosen unit, and only
    // the symbol is added, as in "7°C".
    return m_reading ? QString::number(m_reading->temperature) + weatherUnitSymbol(m_unit) : QString();
}

QString WeatherLabelModel::accessibleLabel() const
{
    // Only a view mode label has this text; a day label returns an empty one even when it shows a
    // reading.
    return m_reading && m_mode ? weatherAccessibleLabel(*m_reading, m_unit) : QString();
}

WeatherSettingsModel::WeatherSettingsModel(ProviderContainer &container,
                                           std::function<void(const QString &)> openLink, QObject *parent)
    : QObject(parent), m_container(container), m_openLink(std::move(openLink))
{
    // With fireImmediately the listeners also run during construction, which fills m_location and
    // m_unit without a separate read.
    m_watches.push_back(holdSubscription(
        m_container.listen(weatherLocationProvider,
                           [this](const auto &, const std::optional<WeatherLocation> &location) {
                               m_location = location;
                               emit locationChanged();
                           },
                           {.fireImmediately = true})));
    m_watches.push_back(holdSubscription(m_container.listen(weatherUnitProvider,
                                                            [this](const auto &, WeatherUnit unit) {
                                                                m_unit = unit;
                                                                emit unitChanged();
                                                            },
                                                            {.fireImmediately = true})));
}

WeatherSettingsModel::~WeatherSettingsModel() = default;

// Rows keep the order of m_results, because chooseResult takes the row's index back as an index
// into it.
QVariantList WeatherSettingsModel::results() const
{
    QVariantList rows;
    for (const WeatherLocation &location : m_results)
        rows.push_back(QVariantMap{{QStringLiteral("name"), location.displayName}});
    return rows;
}

QVariantList WeatherSettingsModel::units() const
{
    QVariantList rows;
    // This order is fixed by chooseUnit, where index 0 means Fahrenheit and 1 means Celsius.
    for (const WeatherUnit unit : {WeatherUnit::fahrenheit, WeatherUnit::celsius}) {
        const QString symbol = weatherUnitSymbol(unit);
        rows.push_back(QVariantMap{
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("accessibleName"),
             symbol == QStringLiteral("°F") ? QStringLiteral("Fahrenheit") : QStringLiteral("Celsius")},
            {QStringLiteral("selected"), unit == m_unit},
        });
    }
    return rows;
}

QVariantList WeatherSettingsModel::credits() const
{
    return {
        QVariantMap{{QStringLiteral("text"), QStringLiteral("Weather data from MET Norway")},
                    {QStringLiteral("url"), QStringLiteral("https://api.met.no/doc/License")}},
        QVariantMap{{QStringLiteral("text"), QStringLiteral("Place names from GeoNames")},
                    {QStringLiteral("url"), QStringLiteral("https://www.geonames.org/")}},
    };
}

QString WeatherSettingsModel::placeIcon() const
{
    return IconGlyph{kMaterialIconsFamily, 0xE55F}.text(); // place
}

// Each call cancels the waiting timer, so typing "Os", "Osl", "Oslo" within the delay starts one
// search, for "Oslo". m_query keeps the text as typed; only the search uses the trimmed form.
void WeatherSettingsModel::setQuery(const QString &text)
{
    m_query = text;
    m_searchTimer.cancel();
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 2) {
        // A later answer of an earlier search no longer counts either.
        ++m_searchGeneration;
        m_results.clear();
        m_loading = false;
        m_error.clear();
        emit searchChanged();
        return;
    }
    emit searchChanged();
    m_searchTimer = m_container.scheduler().singleShot(kSearchDelay, [this, trimmed] {
        // The number goes up when the timer fires, not at the keystroke, and the search carries
        // its own copy to be compared when it ends.
        detach(runSearch(this, ++m_searchGeneration, trimmed), QStringLiteral("LocationSearchField"));
    });
}

// Called from the model's own timer, so `self` is valid up to the co_await. The model can be
// destroyed during the wait, which is why `self` is tested again before finishSearch.
QCoro::Task<> WeatherSettingsModel::runSearch(QPointer<WeatherSettingsModel> self, quint64 generation,
                                              QString query)
{
    self->m_loading = true;
    self->m_error.clear();
    emit self->searchChanged();
    // Held in a local so that the search object lives until its answer is back.
    const auto search = self->m_container.read(weatherLocationSearchProvider);
    std::vector<WeatherLocation> results;
    QString error;
    try {
        results = co_await search->search(query);
    } catch (...) {
        logLine(QStringLiteral("LocationSearchField: weather search failed: ") +
                exceptionMessage(std::current_exception()));
        // The details go to the log and the page gets this general text. `results` stays empty, so
        // a failure also clears the earlier rows.
        error = QStringLiteral("Can't reach weather service");
    }
    if (self)
        self->finishSearch(generation, std::move(results), std::move(error));
}

void WeatherSettingsModel::finishSearch(quint64 generation, std::vector<WeatherLocation> results,
                                        QString error)
{
    // The answer of a search that a later keystroke has replaced is dropped.
    if (generation != m_searchGeneration)
        return;
    m_results = std::move(results);
    m_loading = false;
    m_error = std::move(error);
    emit searchChanged();
}

void WeatherSettingsModel::chooseResult(int index)
{
    if (index < 0 || index >= int(m_results.size()))
        return;
    // Must be a copy, since m_results is cleared before the place is used.
    const WeatherLocation chosen = m_results[std::size_t(index)];
    m_searchTimer.cancel();
    // Makes a search still under way out of date, so its answer cannot fill the list again after
    // the choice.
    ++m_searchGeneration;
    m_query.clear();
    m_results.clear();
    m_loading = false;
    m_error.clear();
    emit searchChanged();
    emit releaseFocus();
    // m_location is not set here; it changes when the weatherLocationProvider listener reports the
    // stored place.
    chooseWeatherLocation(m_container, chosen);
}

void WeatherSettingsModel::clearLocation()
{
    chooseWeatherLocation(m_container, std::nullopt);
}

// The index refers to the order of credits(). An index out of range, or a model made without a
// link handler, does nothing.
void WeatherSettingsModel::openCredit(int index)
{
    const QVariantList all = credits();
    if (index >= 0 && index < all.size() && m_openLink)
        m_openLink(all[index].toMap().value(QStringLiteral("url")).toString());
}

void WeatherSettingsModel::chooseUnit(int index)
{
    if (index < 0 || index > 1)
        return;
    chooseWeatherUnit(m_container, index == 0 ? WeatherUnit::fahrenheit : WeatherUnit::celsius);
}

} // namespace quellory
