#pragma once

// What the weather views show: the compact label of a header (today or tomorrow) or of one day, and
// the Weather settings (place search, unit switch, credits).

#include "features/tasks/public/weather_data.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ProviderContainer;

// A header's label ("today", "tomorrow") or a day header's chip (a date): empty while the forecast
// has no value for it.
class WeatherLabelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString temperature READ temperature NOTIFY changed) // "72°F"
    // "Weather: 72°F, Partly cloudy" for a header's label; empty for a day's chip.
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)

public:
    static WeatherLabelModel *forViewMode(ProviderContainer &container, WeatherViewMode mode,
                                          QObject *parent = nullptr);
    static WeatherLabelModel *forDay(ProviderContainer &container, QDate day, QObject *parent = nullptr);
    ~WeatherLabelModel() override;

    bool shown() const { return m_reading.has_value(); }
    QString icon() const;
    QString temperature() const;
    QString accessibleLabel() const;

signals:
    void changed();

private:
    WeatherLabelModel(ProviderContainer &container, std::optional<WeatherViewMode> mode, QDate day,
                      QObject *parent);
    void recompute();

    ProviderContainer &m_container;
    std::optional<WeatherViewMode> m_mode;
    QDate m_day;
    std::optional<WeatherReading> m_reading;
    WeatherUnit m_unit = WeatherUnit::celsius;
    std::vector<std::shared_ptr<void>> m_watches;
};

// The Weather section of the settings: the chosen place or the city search, and the unit switch.
class WeatherSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasLocation READ hasLocation NOTIFY locationChanged)
    Q_PROPERTY(QString locationName READ locationName NOTIFY locationChanged)
    Q_PROPERTY(QString query READ query NOTIFY searchChanged)
    // Maps of "name".
    Q_PROPERTY(QVariantList results READ results NOTIFY searchChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY searchChanged)
    Q_PROPERTY(QString error READ error NOTIFY searchChanged)
    // Maps of "symbol", "accessibleName" and "selected", Fahrenheit first.
    Q_PROPERTY(QVariantList units READ units NOTIFY unitChanged)
    Q_PROPERTY(QVariantList credits READ credits CONSTANT) // maps of "text" and "url"
    Q_PROPERTY(QString placeIcon READ placeIcon CONSTANT)

public:
    static constexpr Duration kSearchDelay = std::chrono::milliseconds(250);

    // `openLink` opens a credit's page in the browser.
    WeatherSettingsModel(ProviderContainer &container, std::function<void(const QString &)> openLink,
                         QObject *parent = nullptr);
    ~WeatherSettingsModel() override;

    bool hasLocation() const { return m_location.has_value(); }
    QString locationName() const { return m_location ? m_location->displayName : QString(); }
    const QString &query() const { return m_query; }
    QVariantList results() const;
    bool loading() const { return m_loading; }
    const QString &error() const { return m_error; }
    QVariantList units() const;
    QVariantList credits() const;
    QString placeIcon() const;

    // Each change of the query field: two characters or more search 250 ms after the last change.
    Q_INVOKABLE void setQuery(const QString &text);
    Q_INVOKABLE void chooseResult(int index);
    Q_INVOKABLE void clearLocation();
    Q_INVOKABLE void chooseUnit(int index);
    Q_INVOKABLE void openCredit(int index);

signals:
    void locationChanged();
    void searchChanged();
    void unitChanged();
    // A place was chosen: the field gives up the keyboard focus.
    void releaseFocus();

private:
    static QCoro::Task<> runSearch(QPointer<WeatherSettingsModel> self, quint64 generation, QString query);
    void finishSearch(quint64 generation, std::vector<WeatherLocation> results, QString error);

    ProviderContainer &m_container;
    std::function<void(const QString &)> m_openLink;
    std::optional<WeatherLocation> m_location;
    WeatherUnit m_unit = WeatherUnit::celsius;
    QString m_query;
    std::vector<WeatherLocation> m_results;
    bool m_loading = false;
    QString m_error;
    Timer m_searchTimer;
    quint64 m_searchGeneration = 0;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
