#pragma once

#include "core/types/enums.h"
#include "features/tasks/parsing/natural_language_options.h"

#include <QString>
#include <QTime>

#include <optional>

namespace quellory {

// The clock times the title parser gives to its time-of-day words, one per word.
struct TitleParsingTimes {
    QTime morning{9, 0};
    QTime afternoon{14, 0};
    QTime evening{18, 0};
    QTime night{21, 0};
    QTime endOfDay{17, 0};

    QTime time(TitleParsingWord word) const;
    void setTime(TitleParsingWord word, QTime time);

    bool operator==(const TitleParsingTimes &other) const = default;
};

// "Morning", "Afternoon", "Evening", "Night", "End of day".
QString titleParsingWordLabel(TitleParsingWord word);
// The time picker's help text: What "morning" means.
QString titleParsingTimeHelpText(TitleParsingWord word);

// Preference keys, each under the prefix, and the labels the store logs them with.
inline constexpr char kTitleParsingPrefix[] = "title_parsing_";
inline constexpr char kTitleParsingEnabledKey[] = "enabled";
inline constexpr char kTitleParsingTimesKey[] = "times";
inline constexpr char kDayFirstDatesKey[] = "day_first";
inline constexpr char kWeekEndsOnKey[] = "week_ends_on";
inline constexpr char kTitleParsingEnabledLabel[] = "TitleParsingEnabled";
inline constexpr char kTitleParsingTimesLabel[] = "TitleParsingTimes";
inline constexpr char kDayFirstDatesLabel[] = "DayFirstDates";
inline constexpr char kWeekEndsOnLabel[] = "WeekEndsOn";

// Readers of the stored texts; none is "nothing stored". Anything unusable reads as the default.
bool readTitleParsingEnabled(const std::optional<QString> &stored);
// A JSON object of minutes since midnight per word; each member on its own.
TitleParsingTimes readTitleParsingTimes(const std::optional<QString> &stored);
// None when the locale decides.
std::optional<bool> readDayFirstDates(const std::optional<QString> &stored);
int readWeekEndsOn(const std::optional<QString> &stored);

QString writeTitleParsingTimes(const TitleParsingTimes &times);
QString writeBool(bool value);
bool isWeekEndDay(int weekEndsOn);

// Day first unless the locale's country is US, CA or PH; a tag without a country is day first.
bool dayFirstFromLocale(const QString &localeTag);
// The platform locale as language_COUNTRY.
QString platformLocaleTag();

NaturalLanguageOptions naturalLanguageOptions(bool dayFirst, const TitleParsingTimes &times, int weekEndsOn);

} // namespace quellory
