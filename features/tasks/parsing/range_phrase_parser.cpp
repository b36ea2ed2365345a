/*
 * Finds the phrases in a task title that bound it in time (a start, an end, a length, a deadline)
 * and turns them into calendar days plus the stretches of text they cover. parseDurationAndRange
 * drives the work: forEachKeyword picks the keyword matches worth trying, and readDateAfter reads
 * the date that follows one. Order matters, since the until search begins where the start phrase
 * ends, and a duration is looked for only while no until day is known. Returned positions refer to
 * the whole title, so whatever is read from a window is shifted back.
 */
#include "features/tasks/parsing/range_phrase_parser.h"
#include "platform/dateparse/quick_match.h"

#include "features/tasks/parsing/title_date_parser.h"

#include <algorithm>

namespace quellory {

namespace {

using C = DateComponent;

QRegularExpression caseInsensitive(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// A keyword's pattern and the words every match of it holds.
struct Keyword {
    QRegularExpression pattern;
    // Checked before the pattern runs, so a word the pattern accepts but the triggers lack would
    // hide its matches.
    Triggers triggers;
};

// The pattern takes the blanks after the keyword too, so capturedEnd() is where the date text
// begins: 9 for "starting friday".
const Keyword &startKeyword()
{
    static const Keyword keyword{
        caseInsensitive(QStringLiteral("\\b(?:starting(?:\\s+on|\\s+from)?|beginning(?:\\s+on)?|from)\\s+")),
        Triggers({{"starting", "beginning", "from"}})};
    return keyword;
}

// Triggers may be fragments: "til" sits in until and till, "end" in ending and ends.
const Keyword &untilKeyword()
{
    static const Keyword keyword{
        caseInsensitive(
            QStringLiteral("\\b(?:until|till|til|thru|through|ending(?:\\s+on)?|ends(?:\\s+on)?|to)\\s+")),
        Triggers({{"til", "thru", "through", "end", "to"}})};
    return keyword;
}

// An optional "due" belongs to the match, so the span of "due by friday" begins at "due".
const Keyword &deadlineKeyword()
{
    static const Keyword keyword{caseInsensitive(QStringLiteral("\\b(?:due\\s+)?by\\s+")),
                                 Triggers({{"by"}})};
    return keyword;
}

// How far after a keyword the date-word test looks.
constexpr qsizetype kDateWordWindow = 24;

// Ranges are half-open: one from 6 to 17 holds 6 but not 17.
bool insideOccupied(qsizetype position, const std::vector<TextRange> &occupied)
{
    return std::any_of(occupied.begin(), occupied.end(), [&](const TextRange &range) {
        return range.start <= position && range.end > position;
    });
}

// The keyword matches worth reading a date after, in order; stops at the cutoff.
template <typename Visit>
void forEachKeyword(const QString &text, const Keyword &keyword, qsizetype from,
                    const std::vector<TextRange> &occupied, std::optional<qsizetype> cutoff, Visit visit)
{
    if (!keyword.triggers.mayMatch(TriggerScan::of(text)) || !quickMatches(keyword.pattern, text, from)) {
        return;
    }
    for (auto it = keyword.pattern.globalMatch(text, from); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Matches come in text order, so once one ends past the cutoff the later ones do too.
        // Ending exactly at the cutoff is allowed.
        if (cutoff && *cutoff < match.capturedEnd()) {
            return;
        }
        // A rejected keyword is skipped rather than ending the walk, since a later one may still
        // lead a date. The word test spares the date parser from titles such as "talk to bob".
        if (insideOccupied(match.capturedStart(), occupied) ||
            !hasDateWord(text.mid(match.capturedEnd(), kDateWordWindow))) {
            continue;
        }
        if (visit(match)) {
            return;
        }
    }
}

// span.end repeats date.end, so code that shortens one must shorten the other.
struct PhraseFound {
    PhraseDate date;
    NaturalLanguageToken span;
};

// Takes the first keyword whose date can be read. In "talk to bob to friday" the first "to" fails
// because a name stands before the day, and the second one is used.
std::optional<PhraseFound> findPhraseDate(const QString &text, const Keyword &keyword,
                                          NaturalLanguageTokenType kind, qsizetype from, const QDateTime &now,
                                          const NaturalLanguageOptions &options,
                                          const std::vector<TextRange> &occupied,
                                          std::optional<qsizetype> cutoff)
{
    std::optional<PhraseFound> found;
    forEachKeyword(text, keyword, from, occupied, cutoff, [&](const QRegularExpressionMatch &match) {
        const auto date = readDateAfter(text, match.capturedEnd(), now, options);
        // The keyword may end before the cutoff while its date runs past it, so the date's end
        // needs its own check.
        if (!date || (cutoff && *cutoff < date->end)) {
            return false;
        }
        found = PhraseFound{*date, {match.capturedStart(), date->end, kind, std::nullopt, false}};
        return true;
    });
    return found;
}

// Tells a title with no start phrase from one whose start keyword leads something date-like that
// readDateAfter cannot read. A readable date that merely ends past the cutoff does not count as
// unreadable.
bool unreadableStartPhrase(const QString &text, const QDateTime &now, const NaturalLanguageOptions &options,
                           const std::vector<TextRange> &occupied, std::optional<qsizetype> cutoff)
{
    bool unreadable = false;
    forEachKeyword(text, startKeyword(), 0, occupied, cutoff, [&](const QRegularExpressionMatch &match) {
        unreadable = !readDateAfter(text, match.capturedEnd(), now, options).has_value();
        return unreadable;
    });
    return unreadable;
}

// Reads a bare ordinal such as "the 15th" as the next such day, today included. The suffix is
// required, so a plain number is left to the date parser.
std::optional<PhraseDate> readDayOfMonthAfter(const QString &rest, qsizetype p, QDate today)
{
    static const QRegularExpression dayOfMonth =
        caseInsensitive(QStringLiteral("^\\s*(?:the\\s+)?(\\d{1,2})(?:st|nd|rd|th)\\b"));
    const QRegularExpressionMatch match = quickMatch(dayOfMonth, rest);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int day = match.captured(1).toInt();
    constexpr int kMonthsAhead = 12;
    // On June 20, "15th" gives June 15 first, which has passed, then July 15. Months without the
    // day are skipped, so "31st" on June 10 gives July 31. A day of 0 never enters the loop, and
    // one such as 45 runs out of months.
    for (int step = 0; step <= kMonthsAhead && day >= 1; ++step) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(step);
        const QDate candidate(month.year(), month.month(), day);
        if (candidate.isValid() && candidate >= today) {
            return PhraseDate{candidate, p + match.capturedEnd(), std::nullopt};
        }
    }
    return std::nullopt;
}

// The day a date-parser result names, moved forward like a title date; none when it states no day.
std::optional<QDate> phraseDay(const DateComponents &components, QDate reference, bool forwardOnly)
{
    // A result that states only a time, such as "5pm", names no day of its own.
    if (!components.isCertain(C::Day) && !components.isCertain(C::Month) &&
        !components.isCertain(C::Weekday)) {
        return std::nullopt;
    }
    const QDateTime date = toLocalDateTime(components);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return adjustDateForward(components, date, reference, forwardOnly).date();
}

} // namespace

// The words are matched as beginnings, so "mar" accepts "march" but also "market". That is enough
// for a filter, because readDateAfter makes the real decision; a word missing here hides its
// phrases altogether.
bool hasDateWord(const QString &text)
{
    static const QRegularExpression dateWord = caseInsensitive(QStringLiteral(
        "\\d|\\b(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec|mon|tue|wed|thu|fri|sat|sun|"
        "today|tomorrow|yesterday|tonight|tod|tom|tmr|tmrw|next|last|this|coming|end|eod|eow|eom|"
        "noon|midnight|weekend|morning|afternoon|evening|night|in)"));
    return quickMatches(dateWord, text);
}

std::optional<PhraseDate> readDateAfter(const QString &text, qsizetype p, const QDateTime &now,
                                        const NaturalLanguageOptions &options)
{
    // Only a date right at p counts, so the parser sees a window: every keyword then costs the same, however
    // long the title.
    constexpr qsizetype kDateWindow = 64;
    const QString rest = text.mid(p, kDateWindow);
    const QDate today = now.date();
    if (auto day = readDayOfMonthAfter(rest, p, today)) {
        return day;
    }
    const std::vector<ParsedResult> results = runTitleDateParser(rest, now, options);
    if (results.empty()) {
        return std::nullopt;
    }
    const ParsedResult &first = results.front();
    static const QRegularExpression lead = caseInsensitive(QStringLiteral("^\\s*(?:the\\s+)?$"));
    // Only blanks and one "the" may stand between p and the date. A date further on belongs to
    // other words of the title.
    if (!quickMatches(lead, QStringView(rest).left(first.index))) {
        return std::nullopt;
    }
    static const QRegularExpression backOrAhead =
        caseInsensitive(QStringLiteral("\\b(?:next|last|previous)\\b"));
    // Next, last and previous state their own direction, so their dates are not forced forward.
    // The same flag serves both ends of a range.
    const bool forwardOnly = !quickMatches(backOrAhead, first.text);
    PhraseDate found;
    // first.index counts from the window's start. In "by friday", p is 3 and "friday" is six long,
    // so the end is 9.
    found.end = p + first.index + first.text.size();
    // A week count goes before the parsed day and is counted from today: 2 weeks is 14 days on.
    if (const auto weeks = weeksAhead(first.text)) {
        found.date = today.addDays(7LL * *weeks);
    } else if (const auto day = phraseDay(first.start, today, forwardOnly)) {
        found.date = *day;
    } else {
        return std::nullopt;
    }
    if (first.end) {
        found.endDate = phraseDay(*first.end, today, forwardOnly);
    }
    return found;
}

// The first day counts as part of the duration, hence the one day taken off: 3 days from the 10th
// end on the 12th, and 2 weeks from the 1st end on the 14th. Counts are expected to be at least 1.
QDate lastDayOfDuration(QDate firstDay, const RepeatDuration &duration)
{
    constexpr int kDaysInWeek = 7;
    constexpr int kMonthsInYear = 12;
    switch (duration.unit) {
    case DurationUnit::day:
        return firstDay.addDays(duration.count - 1);
    case DurationUnit::week:
        return firstDay.addDays(qint64(kDaysInWeek) * duration.count - 1);
    // addMonths clamps before the day is taken off: January 31 plus one month is February 28 in a
    // common year, giving February 27.
    case DurationUnit::month:
        return firstDay.addMonths(duration.count).addDays(-1);
    case DurationUnit::year:
        return firstDay.addMonths(kMonthsInYear * duration.count).addDays(-1);
    }
    return firstDay;
}

namespace {

// Only the first "for" phrase is considered; if it ends past the cutoff there is no duration.
std::optional<std::pair<RepeatDuration, NaturalLanguageToken>> findDuration(const QString &text,
                                                                            std::optional<qsizetype> cutoff)
{
    static const QRegularExpression duration = caseInsensitive(QStringLiteral(
        "\\bfor\\s+(\\d{1,3}|an?|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)"
        "\\s+(day|week|month|year)s?\\b"));
    static const Triggers triggers({{"for"}, {"day", "week", "month", "year"}});
    if (!triggers.mayMatch(TriggerScan::of(text))) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match = quickMatch(duration, text);
    if (!match.hasMatch() || (cutoff && *cutoff < match.capturedEnd())) {
        return std::nullopt;
    }
    static const std::pair<const char *, DurationUnit> units[] = {{"day", DurationUnit::day},
                                                                  {"week", DurationUnit::week},
                                                                  {"month", DurationUnit::month},
                                                                  {"year", DurationUnit::year}};
    const QString unitText = match.captured(2).toLower();
    // The pattern's second group can only be one of the four units, with the plural s left outside
    // it, so the search finds an entry. A unit added to the pattern needs a row in the table, as
    // the result is dereferenced unchecked.
    const auto unit = std::find_if(std::begin(units), std::end(units),
                                   [&](const auto &entry) { return unitText == QLatin1String(entry.first); });
    return std::pair{RepeatDuration{countWordValue(match.captured(1)), unit->second},
                     NaturalLanguageToken{match.capturedStart(), match.capturedEnd(),
                                          NaturalLanguageTokenType::recurrenceBound, std::nullopt, false}};
}

// The date parser reads "monday until june 30" as one range. The start phrase ends before the until word, so
// that the end is read (and, when it lies before the start, dropped) as an until phrase of its own.
void endStartBeforeUntilWord(const QString &text, PhraseFound &start)
{
    // Without an end day the parser read no range, so there is nothing to cut.
    if (!start.date.endDate) {
        return;
    }
    // The span begins at the keyword, so matching again from there recovers where its date text
    // starts.
    const qsizetype keywordEnd = quickMatch(startKeyword().pattern, text, start.span.start).capturedEnd();
    const QRegularExpressionMatch until = quickMatch(untilKeyword().pattern, text, keywordEnd);
    if (!until.hasMatch() || until.capturedStart() >= start.span.end) {
        return;
    }
    qsizetype end = until.capturedStart();
    // In "starting monday until june 30" the until word is at 16; dropping the blank before it
    // ends the start phrase at 15.
    while (end > keywordEnd && text.at(end - 1).isSpace()) {
        --end;
    }
    start.date.end = end;
    // Cleared so that the caller does not take the end from here as well as from the until phrase.
    start.date.endDate.reset();
    start.span.end = end;
}

// The earliest day on or after day that falls on one of the weekdays (0 Monday).
QDate onRuleWeekday(QDate day, const RecurrenceHint &rule)
{
    if (!rule.weekdays || rule.weekdays->empty()) {
        return day;
    }
    constexpr int kDaysInWeek = 7;
    // Seven steps meet each weekday once. For a Wednesday and a Monday rule, step 5 is the answer.
    for (int step = 0; step < kDaysInWeek; ++step) {
        const QDate candidate = day.addDays(step);
        // Qt numbers weekdays from 1 for Monday, the rule from 0.
        const int weekday = candidate.dayOfWeek() - 1;
        if (std::find(rule.weekdays->begin(), rule.weekdays->end(), weekday) != rule.weekdays->end()) {
            return candidate;
        }
    }
    return day;
}

} // namespace

RangeOutcome parseDurationAndRange(const QString &text, const QDateTime &nowAnyZone,
                                   const NaturalLanguageOptions &options,
                                   const std::vector<TextRange> &occupied,
                                   const std::optional<RecurrenceHint> &rule, std::optional<qsizetype> cutoff)
{
    // "Today" must be the user's local day, so the zone is changed before a date is taken from it.
    const QDateTime now = nowAnyZone.toLocalTime();
    RangeOutcome outcome;
    if (rule) {
        auto start = findPhraseDate(text, startKeyword(), NaturalLanguageTokenType::start, 0, now, options,
                                    occupied, cutoff);
        if (start) {
            endStartBeforeUntilWord(text, *start);
        }
        // After a start that cannot be read, the until search is skipped, since a "to" that
        // follows may belong to that same phrase.
        const bool unreadableStart = !start && unreadableStartPhrase(text, now, options, occupied, cutoff);
        std::optional<PhraseFound> until;
        if (!unreadableStart) {
            until = findPhraseDate(text, untilKeyword(), NaturalLanguageTokenType::recurrenceBound,
                                   start ? start->span.end : 0, now, options, occupied, cutoff);
        }
        if (start) {
            // Only the day moves to a weekday of the rule; the span still covers the words as
            // written.
            outcome.start = onRuleWeekday(start->date.date, *rule);
            outcome.spans.push_back(start->span);
        }
        if (until) {
            outcome.until = until->date.date;
            outcome.spans.push_back(until->span);
        } else if (start && start->date.endDate) {
            // A range joined without an until word keeps its end day on the start phrase, whose
            // span already covers it.
            outcome.until = start->date.endDate;
        }
        // An until day wins over a duration, whose words then get no span.
        if (!outcome.until) {
            if (auto duration = findDuration(text, cutoff)) {
                outcome.duration = duration->first;
                outcome.spans.push_back(duration->second);
            }
        }
    }
    // Read with or without a rule, and added last to keep the order of spans that RangeOutcome
    // states.
    if (const auto deadline = findPhraseDate(text, deadlineKeyword(), NaturalLanguageTokenType::deadline, 0,
                                             now, options, occupied, cutoff)) {
        outcome.deadline = deadline->date.date;
        outcome.spans.push_back(deadline->span);
    }
    return outcome;
}

} // namespace quellory
