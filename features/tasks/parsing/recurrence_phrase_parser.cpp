/*
 * Turns a repeat phrase in a task title, such as "every other friday" or "monthly", into a
 * RecurrenceHint and the text spans it was read from. searchRules tries the rule functions in a
 * fixed order, with phrases that carry more detail ahead of the plain ones they contain, and stops
 * at the first that answers with a rule or an unreadable range. Slightly misspelt frequency words
 * are tried last. parseRecurrencePhrase wraps that search, adds a warning when a repeat word led
 * to no rule, and applies the cutoff. Weekdays are numbered from 0 for Monday throughout, so Qt's
 * 1 to 7 is shifted wherever the two meet.
 */
#include "features/tasks/parsing/recurrence_phrase_parser.h"
#include "platform/dateparse/english_words.h"
#include "platform/dateparse/quick_match.h"

#include "features/tasks/parsing/title_date_parser.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

namespace quellory {

namespace {

using Match = QRegularExpressionMatch;
using RuleResult = std::optional<RecurrenceOutcome>;

// Counts may have three digits, so "every 500 days" is brought down to 365.
constexpr int kMaxInterval = 365;

// This and the pieces below are pattern text to be joined into larger patterns.
const QString kLead = QStringLiteral("(?:every|each|ev)");
// Carries its own word end but no word start, so the pattern around it must supply the left edge.
const QString kWeekdayWord =
    QStringLiteral("(?:mondays?|tuesdays?|wednesdays?|thursdays?|fridays?|saturdays?|sundays?|"
                   "mon|tues?|weds?|thurs?|thu|fri|sat|sun)\\b");
// Holds both list and range joiners, so one pattern takes "mon, wed" and "mon to wed";
// expandWeekdayRange tells them apart afterwards.
const QString kWeekdayJoiner = QStringLiteral("(?:,|and|or|&|to|through|thru|-)");
// The order gives the values: numberWordValue counts positions after the first entry. Being a bare
// alternation, it must be put in a group when used.
const QString kNumberWords =
    QStringLiteral("an?|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve");
// Built from kNumberWords and so must stay below it, because globals in one file are initialised
// from top to bottom.
const QString kCountWords = QStringLiteral("other|\\d{1,3}(?:st|nd|rd|th)?|") + kNumberWords +
                            QStringLiteral("|first|second|third|fourth|fifth|last");

QRegularExpression caseInsensitive(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// The first three letters decide, so "thu", "thurs" and "Thursdays" all give 3. Any other word
// gives -1, which is why callers pass only text that kWeekdayWord has matched.
int weekdayIndex(const QString &word)
{
    static const QStringList prefixes = {QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
                                         QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"),
                                         QStringLiteral("sun")};
    return static_cast<int>(prefixes.indexOf(english::foldedWord(word.left(3))));
}

// Every weekday word of text, as written.
std::vector<int> weekdaysIn(const QString &text)
{
    static const QRegularExpression word = caseInsensitive(QStringLiteral("\\b") + kWeekdayWord);
    std::vector<int> weekdays;
    if (!quickMatches(word, text)) {
        return weekdays;
    }
    // Order and repeats are kept: "fri to mon" gives 4, 0, and expandWeekdayRange needs to know
    // which day came first.
    for (auto it = word.globalMatch(text); it.hasNext();) {
        weekdays.push_back(weekdayIndex(it.next().captured()));
    }
    return weekdays;
}

// Accepts a, an, one to twelve, or plain digits. A number with a suffix, such as "3rd", gives
// none; repeatCountWord strips the suffix first.
std::optional<int> numberWordValue(const QString &word)
{
    // mid(1) drops "an?", which is pattern text and not a word; "one" is then at 0 and "twelve" at
    // 11.
    static const QStringList words = kNumberWords.split(QLatin1Char('|')).mid(1);
    const QString lower = english::foldedWord(word);
    if (lower == QLatin1String("a") || lower == QLatin1String("an")) {
        return 1;
    }
    if (const qsizetype index = words.indexOf(lower); index >= 0) {
        return static_cast<int>(index) + 1;
    }
    bool ok = false;
    const int value = lower.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

NaturalLanguageToken recurrenceSpan(qsizetype start, qsizetype end)
{
    return {start, end, NaturalLanguageTokenType::recurrence, std::nullopt, false};
}

// The source text and the single span cover the same stretch, the whole match.
RecurrenceOutcome ruleOver(const Match &match, RecurrenceHint rule)
{
    rule.sourceText = match.captured();
    return {std::move(rule), {recurrenceSpan(match.capturedStart(), match.capturedEnd())}, {}, std::nullopt};
}

// For a phrase that is recognised but cannot be kept as a rule. It is still a result, so
// searchRules stops instead of letting a later pattern read part of the same words.
RecurrenceOutcome unreadableOver(qsizetype start, qsizetype end)
{
    return {std::nullopt, {}, {}, TextRange{start, end}};
}

RecurrenceHint makeRule(RecurrenceFrequencyHint frequency, int interval)
{
    RecurrenceHint rule;
    rule.frequency = frequency;
    rule.interval = interval;
    return rule;
}

// Tells an optional group that took no part in the match from one that did; repeatCountWord reads
// the missing one as a count of 1.
std::optional<QString> capturedGroup(const Match &match, int group)
{
    return match.capturedStart(group) < 0 ? std::nullopt : std::optional<QString>(match.captured(group));
}

// Monthly on the Nth weekday, anchored at its next occurrence.
RecurrenceHint nthWeekdayRule(int interval, int ordinal, int weekday, const QDateTime &now)
{
    RecurrenceHint rule = makeRule(RecurrenceFrequencyHint::monthly, interval);
    rule.weekdays = std::vector<int>{weekday};
    rule.weekOrdinal = ordinal;
    // Without a coming date the rule is still returned, only with no anchor.
    if (const auto day = nextNthWeekdayDate(ordinal, weekday, now.date())) {
        rule.anchor = localDateTimeAt(*day, QTime(0, 0));
    }
    return rule;
}

// RecurrenceHint holds week ordinals 1 to 4 and -1, so a fifth weekday is reported as unreadable.
constexpr int kFifth = 5;

// Reads "every 2 months on the last friday" as interval 2, ordinal -1 and weekday 4.
RuleResult nthWeekdayOfMonths(const QString &text, const QDateTime &now)
{
    static const QRegularExpression pattern = caseInsensitive(
        QStringLiteral("\\b") + kLead + QStringLiteral("\\s+(?:(\\d{1,3}|") + kNumberWords +
        QStringLiteral(")\\s+)?months?\\s+on\\s+the\\s+(first|second|third|fourth|fifth|last|1st|2nd|3rd|4th|"
                       "5th)\\s+(") +
        kWeekdayWord + QStringLiteral(")"));
    const Match match = quickMatch(pattern, text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int ordinal = ordinalWord(match.captured(2)).value_or(1);
    if (ordinal == kFifth) {
        return unreadableOver(match.capturedStart(), match.capturedEnd());
    }
    // A missing count is captured as empty text, which has no number value and so becomes 1. The
    // clamp also lifts a written 0 to 1.
    const int interval = std::clamp(numberWordValue(match.captured(1)).value_or(1), 1, kMaxInterval);
    return ruleOver(match, nthWeekdayRule(interval, ordinal, weekdayIndex(match.captured(3)), now));
}

// Both forms become a weekly rule on listed days: Monday to Friday, or Saturday and Sunday.
RuleResult weekdaysOrWeekend(const QString &text)
{
    static const QRegularExpression pattern =
        caseInsensitive(QStringLiteral("\\b(?:every|each|ev)\\s+(weekday|weekend)s?\\b"));
    const Match match = quickMatch(pattern, text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    RecurrenceHint rule = makeRule(RecurrenceFrequencyHint::weekly, 1);
    const bool weekend = match.captured(1).compare(QLatin1String("weekend"), Qt::CaseInsensitive) == 0;
    rule.weekdays = weekend ? std::vector<int>{5, 6} : std::vector<int>{0, 1, 2, 3, 4};
    return ruleOver(match, std::move(rule));
}

// The count word has two readings. "every 2nd tuesday" is weekly with interval 2, while "every 2nd
// tuesday of the month" is monthly with ordinal 2.
RuleResult weekdayList(const QString &text, const QDateTime &now)
{
    static const QRegularExpression pattern =
        caseInsensitive(QStringLiteral("\\b") + kLead + QStringLiteral("\\s+(?:(") + kCountWords +
                        QStringLiteral(")\\s+)?(") + kWeekdayWord + QStringLiteral(")(?:\\s*") +
                        kWeekdayJoiner + QStringLiteral("\\s*") + kWeekdayWord +
                        QStringLiteral(")*(?:\\s+of\\s+(?:the|every|each)\\s+month)?"));
    const Match match = quickMatch(pattern, text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const std::optional<QString> count = capturedGroup(match, 1);
    // 0 when the count is no ordinal.
    const int ordinal = count ? ordinalWord(*count).value_or(0) : 0;
    // Skip the count word so a number never reads as a weekday.
    const QString weekdayText = match.captured().mid(match.capturedStart(2) - match.capturedStart());
    // The pattern requires at least one weekday, so this list is never empty and front() below is
    // valid.
    const std::vector<int> written = weekdaysIn(weekdayText);
    // "last" means nothing as a weekly interval, so "every last friday" is monthly even without
    // the word month.
    const bool monthly =
        ordinal != 0 && (match.captured().contains(QLatin1String("month"), Qt::CaseInsensitive) || ordinal == -1);
    if (monthly) {
        const std::set<int> distinct(written.begin(), written.end());
        // A monthly rule is built from one weekday, so "every first mon and tue of the month" is
        // unreadable. Naming the same day twice does no harm, as the set merges the two.
        if (distinct.size() > 1 || ordinal == kFifth) {
            return unreadableOver(match.capturedStart(), match.capturedEnd());
        }
        return ruleOver(match, nthWeekdayRule(1, ordinal, written.front(), now));
    }
    // Here an ordinal serves as the interval: "every third friday" is every 3 weeks.
    RecurrenceHint rule = makeRule(RecurrenceFrequencyHint::weekly, repeatCountWord(count));
    rule.weekdays = expandWeekdayRange(written, weekdayText);
    return ruleOver(match, std::move(rule));
}

constexpr int kLastDayOfMonth = 31;

// Takes both word orders, "on the 15th of every month" and "every month on the 15th", with the
// suffix optional.
RuleResult dayOfMonth(const QString &text, const QDateTime &now)
{
    static const std::array patterns = {
        caseInsensitive(
            QStringLiteral("\\bon\\s+the\\s+(\\d{1,2})(?:st|nd|rd|th)?\\s+of\\s+every\\s+month\\b")),
        caseInsensitive(
            QStringLiteral("\\b(?:every|each|ev)\\s+month\\s+on\\s+the\\s+(\\d{1,2})(?:st|nd|rd|th)?\\b")),
    };
    for (const QRegularExpression &pattern : patterns) {
        const Match match = quickMatch(pattern, text);
        if (!match.hasMatch()) {
            continue;
        }
        const int day = match.captured(1).toInt();
        // Two digits allow 0 and 32 to 99. Returning no result for them would let unitRule read
        // just "every month" and lose the day.
        if (day < 1 || day > kLastDayOfMonth) {
            return unreadableOver(match.capturedStart(), match.capturedEnd());
        }
        RecurrenceHint rule = makeRule(RecurrenceFrequencyHint::monthly, 1);
        // Kept as written, even when 31 exceeds some months; only the anchor is fitted to its
        // month.
        rule.dayOfMonth = day;
        // The first time is that day's next coming, so "every month on the 1st" is first due on the 1st.
        rule.anchor = localDateTimeAt(nextMonthDayDate(day, now.date()), QTime(0, 0));
        return ruleOver(match, std::move(rule));
    }
    return std::nullopt;
}

// Night is what remains after the other three, so the word must come from the pattern in
// timeOfDay.
QTime dayPartTime(const QString &word, const NaturalLanguageOptions &options)
{
    const QString lower = word.toLower();
    if (lower == QLatin1String("morning")) {
        return options.morning;
    }
    if (lower == QLatin1String("afternoon")) {
        return options.afternoon;
    }
    if (lower == QLatin1String("evening")) {
        return options.evening;
    }
    return options.night;
}

// A part of the day becomes a daily rule at the time the user has set for it: with the default
// options "every evening" is daily at 18:00.
RuleResult timeOfDay(const QString &text, const NaturalLanguageOptions &options)
{
    static const QRegularExpression pattern =
        caseInsensitive(QStringLiteral("\\b(?:every|each|ev)\\s+(morning|afternoon|evening|night)s?\\b"));
    const Match match = quickMatch(pattern, text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    RecurrenceHint rule = makeRule(RecurrenceFrequencyHint::daily, 1);
    rule.timeOfDay = dayPartTime(match.captured(1), options);
    return ruleOver(match, std::move(rule));
}

// Reads "every jan 5" or "yearly on 5 march". Only the date group goes to the date parser, without
// the repeat words in front of it.
RuleResult yearlyDate(const QString &text, const QDateTime &now, const NaturalLanguageOptions &options)
{
    static const QString month =
        QStringLiteral("(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\\.?");
    static const QString day = QStringLiteral("\\d{1,2}(?:st|nd|rd|th)?");
    static const QRegularExpression pattern = caseInsensitive(
        QStringLiteral("\\b(?:(?:every|each|ev)\\s+(?:year\\s+on\\s+)?|(?:annually|yearly)\\s+on\\s+)((?:") +
        month + QStringLiteral("\\s+") + day + QStringLiteral("|") + day + QStringLiteral("\\s+") + month +
        QStringLiteral("))"));
    const Match match = quickMatch(pattern, text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const std::vector<ParsedResult> results = runTitleDateParser(match.captured(1), now, options);
    // The month pattern accepts any letters after the first three, so the text may turn out to be
    // no date. The search then goes on to the later rules.
    if (results.empty()) {
        return std::nullopt;
    }
    const QDateTime date = toLocalDateTime(results.front().start);
    if (!date.isValid()) {
        return std::nullopt;
    }
    // Forward only, because the anchor stands for the first occurrence still to come.
    const QDateTime forward = adjustDateForward(results.front().start, date, now.date(), true);
    RecurrenceHint rule = makeRule(RecurrenceFrequencyHint::yearly, 1);
    rule.anchor = localDateTimeAt(forward.date(), QTime(0, 0));
    return ruleOver(match, std::move(rule));
}

// Year is what remains after the other three units of the pattern in unitRule.
RecurrenceFrequencyHint unitFrequency(const QString &unit)
{
    const QString lower = unit.toLower();
    if (lower == QLatin1String("day")) {
        return RecurrenceFrequencyHint::daily;
    }
    if (lower == QLatin1String("week")) {
        return RecurrenceFrequencyHint::weekly;
    }
    if (lower == QLatin1String("month")) {
        return RecurrenceFrequencyHint::monthly;
    }
    return RecurrenceFrequencyHint::yearly;
}

// Blanks after the lead are optional, so "everyday" counts as "every day". A weekday list after
// "on" is looked for separately, directly behind the match.
RuleResult unitRule(const QString &text)
{
    static const QRegularExpression pattern =
        caseInsensitive(QStringLiteral("\\b") + kLead + QStringLiteral("\\s*(?:(") + kCountWords +
                        QStringLiteral(")\\s+)?(day|week|month|year)s?\\b"));
    static const QRegularExpression onPart =
        caseInsensitive(QStringLiteral("^[\\s,]*(on\\s+(") + kWeekdayWord + QStringLiteral("(?:\\s*") +
                        kWeekdayJoiner + QStringLiteral("\\s*") + kWeekdayWord + QStringLiteral(")*))"));
    const Match match = quickMatch(pattern, text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const RecurrenceFrequencyHint frequency = unitFrequency(match.captured(2));
    const qsizetype rest = match.capturedEnd();
    // Positions in this match count from the end of the first one, so rest is added wherever they
    // are used.
    const Match on = onPart.match(QStringView(text).mid(rest));
    // "every month on friday" does not say which Friday, and a daily or yearly rule does not fit a
    // weekday list either. The unreadable range covers both parts, so that neither is read alone.
    if (on.hasMatch() && frequency != RecurrenceFrequencyHint::weekly) {
        return unreadableOver(match.capturedStart(), rest + on.capturedEnd());
    }
    RecurrenceOutcome outcome =
        ruleOver(match, makeRule(frequency, repeatCountWord(capturedGroup(match, 1))));
    if (on.hasMatch()) {
        const QString weekdayText = on.captured(2);
        outcome.rule->weekdays = expandWeekdayRange(weekdaysIn(weekdayText), weekdayText);
        // Group 1 starts at "on", leaving out the comma and blanks before it. "every week, on mon
        // and thu" gets spans 0 to 10 and 12 to 26.
        outcome.spans.push_back(recurrenceSpan(rest + on.capturedStart(1), rest + on.capturedEnd(1)));
        // The source text, unlike the spans, is one unbroken stretch that includes what stands
        // between the two parts.
        outcome.rule->sourceText =
            text.mid(match.capturedStart(), rest + on.capturedEnd() - match.capturedStart());
    }
    return outcome;
}

// The rule of a frequency word; biweekly and fortnight(ly) are every two weeks, quarterly every three months.
RecurrenceHint frequencyWordRule(const QString &word)
{
    using F = RecurrenceFrequencyHint;
    const QString lower = word.toLower();
    if (lower == QLatin1String("daily")) {
        return makeRule(F::daily, 1);
    }
    if (lower == QLatin1String("weekly")) {
        return makeRule(F::weekly, 1);
    }
    if (lower == QLatin1String("monthly")) {
        return makeRule(F::monthly, 1);
    }
    if (lower == QLatin1String("quarterly")) {
        return makeRule(F::monthly, 3);
    }
    if (lower == QLatin1String("yearly") || lower == QLatin1String("annually")) {
        return makeRule(F::yearly, 1);
    }
    // Whatever was not matched above lands here, so a word added to the pattern in frequencyWord
    // needs its own branch unless it means every two weeks.
    return makeRule(F::weekly, 2);
}

// Differs from ruleOver in leaving sourceText unset.
RecurrenceOutcome ruleWithoutSource(qsizetype start, qsizetype end, RecurrenceHint rule)
{
    return {std::move(rule), {recurrenceSpan(start, end)}, {}, std::nullopt};
}

// The lead is optional, so "weekly" inside "write weekly report" is enough for a rule.
RuleResult frequencyWord(const QString &text)
{
    static const QRegularExpression pattern =
        caseInsensitive(QStringLiteral("\\b(?:(?:every|each|ev)\\s+)?(bi-?weekly|fortnightly|fortnight|"
                                       "quarterly|daily|weekly|monthly|yearly|"
                                       "annually)\\b"));
    const Match match = quickMatch(pattern, text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return ruleWithoutSource(match.capturedStart(), match.capturedEnd(),
                             frequencyWordRule(match.captured(1)));
}

// Words that sit one edit away from a frequency word but are common on their own.
bool isLookalikeWord(const QString &word)
{
    // Without this list "buy dairy" would repeat daily, as one replaced letter turns dairy into
    // daily. Words are compared in lower case.
    static const QStringList words = {QStringLiteral("dairy"), QStringLiteral("daisy"),
                                      QStringLiteral("dally"), QStringLiteral("dilly")};
    return words.contains(word);
}

// Expects a word in lower case that is not empty, as front() is read unchecked. "montly" and
// "weekyl" are each one edit from monthly and weekly.
std::optional<QString> correctedFrequencyWord(const QString &word)
{
    static const QStringList frequencies = {QStringLiteral("daily"), QStringLiteral("weekly"),
                                            QStringLiteral("monthly"), QStringLiteral("yearly")};
    for (const QString &frequency : frequencies) {
        // The shared first letter keeps "nearly" from becoming yearly. The length test comes
        // before the distance because two words whose lengths differ by more than one cannot be
        // one edit apart.
        if (word.front() == frequency.front() && std::abs(word.size() - frequency.size()) <= 1 &&
            optimalStringAlignmentDistance(word, frequency) == 1) {
            return frequency;
        }
    }
    return std::nullopt;
}

// A character of [a-z] read case-insensitively: an ASCII letter, long s or the Kelvin sign.
bool isWordLetter(QChar c)
{
    const char16_t unit = c.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || unit == 0x017F ||
           unit == 0x212A;
}

// A character of \w: ASCII letters, digits and "_" only.
bool isWordCharacter(QChar c)
{
    const char16_t unit = c.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'_';
}

// The position matches "\b" when exactly one side holds a word character; the ends of the text
// count as having none.
bool isWordEdge(QStringView text, qsizetype at)
{
    const bool before = at > 0 && isWordCharacter(text.at(at - 1));
    const bool after = at < text.size() && isWordCharacter(text.at(at));
    return before != after;
}

// The words "\b[a-z]{5,}\b" finds case-insensitively, in order, walked by hand: most titles hold
// several, and a match object for each costs more than the whole walk.
template <typename Visit> void forEachLongWord(QStringView text, Visit visit)
{
    // The pattern reads nothing from a text that is not valid UTF-16.
    if (!text.isValidUtf16())
        return;
    constexpr qsizetype kShortest = 5;
    qsizetype at = 0;
    while (at < text.size()) {
        // A word may only start at an edge, so letters in the middle of a longer run are passed
        // over.
        if (!isWordLetter(text.at(at)) || !isWordEdge(text, at)) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && isWordLetter(text.at(end)))
            ++end;
        // Steps back as the pattern would backtrack. In a run of plain ASCII letters there is no
        // inner edge, so this finds an end only next to a long s or a Kelvin sign. "daily_" yields
        // nothing, since the underscore continues the word.
        while (end - at >= kShortest && !isWordEdge(text, end))
            --end;
        if (end - at < kShortest) {
            ++at;
            continue;
        }
        if (visit(at, end))
            return;
        // The next word is searched for from the end of this one, so reported words never overlap.
        at = end;
    }
}

// The first word that can be corrected decides, and the rule's span covers the misspelling as it
// stands in the title.
RuleResult misspeltFrequencyWord(const QString &text)
{
    // A word one edit from a frequency word starts with its letter and is four to eight letters long.
    constexpr qsizetype kLongest = 8;
    RuleResult found;
    forEachLongWord(text, [&](qsizetype start, qsizetype end) {
        const QChar first = text.at(start).toLower();
        // "monthly" has seven letters, so one added letter makes eight the limit. This and the
        // first letter are tested before any copy of the word is made.
        if (end - start > kLongest || !QStringView(u"dwmy").contains(first))
            return false;
        const QString lower = text.mid(start, end - start).toLower();
        if (isLookalikeWord(lower))
            return false;
        if (const auto frequency = correctedFrequencyWord(lower)) {
            found = ruleWithoutSource(start, end, frequencyWordRule(*frequency));
            return true;
        }
        return false;
    });
    return found;
}

// Consulted when no rule was found. It also knows words that no rule here reads, such as twice,
// hourly and "3 times", so that the user can be told the repeat was not understood.
bool hasRepeatWord(const QString &text, const TriggerScan &scan)
{
    static const QRegularExpression pattern = caseInsensitive(QStringLiteral(
        "\\b(?:every|each|daily|weekly|monthly|yearly|annually|twice|thrice|hourly)\\b|\\b\\d+\\s+times\\b"));
    static const Triggers words(
        {{"every", "each", "daily", "weekly", "monthly", "yearly", "annually", "twice", "thrice", "hourly"}});
    static const Triggers times({{"times"}}, true);
    return (words.mayMatch(scan) || times.mayMatch(scan)) && quickMatches(pattern, text);
}

// The words each rule's pattern needs; "ev" leads every, each and ev.
const std::initializer_list<std::string_view> kLeadWords = {"ev", "each"};
// Three letters are enough, since each spelling in kWeekdayWord begins with one of these.
const std::initializer_list<std::string_view> kWeekdayWords = {"mon", "tue", "wed", "thu",
                                                               "fri", "sat", "sun"};

// The order decides the meaning. "every month on the first monday" must reach the first rule
// before unitRule sees "every month", and "yearly on jan 5" must reach yearlyDate before
// frequencyWord takes "yearly" alone.
RecurrenceOutcome searchRules(const QString &text, const QDateTime &now,
                              const NaturalLanguageOptions &options)
{
    // Entry i guards case i of the switch below, so the two must be reordered or extended
    // together.
    static const std::array<Triggers, 8> triggers = {
        Triggers({kLeadWords, {"month"}, kWeekdayWords}),
        Triggers({kLeadWords, {"weekday", "weekend"}}),
        Triggers({kLeadWords, kWeekdayWords}),
        Triggers({kLeadWords, {"month"}}, true),
        Triggers({kLeadWords, {"morning", "afternoon", "evening", "night"}}),
        Triggers({{"ev", "each", "annually", "yearly"},
                  {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"}},
                 true),
        Triggers({kLeadWords, {"day", "week", "month", "year"}}),
        Triggers({{"weekly", "fortnight", "quarterly", "daily", "monthly", "yearly", "annually"}}),
    };
    // The rules in the order of their triggers, tried first to last.
    const auto rule = [&](std::size_t i) -> RuleResult {
        switch (i) {
        case 0:
            return nthWeekdayOfMonths(text, now);
        case 1:
            return weekdaysOrWeekend(text);
        case 2:
            return weekdayList(text, now);
        case 3:
            return dayOfMonth(text, now);
        case 4:
            return timeOfDay(text, options);
        case 5:
            return yearlyDate(text, now, options);
        case 6:
            return unitRule(text);
        default:
            return frequencyWord(text);
        }
    };
    // One scan of the title serves all the trigger checks.
    const TriggerScan scan = TriggerScan::of(text);
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (!triggers[i].mayMatch(scan)) {
            continue;
        }
        // An unreadable range also counts as an answer and ends the search.
        if (RuleResult outcome = rule(i)) {
            return std::move(*outcome);
        }
    }
    // A misspelt frequency word is five to eight letters starting as the word it stands for.
    if (scan.mayHoldFiveLettersFrom("dwmy")) {
        // Comes after the exact rules, so a correctly written repeat phrase anywhere in the title
        // goes before a guess at a misspelling.
        if (RuleResult outcome = misspeltFrequencyWord(text)) {
            return std::move(*outcome);
        }
    }
    return {};
}

} // namespace

QString toString(RecurrenceFrequencyHint frequency)
{
    switch (frequency) {
    case RecurrenceFrequencyHint::daily:
        return QStringLiteral("daily");
    case RecurrenceFrequencyHint::weekly:
        return QStringLiteral("weekly");
    case RecurrenceFrequencyHint::monthly:
        return QStringLiteral("monthly");
    case RecurrenceFrequencyHint::yearly:
        return QStringLiteral("yearly");
    }
    // Reached only by a value outside the four named ones.
    return {};
}

// Frequency and interval are always written and the optional fields only when set: a rule for
// every two weeks on Monday and Thursday starts "weekly x2 weekdays [0,3]".
QString toString(const RecurrenceHint &hint)
{
    QStringList parts{toString(hint.frequency), QStringLiteral("x%1").arg(hint.interval)};
    if (hint.weekdays) {
        QStringList days;
        for (const int day : *hint.weekdays) {
            days << QString::number(day);
        }
        parts << QStringLiteral("weekdays [%1]").arg(days.join(QLatin1Char(',')));
    }
    if (hint.dayOfMonth) {
        parts << QStringLiteral("day %1").arg(*hint.dayOfMonth);
    }
    if (hint.weekOrdinal) {
        parts << QStringLiteral("ordinal %1").arg(*hint.weekOrdinal);
    }
    if (hint.until) {
        parts << QStringLiteral("until ") + hint.until->toString(Qt::ISODate);
    }
    if (hint.anchor) {
        parts << QStringLiteral("anchor ") + hint.anchor->toString(Qt::ISODate);
    }
    if (hint.timeOfDay) {
        parts << QStringLiteral("at ") + hint.timeOfDay->toString(QStringLiteral("HH:mm"));
    }
    if (hint.sourceText) {
        parts << QLatin1Char('"') + *hint.sourceText + QLatin1Char('"');
    }
    return parts.join(QLatin1Char(' '));
}

// Gives 1 to 5, or -1 for "last". Plain numbers and later ordinals give none, which lets
// weekdayList treat "every 2 mondays" as an interval.
std::optional<int> ordinalWord(const QString &word)
{
    static const QStringList words = {QStringLiteral("first"), QStringLiteral("second"),
                                      QStringLiteral("third"), QStringLiteral("fourth"),
                                      QStringLiteral("fifth")};
    static const QStringList numbered = {QStringLiteral("1st"), QStringLiteral("2nd"), QStringLiteral("3rd"),
                                         QStringLiteral("4th"), QStringLiteral("5th")};
    const QString lower = english::foldedWord(word);
    if (lower == QLatin1String("last")) {
        return -1;
    }
    // Both lists run in the same order, so a position in either one plus 1 is the ordinal.
    qsizetype index = words.indexOf(lower);
    if (index < 0) {
        index = numbered.indexOf(lower);
    }
    return index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index) + 1);
}

// Maps a count word to an interval of 1 to 365: a missing word is 1, "other" is 2, and "10th" is
// 10.
int repeatCountWord(const std::optional<QString> &word)
{
    if (!word) {
        return 1;
    }
    if (word->compare(QLatin1String("other"), Qt::CaseInsensitive) == 0) {
        return 2;
    }
    // Ordinals go before the suffix is stripped, because "first" ends in "st" and would be cut to
    // "fir". "last" is no interval and counts as 1.
    if (const auto ordinal = ordinalWord(*word)) {
        return *ordinal == -1 ? 1 : *ordinal;
    }
    static const QRegularExpression suffix = caseInsensitive(QStringLiteral("(st|nd|rd|th)$"));
    QString bare = *word;
    bare.remove(suffix);
    // Text without a number value becomes 1, and so does a written 0.
    return std::clamp(numberWordValue(bare).value_or(1), 1, kMaxInterval);
}

// Returns the days sorted and without repeats, as RecurrenceHint requires. The argument must keep
// the written order, because a range runs from its first day to the other.
std::vector<int> expandWeekdayRange(const std::vector<int> &weekdaysInOrder, const QString &text)
{
    static const QRegularExpression rangeWord =
        caseInsensitive(QStringLiteral("\\b(?:to|through|thru)\\b|-"));
    std::set<int> days(weekdaysInOrder.begin(), weekdaysInOrder.end());
    // Exactly two distinct days with a range word make a range. With three, as in "mon to wed and
    // fri", just the listed days are kept.
    if (days.size() == 2 && quickMatches(rangeWord, text)) {
        const int first = weekdaysInOrder.front();
        const int last = first == *days.begin() ? *days.rbegin() : *days.begin();
        constexpr int kDaysInWeek = 7;
        // The remainder wraps past Sunday: "fri to mon" goes from 4 towards 0, adds 5 and 6, and
        // gives 0, 4, 5, 6. The last day is already in the set.
        for (int day = first; day != last; day = (day + 1) % kDaysInWeek) {
            days.insert(day);
        }
    }
    return {days.begin(), days.end()};
}

// The day is fitted to the month's length, so 31 on April 10 gives April 30. Today itself counts
// as the next coming.
QDate nextMonthDayDate(int day, QDate today)
{
    const auto inMonth = [day](QDate month) {
        return QDate(month.year(), month.month(), std::clamp(day, 1, month.daysInMonth()));
    };
    const QDate thisMonth = inMonth(today);
    // With day 15 on June 20, June's day has passed and July 15 is returned.
    return thisMonth >= today ? thisMonth : inMonth(QDate(today.year(), today.month(), 1).addMonths(1));
}

// Tries this month and the twelve after it. weekday must be 0 to 6, or the remainders below would
// not give the right offset.
std::optional<QDate> nextNthWeekdayDate(int ordinal, int weekday, QDate today)
{
    constexpr int kMonthsAhead = 12;
    constexpr int kDaysInWeek = 7;
    const QDate firstOfMonth(today.year(), today.month(), 1);
    for (int offset = 0; offset <= kMonthsAhead; ++offset) {
        const QDate month = firstOfMonth.addMonths(offset);
        QDate day;
        if (ordinal == -1) {
            const QDate lastDay(month.year(), month.month(), month.daysInMonth());
            // Counts back from the month's end. If the 30th is a Thursday (3) and Friday (4) is
            // wanted, (3 - 4 + 7) % 7 is 6, which gives the 24th.
            day = lastDay.addDays(-((lastDay.dayOfWeek() - 1 - weekday + kDaysInWeek) % kDaysInWeek));
        } else {
            // Adding 7 keeps the remainder from going negative. If the 1st is a Wednesday (2) and
            // Monday (0) is wanted, the offset is 5, so the first Monday is the 6th and the second
            // the 13th.
            const QDate first =
                month.addDays((weekday - (month.dayOfWeek() - 1) + kDaysInWeek) % kDaysInWeek);
            day = first.addDays(kDaysInWeek * (ordinal - 1));
            if (day.month() != month.month()) {
                continue; // no fifth occurrence this month
            }
        }
        // An occurrence that has already passed this month sends the search to the next month; one
        // that falls today is accepted.
        if (day >= today) {
            return day;
        }
    }
    return std::nullopt;
}

// Counts inserted, removed and replaced characters plus swaps of two neighbours, each as one edit.
// Case matters, so callers pass lower case. Against an empty string the result is the other's
// length.
int optimalStringAlignmentDistance(const QString &a, const QString &b)
{
    const qsizetype rows = a.size() + 1;
    const qsizetype columns = b.size() + 1;
    std::vector<int> d(static_cast<size_t>(rows * columns));
    // The table is stored row by row; cell (i, j) is the distance between the first i characters
    // of a and the first j of b.
    const auto at = [columns, &d](qsizetype i, qsizetype j) -> int & {
        return d[static_cast<size_t>(i * columns + j)];
    };
    // The borders compare with an empty beginning: i removals down the first column, j insertions
    // along the first row.
    for (qsizetype i = 0; i < rows; ++i) {
        at(i, 0) = static_cast<int>(i);
    }
    for (qsizetype j = 0; j < columns; ++j) {
        at(0, j) = static_cast<int>(j);
    }
    for (qsizetype i = 1; i < rows; ++i) {
        for (qsizetype j = 1; j < columns; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // Makes "dialy" one edit from "daily" where replacements alone would count two. It
            // looks two cells back, hence the test that both indexes exceed 1.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1)) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(rows - 1, columns - 1);
}

RecurrenceOutcome parseRecurrencePhrase(const QString &text, const QDateTime &now,
                                        const NaturalLanguageOptions &options,
                                        std::optional<qsizetype> cutoff)
{
    RecurrenceOutcome outcome = searchRules(text, now, options);
    // An unreadable range stays in the outcome here, and the warning may come with it.
    if (!outcome.rule) {
        outcome.spans.clear();
        if (hasRepeatWord(text, TriggerScan::of(text))) {
            outcome.warnings.push_back(NaturalLanguageWarning::repeatNotUnderstood);
        }
    }
    if (!cutoff) {
        return outcome;
    }
    // A span ending exactly at the cutoff is kept. One that goes beyond it discards the whole
    // outcome, since a rule read from half a phrase could mean something else.
    const bool reachesPastCutoff =
        std::any_of(outcome.spans.begin(), outcome.spans.end(),
                    [&](const NaturalLanguageToken &span) { return span.end > *cutoff; });
    if (reachesPastCutoff) {
        return {};
    }
    // With a cutoff, only the rule and its spans are handed back.
    outcome.warnings.clear();
    outcome.unreadable.reset();
    return outcome;
}

} // namespace quellory
