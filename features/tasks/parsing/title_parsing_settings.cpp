#include "features/tasks/parsing/title_parsing_settings.h"

#include "platform/log/log.h"

namespace quellory {

namespace {

QString keyOf(const char *name)
{
    return QLatin1String(kTitleParsingPrefix) + QLatin1String(name);
}

QCoro::Task<> nothingToWrite()
{
    co_return;
}

} // namespace

QCoro::Task<std::optional<QString>>
readTitleParsingPreference(std::shared_ptr<TitleParsingPreferenceStore> store, QString key, QString label)
{
    if (!store) {
        co_return std::nullopt;
    }
    try {
        co_return co_await store->read(key, label);
    } catch (...) {
        co_return std::nullopt; // the store logged it; the default applies
    }
}

QCoro::Task<> writeTitleParsingPreference(std::shared_ptr<TitleParsingPreferenceStore> store, QString key,
                                          QString value, QString label)
{
    if (!store) {
        co_return;
    }
    try {
        co_await store->write(key, value, label);
    } catch (...) {
        logLine(label + QStringLiteral(": write failed: ") + exceptionMessage(std::current_exception()));
    }
}

NaturalLanguageOptions TitleParsingPreferences::options() const
{
    return naturalLanguageOptions(dayFirst, times, weekEndsOn);
}

QCoro::Task<TitleParsingPreferences>
loadTitleParsingPreferences(std::shared_ptr<TitleParsingPreferenceStore> store, QString localeTag)
{
    TitleParsingPreferences preferences;
    preferences.enabled = readTitleParsingEnabled(co_await readTitleParsingPreference(
        store, keyOf(kTitleParsingEnabledKey), QLatin1String(kTitleParsingEnabledLabel)));
    preferences.times = readTitleParsingTimes(co_await readTitleParsingPreference(
        store, keyOf(kTitleParsingTimesKey), QLatin1String(kTitleParsingTimesLabel)));
    preferences.dayFirst =
        readDayFirstDates(co_await readTitleParsingPreference(store, keyOf(kDayFirstDatesKey),
                                                              QLatin1String(kDayFirstDatesLabel)))
            .value_or(dayFirstFromLocale(localeTag));
    preferences.weekEndsOn = readWeekEndsOn(
        co_await readTitleParsingPreference(store, keyOf(kWeekEndsOnKey), QLatin1String(kWeekEndsOnLabel)));
    co_return preferences;
}

TitleParsingSettings::TitleParsingSettings(std::shared_ptr<TitleParsingPreferenceStore> store,
                                           TitleParsingPreferences initial)
    : m_store(std::move(store)), m_preferences(std::move(initial))
{
}

QCoro::Task<> TitleParsingSettings::change(TitleParsingPreferences next, const char *key, QString value,
                                           const char *label)
{
    m_preferences = std::move(next);
    if (m_listener) {
        m_listener(m_preferences);
    }
    return writeTitleParsingPreference(m_store, keyOf(key), std::move(value), QLatin1String(label));
}

QCoro::Task<> TitleParsingSettings::setEnabled(bool enabled)
{
    TitleParsingPreferences next = m_preferences;
    next.enabled = enabled;
    return change(next, kTitleParsingEnabledKey, writeBool(enabled), kTitleParsingEnabledLabel);
}

QCoro::Task<> TitleParsingSettings::setTime(TitleParsingWord word, QTime time)
{
    TitleParsingPreferences next = m_preferences;
    next.times.setTime(word, time);
    return change(next, kTitleParsingTimesKey, writeTitleParsingTimes(next.times), kTitleParsingTimesLabel);
}

QCoro::Task<> TitleParsingSettings::setDayFirst(bool dayFirst)
{
    TitleParsingPreferences next = m_preferences;
    next.dayFirst = dayFirst;
    return change(next, kDayFirstDatesKey, writeBool(dayFirst), kDayFirstDatesLabel);
}

QCoro::Task<> TitleParsingSettings::setWeekEndsOn(int weekEndsOn)
{
    if (!isWeekEndDay(weekEndsOn)) {
        return nothingToWrite();
    }
    TitleParsingPreferences next = m_preferences;
    next.weekEndsOn = weekEndsOn;
    return change(next, kWeekEndsOnKey, QString::number(weekEndsOn), kWeekEndsOnLabel);
}

} // namespace quellory
