#include "features/tasks/parsing/title_parser.h"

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
        const int digit = match.captured(1).at(1).digitValue();
        found = PriorityMarker{
            static_cast<PriorityHint>(digit - 1),
            {start, match.capturedEnd(1), NaturalLanguageTokenType::priority, std::nullopt, false}};
        if (start == 0) {
            break; // a marker at the start wins
        }
    }
    return found;
}

TitleParseResult parseTitle(const QString &title, const NaturalLanguageOptions &options, const QDateTime &now)
{
    TitleParseResult result;
    result.title = title;
    if (title.trimmed().isEmpty()) {
        return result;
    }
    TitleDateContext context;
    context.cutoff = relativeOffsetStart(title);
    RecurrenceOutcome repeat = parseRecurrencePhrase(title, now, options, context.cutoff);
    for (const NaturalLanguageToken &span : repeat.spans) {
        context.occupied.push_back({span.start, span.end});
    }
    if (repeat.unreadable) {
        context.occupied.push_back(*repeat.unreadable);
    }
    context.hasRule = repeat.rule.has_value();
    TitleDates dates = parseDatesInTitle(title, now, options, context);
    if (repeat.rule) {
        applyDateToRecurrence(*repeat.rule, now, dates);
    }
    result.date = dates.date;
    result.hasDate = dates.hasDate;
    result.hasTime = dates.hasTime;
    result.deadline = dates.rangeEnd;
    result.dates = std::move(dates.dates);
    result.recurrence = repeat.rule;
    result.spans = std::move(dates.spans);
    result.warnings = std::move(dates.warnings);
    result.spans.insert(result.spans.end(), repeat.spans.begin(), repeat.spans.end());
    result.warnings.insert(result.warnings.end(), repeat.warnings.begin(), repeat.warnings.end());
    if (const auto marker = parsePriorityMarker(title)) {
        result.priority = marker->priority;
        result.spans.push_back(marker->span);
    }
    return result;
}

} // namespace quellory
