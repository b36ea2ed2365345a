/*
 * Binds four title parsing settings to their stored texts. Each notifier gives the shared base its
 * key, its label and a function that reads the stored text, and each setter hands store() the new
 * value together with the text that reads back as that value. The reader functions share one
 * signature, though only the day-first one uses the locale tag.
 */
#include "features/tasks/public/title_parsing_providers.h"

namespace quellory {

namespace {

bool enabledOf(const std::optional<QString> &stored, const QString &)
{
    return readTitleParsingEnabled(stored);
}

TitleParsingTimes timesOf(const std::optional<QString> &stored, const QString &)
{
    return readTitleParsingTimes(stored);
}

// An explicit stored choice, true or false, wins over the locale.
bool dayFirstOf(const std::optional<QString> &stored, const QString &localeTag)
{
    return readDayFirstDates(stored).value_or(dayFirstFromLocale(localeTag));
}

int weekEndsOnOf(const std::optional<QString> &stored, const QString &)
{
    return readWeekEndsOn(stored);
}

// A task with nothing to do, so that a plain function can return one when it rejects its input.
QCoro::Task<> nothingChanges()
{
    co_return;
}

} // namespace

TitleParsingEnabledNotifier::TitleParsingEnabledNotifier()
    : StoredTitleParsingChoice(kTitleParsingEnabledKey, kTitleParsingEnabledLabel, enabledOf)
{
}

QCoro::Task<> TitleParsingEnabledNotifier::set(bool enabled)
{
    return store(enabled, writeBool(enabled));
}

TitleParsingTimesNotifier::TitleParsingTimesNotifier()
    : StoredTitleParsingChoice(kTitleParsingTimesKey, kTitleParsingTimesLabel, timesOf)
{
}

QCoro::Task<> TitleParsingTimesNotifier::setTime(TitleParsingWord word, QTime time)
{
    // All words share one stored text, so the change is made on a copy of the current times and
    // the whole set is written.
    TitleParsingTimes times = state();
    times.setTime(word, time);
    return store(times, writeTitleParsingTimes(times));
}

DayFirstDatesNotifier::DayFirstDatesNotifier()
    : StoredTitleParsingChoice(kDayFirstDatesKey, kDayFirstDatesLabel, dayFirstOf)
{
}

QCoro::Task<> DayFirstDatesNotifier::set(bool dayFirst)
{
    return store(dayFirst, writeBool(dayFirst));
}

WeekEndsOnNotifier::WeekEndsOnNotifier()
    : StoredTitleParsingChoice(kWeekEndsOnKey, kWeekEndsOnLabel, weekEndsOnOf)
{
}

QCoro::Task<> WeekEndsOnNotifier::set(int weekEndsOn)
{
    // Only 5, 6 and 7 reach the state and the store, the same values readWeekEndsOn() accepts.
    if (!isWeekEndDay(weekEndsOn)) {
        return nothingChanges();
    }
    return store(weekEndsOn, QString::number(weekEndsOn));
}

} // namespace quellory
