#include "features/import/todoist/todoist_due.h"

#include "features/import/core/import_plan.h"
#include "features/import/todoist/todoist_records.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace quellory {

namespace {

// The key is the pointer, not the characters behind it, so callers pass the constants below and
// each constant gets one entry. Use the returned reference at once: a later insertion can move the
// entries.
const QRegularExpression &pattern(const char *text)
{
    // Every pattern is built once; `\z` ends the text (a `$` would also match before a final line break).
    static QHash<const char *, QRegularExpression> cache;
    auto found = cache.find(text);
    if (found == cache.end())
        found = cache.insert(text, QRegularExpression(QString::fromLatin1(text)));
    return *found;
}

constexpr auto dateOnlyPattern = R"(^(\d{4})-(\d{2})-(\d{2})\z)";
// Seconds may be absent, and a fraction is matched but not captured. There is no place for a zone,
// so a text ending in "Z" fails here and is left to the branch for instants.
constexpr auto floatingPattern = R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?\z)";
// Spelled in lower case, so it has to run on lowercased text. "every day at 9:30 pm" loses " at
// 9:30 pm"; a time without "at" stays and makes the phrase unreadable.
constexpr auto trailingTimePattern = R"(\s+at\s+\d{1,2}(:\d{2})?\s?(am|pm)?\z)";
constexpr auto keywordPattern = R"(^(every!|every|ev|after)\s+(.+)\z)";
// With at most three digits the count fits an int without an overflow check.
constexpr auto intervalPattern = R"(^(?:(\d{1,3}|other)\s+)?([a-z]+)\z)";
constexpr auto dayOfMonthPattern = R"(^(\d{1,2})(?:st|nd|rd|th)(?:\s+day)?\z)";
// Accepts nearly any two words; the ordinal and weekday tables decide. "other monday" matches here
// too and is refused because "other" is no ordinal.
constexpr auto nthWeekdayPattern = R"(^([a-z0-9]+)\s+([a-z]+)\z)";
constexpr auto monthDayPattern = R"(^([a-z]+)\s+(\d{1,2})(?:st|nd|rd|th)?\z)";
constexpr auto dayMonthPattern = R"(^(\d{1,2})(?:st|nd|rd|th)?\s+([a-z]+)\z)";
// The word boundaries keep an "and" inside a longer word from splitting that word.
constexpr auto listSeparatorPattern = R"(\s*(?:,|\band\b|&)\s*)";

struct Frequency {
    const char *frequency;
    int interval;
};

// These words stand alone, without "every". A quarter has no frequency of its own and becomes
// every third month.
std::optional<Frequency> plainWord(const QString &word)
{
    static const QHash<QString, Frequency> words{{"daily", {"daily", 1}},
                                                 {"weekly", {"weekly", 1}},
                                                 {"monthly", {"monthly", 1}},
                                                 {"quarterly", {"monthly", 3}},
                                                 {"yearly", {"yearly", 1}}};
    const auto found = words.find(word);
    return found == words.end() ? std::nullopt : std::optional<Frequency>(*found);
}

// The frequency of an interval unit; `interval` is the multiplier (3 for quarters).
std::optional<Frequency> intervalUnit(const QString &word)
{
    static const QHash<QString, Frequency> units{{"day", {"daily", 1}},       {"days", {"daily", 1}},
                                                 {"week", {"weekly", 1}},     {"weeks", {"weekly", 1}},
                                                 {"month", {"monthly", 1}},   {"months", {"monthly", 1}},
                                                 {"year", {"yearly", 1}},     {"years", {"yearly", 1}},
                                                 {"quarter", {"monthly", 3}}, {"quarters", {"monthly", 3}}};
    const auto found = units.find(word);
    return found == units.end() ? std::nullopt : std::optional<Frequency>(*found);
}

std::optional<int> lookUp(const QHash<QString, int> &table, const QString &word)
{
    const auto found = table.find(word);
    return found == table.end() ? std::nullopt : std::optional<int>(*found);
}

std::optional<int> weekdayWord(const QString &word)
{
    static const QHash<QString, int> days{
        {"mon", 0},       {"monday", 0}, {"tue", 1},      {"tues", 1},  {"tuesday", 1},  {"wed", 2},
        {"wednesday", 2}, {"thu", 3},    {"thur", 3},     {"thurs", 3}, {"thursday", 3}, {"fri", 4},
        {"friday", 4},    {"sat", 5},    {"saturday", 5}, {"sun", 6},   {"sunday", 6}};
    return lookUp(days, word);
}

// -1 marks the last such weekday of a month; nthWeekday tests it differently from the counted
// ones.
std::optional<int> ordinalWord(const QString &word)
{
    static const QHash<QString, int> ordinals{{"first", 1},  {"1st", 1},   {"second", 2},
                                              {"2nd", 2},    {"third", 3}, {"3rd", 3},
                                              {"fourth", 4}, {"4th", 4},   {"last", -1}};
    return lookUp(ordinals, word);
}

std::optional<int> monthWord(const QString &word)
{
    static const QHash<QString, int> months{
        {"jan", 1},  {"january", 1},  {"feb", 2},    {"february", 2},  {"mar", 3},  {"march", 3},
        {"apr", 4},  {"april", 4},    {"may", 5},    {"jun", 6},       {"june", 6}, {"jul", 7},
        {"july", 7}, {"aug", 8},      {"august", 8}, {"sep", 9},       {"sept", 9}, {"september", 9},
        {"oct", 10}, {"october", 10}, {"nov", 11},   {"november", 11}, {"dec", 12}, {"december", 12}};
    return lookUp(months, word);
}

PlanRecurrence rule(const char *frequency, int interval, bool relative = false)
{
    PlanRecurrence recurrence;
    recurrence.frequency = QString::fromLatin1(frequency);
    recurrence.interval = interval;
    recurrence.relative = relative;
    return recurrence;
}

// 0 = Monday ... 6 = Sunday.
int weekdayOf(const DateTime &date)
{
    return date.weekday() - 1;
}

// The rule must include the day the task is due on. "every mon" on a due that falls on a Wednesday
// gives none instead of a rule that contradicts its first date.
std::optional<PlanRecurrence> weeklyOn(QList<int> days, int interval, const DateTime &date)
{
    if (!days.contains(weekdayOf(date)))
        return std::nullopt;
    PlanRecurrence recurrence = rule("weekly", interval);
    recurrence.weekdays = std::move(days);
    return recurrence;
}

// Reads a count and a unit: "day" is 1 day, "other week" is 2 weeks, "3 quarters" is 3 times 3, so
// 9 months. A word that is no unit, such as "monday", gives none and leaves the phrase to the
// later readers.
std::optional<PlanRecurrence> intervalForm(const QString &rest, bool relative)
{
    const auto match = pattern(intervalPattern).match(rest);
    if (!match.hasMatch())
        return std::nullopt;
    const QString count = match.captured(1);
    const int times = count.isEmpty() ? 1 : count == QLatin1String("other") ? 2 : count.toInt();
    const auto unit = intervalUnit(match.captured(2));
    if (!unit)
        return std::nullopt;
    const int interval = times * unit->interval;
    // The limit applies after the multiplication: "200 quarters" would be 600 months and is
    // refused, as is "0 days".
    if (interval < 1 || interval > 365)
        return std::nullopt;
    return rule(unit->frequency, interval, relative);
}

std::optional<PlanRecurrence> namedDays(const QString &rest, const std::vector<int> &daysOff,
                                        const DateTime &date)
{
    if (rest == QLatin1String("weekday"))
        return weeklyOn({0, 1, 2, 3, 4}, 1, date);
    // A workday equals Monday to Friday only if the user's days off are exactly Saturday and
    // Sunday. The list is sorted in a copy because its order carries no meaning; an empty or
    // different list gives none.
    if (rest == QLatin1String("workday")) {
        std::vector<int> sorted = daysOff;
        std::sort(sorted.begin(), sorted.end());
        if (sorted != std::vector<int>{6, 7})
            return std::nullopt;
        return weeklyOn({0, 1, 2, 3, 4}, 1, date);
    }
    // A weekend becomes Saturday alone, so a due that falls on a Sunday is refused by weeklyOn.
    if (rest == QLatin1String("weekend"))
        return weeklyOn({5}, 1, date);
    return std::nullopt;
}

std::optional<PlanRecurrence> dayOfMonth(const QString &rest, const DateTime &date)
{
    const auto match = pattern(dayOfMonthPattern).match(rest);
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    // The number must be the due's own day: "every 15th" on a due of the 14th gives none.
    if (day < 1 || day > 31 || day != date.day())
        return std::nullopt;
    PlanRecurrence recurrence = rule("monthly", 1);
    recurrence.monthDay = day;
    return recurrence;
}

std::optional<PlanRecurrence> nthWeekday(const QString &rest, const DateTime &date)
{
    const auto match = pattern(nthWeekdayPattern).match(rest);
    if (!match.hasMatch())
        return std::nullopt;
    const auto ordinal = ordinalWord(match.captured(1));
    const auto weekday = weekdayWord(match.captured(2));
    if (!ordinal || !weekday || weekdayOf(date) != *weekday)
        return std::nullopt;
    // The last weekday is the one whose date a week later lies in another month: the 25th of a
    // 31-day month qualifies, the 24th does not. Otherwise days 1 to 7 count as first, 8 to 14 as
    // second, and so on: the 15th gives 14 / 7 + 1 = 3.
    const bool fits =
        *ordinal == -1 ? date.addDays(7).month() != date.month() : (date.day() - 1) / 7 + 1 == *ordinal;
    if (!fits)
        return std::nullopt;
    PlanRecurrence recurrence = rule("monthly", 1);
    recurrence.weekdays = QList<int>{*weekday};
    recurrence.monthWeek = *ordinal;
    return recurrence;
}

// Accepts "jan 15th" and "15 jan". The rule stores neither month nor day, so both must equal the
// due's date, which alone fixes the day of the year.
std::optional<PlanRecurrence> yearlyDate(const QString &rest, const DateTime &date)
{
    QString monthText;
    QString dayText;
    if (const auto match = pattern(monthDayPattern).match(rest); match.hasMatch()) {
        monthText = match.captured(1);
        dayText = match.captured(2);
    } else if (const auto other = pattern(dayMonthPattern).match(rest); other.hasMatch()) {
        dayText = other.captured(1);
        monthText = other.captured(2);
    } else {
        return std::nullopt;
    }
    const auto month = monthWord(monthText);
    if (!month || *month != date.month() || dayText.toInt() != date.day())
        return std::nullopt;
    return rule("yearly", 1);
}

// "mon, wed and fri" becomes days 0, 2 and 4. The set sorts them and drops repeats; one unknown or
// empty piece refuses the whole list, so no day is lost unnoticed.
std::optional<PlanRecurrence> weekdayList(QString rest, const DateTime &date)
{
    int interval = 1;
    if (rest.startsWith(QLatin1String("other "))) {
        rest = rest.mid(6);
        interval = 2;
    }
    std::set<int> days;
    for (const QString &piece : rest.split(pattern(listSeparatorPattern))) {
        const auto day = weekdayWord(piece);
        if (!day)
            return std::nullopt;
        days.insert(*day);
    }
    // "other" is accepted with one distinct day only: "other monday" is every two weeks, "other
    // mon, wed" gives none.
    if (days.empty() || (interval == 2 && days.size() != 1))
        return std::nullopt;
    return weeklyOn(QList<int>(days.begin(), days.end()), interval, date);
}

// Brings a phrase to the form the patterns expect: " Every  Mon at 9am " becomes "every mon".
// Lowercasing and joining whitespace come first, because the time pattern and the "other " prefix
// depend on them.
QString normalizedRepeat(const QString &text)
{
    QString normalized = text.trimmed().toLower();
    normalized.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    const auto time = pattern(trailingTimePattern).match(normalized);
    if (time.hasMatch())
        normalized.remove(time.capturedStart(), time.capturedLength());
    return normalized;
}

DateTime utcOfWallClock(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    return wallClockInstant(date, time, zone).toUtc();
}

DateTime utcMidnightOf(const QDate &date)
{
    return DateTime::utc(date.year(), date.month(), date.day());
}

} // namespace

std::optional<QTimeZone> findTimeZone(const std::optional<QString> &name)
{
    // Both an absent and an empty name mean no zone, so a caller can fall back to the next one.
    if (!name || name->isEmpty())
        return std::nullopt;
    if (*name == QLatin1String("UTC"))
        return QTimeZone::utc();
    const QByteArray id = name->toUtf8();
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        return std::nullopt;
    QTimeZone zone(id);
    return zone.isValid() ? std::optional<QTimeZone>(zone) : std::nullopt;
}

std::optional<DateTime> readIsoDate(int year, int month, int day)
{
    // The pattern checks digits only; this rejects days the calendar lacks, such as 2023-02-29.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return DateTime::utc(year, month, day);
}

std::optional<DateTime> readIsoDate(const QString &text)
{
    const auto match = pattern(dateOnlyPattern).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return readIsoDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

std::optional<TodoistDueReading> readTodoistDueDate(const TodoistDue &due,
                                                    const std::optional<QString> &userZone)
{
    const QString &text = due.date;
    if (pattern(dateOnlyPattern).match(text).hasMatch()) {
        const auto date = readIsoDate(text);
        if (!date)
            return std::nullopt;
        return TodoistDueReading{false, *date, *date, false};
    }
    // A wall-clock time keeps the date as written, while its instant may lie on another UTC day:
    // 2024-03-05T00:30 read in Europe/Berlin is 23:30 UTC on 4 March, and the date stays 5 March.
    if (const auto match = pattern(floatingPattern).match(text); match.hasMatch()) {
        const auto date =
            readIsoDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                         match.captured(6).isEmpty() ? 0 : match.captured(6).toInt());
        // Two digits can still be out of range: an hour of 24 or a minute of 60 makes the time
        // invalid and the whole due unreadable.
        if (!date || !time.isValid())
            return std::nullopt;
        const QDate day(date->year(), date->month(), date->day());
        if (const auto zone = findTimeZone(userZone))
            return TodoistDueReading{true, *date, utcOfWallClock(day, time, *zone), false};
        return TodoistDueReading{true, *date, utcOfWallClock(day, time, QTimeZone::utc()), true};
    }
    if (text.endsWith(QLatin1Char('Z'))) {
        const auto parsed = DateTime::tryParse(QStringView(text));
        if (!parsed)
            return std::nullopt;
        const DateTime instant = parsed->toUtc();
        // The instant is already fixed; the zone only decides which calendar date it falls on. The
        // due's own zone goes first, then the user's, then UTC. 2024-03-05T23:30:00Z has the date
        // 6 March in Europe/Berlin but 5 March in UTC.
        auto zone = findTimeZone(due.timeZone);
        if (!zone)
            zone = findTimeZone(userZone);
        const QDateTime moment =
            QDateTime::fromMSecsSinceEpoch(instant.millisecondsSinceEpoch(), zone.value_or(QTimeZone::utc()));
        // The UTC flag stays false even without a zone, since the text itself states UTC.
        return TodoistDueReading{true, utcMidnightOf(moment.date()), instant, false};
    }
    return std::nullopt;
}

// "Every other Monday at 9am" on a Monday becomes "every other monday", with the rest "other
// monday". intervalForm, nthWeekday and yearlyDate all refuse it, and weekdayList returns every 2
// weeks on day 0.
std::optional<PlanRecurrence> parseTodoistDue(const std::vector<int> &daysOff, const QString &lang,
                                              const DateTime &date, const QString &text)
{
    if (lang != QLatin1String("en"))
        return std::nullopt;
    const QString normalized = normalizedRepeat(text);
    if (const auto plain = plainWord(normalized))
        return rule(plain->frequency, plain->interval);
    const auto keyword = pattern(keywordPattern).match(normalized);
    if (!keyword.hasMatch())
        return std::nullopt;
    const QString word = keyword.captured(1);
    const bool relative = word == QLatin1String("every!") || word == QLatin1String("after");
    const QString rest = keyword.captured(2);
    if (auto interval = intervalForm(rest, relative))
        return interval;
    // "every!" and "after" work with plain intervals only: "after 3 days" has been returned above,
    // "every! monday" ends here.
    if (relative)
        return std::nullopt;
    if (rest == QLatin1String("morning") || rest == QLatin1String("evening"))
        return rule("daily", 1);
    if (rest == QLatin1String("weekday") || rest == QLatin1String("workday") ||
        rest == QLatin1String("weekend"))
        return namedDays(rest, daysOff, date);
    if (auto monthly = dayOfMonth(rest, date))
        return monthly;
    if (auto nth = nthWeekday(rest, date))
        return nth;
    if (auto yearly = yearlyDate(rest, date))
        return yearly;
    return weekdayList(rest, date);
}

bool repeatKeepsItsDay(const PlanRecurrence &rule, const TodoistDueReading &reading,
                       const std::optional<QString> &profileZone)
{
    // A rule holding weekdays, a month day or a month week is tied to the date it was checked
    // against.
    const bool boundToDays = (rule.weekdays && !rule.weekdays->empty()) || rule.monthDay || rule.monthWeek;
    if (!boundToDays || !reading.hasTime)
        return true;
    const auto zone = findTimeZone(profileZone);
    if (!zone)
        return true;
    // The same instant can fall on another date in the profile's zone: 23:30 UTC on 5 March is 6
    // March in Europe/Berlin, so a rule checked against 5 March no longer fits.
    const QDate there =
        QDateTime::fromMSecsSinceEpoch(reading.instant.millisecondsSinceEpoch(), *zone).date();
    return utcMidnightOf(there) == reading.date;
}

} // namespace quellory
