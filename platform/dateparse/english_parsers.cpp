/*
 * Turns English date and time phrases into ParsedResult values, one class per kind of phrase: a
 * pattern finds candidates, and extract() reads its groups and returns nothing when they make no
 * date. DateParser::parse() first asks mayMatch(), then runs the pattern along the text and calls
 * extract() on the matches. Extraction starts from components filled from the reference, assigns
 * what the phrase states and implies the rest, so a value stated by a neighbouring phrase can
 * still win. Calendar checks, clock reading and shifting of the reference sit in helpers that
 * several parsers share. The parsers change nothing in themselves after construction.
 */
#include "platform/dateparse/english_parsers.h"

#include "platform/dateparse/english_words.h"

namespace quellory::english {

namespace {

using C = DateComponent;

// Start and end guards shared by the patterns: a phrase never starts or ends inside a word, and numbers
// never continue a version, decimal, path or time ("v1.1.1", "3.14", "/2024/", "10:30").
const QString kWordStart = QStringLiteral("(?<!\\w)");
const QString kWordEnd = QStringLiteral("(?!\\w)");
// One character of lookbehind is enough: in "v1.10" the "1" follows a letter, the "10" follows a
// dot, and the final "0" follows a digit, which is a word character too.
const QString kNumberStart = QStringLiteral("(?<![\\w.:/-])");
// A separator blocks the match only when a digit follows it, so "24.12." at the end of a sentence
// still matches, while "1/2/345" matches neither with a year nor cut back to "1/2".
const QString kNumberEnd = QStringLiteral("(?!\\w|[./:-]\\d)");
// Carries its own question mark, so patterns append it as it is. The suffix is not checked against
// the number: "3st" reads as 3.
const QString kOrdinalSuffix = QStringLiteral("(?:st|nd|rd|th)?");
// The outer group does not capture; a capturing one would shift the group numbers that the
// extract() methods use.
const QString kRangeJoiner = QStringLiteral("(?:-|\u2013|~|to|until|till|thru|through)");

// A parser whose extraction is a member function; holds the compiled pattern and the words every match
// of it holds.
class RegexParser : public Parser {
public:
    RegexParser(const QString &pattern, Triggers triggers)
        : m_pattern(compileDatePattern(pattern)), m_triggers(std::move(triggers))
    {
    }
    const QRegularExpression &pattern() const override { return m_pattern; }
    // Asked once per text, before the pattern runs. A phrase the pattern could match but whose
    // words are not among the triggers is skipped without notice, so a word added to a pattern
    // needs a trigger that covers it.
    bool mayMatch(const TriggerScan &scan) const override { return m_triggers.mayMatch(scan); }

private:
    QRegularExpression m_pattern;
    Triggers m_triggers;
};

// The words the patterns below are built from, as triggers: any month name begins with one of these
// (and "may" is one), any weekday name too, and any time unit holds one.
const std::initializer_list<std::string_view> kMonthWords = {"jan", "feb", "mar", "apr", "may", "jun",
                                                             "jul", "aug", "sep", "oct", "nov", "dec"};
const std::initializer_list<std::string_view> kWeekdayWords = {"sun", "mon", "tue", "wed",
                                                               "thu", "fri", "sat"};
const std::initializer_list<std::string_view> kUnitWords = {"sec",  "min", "hour",  "hr",   "day",
                                                            "week", "wk",  "month", "year", "yr"};

// The captured text in the form the comparisons below expect: simplified() turns "last", several
// spaces and "night" into "last night". Callers count on an empty string for an optional group
// that took no part, which sends them to their default branch.
QString lowerCaptured(const QRegularExpressionMatch &match, int group)
{
    return foldedWord(match.capturedView(group)).simplified();
}

// A result without an end that covers the whole match. Index and text come from the same match, so
// they agree on the position.
ParsedResult resultOf(const QRegularExpressionMatch &match, DateComponents start)
{
    return ParsedResult{match.capturedStart(), match.captured(0), std::move(start), std::nullopt};
}

// None for an empty capture, which tells monthDay() that the year is open. Two digits are split at
// 50: "49" gives 2049 and "50" gives 1950; four digits are taken as written.
std::optional<int> readYear(const QString &digits)
{
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    const int value = digits.toInt();
    if (digits.size() == 2) {
        return value < 50 ? 2000 + value : 1900 + value;
    }
    return value;
}

// The first year from `from` on in which the month has that day: `from` itself except for 29 February,
// which waits for a leap year. None when the month never has that day.
std::optional<int> firstYearWithDay(int month, int day, int from)
{
    // Leap years are at most eight years apart (2096 to 2104).
    for (int year = from; year <= from + 8; ++year) {
        // Starting from 2097, 29 February fails seven times and is found at 2104, the eighth of
        // the nine years tried.
        if (QDate::isValid(year, month, day)) {
            return year;
        }
    }
    // Reached by days such as 30 February, and by a month of 13 when a numeric date is read with
    // its parts in the wrong order.
    return std::nullopt;
}

// A stated month and day with a stated or implied year; nullopt when that is no calendar day. An implied
// year moves on to the next year that has the day, so "feb 29" typed in a common year still means a date.
std::optional<DateComponents> monthDay(const ParsingContext &context, int month, int day,
                                       std::optional<int> year)
{
    // The dereferences of the year below rely on these components already carrying the reference's
    // year as an implied value.
    DateComponents components = context.createComponents();
    if (year) {
        // A stated year is never moved: "29 feb 2023" fails the check below instead of becoming
        // 2024.
        components.assign(C::Year, *year);
    } else if (const auto open = firstYearWithDay(month, day, *components.get(C::Year))) {
        // When no year has the day, this branch is skipped, the reference's year stays, and the
        // validity check below turns the phrase down.
        components.imply(C::Year, *open);
    }
    components.assign(C::Month, month).assign(C::Day, day);
    if (!components.date().isValid()) {
        return std::nullopt;
    }
    return components;
}

// ---- casual words -------------------------------------------------------------------------------------

class CasualDateParser : public RegexParser {
public:
    // "tmr" as a trigger covers "tmrw" as well, and "night" covers "last night".
    CasualDateParser()
        : RegexParser(kWordStart +
                          QStringLiteral("(now|today|tonight|tomorrow|tmrw|tmr|yesterday|last\\s+night)") +
                          kWordEnd,
                      Triggers({{"now", "today", "tonight", "tomorrow", "tmr", "yesterday", "night"}}))
    {
    }

    // How firmly the time is set differs by word: "now" states it, the others only imply one, so
    // "today at 5pm" can take its time from the other phrase. The date is stated in every branch.
    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        const QString word = lowerCaptured(match, 1);
        const QDate today = context.reference.localDate();
        const QTime now = context.reference.localTime();
        DateComponents components = context.createComponents();
        if (word == QLatin1String("now")) {
            components.assignDate(today);
            components.assignTime(now);
        } else if (word == QLatin1String("today")) {
            components.assignDate(today);
            components.implyTime(now);
        } else if (word == QLatin1String("tonight")) {
            components.assignDate(today);
            // The meridiem is implied along with the hour so that the two agree; seconds keep the
            // value the fresh components imply.
            components.imply(C::Hour, 22).imply(C::Minute, 0).imply(C::Meridiem, int(Meridiem::Pm));
        } else if (word == QLatin1String("yesterday")) {
            components.assignDate(today.addDays(-1));
            components.implyTime(now);
        } else if (word == QLatin1String("last night")) {
            // The night belongs to the evening before: on the 10th, "last night" means the 9th at
            // 22:00.
            components.assignDate(today.addDays(-1));
            components.imply(C::Hour, 22).imply(C::Minute, 0).imply(C::Meridiem, int(Meridiem::Pm));
        } else {
            // Takes "tomorrow", "tmrw" and "tmr". A word added to the pattern without a branch of
            // its own would also end up here, a day ahead.
            components.assignDate(today.addDays(1));
            components.implyTime(now);
        }
        return resultOf(match, std::move(components));
    }
};

class CasualTimeParser : public RegexParser {
public:
    // "night" also triggers on "midnight" and "noon" on "afternoon"; the guards around the pattern
    // keep "noon" from matching inside the longer word.
    CasualTimeParser()
        : RegexParser(
              kWordStart +
                  QStringLiteral("(?:(this|at)\\s+)?(morning|afternoon|evening|night|noon|midnight)") +
                  kWordEnd,
              Triggers({{"morning", "afternoon", "evening", "night", "noon"}}))
    {
    }

    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        const QString word = lowerCaptured(match, 2);
        const QDate today = context.reference.localDate();
        DateComponents components = context.createComponents();
        // "this morning" states today's date. A bare "morning" or "at noon" leaves the date
        // implied, so that it can be joined to a date named elsewhere.
        if (lowerCaptured(match, 1) == QLatin1String("this")) {
            components.assignDate(today);
        }
        // Noon and midnight name an exact time and state it; the vaguer parts of the day further
        // down only imply an hour, which a stated time may replace.
        if (word == QLatin1String("noon")) {
            components.assignTime(QTime(12, 0));
        } else if (word == QLatin1String("midnight")) {
            // The midnight that ends the day, not the one that began it.
            components.implyDate(today.addDays(1));
            components.assignTime(QTime(0, 0));
        } else {
            const int hour = word == QLatin1String("morning")     ? 6
                             : word == QLatin1String("afternoon") ? 15
                             : word == QLatin1String("evening")   ? 20
                                                                  : 22;
            components.implyTime(QTime(hour, 0));
        }
        return resultOf(match, std::move(components));
    }
};

// ---- times --------------------------------------------------------------------------------------------

struct ClockTime {
    // On the 24-hour clock once readClockTime() has run: "3pm" is held as 15.
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Set for am and pm only; "o'clock" marks a time but leaves this empty.
    std::optional<Meridiem> meridiem;
    bool marked = false; // colon minutes, an h, a meridiem or o'clock: a time even without "at"
    // Position in the text just past this time, used to cut a match back to its first time when
    // the second is not taken.
    qsizetype end = 0;
};

// The suffix n keeps group names apart, because one pattern holds this piece twice and names must
// be unique in it. It accepts "10", "10:30", "10:30:15", "10h" and "10h30", with an optional
// meridiem; the lookahead after that stops "3 ambitious" from being read as 3 am.
QString timePattern(const QString &n)
{
    // Minutes and seconds are held to 00 to 59 here, but the hour may be any one or two digits;
    // readClockTime() checks its range, which depends on the meridiem.
    return QStringLiteral("(?<hour%1>\\d{1,2})(?:(?::(?<minute%1>[0-5]\\d)(?::(?<second%1>[0-5]\\d))?)|"
                          "(?<h%1>h)(?<hminute%1>[0-5]\\d)?)?"
                          "(?:\\s*(?<meridiem%1>a\\.?m\\.?|p\\.?m\\.?|o'?clock)(?!\\w))?")
        .arg(n);
}

// The group numbers of a pattern's named groups, looked up once: a time is read at every number of a
// title, and a lookup by name costs more than the reading.
int groupNumber(const QRegularExpression &pattern, QStringView name)
{
    // The list is indexed by group number, with unnamed groups as empty entries. An unknown name
    // gives -1, so names passed here must be spelled as in the pattern.
    return int(pattern.namedCaptureGroups().indexOf(name));
}

// The groups of one time of timePattern(n).
struct TimeGroups {
    int hour, minute, second, h, hminute, meridiem;

    // The pattern must contain timePattern(n) for the same n, or the look-ups find nothing.
    TimeGroups(const QRegularExpression &pattern, const QString &n)
        : hour(groupNumber(pattern, QStringLiteral("hour") + n)),
          minute(groupNumber(pattern, QStringLiteral("minute") + n)),
          second(groupNumber(pattern, QStringLiteral("second") + n)),
          h(groupNumber(pattern, QStringLiteral("h") + n)),
          hminute(groupNumber(pattern, QStringLiteral("hminute") + n)),
          meridiem(groupNumber(pattern, QStringLiteral("meridiem") + n))
    {
    }
};

// Gives none when the hour does not fit the clock in use: 1 to 12 with am or pm, 0 to 23
// otherwise. Absent minutes and seconds read as 0, since toInt() of an empty view is 0.
std::optional<ClockTime> readClockTime(const QRegularExpressionMatch &match, const TimeGroups &groups)
{
    ClockTime time;
    time.hour = match.capturedView(groups.hour).toInt();
    const QStringView minute = match.capturedView(groups.minute);
    const QStringView hourMinute = match.capturedView(groups.hminute);
    // The colon form and the h form are alternatives in the pattern, so at most one of the two
    // groups holds minutes.
    time.minute = (minute.isEmpty() ? hourMinute : minute).toInt();
    time.second = match.capturedView(groups.second).toInt();
    const QStringView meridiemText = match.capturedView(groups.meridiem);
    const QString meridiem =
        meridiemText.isEmpty() ? QString() : meridiemText.toString().toLower().simplified();
    time.marked = !minute.isEmpty() || !match.capturedView(groups.h).isEmpty() || !meridiem.isEmpty();
    time.end = match.capturedEnd(groups.hour);
    // A group that took no part reports an end of -1, which the maximum ignores; for a bare "10"
    // the end of the hour stands.
    for (const int group : {groups.minute, groups.second, groups.h, groups.hminute, groups.meridiem}) {
        time.end = std::max(time.end, match.capturedEnd(group));
    }
    if (meridiem.startsWith(QLatin1Char('a')) || meridiem.startsWith(QLatin1Char('p'))) {
        // "0am" and "13pm" are turned down rather than bent into a valid hour.
        if (time.hour < 1 || time.hour > 12) {
            return std::nullopt;
        }
        time.meridiem = meridiem.startsWith(QLatin1Char('a')) ? Meridiem::Am : Meridiem::Pm;
        // The remainder makes 12 the zero of each half day: 12am gives 0, 12pm gives 0 + 12 = 12,
        // 3pm gives 3 + 12 = 15.
        time.hour = time.hour % 12 + (time.meridiem == Meridiem::Pm ? 12 : 0);
    } else if (time.hour > 23) {
        return std::nullopt;
    }
    return time;
}

// "3-5pm": the start takes the end's meridiem when that keeps it before the end, and the other way round.
void inferMeridiems(ClockTime &start, ClockTime &end)
{
    // The end is already on the 24-hour clock. In "3-5pm" it is 17 and 3 + 12 = 15 fits before it,
    // so the start becomes 15; in "11-1pm" it is 13 and 23 would pass it, so the start stays 11 in
    // the morning.
    if (!start.meridiem && end.meridiem == Meridiem::Pm && start.hour < 12 && start.hour + 12 <= end.hour) {
        start.hour += 12;
    } else if (start.meridiem == Meridiem::Pm && !end.meridiem && end.hour < 12 &&
               end.hour + 12 >= start.hour) {
        // "from 3pm to 5" gives 5 + 12 = 17, which is not before 15. In "from 11pm to 2" the sum
        // 14 lies before 23, so the end stays at 2 and readRange() puts it on the next day.
        end.hour += 12;
    }
}

// States the time down to the millisecond, so "3pm" means 15:00:00.000. The time needs no validity
// check here: readClockTime() bounds the hour and the pattern the rest.
void assignClockTime(DateComponents &components, const ClockTime &time)
{
    components.assignTime(QTime(time.hour, time.minute, time.second));
    if (time.meridiem) {
        components.assign(C::Meridiem, int(*time.meridiem));
    }
}

// Reads one clock time or a range of two, with an optional UTC offset. The pattern also matches
// plain numbers such as the 5 in "5 apples"; extract() and readRange() decide from prefix and
// marks whether a number is a time.
class TimeExpressionParser : public RegexParser {
public:
    // The group numbers are looked up through pattern(), which works in this list because the base
    // class, and with it the compiled pattern, is built before the members.
    TimeExpressionParser()
        : RegexParser(
              kNumberStart + QStringLiteral("(?:(?<prefix>at|from|between)\\s+|(?<at>@)\\s*)?") +
                  timePattern(QStringLiteral("1")) + QStringLiteral("(?:\\s*(?<joiner>") + kRangeJoiner +
                  QStringLiteral("|and)\\s*") + timePattern(QStringLiteral("2")) + QStringLiteral(")?") +
                  QStringLiteral(
                      "(?:\\s*(?<zone>utc|gmt)(?:(?<sign>[+-])(?<zh>\\d{1,2})(?::?(?<zm>[0-5]\\d))?)?)?") +
                  QStringLiteral("(?![\\w:]|\\.\\d)"),
              Triggers::digitOnly()),
          m_first(pattern(), QStringLiteral("1")), m_second(pattern(), QStringLiteral("2")),
          m_prefix(groupNumber(pattern(), u"prefix")), m_at(groupNumber(pattern(), u"at")),
          m_joiner(groupNumber(pattern(), u"joiner")), m_zone(groupNumber(pattern(), u"zone")),
          m_sign(groupNumber(pattern(), u"sign")), m_zh(groupNumber(pattern(), u"zh")),
          m_zm(groupNumber(pattern(), u"zm"))
    {
    }

    // Tries the range first and falls back to the first time alone, so a second number that makes
    // no range does not cost the first time: "at 5 and 6" still yields "at 5".
    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        // "@5" has a group of its own because it needs no space after the sign; from here on it
        // counts as "at".
        const QString prefix =
            match.capturedView(m_at).isEmpty() ? lowerCaptured(match, m_prefix) : QStringLiteral("at");
        auto start = readClockTime(match, m_first);
        if (!start) {
            return std::nullopt;
        }
        // The start is passed by value, so a meridiem inferred inside readRange() cannot leak into
        // the single-time reading below.
        if (auto range = readRange(context, match, prefix, *start)) {
            return range;
        }
        // A bare number needs "at" or "from" before it; "10:30", "10h" and "3pm" are marked and
        // stand by themselves.
        if (!start->marked && prefix != QLatin1String("at") && prefix != QLatin1String("from")) {
            return std::nullopt;
        }
        // "between" promises two ends, so it is not read as a single time even when the first one
        // is marked.
        if (prefix == QLatin1String("between")) {
            return std::nullopt;
        }
        DateComponents components = context.createComponents();
        assignClockTime(components, *start);
        // With a second time in the match, the zone stands after that one and is not credited to
        // the first.
        const bool wholeMatch = match.capturedView(m_second.hour).isEmpty();
        if (wholeMatch) {
            assignZone(components, match);
        }
        // Cutting back to the first time leaves the rest to be searched: collectMatches() goes on
        // from the end of the result, so in "3pm and 5pm" the second time is found on its own.
        const qsizetype end = wholeMatch ? match.capturedEnd() : start->end;
        return ParsedResult{match.capturedStart(),
                            context.text.mid(match.capturedStart(), end - match.capturedStart()),
                            std::move(components), std::nullopt};
    }

private:
    // Gives none both when there is no second time and when the two do not form a believable
    // range; the caller then looks at the first time alone.
    std::optional<ParsedResult> readRange(const ParsingContext &context, const QRegularExpressionMatch &match,
                                          const QString &prefix, ClockTime start) const
    {
        if (match.capturedView(m_second.hour).isEmpty()) {
            return std::nullopt;
        }
        auto end = readClockTime(match, m_second);
        const bool joinedByAnd = lowerCaptured(match, m_joiner) == QLatin1String("and");
        // "and" goes with "between" and with nothing else: "between 3 and 5" is a range, while
        // "3pm and 5pm" are two times and "between 3-5" is refused.
        if (!end || joinedByAnd != (prefix == QLatin1String("between"))) {
            return std::nullopt;
        }
        const bool rangePrefix = prefix == QLatin1String("from") || prefix == QLatin1String("between");
        // Without "from" or "between", "3-5" could be a score or a count. It needs a meridiem on
        // the end, as in "3-5pm", or marks on both sides, as in "10:00-11:30".
        if (!rangePrefix && !(start.marked && end->marked) && !end->meridiem) {
            return std::nullopt;
        }
        // Comes after the test above, which must see what the text stated, and before the
        // components are built from the final hours.
        inferMeridiems(start, *end);
        DateComponents startComponents = context.createComponents();
        assignClockTime(startComponents, start);
        DateComponents endComponents = context.createComponents();
        assignClockTime(endComponents, *end);
        // "10pm-2am" runs from 22:00 to 02:00, so the end moves to the day after the reference's.
        // Equal times count as a full day. The date is only implied and gives way to a stated one.
        if (endComponents.time() <= startComponents.time()) {
            endComponents.implyDate(context.reference.localDate().addDays(1));
        }
        // One zone after the range applies to both ends; giving it to one alone would change the
        // length of the range.
        assignZone(startComponents, match);
        assignZone(endComponents, match);
        return ParsedResult{match.capturedStart(), match.captured(0), std::move(startComponents),
                            std::move(endComponents)};
    }

    // Without a zone the offset stays absent and the reference's zone applies. "utc" alone gives
    // 0, "utc+2" gives 120, and "gmt-3:30" gives -(3 * 60 + 30) = -210.
    void assignZone(DateComponents &components, const QRegularExpressionMatch &match) const
    {
        if (match.capturedView(m_zone).isEmpty()) {
            return;
        }
        const int minutes = match.capturedView(m_zh).toInt() * 60 + match.capturedView(m_zm).toInt();
        components.assign(C::TimezoneOffset, match.capturedView(m_sign) == u"-" ? -minutes : minutes);
    }

    TimeGroups m_first, m_second;
    int m_prefix, m_at, m_joiner, m_zone, m_sign, m_zh, m_zm;
};

// ---- weekdays -----------------------------------------------------------------------------------------

// Days from today to the named weekday (0 Sunday) for a modifier: none or "this" the next one on or after
// today, "coming" the next one after today, "next" the one of next week (weeks start on Monday), "last"
// and "past" the latest one before today.
int daysToWeekday(int today, int target, const QString &modifier)
{
    // Adding 7 keeps the remainder from going negative: from Wednesday (3) to Monday (1) it is (1
    // - 3 + 7) % 7 = 5 days.
    const int forward = (target - today + 7) % 7;
    if (modifier == QLatin1String("next")) {
        // Renumbers the days so that Monday is 0 and Sunday 6. On a Sunday, "next monday" is 7 - 6
        // + 0 = 1 day away; on a Monday, "next sunday" is 7 - 0 + 6 = 13.
        const int todayInWeek = (today + 6) % 7;
        const int targetInWeek = (target + 6) % 7;
        return 7 - todayInWeek + targetInWeek;
    }
    if (modifier == QLatin1String("last") || modifier == QLatin1String("past")) {
        const int backward = (today - target + 7) % 7;
        // On the named day itself the distance is 0, which stands for the same day a week ago.
        return backward == 0 ? -7 : -backward;
    }
    if (modifier == QLatin1String("coming")) {
        return forward == 0 ? 7 : forward;
    }
    return forward;
}

class WeekdayParser : public RegexParser {
public:
    WeekdayParser()
        : RegexParser(kWordStart + QStringLiteral("(?:(this|next|last|past|coming)\\s+)?(") +
                          weekdayNamePattern() + QLatin1Char(')') + kWordEnd,
                      Triggers({kWeekdayWords}))
    {
    }

    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        // The dereference relies on weekdayFromName() knowing every spelling weekdayNamePattern()
        // lets through; the two must be changed together. The same holds for the month names
        // further down.
        const int weekday = *weekdayFromName(match.captured(2));
        const QDate today = context.reference.localDate();
        DateComponents components = context.createComponents();
        components.assign(C::Weekday, weekday);
        // The weekday is stated but the date only implied, so a full date next to it wins. Qt
        // counts Monday 1 to Sunday 7; the remainder by 7 turns Sunday into the 0 used here.
        components.implyDate(
            today.addDays(daysToWeekday(today.dayOfWeek() % 7, weekday, lowerCaptured(match, 1))));
        return resultOf(match, std::move(components));
    }
};

// ---- month names --------------------------------------------------------------------------------------

// A month-day phrase, optionally a day range inside one month ("mar 3-5", "3 to 5 march").
std::optional<ParsedResult> monthDayResult(const ParsingContext &context,
                                           const QRegularExpressionMatch &match, int month,
                                           const QString &day, const QString &endDay, const QString &year)
{
    // The day can be anything from 0 to 99 at this point; monthDay() rejects those the month does
    // not have.
    auto start = monthDay(context, month, day.toInt(), readYear(year));
    if (!start) {
        return std::nullopt;
    }
    ParsedResult result = resultOf(match, *start);
    if (!endDay.isEmpty()) {
        // Both ends lie in the start's year: "feb 27-29" in a common year is no range.
        DateComponents end = *start;
        // The copy shares the start's month and year, including a year that monthDay() moved on.
        end.assign(C::Day, endDay.toInt());
        // A range that does not run forward, such as "mar 5-3", drops the whole phrase, not just
        // its end.
        if (!end.date().isValid() || end.date() <= start->date()) {
            return std::nullopt;
        }
        result.end = end;
    }
    return result;
}

// Month before day: "march 3", "mar. 3rd, 2025", "mar 3-5".
class MonthNameMiddleEndianParser : public RegexParser {
public:
    // The closing lookahead also refuses a number that is really an hour: in "may 5 pm" or "may 5
    // o'clock" the 5 belongs to the time, so no date is read.
    MonthNameMiddleEndianParser()
        : RegexParser(kWordStart + QLatin1Char('(') + monthNamePattern() +
                          QStringLiteral(")\\.?\\s*(?:the\\s+)?") + QStringLiteral("(\\d{1,2})") +
                          kOrdinalSuffix + QStringLiteral("(?:\\s*") + kRangeJoiner +
                          QStringLiteral("\\s*(\\d{1,2})") + kOrdinalSuffix + QStringLiteral(")?") +
                          QStringLiteral("(?:\\s*,?\\s*(\\d{4}))?") +
                          QStringLiteral("(?!\\w|[./:-]\\d|\\s*(?:[ap]\\.?m(?!\\w)|o'?clock|h\\d|:\\d))"),
                      Triggers({kMonthWords}, true))
    {
    }

    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        return monthDayResult(context, match, *monthFromName(match.captured(1)), match.captured(2),
                              match.captured(3), match.captured(4));
    }
};

// Day before month: "3rd of march", "the 3 to 5 march 2025". It opens with the number guard
// instead of the word guard, so the day cannot be the tail of a decimal or a path.
class MonthNameLittleEndianParser : public RegexParser {
public:
    MonthNameLittleEndianParser()
        : RegexParser(kNumberStart + QStringLiteral("(?:the\\s+)?(\\d{1,2})") + kOrdinalSuffix +
                          QStringLiteral("(?:\\s*") + kRangeJoiner +
                          QStringLiteral("\\s*(?:the\\s+)?(\\d{1,2})") + kOrdinalSuffix +
                          QStringLiteral(")?\\s*(?:of\\s+)?(") + monthNamePattern() +
                          QStringLiteral(")(?:\\s*,?\\s*(\\d{4}))?") + kNumberEnd,
                      Triggers({kMonthWords}, true))
    {
    }

    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        // The month is the third group here, after both days, unlike in the month-first pattern.
        return monthDayResult(context, match, *monthFromName(match.captured(3)), match.captured(1),
                              match.captured(2), match.captured(4));
    }
};

class MonthYearParser : public RegexParser {
public:
    MonthYearParser()
        : RegexParser(kWordStart + QStringLiteral("(?:(in|of|during|since|until)\\s+)?(") +
                          monthNamePattern() + QStringLiteral(")(?:\\s*,?\\s*(\\d{4}))?") + kNumberEnd,
                      Triggers({kMonthWords}))
    {
    }

    // A month alone ("may") is too often an ordinary word: it needs a year or a leading preposition.
    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        const bool hasYear = !match.captured(3).isEmpty();
        if (!hasYear && match.captured(1).isEmpty()) {
            return std::nullopt;
        }
        DateComponents components = context.createComponents();
        components.assign(C::Month, *monthFromName(match.captured(2)));
        // Needed for a valid date: with the reference on the 31st, the implied day would otherwise
        // make "in april" 31 April, which does not exist.
        components.imply(C::Day, 1);
        if (hasYear) {
            components.assign(C::Year, match.captured(3).toInt());
        }
        // The preposition only qualifies the match and is left out of the result: "in may 2025"
        // gives the text "may 2025", with the index at its "m".
        const qsizetype start = match.capturedStart(2);
        return ParsedResult{start, context.text.mid(start, match.capturedEnd() - start),
                            std::move(components), std::nullopt};
    }
};

// ---- numeric dates ------------------------------------------------------------------------------------

class NumericDateParser : public RegexParser {
public:
    // The back-reference demands the same separator twice, and the number guard then refuses the
    // shorter reading too, so "1/2.2024" gives no date at all.
    explicit NumericDateParser(bool dayFirst)
        : RegexParser(kNumberStart + QStringLiteral("(\\d{1,2})([/.])(\\d{1,2})(?:\\2(\\d{4}|\\d{2}))?") +
                          kNumberEnd,
                      Triggers::digitOnly()),
          m_dayFirst(dayFirst)
    {
    }

    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        const int first = match.captured(1).toInt();
        const int second = match.captured(3).toInt();
        const auto year = readYear(match.captured(4));
        auto components = monthDay(context, m_dayFirst ? second : first, m_dayFirst ? first : second, year);
        // A dot is the day-first notation: "24.12" is 24 December even where slashes put the month first.
        if (!components && !m_dayFirst && match.captured(2) == QLatin1String(".")) {
            // Tried only after month-first gave no calendar day: "24.12" has no month 24 and
            // becomes 24 December, while "5.6" is already 6 May and never gets here.
            components = monthDay(context, second, first, year);
        }
        if (!components) {
            return std::nullopt;
        }
        return resultOf(match, std::move(*components));
    }

private:
    bool m_dayFirst;
};

class IsoDateParser : public RegexParser {
public:
    // Year first, with one separator used twice. An offset or "z" is accepted only after a time,
    // and fraction digits beyond the third are matched but dropped.
    IsoDateParser()
        : RegexParser(kNumberStart + QStringLiteral("(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})") +
                          QStringLiteral("(?:t(\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?") +
                          QStringLiteral("(z|([+-])(\\d{2}):?(\\d{2}))?)?") + kNumberEnd,
                      Triggers::digitOnly())
    {
    }

    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        // The year is passed as stated, so "2023-02-29" is refused instead of moving to a leap
        // year.
        auto components = monthDay(context, match.captured(3).toInt(), match.captured(4).toInt(),
                                   match.captured(1).toInt());
        if (!components) {
            return std::nullopt;
        }
        if (!match.captured(5).isEmpty()) {
            // Padding on the right makes the fraction milliseconds: ".5" becomes "500" and ".05"
            // becomes "050", that is 50. A missing fraction becomes "000".
            const QTime time(match.captured(5).toInt(), match.captured(6).toInt(), match.captured(7).toInt(),
                             match.captured(8).leftJustified(3, QLatin1Char('0')).toInt());
            // An impossible time such as 25:00 rejects the whole match, date included.
            if (!time.isValid()) {
                return std::nullopt;
            }
            components->assignTime(time);
        }
        // For "z" the sign and digit groups are empty, so the sum is 0, which is UTC; "+05:30"
        // gives 5 * 60 + 30 = 330.
        if (!match.captured(9).isEmpty()) {
            const int minutes = match.captured(11).toInt() * 60 + match.captured(12).toInt();
            components->assign(C::TimezoneOffset,
                               match.captured(10) == QLatin1String("-") ? -minutes : minutes);
        }
        return resultOf(match, std::move(*components));
    }
};

// ---- relative phrases ---------------------------------------------------------------------------------

enum class Unit { Second, Minute, Hour, Day, Week, Month, Year };

// Decides by the first letters, so short forms and plurals need no list. The name must be in lower
// case. The last line is a catch-all: a unit whose start is not tested here becomes a year.
Unit unitFromName(const QString &name)
{
    if (name.startsWith(QLatin1String("s"))) {
        return Unit::Second;
    }
    if (name.startsWith(QLatin1String("mi"))) {
        return Unit::Minute;
    }
    if (name.startsWith(QLatin1String("h"))) {
        return Unit::Hour;
    }
    if (name.startsWith(QLatin1String("d"))) {
        return Unit::Day;
    }
    if (name.startsWith(QLatin1String("w"))) {
        return Unit::Week;
    }
    return name.startsWith(QLatin1String("mo")) ? Unit::Month : Unit::Year;
}

// The reference moved by count units: calendar arithmetic for days and longer (the day is stated, the
// time implied), elapsed time for shorter units (everything stated).
DateComponents shiftedReference(const ParsingContext &context, Unit unit, int count)
{
    DateComponents components = context.createComponents();
    // Depends on the order of the enumerators: those up to Hour are elapsed time, those after it
    // calendar steps.
    if (unit <= Unit::Hour) {
        // The products are 64-bit: 600000 hours are 2160000000 seconds, more than a 32-bit int
        // holds.
        const qint64 seconds = unit == Unit::Second   ? count
                               : unit == Unit::Minute ? count * 60LL
                                                      : count * 3600LL;
        // Added to a date-time in the zone, so an hour stays a real hour across a daylight-saving
        // change. The date is read back too: one hour after 23:30 is 00:30 on the next day.
        const QDateTime moved = context.reference.localDateTime().addSecs(seconds);
        components.assignDate(moved.date());
        components.assignTime(moved.time());
        return components;
    }
    const QDate today = context.reference.localDate();
    // addMonths() and addYears() fall back to the last day of a shorter month: a month after 31
    // January is 28 or 29 February.
    const QDate moved = unit == Unit::Day     ? today.addDays(count)
                        : unit == Unit::Week  ? today.addDays(7LL * count)
                        : unit == Unit::Month ? today.addMonths(count)
                                              : today.addYears(count);
    components.assignDate(moved);
    components.implyTime(context.reference.localTime());
    return components;
}

class RelativeUnitParser : public RegexParser {
public:
    RelativeUnitParser()
        : RegexParser(kWordStart + QStringLiteral("(?:(in|within)\\s+)?(") + numberWordPattern() +
                          QStringLiteral(")\\s+(") + timeUnitPattern() +
                          QStringLiteral(")(?:\\s+(ago|later|hence|from\\s+now))?") + kWordEnd,
                      Triggers({kUnitWords}))
    {
    }

    // "2 days" alone is a duration, not a date: it needs "in" before or "ago"/"later" after.
    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        const bool leading = !match.captured(1).isEmpty();
        const QString trailing = lowerCaptured(match, 4);
        // True when both sides are missing or both are present, so "2 days" and "in 2 days ago"
        // are refused; exactly one of them is needed.
        if (leading == !trailing.isEmpty()) {
            return std::nullopt;
        }
        const auto count = readNumberWord(match.captured(2));
        if (!count) {
            return std::nullopt;
        }
        // "later", "hence", "from now" and a leading "in" or "within" all count forward; "2 days
        // ago" passes -2.
        const int sign = trailing == QLatin1String("ago") ? -1 : 1;
        return resultOf(match,
                        shiftedReference(context, unitFromName(lowerCaptured(match, 3)), sign * *count));
    }
};

class RelativePeriodParser : public RegexParser {
public:
    RelativePeriodParser()
        : RegexParser(kWordStart + QStringLiteral("(this|next|last|past|coming)\\s+(week|month|year)") +
                          kWordEnd,
                      Triggers({{"this", "next", "last", "past", "coming"}, {"week", "month", "year"}}))
    {
    }

    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        const QString modifier = lowerCaptured(match, 1);
        const int count = modifier == QLatin1String("this")                                        ? 0
                          : modifier == QLatin1String("last") || modifier == QLatin1String("past") ? -1
                                                                                                   : 1;
        const Unit unit = unitFromName(lowerCaptured(match, 2));
        // Shifts by whole units, so on a Wednesday "next week" is the Wednesday seven days on,
        // with its day stated.
        DateComponents components = shiftedReference(context, unit, count);
        // "next month" names a month, not a day of it; "next year" names only a year.
        if (unit == Unit::Month || unit == Unit::Year) {
            // Taken before anything is forgotten, since the day and month are put back from it as
            // implied values. On 31 January of a common year, "next month" states February and
            // implies day 28, a day that month has.
            const QDate date = components.date();
            components.forget(C::Day).imply(C::Day, date.day());
            if (unit == Unit::Year) {
                components.forget(C::Month).imply(C::Month, date.month());
            }
        }
        return resultOf(match, std::move(components));
    }
};

class EndOfPeriodParser : public RegexParser {
public:
    EndOfPeriodParser()
        : RegexParser(kWordStart +
                          QStringLiteral("end\\s+of\\s+(?:the\\s+)?(?:(this|next)\\s+)?(week|month|year)") +
                          kWordEnd,
                      Triggers({{"end"}, {"week", "month", "year"}}))
    {
    }

    std::optional<ParsedResult> extract(const ParsingContext &context,
                                        const QRegularExpressionMatch &match) const override
    {
        const int ahead = lowerCaptured(match, 1) == QLatin1String("next") ? 1 : 0;
        const QString period = lowerCaptured(match, 2);
        const QDate today = context.reference.localDate();
        QDate end;
        if (period == QLatin1String("week")) {
            // Weeks end on Sunday, Qt's day 7: on a Wednesday that is 7 - 3 = 4 days ahead, or 11
            // for "next", and on a Sunday it is today.
            end = today.addDays(7 - today.dayOfWeek() + 7 * ahead);
        } else if (period == QLatin1String("month")) {
            // Even from the 31st this lands in the following month and does not spill over into
            // the one after, so the last day is taken from the right month.
            const QDate month = today.addMonths(ahead);
            end = QDate(month.year(), month.month(), month.daysInMonth());
        } else {
            end = QDate(today.year() + ahead, 12, 31);
        }
        DateComponents components = context.createComponents();
        // States only the date; the time stays at what fresh components imply.
        components.assignDate(end);
        return resultOf(match, std::move(components));
    }
};

} // namespace

// The factories hand out parsers as shared const Parser, which keeps the classes private to this
// file. Each call builds a new object and compiles its pattern again, so a configuration is best
// built once and reused.
std::shared_ptr<const Parser> casualDateParser()
{
    return std::make_shared<CasualDateParser>();
}
std::shared_ptr<const Parser> casualTimeParser()
{
    return std::make_shared<CasualTimeParser>();
}
std::shared_ptr<const Parser> timeExpressionParser()
{
    return std::make_shared<TimeExpressionParser>();
}
std::shared_ptr<const Parser> weekdayParser()
{
    return std::make_shared<WeekdayParser>();
}
std::shared_ptr<const Parser> monthNameMiddleEndianParser()
{
    return std::make_shared<MonthNameMiddleEndianParser>();
}
std::shared_ptr<const Parser> monthNameLittleEndianParser()
{
    return std::make_shared<MonthNameLittleEndianParser>();
}
std::shared_ptr<const Parser> monthYearParser()
{
    return std::make_shared<MonthYearParser>();
}
std::shared_ptr<const Parser> numericDateParser(bool dayFirst)
{
    return std::make_shared<NumericDateParser>(dayFirst);
}
std::shared_ptr<const Parser> isoDateParser()
{
    return std::make_shared<IsoDateParser>();
}
std::shared_ptr<const Parser> relativeUnitParser()
{
    return std::make_shared<RelativeUnitParser>();
}
std::shared_ptr<const Parser> relativePeriodParser()
{
    return std::make_shared<RelativePeriodParser>();
}
std::shared_ptr<const Parser> endOfPeriodParser()
{
    return std::make_shared<EndOfPeriodParser>();
}

// The order carries meaning: parse() runs the parsers in this sequence and sorts stably, so of two
// results at the same position the one from the earlier parser comes first when the refiners see
// them.
std::vector<std::shared_ptr<const Parser>> casualParsers(bool dayFirst)
{
    return {isoDateParser(),
            monthNameMiddleEndianParser(),
            monthNameLittleEndianParser(),
            monthYearParser(),
            numericDateParser(dayFirst),
            relativeUnitParser(),
            relativePeriodParser(),
            endOfPeriodParser(),
            weekdayParser(),
            casualDateParser(),
            casualTimeParser(),
            timeExpressionParser()};
}

} // namespace quellory::english
