#include "features/tasks/parsing/title_parser.h"
#include "platform/dateparse/quick_match.h"

#include "features/tasks/parsing/range_phrase_parser.h"
#include "features/tasks/parsing/recurrence_phrase_parser.h"
#include "features/tasks/parsing/title_date_parser.h"

#include <QRegularExpression>

#include <algorithm>

namespace quellory {

namespace {

qsizetype endWithoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return end;
}

// A title is read on every keystroke: a pasted page is read on its first 2,000 characters only,
// so typing stays instant however long the text grows.
constexpr qsizetype kParsedLength = 2000;

// The part of the masked title the phrase families read: all of it when short, else its first
// kParsedLength characters, ended at a blank when there is one so that the last phrase is never
// read cut in half ("at 10pm" as "at 1").
QString parsedPart(const QString &text)
{
    if (text.size() <= kParsedLength) {
        return text;
    }
    qsizetype end = kParsedLength;
    while (end > 0 && !text.at(end).isSpace()) {
        --end;
    }
    if (end == 0) {
        end = text.at(kParsedLength - 1).isHighSurrogate() ? kParsedLength - 1 : kParsedLength;
    }
    return text.left(end);
}

// "p1", "!2" and the like: one of "!pP" and a digit 1 to 3, starting at `at`.
bool isMarkerAt(const QString &text, qsizetype at)
{
    if (at < 0 || at + 2 > text.size()) {
        return false;
    }
    const QChar sign = text.at(at);
    const QChar digit = text.at(at + 1);
    return (sign == QLatin1Char('!') || sign.toLower() == QLatin1Char('p')) && digit >= QLatin1Char('1') &&
           digit <= QLatin1Char('3');
}

QDateTime atTimeOfDay(QDate day, QTime time)
{
    return localDateTimeAt(day, QTime(time.hour(), time.minute()));
}

// The first day on or after `from` that falls on one of the weekdays (0 Monday): with several, the
// nearest, so "every tuesday and thursday" typed on a Friday starts on Tuesday.
QDate nearestWeekday(const std::vector<int> &weekdays, QDate from)
{
    constexpr int kDaysInWeek = 7;
    int ahead = kDaysInWeek;
    for (const int weekday : weekdays) {
        ahead = std::min(ahead, (weekday + 1 - from.dayOfWeek() + kDaysInWeek) % kDaysInWeek); // Monday 1
    }
    return from.addDays(ahead);
}

// A repeat supplies the date its weekdays or anchor imply, and its time of day when none was said.
void applyDateToRecurrence(const RecurrenceHint &rule, const QDateTime &now, TitleDates &dates)
{
    const QDate today = now.date();
    if (rule.weekdays && !rule.weekdays->empty()) {
        if (!dates.hasDate || dates.date->date() < today) {
            dates.date = localDateTimeAt(nearestWeekday(*rule.weekdays, today),
                                         dates.date ? dates.date->time() : QTime(0, 0));
        }
        dates.hasDate = true;
    }
    if (rule.anchor) {
        dates.date = dates.date ? atTimeOfDay(rule.anchor->date(), dates.date->time()) : *rule.anchor;
        dates.hasDate = true;
    }
    if (rule.timeOfDay && !dates.hasTime) {
        dates.date = atTimeOfDay(dates.date ? dates.date->date() : today, *rule.timeOfDay);
        dates.hasTime = true;
    }
}

// A found start anchors the rule; a found until ends it. The schedule stays fixed.
void applyRangesToRecurrence(const RangeOutcome &ranges, RecurrenceHint &rule)
{
    if (ranges.until) {
        rule.until = ranges.until;
    }
    if (ranges.start) {
        rule.anchor = localDateTimeAt(*ranges.start, QTime(0, 0));
    }
    rule.schedule = RecurrenceScheduleHint::fixed;
}

// A duration ends the rule counted from its first day. An end before that day is no end: its words stay in
// the title.
void boundRecurrence(QDate firstDay, RecurrenceHint &rule, RangeOutcome &ranges)
{
    if (ranges.duration) {
        rule.until = lastDayOfDuration(firstDay, *ranges.duration);
    }
    if (rule.until && *rule.until < firstDay) {
        rule.until.reset();
        std::erase_if(ranges.spans, [](const NaturalLanguageToken &span) {
            return span.kind == NaturalLanguageTokenType::recurrenceBound;
        });
    }
}

} // namespace

std::optional<qsizetype> relativeOffsetStart(const QString &text)
{
    static const QRegularExpression offset(
        QStringLiteral(
            "\\b(?:\\d+|an?|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)\\s+"
            "(?:minutes?|hours?|days?|weeks?|months?)\\s+(?:before|after|prior\\s+to|ahead\\s+of)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const Triggers triggers(
        {{"minute", "hour", "day", "week", "month"}, {"before", "after", "prior", "ahead"}});
    if (!triggers.mayMatch(TriggerScan::of(text))) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match = quickMatch(offset, text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.capturedStart();
}

std::optional<PriorityMarker> parsePriorityMarker(const QString &text)
{
    // Only the two places a marker counts are looked at: the start (a marker there wins) and the
    // end with trailing blanks ignored; each stands alone between blanks or the title's ends.
    const auto standsAlone = [&text](qsizetype start) {
        return isMarkerAt(text, start) && (start == 0 || text.at(start - 1).isSpace()) &&
               (start + 2 == text.size() || text.at(start + 2).isSpace());
    };
    const qsizetype end = endWithoutTrailingBlanks(text);
    std::optional<qsizetype> start;
    if (standsAlone(0)) {
        start = 0;
    } else if (standsAlone(end - 2)) {
        start = end - 2;
    }
    if (!start) {
        return std::nullopt;
    }
    static constexpr PriorityHint byDigit[] = {PriorityHint::high, PriorityHint::medium, PriorityHint::low};
    const int digit = text.at(*start + 1).digitValue();
    return PriorityMarker{byDigit[digit - 1],
                          {*start, *start + 2, NaturalLanguageTokenType::priority, std::nullopt, false}};
}

TitleParseResult parseTitle(const QString &title, const NaturalLanguageOptions &options, const QDateTime &now)
{
    return parseTitle(title, {}, options, now);
}

TitleParseResult parseTitle(const QString &title, const std::vector<TitleTokenSpan> &tokens,
                            const NaturalLanguageOptions &options, const QDateTime &nowAnyZone)
{
    TitleParseResult result;
    result.title = title;
    if (title.trimmed().isEmpty()) {
        return result;
    }
    const QDateTime now = nowAnyZone.toLocalTime();
    const OneReferencePerTitle oneReference;
    result.tokenRanges = inlineTokenSpans(title, tokens);
    const QString masked = maskInlineTokens(title, result.tokenRanges);
    // Positions in the part are positions in the title: it is a prefix.
    const QString text = parsedPart(masked);

    TitleDateContext context;
    context.cutoff = relativeOffsetStart(text);
    RecurrenceOutcome repeat = parseRecurrencePhrase(text, now, options, context.cutoff);
    for (const NaturalLanguageToken &span : repeat.spans) {
        context.occupied.push_back({span.start, span.end});
    }
    if (repeat.unreadable) {
        context.occupied.push_back(*repeat.unreadable);
    }
    context.hasRule = repeat.rule.has_value();

    RangeOutcome ranges =
        parseDurationAndRange(text, now, options, context.occupied, repeat.rule, context.cutoff);
    for (const NaturalLanguageToken &span : ranges.spans) {
        context.rangeSpans.push_back({span.start, span.end});
    }
    if (repeat.rule) {
        applyRangesToRecurrence(ranges, *repeat.rule);
    }

    TitleDates dates = parseDatesInTitle(text, now, options, context);
    if (repeat.rule) {
        applyDateToRecurrence(*repeat.rule, now, dates);
        boundRecurrence((dates.date ? *dates.date : now).date(), *repeat.rule, ranges);
    }

    result.date = dates.date;
    result.hasDate = dates.hasDate;
    result.hasTime = dates.hasTime;
    result.deadline =
        ranges.deadline ? std::optional(localDateTimeAt(*ranges.deadline, QTime(0, 0))) : dates.rangeEnd;
    result.dates = std::move(dates.dates);
    result.recurrence = repeat.rule;
    result.spans = std::move(dates.spans);
    result.spans.insert(result.spans.end(), repeat.spans.begin(), repeat.spans.end());
    result.spans.insert(result.spans.end(), ranges.spans.begin(), ranges.spans.end());
    result.warnings = std::move(dates.warnings);
    result.warnings.insert(result.warnings.end(), repeat.warnings.begin(), repeat.warnings.end());
    if (const auto marker = parsePriorityMarker(masked)) {
        result.priority = marker->priority;
        result.spans.push_back(marker->span);
    }
    return result;
}

} // namespace quellory
