#include "features/tasks/parsing/title_parser.h"

#include "features/tasks/parsing/range_phrase_parser.h"
#include "features/tasks/parsing/recurrence_phrase_parser.h"
#include "features/tasks/parsing/title_date_parser.h"

#include <QRegularExpression>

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

QDateTime atTimeOfDay(QDate day, QTime time)
{
    return QDateTime(day, QTime(time.hour(), time.minute()));
}

// A repeat supplies the date its weekdays or anchor imply, and its time of day when none was said.
void applyDateToRecurrence(const RecurrenceHint &rule, const QDateTime &now, TitleDates &dates)
{
    const QDate today = now.date();
    if (rule.weekdays && !rule.weekdays->empty()) {
        if (!dates.date || dates.date->date() < today) {
            constexpr int kDaysInWeek = 7;
            const int firstWeekday = rule.weekdays->front() + 1; // Monday 1
            const QDate day = today.addDays((firstWeekday - today.dayOfWeek() + kDaysInWeek) % kDaysInWeek);
            dates.date = QDateTime(day, dates.date ? dates.date->time() : QTime(0, 0));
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
        rule.anchor = QDateTime(*ranges.start, QTime(0, 0));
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
    const QRegularExpressionMatch match = offset.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.capturedStart();
}

std::optional<PriorityMarker> parsePriorityMarker(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("(?:^|\\s)([!p][1-3])(?=\\s|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const qsizetype end = endWithoutTrailingBlanks(text);
    std::optional<PriorityMarker> found;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart(1);
        if (start != 0 && match.capturedEnd(1) != end) {
            continue;
        }
        static constexpr PriorityHint byDigit[] = {PriorityHint::high, PriorityHint::medium,
                                                   PriorityHint::low};
        const int digit = match.captured(1).at(1).digitValue();
        found = PriorityMarker{
            byDigit[digit - 1],
            {start, match.capturedEnd(1), NaturalLanguageTokenType::priority, std::nullopt, false}};
        if (start == 0) {
            break; // a marker at the start wins
        }
    }
    return found;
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
    result.tokenRanges = inlineTokenSpans(title, tokens);
    const QString text = maskInlineTokens(title, result.tokenRanges);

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
        ranges.deadline ? std::optional(QDateTime(*ranges.deadline, QTime(0, 0))) : dates.rangeEnd;
    result.dates = std::move(dates.dates);
    result.recurrence = repeat.rule;
    result.spans = std::move(dates.spans);
    result.spans.insert(result.spans.end(), repeat.spans.begin(), repeat.spans.end());
    result.spans.insert(result.spans.end(), ranges.spans.begin(), ranges.spans.end());
    result.warnings = std::move(dates.warnings);
    result.warnings.insert(result.warnings.end(), repeat.warnings.begin(), repeat.warnings.end());
    if (const auto marker = parsePriorityMarker(text)) {
        result.priority = marker->priority;
        result.spans.push_back(marker->span);
    }
    return result;
}

} // namespace quellory
