/*
 * Turns stored preference texts into title parsing settings and back, and gathers the settings
 * into the NaturalLanguageOptions the parser takes. One table links each time-of-day word to its
 * label, JSON member and field, so lookup, reading and writing all go through the same rows. The
 * readers accept absent or unusable text and answer a default, so callers need no error path for
 * stored data.
 */
#include "features/tasks/parsing/title_parsing_options.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace quellory {

namespace {

// The member pointer lets one loop or lookup reach the matching field of any TitleParsingTimes.
struct WordEntry {
    TitleParsingWord word;
    const char *label;
    const char *jsonMember;
    QTime TitleParsingTimes::*field;
};

// A new word needs a row here: entryOf() falls back to the first row, so a word without one would
// act as morning.
constexpr WordEntry kWords[] = {
    {TitleParsingWord::morning, "Morning", "morning", &TitleParsingTimes::morning},
    {TitleParsingWord::afternoon, "Afternoon", "afternoon", &TitleParsingTimes::afternoon},
    {TitleParsingWord::evening, "Evening", "evening", &TitleParsingTimes::evening},
    {TitleParsingWord::night, "Night", "night", &TitleParsingTimes::night},
    {TitleParsingWord::endOfDay, "End of day", "end_of_day", &TitleParsingTimes::endOfDay},
};

const WordEntry &entryOf(TitleParsingWord word)
{
    for (const WordEntry &entry : kWords) {
        if (entry.word == word) {
            return entry;
        }
    }
    return kWords[0];
}

constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerDay = 24 * kMinutesPerHour;

// Fractions are cut before the range test: 570.9 becomes 570, then 570 / 60 = 9 and 570 % 60 = 30
// give 09:30. A missing member, a text, or a value outside 0 to 1439 gives nothing.
std::optional<QTime> timeFromMinutes(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        return std::nullopt;
    }
    const double minutes = std::trunc(value.toDouble());
    if (minutes < 0 || minutes >= kMinutesPerDay) {
        return std::nullopt;
    }
    const int whole = int(minutes);
    return QTime(whole / kMinutesPerHour, whole % kMinutesPerHour);
}

} // namespace

QTime TitleParsingTimes::time(TitleParsingWord word) const
{
    return this->*entryOf(word).field;
}

void TitleParsingTimes::setTime(TitleParsingWord word, QTime time)
{
    // Seconds are dropped because the stored form holds whole minutes; a kept second would be lost
    // at the next read.
    this->*entryOf(word).field = QTime(time.hour(), time.minute());
}

QString titleParsingWordLabel(TitleParsingWord word)
{
    return QString::fromLatin1(entryOf(word).label);
}

QString titleParsingTimeHelpText(TitleParsingWord word)
{
    return QStringLiteral("What \"%1\" means").arg(titleParsingWordLabel(word).toLower());
}

bool readTitleParsingEnabled(const std::optional<QString> &stored)
{
    // An empty optional differs from every text, so nothing stored means enabled.
    return stored != QStringLiteral("false");
}

TitleParsingTimes readTitleParsingTimes(const std::optional<QString> &stored)
{
    TitleParsingTimes times;
    if (!stored) {
        return times;
    }
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    if (!document.isObject()) {
        return times;
    }
    const QJsonObject object = document.object();
    for (const WordEntry &entry : kWords) {
        // With morning 480 and night 2000, morning becomes 08:00 and night stays at its default of
        // 21:00.
        if (const auto time = timeFromMinutes(object.value(QLatin1String(entry.jsonMember)))) {
            times.*entry.field = *time;
        }
    }
    return times;
}

std::optional<bool> readDayFirstDates(const std::optional<QString> &stored)
{
    if (stored == QStringLiteral("true")) {
        return true;
    }
    if (stored == QStringLiteral("false")) {
        return false;
    }
    return std::nullopt;
}

int readWeekEndsOn(const std::optional<QString> &stored)
{
    constexpr int kSunday = 7;
    if (!stored) {
        return kSunday;
    }
    bool isNumber = false;
    const int day = stored->toInt(&isNumber);
    // Text that is no number and a number such as 3 both end as Sunday.
    return isNumber && isWeekEndDay(day) ? day : kSunday;
}

QString writeTitleParsingTimes(const TitleParsingTimes &times)
{
    QJsonObject object;
    for (const WordEntry &entry : kWords) {
        const QTime time = times.*entry.field;
        // The inverse of timeFromMinutes(): 17:00 is stored as 1020.
        object.insert(QLatin1String(entry.jsonMember), time.hour() * kMinutesPerHour + time.minute());
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString writeBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool isWeekEndDay(int weekEndsOn)
{
    return weekEndsOn == 7 || weekEndsOn == 6 || weekEndsOn == 5;
}

bool dayFirstFromLocale(const QString &localeTag)
{
    static const QRegularExpression separator(QStringLiteral("[_-]"));
    // The last part counts as the country: "en_US" and "en-us" both give US. split() returns at
    // least one part, even for an empty tag, so constLast() has something to read.
    const QString country = localeTag.split(separator).constLast().toUpper();
    return country != QLatin1String("US") && country != QLatin1String("CA") && country != QLatin1String("PH");
}

QString platformLocaleTag()
{
    const QLocale locale = QLocale::system();
    const QString language = QLocale::languageToCode(locale.language());
    const QString country = locale.territory() == QLocale::AnyTerritory
                                ? QString()
                                : QLocale::territoryToCode(locale.territory());
    // The underscore stays without a territory: "en_" has an empty last part, so
    // dayFirstFromLocale() does not take the language for a country.
    return language + QLatin1Char('_') + country;
}

NaturalLanguageOptions naturalLanguageOptions(bool dayFirst, const TitleParsingTimes &times, int weekEndsOn)
{
    NaturalLanguageOptions options;
    options.dayFirst = dayFirst;
    options.morning = times.morning;
    options.afternoon = times.afternoon;
    options.evening = times.evening;
    options.night = times.night;
    options.endOfDay = times.endOfDay;
    options.weekEndsOn = weekEndsOn;
    return options;
}

} // namespace quellory
