/*
 * Finds the dates and times in a title and settles them into one answer. parseDatesInTitle runs
 * the shared parser, turns each result into a candidate unless a repeat, a range phrase or the
 * cutoff claims it, then picks a primary date, a possible list of further dates and the time that
 * applies to them. The parser configurations are shared between threads under one mutex, which
 * also covers the end-of-period options set for each run. The reference and the local date-times
 * already made are kept per thread, and are used while a OneReferencePerTitle is alive.
 */
#include "features/tasks/parsing/title_date_parser.h"
#include "platform/dateparse/quick_match.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace quellory {

namespace {

using C = DateComponent;

QRegularExpression caseInsensitive(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

QDate today(const ParsingContext &context)
{
    return context.reference.localDate();
}

QDateTime atTime(QDate day, int hour, int minute, int second = 0)
{
    return localDateTimeAt(day, QTime(hour, minute, second));
}

QDateTime startOfDay(const QDateTime &value)
{
    return localDateTimeAt(value.date(), QTime(0, 0));
}

// The first day on or after `from` whose Monday-first weekday (1 Monday to 7 Sunday) is `weekday`.
QDate nextOnOrAfter(QDate from, int weekday)
{
    // Adding 7 before the remainder keeps the step within 0..6. From a Wednesday (3) to Monday (1)
    // it is (1 - 3 + 7) % 7 = 5 days, and a day that already is the weekday stays put.
    return from.addDays((weekday - from.dayOfWeek() + 7) % 7);
}

std::optional<DateComponents> dayAfterTomorrow(const ParsingContext &context, const QRegularExpressionMatch &)
{
    DateComponents components = context.createComponents();
    components.assignDate(today(context).addDays(2));
    return components;
}

// Hour from a number and an optional "am"/"pm"; none when the number cannot be that hour.
std::optional<int> relativeDayHour(int number, const QString &meridiem)
{
    // Without a suffix the number is a 24-hour clock, so 23 passes and 24 does not. With one it
    // must be 1..12, where 12 is the odd case: "12am" is 0, "12pm" is 12 and "7pm" is 19.
    if (meridiem.isEmpty()) {
        return number <= 23 ? std::optional(number) : std::nullopt;
    }
    if (number < 1 || number > 12) {
        return std::nullopt;
    }
    if (meridiem == QLatin1String("pm")) {
        return number == 12 ? 12 : number + 12;
    }
    return number == 12 ? 0 : number;
}

std::optional<DateComponents> relativeDayAtHour(const ParsingContext &context,
                                                const QRegularExpressionMatch &match)
{
    const auto hour = relativeDayHour(match.captured(2).toInt(), match.captured(4).toLower());
    if (!hour) {
        return std::nullopt;
    }
    // Of the words the pattern accepts just "tod" means today; "tom", "tmr" and "tmrw" all fall
    // through to tomorrow.
    const bool isToday = match.captured(1).compare(QLatin1String("tod"), Qt::CaseInsensitive) == 0;
    DateComponents components = context.createComponents();
    components.assignDate(today(context).addDays(isToday ? 0 : 1));
    components.assign(C::Hour, *hour);
    components.assign(C::Minute, match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
    components.assign(C::Second, 0);
    return components;
}

// Group 1 holds the spelled-out period, groups 2 and 3 are "eod" and "eow". The pattern matches
// with one of its four groups, so month is what remains.
QString periodOf(const QRegularExpressionMatch &match)
{
    if (match.hasCaptured(1) && !match.captured(1).isEmpty()) {
        return match.captured(1).toLower();
    }
    if (!match.captured(2).isEmpty()) {
        return QStringLiteral("day");
    }
    if (!match.captured(3).isEmpty()) {
        return QStringLiteral("week");
    }
    return QStringLiteral("month");
}

// The same month and day in the next year that has it: 29 February skips the common years between, where
// adding a year would land on 28 February.
QDate sameDayInNextYearWithIt(QDate day)
{
    // Eight years is the longest gap between leap days: after 29 February 2096 the next one is in
    // 2104, because 2100 is a common year.
    for (int year = day.year() + 1; year <= day.year() + 8; ++year) {
        if (QDate::isValid(year, day.month(), day.day())) {
            return QDate(year, day.month(), day.day());
        }
    }
    return day.addYears(1);
}

// The day/month/year whose distance to `now` is smallest across last, this and next year; the earlier
// year on a tie. None when the day and month name no day in any of them.
std::optional<int> nearestYear(int day, int month, QDate now)
{
    std::optional<int> best;
    qint64 bestDistance = 0;
    for (int year = now.year() - 1; year <= now.year() + 1; ++year) {
        const QDate candidate(year, month, day);
        if (!candidate.isValid()) {
            continue;
        }
        // The strict comparison keeps the earlier year on a tie. On 2 January 2025, 30 December is
        // 3 days from the 2024 date and 362 from the 2025 one, so 2024 wins.
        const qint64 distance = std::abs(candidate.daysTo(now));
        if (!best || distance < bestDistance) {
            best = year;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<ParsedResult> refineDottedDayFirst(const ParsingContext &context,
                                               std::vector<ParsedResult> results)
{
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})(?:\\.(\\d{2}|\\d{4}))?(?![\\d.])"));
    for (ParsedResult &result : results) {
        const QRegularExpressionMatch match = quickMatch(dotted, result.text.trimmed());
        if (!match.hasMatch()) {
            continue;
        }
        const int day = match.captured(1).toInt();
        const int month = match.captured(2).toInt();
        // Numbers that cannot be day.month leave the result as it was, so "12.30" stays month
        // first. A day that already agrees needs no swap.
        if (day < 1 || day > 31 || month < 1 || month > 12 || result.start.get(C::Day) == day) {
            continue;
        }
        std::optional<int> impliedYear;
        const bool yearOpen = match.captured(3).isEmpty() && !result.start.isCertain(C::Year);
        if (yearOpen) {
            // The year has to be picked again because it was worked out for the other reading. A
            // pair that exists in none of the three years, such as 31.2, is left alone.
            impliedYear = nearestYear(day, month, today(context));
            if (!impliedYear) {
                continue;
            }
        }
        result.start.assign(C::Day, day).assign(C::Month, month);
        // The year is implied and not assigned, so it stays uncertain and adjustDateForward may
        // still move the date on: 30 December 2024, picked on 2 January 2025, ends up as 30
        // December 2025.
        if (impliedYear) {
            result.start.imply(C::Year, *impliedYear);
        }
    }
    return results;
}

// Gives the configured time for the first day-part word in the phrase. The word boundaries keep
// "noon" from matching inside "afternoon", and "tonight" and "night" share the night setting.
std::optional<QTime> timeOfDayWord(const QString &matchedText, const NaturalLanguageOptions &options)
{
    static const QRegularExpression word =
        caseInsensitive(QStringLiteral("\\b(morning|afternoon|evening|tonight|night|noon)\\b"));
    const QRegularExpressionMatch match = quickMatch(word, matchedText);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString name = match.captured(1).toLower();
    if (name == QLatin1String("morning")) {
        return options.morning;
    }
    if (name == QLatin1String("afternoon")) {
        return options.afternoon;
    }
    if (name == QLatin1String("evening")) {
        return options.evening;
    }
    if (name == QLatin1String("noon")) {
        return QTime(12, 0);
    }
    return options.night;
}

// Tells whether the phrase is qualified by "next", "last" or "previous". The text just before it
// is checked too, because a result may begin after that word.
bool looksBackOrAhead(const QString &text, const ParsedResult &result)
{
    static const QRegularExpression inside = caseInsensitive(QStringLiteral("\\b(?:next|last|previous)\\b"));
    static const QRegularExpression before =
        caseInsensitive(QStringLiteral("\\b(?:next|last|previous)\\s+$"));
    return quickMatches(inside, result.text) || quickMatches(before, QStringView(text).left(result.index));
}

// One parser result after filtering. isDate separates phrases that settle a day from those that
// give just a time; endDate is the second half of a typed range.
struct Candidate {
    NaturalLanguageToken token;
    bool isDate = false;
    std::optional<QDateTime> endDate;
};

// Spans sorted by start with the furthest end reached so far: a question about a range costs a
// binary search, not a walk over every span (a long title can hold thousands of them).
class SpanLookup {
public:
    // The running maximum needs the spans sorted first. For spans 0..20 and 5..8 it holds 20 and
    // 20, so a question about 10..12 still finds the long span although the nearest one ends at 8.
    explicit SpanLookup(std::vector<TextRange> spans) : m_spans(std::move(spans))
    {
        std::sort(m_spans.begin(), m_spans.end(),
                  [](const TextRange &a, const TextRange &b) { return a.start < b.start; });
        m_furthestEnd.reserve(m_spans.size());
        qsizetype furthest = std::numeric_limits<qsizetype>::min();
        for (const TextRange &span : m_spans) {
            furthest = std::max(furthest, span.end);
            m_furthestEnd.push_back(furthest);
        }
    }

    // Whether a span overlaps `range`.
    bool overlaps(TextRange range) const
    {
        // Ends are exclusive, so spans that merely touch do not overlap: 0..5 and 5..8 give a
        // reach of 5, which is not past 5.
        const auto reach = furthestEndOfSpansStartingBefore(range.end, false);
        return reach && *reach > range.start;
    }
    // Where the spans that start at or before `position` and reach past it end, if any do.
    std::optional<qsizetype> reachPast(qsizetype position) const
    {
        const auto reach = furthestEndOfSpansStartingBefore(position, true);
        return reach && *reach > position ? reach : std::nullopt;
    }
    // Whether a span covers `range` whole.
    bool covers(TextRange range) const
    {
        // The furthest end belongs to a single span starting at or before the range, so two spans
        // that cover the range only together do not count.
        const auto reach = furthestEndOfSpansStartingBefore(range.start, true);
        return reach && *reach >= range.end;
    }

private:
    // Searches by start and returns the running maximum of the last span that qualifies, or none
    // when no span starts early enough. orAt decides whether a span starting exactly at the
    // position is included.
    std::optional<qsizetype> furthestEndOfSpansStartingBefore(qsizetype position, bool orAt) const
    {
        const auto after = orAt ? std::upper_bound(m_spans.begin(), m_spans.end(), position,
                                                   [](qsizetype at, const TextRange &s) { return at < s.start; })
                                : std::lower_bound(m_spans.begin(), m_spans.end(), position,
                                                   [](const TextRange &s, qsizetype at) { return s.start < at; });
        if (after == m_spans.begin())
            return std::nullopt;
        return m_furthestEnd[std::size_t(after - m_spans.begin()) - 1];
    }

    std::vector<TextRange> m_spans;
    std::vector<qsizetype> m_furthestEnd;
};

// What the date phrases must keep out of: the range phrases (any overlap) and the repeat phrases
// with the unreadable range (a phrase inside them), and everything past the cutoff.
struct DropRules {
    explicit DropRules(const TitleDateContext &context)
        : cutoff(context.cutoff), rangeSpans(context.rangeSpans), occupied(context.occupied)
    {
    }
    std::optional<qsizetype> cutoff;
    SpanLookup rangeSpans;
    SpanLookup occupied;
};

bool isDropped(TextRange range, const DropRules &rules)
{
    // A phrase ending exactly at the cutoff is kept. Repeats are tested with covers and not
    // overlaps so that a phrase running out past a repeat survives to give its time in
    // candidateOf.
    if (rules.cutoff && *rules.cutoff < range.end) {
        return true;
    }
    return rules.rangeSpans.overlaps(range) || rules.occupied.covers(range);
}

// Turns one parser result into a candidate, or none when it is dropped or has no valid date. The
// drop test must see the whole phrase, so it comes before the start is moved past a repeat or back
// over a lead word.
std::optional<Candidate> candidateOf(const ParsedResult &result, const QString &text, const QDateTime &now,
                                     const NaturalLanguageOptions &options, const TitleDateContext &context,
                                     const DropRules &rules)
{
    qsizetype start = std::clamp<qsizetype>(result.index, 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(result.index + result.text.size(), 0, text.size());
    if (isDropped({start, end}, rules)) {
        return std::nullopt;
    }
    // A phrase that starts inside a repeat ("every tuesday and thursday at 7am" read as "thursday at
    // 7am") leaves the day to the repeat and keeps only what follows it: its time.
    const std::optional<qsizetype> repeatEnd = rules.occupied.reachPast(start);
    // With the repeat spanning 0..26 in that example, the phrase at 18..33 shrinks to 26..33, the
    // part holding the time.
    if (repeatEnd) {
        start = *repeatEnd;
    }
    const QDateTime startDate = toLocalDateTime(result.start);
    if (!startDate.isValid()) {
        return std::nullopt;
    }
    const QDate todayDate = now.date();
    // A phrase with one of these words keeps the day the parser chose; otherwise "last monday"
    // would be pushed to the coming Monday.
    const bool forwardOnly = !looksBackOrAhead(text, result);

    Candidate candidate;
    candidate.token = {start, end, NaturalLanguageTokenType::date, std::nullopt, false};
    const auto weeks = weeksAhead(result.text);
    // Whole weeks are counted from today and keep the parser's clock time, so "in 2 weeks" is
    // today plus 14 days. The weekday and year adjustments are bypassed for them.
    QDateTime value = weeks ? localDateTimeAt(todayDate.addDays(7LL * *weeks),
                                              QTime(startDate.time().hour(), startDate.time().minute(),
                                                    startDate.time().second()))
                            : adjustDateForward(result.start, startDate, todayDate, forwardOnly);
    // The parser fills in a clock time even for a plain date, so just the parts it is certain of
    // count as a typed time. Failing those, a word such as "morning" supplies the configured one.
    bool hasTime = result.start.isCertain(C::Hour) || result.start.isCertain(C::Minute) ||
                   result.start.isCertain(C::Second);
    if (!hasTime) {
        if (const auto time = timeOfDayWord(result.text, options)) {
            value = atTime(value.date(), time->hour(), time->minute());
            hasTime = true;
        }
    }
    // The day belongs to the repeat here, so what remains is worth keeping only for its time,
    // which is put on today's date.
    if (repeatEnd) {
        if (!hasTime) {
            return std::nullopt;
        }
        value = atTime(todayDate, value.time().hour(), value.time().minute());
    }
    // A start word joins the date's span when there is no repeat; a bare "on" always does, so
    // "Renew passport on 15 march" keeps no dangling "on".
    static const QRegularExpression startWord = caseInsensitive(
        QStringLiteral("\\b(?:starting(?:\\s+on|\\s+from)?|beginning(?:\\s+on)?|from)\\s+$"));
    static const QRegularExpression onWord = caseInsensitive(QStringLiteral("\\bon\\s+$"));
    const QStringView before = QStringView(text).left(start);
    // The start words are tried before the bare "on", so "Gym starting on 3 march" extends the
    // span back to offset 4 and takes "starting on" whole. With a repeat the empty match leaves
    // the start words alone.
    const QRegularExpressionMatch lead = context.hasRule ? QRegularExpressionMatch() : quickMatch(startWord, before);
    if (const auto joined = lead.hasMatch() ? lead : quickMatch(onWord, before); joined.hasMatch()) {
        candidate.token.start = joined.capturedStart();
    }
    // A phrase that names no day still counts as a date when its value falls on another day than
    // today. What is left after a repeat never does.
    candidate.isDate = !repeatEnd && (weeks || result.start.isCertain(C::Day) || result.start.isCertain(C::Month) ||
                       result.start.isCertain(C::Year) || result.start.isCertain(C::Weekday) ||
                       value.date() != todayDate);
    if (result.end) {
        const QDateTime endStart = toLocalDateTime(*result.end);
        if (endStart.isValid()) {
            // The end is moved forward from the start's day and not from today, so a weekday range
            // runs on: a start on Friday the 7th with an end of "mon" gives Monday the 10th.
            candidate.endDate = adjustDateForward(*result.end, endStart, value.date(), forwardOnly);
        }
    }
    candidate.token.value = value;
    candidate.token.hasTime = hasTime;
    return candidate;
}

// Saturday stands for the weekend, except that "this weekend" during one is today. For "next", a
// Wednesday gives 3 + 7 = 10 days. Sunday needs its own case: the coming Saturday is 6 days off
// and already the next weekend, while the general sum would give 13.
QDate weekendDay(bool next, QDate today)
{
    constexpr int saturday = 6;
    constexpr int sunday = 7;
    if (next) {
        return today.dayOfWeek() == sunday ? today.addDays(6) : nextOnOrAfter(today, saturday).addDays(7);
    }
    return today.dayOfWeek() >= saturday ? today : nextOnOrAfter(today, saturday);
}

// Fallback for a weekend phrase, used when no parser result named a day. Gives the first match
// that is not dropped, at midnight and without a time; the quick checks first spare most titles
// the full search.
std::optional<Candidate> weekendCandidate(const QString &text, const QDateTime &now, const DropRules &rules)
{
    static const QRegularExpression weekend =
        caseInsensitive(QStringLiteral("\\b(?:this\\s+|next\\s+)?weekends?\\b"));
    static const Triggers triggers({{"weekend"}});
    if (!triggers.mayMatch(TriggerScan::of(text)) || !quickMatches(weekend, text)) {
        return std::nullopt;
    }
    for (auto it = weekend.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const TextRange range{match.capturedStart(), match.capturedEnd()};
        if (isDropped(range, rules)) {
            continue;
        }
        const bool next = match.captured(0).contains(QLatin1String("next"), Qt::CaseInsensitive);
        Candidate candidate;
        candidate.token = {range.start, range.end, NaturalLanguageTokenType::date,
                           localDateTimeAt(weekendDay(next, now.date()), QTime(0, 0)), false};
        candidate.isDate = true;
        return candidate;
    }
    return std::nullopt;
}

// True when the dates are typed as a list: "mon, wed and fri", and only the last may be a range.
bool formsDateList(const QString &text, const std::vector<const Candidate *> &dates)
{
    static const QRegularExpression separator(QStringLiteral("^\\s*(?:,|and|&|,\\s*and)\\s*$"));
    // Compares the gaps between neighbouring spans, which may already include a lead "on", so "on
    // mon and on fri" still reads as a list. Overlapping spans, or a range before the last entry,
    // rule a list out.
    for (std::size_t i = 0; i + 1 < dates.size(); ++i) {
        const qsizetype from = dates[i]->token.end;
        const qsizetype to = dates[i + 1]->token.start;
        if (dates[i]->endDate || to < from ||
            !quickMatches(separator, QStringView(text).mid(from, to - from))) {
            return false;
        }
    }
    return true;
}

// Puts the source's hour and minute on the day, with seconds set to zero. Without a source the
// value is returned unchanged.
QDateTime withTimeOf(const QDateTime &day, const std::optional<QDateTime> &timeSource)
{
    if (!timeSource) {
        return day;
    }
    return atTime(day.date(), timeSource->time().hour(), timeSource->time().minute());
}

std::mutex g_configurationMutex;

// What the thread keeps while reading one title. scopes counts the live OneReferencePerTitle
// objects, so nested ones share the same reference and zone.
struct KeptReference {
    int scopes = 0;
    std::optional<std::pair<QDateTime, ParsingReference>> kept;
    std::optional<QTimeZone> systemZone; // looked up once a title
};
thread_local KeptReference t_reference;

// Local date-times made on this thread, by wall time. Making one costs the C library's look-up of the
// system's zone (with TZ unset, a file status call: about a microsecond, as much as reading the rest of
// a short title), and the families of one title ask for the same wall time several times, as do the
// titles typed one key after another. Forgotten when the system's zone is another one.
struct BuiltLocalTimes {
    std::uint64_t zoneChange = 0;
    struct Entry {
        QDate day;
        QTime time;
        QDateTime value;
    };
    static constexpr std::size_t kSlots = 64;
    std::array<std::optional<Entry>, kSlots> entries;
};
thread_local BuiltLocalTimes t_built;

// The system's zone for the title being read, looked up once; the kept local date-times are dropped
// then when it is another one.
const QTimeZone &titleSystemZone()
{
    // When the change counter differs from the one the kept times were made under, all of them go,
    // since the same wall time may now be another instant.
    if (!t_reference.systemZone) {
        std::uint64_t change = 0;
        t_reference.systemZone = keptSystemZone(&change);
        if (change != t_built.zoneChange) {
            t_built.entries.fill(std::nullopt);
            t_built.zoneChange = change;
        }
    }
    return *t_reference.systemZone;
}

// The same wall time in the same kind of zone, compared without a zone lookup.
bool sameClock(const QDateTime &a, const QDateTime &b)
{
    if (a.timeSpec() != b.timeSpec() || a.date() != b.date() || a.time() != b.time())
        return false;
    switch (a.timeSpec()) {
    case Qt::OffsetFromUTC:
        return a.offsetFromUtc() == b.offsetFromUtc();
    case Qt::TimeZone:
        return a.timeZone() == b.timeZone();
    case Qt::LocalTime:
    case Qt::UTC:
        return true;
    }
    return false;
}

// Outside a scope the reference is made afresh. Inside one it is reused as long as `now` reads the
// same, and a local `now` borrows the zone already looked up.
ParsingReference referenceAt(const QDateTime &now)
{
    if (t_reference.scopes == 0)
        return ParsingReference::at(now);
    if (!t_reference.kept || !sameClock(t_reference.kept->first, now))
        t_reference.kept.emplace(now, now.timeSpec() == Qt::LocalTime
                                          ? ParsingReference::atLocal(now, titleSystemZone())
                                          : ParsingReference::at(now));
    return t_reference.kept->second;
}

struct NumberWord {
    const char *word;
    int value;
};

constexpr NumberWord kNumberWords[] = {{"a", 1},    {"an", 1},   {"one", 1},     {"two", 2},    {"three", 3},
                                       {"four", 4}, {"five", 5}, {"six", 6},     {"seven", 7},  {"eight", 8},
                                       {"nine", 9}, {"ten", 10}, {"eleven", 11}, {"twelve", 12}};

} // namespace

// Digits are taken as they are, without a limit. Text that is neither a listed word nor a number
// that fits an int counts as 1.
int countWordValue(const QString &text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber) {
        return number;
    }
    for (const NumberWord &entry : kNumberWords) {
        if (text.compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0) {
            return entry.value;
        }
    }
    return 1;
}

// Both patterns are anchored, so the phrase has to begin with the week wording. "in a week" and
// "next week" give 1, while "next weekend" gives none because of the word boundary. "in 0 weeks"
// gives 0, which is still a value and means today.
std::optional<int> weeksAhead(const QString &matchedText)
{
    static const QRegularExpression inWeeks = caseInsensitive(
        QStringLiteral("^in\\s+(\\d+|an?|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)"
                       "\\s+weeks?\\b"));
    static const QRegularExpression nextWeek = caseInsensitive(QStringLiteral("^next\\s+week\\b"));
    const QString trimmed = matchedText.trimmed();
    if (const auto match = quickMatch(inWeeks, trimmed); match.hasMatch()) {
        return countWordValue(match.captured(1));
    }
    if (quickMatches(nextWeek, trimmed)) {
        return 1;
    }
    return std::nullopt;
}

std::shared_ptr<const Parser> dayAfterTomorrowParser()
{
    return std::make_shared<PatternParser>(QStringLiteral("\\bday\\s+after\\s+tomorrow\\b"), dayAfterTomorrow,
                                           Triggers({{"day"}, {"after"}, {"tomorrow"}}));
}

// Needs an hour after the short day word: "tmr 7:30pm" is tomorrow at 19:30. The pattern limits
// minutes to 00..59 but lets hours up to 99 through; relativeDayHour turns those away.
std::shared_ptr<const Parser> quickAddRelativeDayParser()
{
    return std::make_shared<PatternParser>(
        QStringLiteral("\\b(tod|tom|tmr|tmrw)\\b[,\\s]+(\\d{1,2})(?::([0-5]\\d))?\\s*(am|pm)?(?=\\W|$)"),
        relativeDayAtHour, Triggers({{"tod", "tom", "tmr"}}, true));
}

// The callback holds `this`, so the object has to stay at one address while its inner parser is in
// use. The configuration keeps it behind a shared pointer.
EndOfPeriodParser::EndOfPeriodParser()
    : m_parser(
          QStringLiteral("\\b(?:end\\s+of\\s+(?:the\\s+)?(day|week|month|year)|(eod)|(eow)|(eom))\\b"),
          [this](const ParsingContext &context, const QRegularExpressionMatch &match) {
              return extractPeriodEnd(context, match);
          },
          Triggers({{"end", "eod", "eow", "eom"}}))
{
}

void EndOfPeriodParser::setOptions(const NaturalLanguageOptions &options)
{
    const std::lock_guard lock(m_mutex);
    m_options = options;
}

NaturalLanguageOptions EndOfPeriodParser::options() const
{
    const std::lock_guard lock(m_mutex);
    return m_options;
}

std::optional<ParsedResult> EndOfPeriodParser::extract(const ParsingContext &context,
                                                       const QRegularExpressionMatch &match) const
{
    return m_parser.extract(context, match);
}

std::optional<DateComponents> EndOfPeriodParser::extractPeriodEnd(const ParsingContext &context,
                                                                  const QRegularExpressionMatch &match) const
{
    // One copy of the options serves the whole match, so hour and minute come from the same
    // settings.
    const NaturalLanguageOptions current = options();
    const QString period = periodOf(match);
    const QDate day = today(context);
    DateComponents components = context.createComponents();
    // Just the day period sets a clock time; the others settle a day. weekEndsOn counts Monday as
    // 1: with 7, a Wednesday gives the Sunday 4 days on, and a Sunday gives itself.
    if (period == QLatin1String("day")) {
        components.assignDate(day);
        components.assign(C::Hour, current.endOfDay.hour());
        components.assign(C::Minute, current.endOfDay.minute());
        components.assign(C::Second, 0);
    } else if (period == QLatin1String("week")) {
        components.assignDate(nextOnOrAfter(day, current.weekEndsOn));
    } else if (period == QLatin1String("month")) {
        components.assignDate(QDate(day.year(), day.month(), day.daysInMonth()));
    } else {
        components.assignDate(QDate(day.year(), 12, 31));
    }
    return components;
}

std::shared_ptr<const Refiner> dottedDayFirstRefiner()
{
    return std::make_shared<FunctionRefiner>(refineDottedDayFirst);
}

TitleDateParserConfiguration buildTitleDateParserConfiguration(bool dayFirst)
{
    // The end-of-period parser is held here as well as in the parser list. It is the same object,
    // so options set through the configuration reach the one that does the matching.
    TitleDateParserConfiguration configuration{DateParser::casualEnglish(dayFirst),
                                               std::make_shared<EndOfPeriodParser>()};
    configuration.parser.prependParsers(
        {dayAfterTomorrowParser(), quickAddRelativeDayParser(), configuration.endOfPeriod});
    // With day first set, dotted numbers need no second reading.
    if (!dayFirst) {
        configuration.parser.addRefiner(dottedDayFirstRefiner());
    }
    return configuration;
}

OneReferencePerTitle::OneReferencePerTitle()
{
    ++t_reference.scopes;
}

OneReferencePerTitle::~OneReferencePerTitle()
{
    // The last scope to end drops the reference and zone, so the next title looks them up again.
    // The built date-times stay, as titleSystemZone clears them if the zone has changed.
    if (--t_reference.scopes == 0) {
        t_reference.kept.reset();
        t_reference.systemZone.reset();
    }
}

namespace {

// A wall time the clocks skip (the hour they go forward) reads as that time on the clock before the
// change: 2:30 on the morning the clocks go from 2:00 to 3:00 is 3:30.
QDateTime wallTimeHere(QDate day, QTime time)
{
    QDateTime value(day, time);
    if (value.isValid() || !day.isValid() || !time.isValid())
        return value;
    // The same time a day earlier supplies the offset from before the change. With clocks going
    // from +1 to +2 hours, 2:30 becomes 1:30 UTC, which reads as 3:30 locally.
    const QDateTime dayBefore(day.addDays(-1), time);
    const int offset = dayBefore.isValid() ? dayBefore.offsetFromUtc() : 0;
    return QDateTime(day, time, Qt::UTC).addSecs(-offset).toLocalTime();
}

} // namespace

QDateTime localDateTimeAt(QDate day, QTime time)
{
    if (t_reference.scopes == 0)
        return wallTimeHere(day, time);
    // This has to come before the slot is read, because it may empty the kept entries.
    titleSystemZone();
    // Different times can land in one slot, for instance the same hour on days 64 apart, so day
    // and time are compared before the entry is trusted. A clash just replaces it.
    const auto key = std::size_t(day.toJulianDay()) * 31 + std::size_t(time.msecsSinceStartOfDay());
    std::optional<BuiltLocalTimes::Entry> &slot = t_built.entries[key % BuiltLocalTimes::kSlots];
    if (!slot || slot->day != day || slot->time != time)
        slot = BuiltLocalTimes::Entry{day, time, wallTimeHere(day, time)};
    return slot->value;
}

std::vector<ParsedResult> runTitleDateParser(const QString &text, const QDateTime &now,
                                             const NaturalLanguageOptions &options)
{
    // Built once per dayFirst value. The end-of-period parser's options belong to the run, so a run holds
    // the lock from setting them to its last result.
    static std::map<bool, TitleDateParserConfiguration> cache;
    const std::lock_guard lock(g_configurationMutex);
    try {
        // A configuration is built on first use and stored only once complete; if building throws,
        // the next run tries again.
        auto entry = cache.find(options.dayFirst);
        if (entry == cache.end()) {
            entry =
                cache.emplace(options.dayFirst, buildTitleDateParserConfiguration(options.dayFirst)).first;
        }
        entry->second.endOfPeriod->setOptions(options);
        return entry->second.parser.parse(text, referenceAt(now));
    } catch (...) {
        // A failing parser leaves the title without a date; the other families still run.
        return {};
    }
}

// Reads the components as a local wall time, then shifts by the difference between the local and
// the stated offset. 9:00 stated at offset 0, where local time is 120 minutes ahead, becomes
// 11:00. Invalid components give an invalid date-time, which callers must check.
QDateTime toLocalDateTime(const DateComponents &components)
{
    if (!components.isValid()) {
        return {};
    }
    const QDateTime wallTime = localDateTimeAt(components.date(), components.time());
    const auto statedOffset = components.known(C::TimezoneOffset);
    if (!statedOffset) {
        return wallTime;
    }
    const int localOffsetMinutes = wallTime.offsetFromUtc() / 60;
    return wallTime.addSecs(qint64(localOffsetMinutes - *statedOffset) * 60);
}

QDateTime adjustDateForward(const DateComponents &components, const QDateTime &date, QDate referenceDay,
                            bool forwardOnly)
{
    const auto weekday = components.known(C::Weekday);
    // A weekday without a certain day or month moves to its first occurrence on or after the
    // reference day, which may be that day itself. Components number Sunday as 0 and QDate as 7,
    // hence the conversion.
    if (forwardOnly && weekday && !components.isCertain(C::Day) && !components.isCertain(C::Month)) {
        const int mondayFirst = *weekday == 0 ? 7 : *weekday;
        const QTime time = date.time();
        return localDateTimeAt(nextOnOrAfter(referenceDay, mondayFirst),
                               QTime(time.hour(), time.minute(), time.second()));
    }
    // A day and month without a certain year moves on a year at a time while it lies before the
    // reference day, at most three times. With 10 May 2025 as reference, 3 March 2025 becomes 3
    // March 2026.
    if (components.isCertain(C::Month) && !components.isCertain(C::Year)) {
        QDateTime moved = date;
        for (int step = 0; step < 3 && moved.date() < referenceDay; ++step) {
            moved = localDateTimeAt(sameDayInNextYearWithIt(moved.date()), moved.time());
        }
        return moved;
    }
    return date;
}

TitleDates parseDatesInTitle(const QString &text, const QDateTime &nowAnyZone,
                             const NaturalLanguageOptions &options, const TitleDateContext &context)
{
    // Days are compared throughout in local time, so `now` is converted before its date is read.
    const QDateTime now = nowAnyZone.toLocalTime();
    std::vector<Candidate> candidates;
    const DropRules rules(context);
    for (const ParsedResult &result : runTitleDateParser(text, now, options)) {
        if (auto candidate = candidateOf(result, text, now, options, context, rules)) {
            candidates.push_back(std::move(*candidate));
        }
    }
    // From here on candidates must not grow: this iterator and the pointers taken below refer to
    // its elements.
    const auto firstDate = std::find_if(candidates.begin(), candidates.end(),
                                        [](const Candidate &candidate) { return candidate.isDate; });
    std::optional<Candidate> weekend;
    if (firstDate == candidates.end()) {
        weekend = weekendCandidate(text, now, rules);
    }

    TitleDates found;
    // Phrases that did not supply the final date are reported as well, in parser order.
    for (const Candidate &candidate : candidates) {
        found.spans.push_back(candidate.token);
    }
    if (context.cutoff) {
        found.warnings.push_back(NaturalLanguageWarning::relativeOffsetUnsupported);
    }
    const Candidate *primary = firstDate != candidates.end() ? &*firstDate : (weekend ? &*weekend : nullptr);
    if (!primary) {
        // No phrase names a day. The first one with a time supplies the value, or else the first
        // candidate; hasDate is not set on this path.
        const auto timed = std::find_if(candidates.begin(), candidates.end(),
                                        [](const Candidate &candidate) { return candidate.token.hasTime; });
        const Candidate *source = timed != candidates.end() ? &*timed
                                  : candidates.empty()      ? nullptr
                                                            : &candidates.front();
        if (source) {
            found.date = source->token.value;
        }
        found.hasTime = timed != candidates.end();
        return found;
    }

    std::vector<const Candidate *> dateList;
    // A list takes in every dated phrase or none. In "mon, wed and review fri" the last gap is not
    // a plain separator, so the list is emptied and just the first date counts. A repeat rules
    // lists out.
    if (!context.hasRule) {
        for (const Candidate &candidate : candidates) {
            if (candidate.isDate) {
                dateList.push_back(&candidate);
            }
        }
        if (dateList.size() < 2 || !formsDateList(text, dateList)) {
            dateList.clear();
        }
    }

    // The primary date's own time comes first. Next is the last list entry's, so "mon, wed and fri
    // at 9am" puts 9:00 on all three. Otherwise the first time-only phrase after the primary date
    // is used; one typed before it is not.
    const Candidate *timeSource = nullptr;
    if (primary->token.hasTime) {
        timeSource = primary;
    } else if (!dateList.empty() && dateList.back()->token.hasTime) {
        timeSource = dateList.back();
    } else {
        for (const Candidate &candidate : candidates) {
            if (candidate.token.start >= primary->token.end && !candidate.isDate && candidate.token.hasTime) {
                timeSource = &candidate;
                break;
            }
        }
    }
    const std::optional<QDateTime> sourceTime =
        timeSource ? timeSource->token.value : std::optional<QDateTime>();

    found.date = withTimeOf(*primary->token.value, sourceTime);
    found.hasDate = true;
    found.hasTime = timeSource != nullptr;
    constexpr std::size_t maxDates = 8;
    // Eight dates are still accepted, the first in found.date and seven more in found.dates. With
    // nine, just the first is kept and the warning says so.
    if (dateList.size() > maxDates) {
        found.warnings.push_back(NaturalLanguageWarning::tooManyDates);
    } else {
        for (std::size_t i = 1; i < dateList.size(); ++i) {
            found.dates.push_back(withTimeOf(*dateList[i]->token.value, sourceTime));
        }
    }
    // The range end is a day, so its clock time is cut to midnight. It is not reported beside a
    // repeat.
    if (!context.hasRule && primary->endDate) {
        found.rangeEnd = startOfDay(*primary->endDate);
    }
    // The weekend phrase was never among the candidates, so its span is added here, after the
    // others and not in title order.
    if (weekend && primary == &*weekend) {
        found.spans.push_back(weekend->token);
    }
    return found;
}

} // namespace quellory
