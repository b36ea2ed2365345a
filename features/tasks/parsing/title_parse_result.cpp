/*
 * Renders a title parse result and its parts as one line of text each. The overload for a whole
 * result builds on the smaller ones: optionals become their text or the word null, date-times
 * become ISO text, and lists pass each element to the overload for its type. Nothing here changes
 * the values it prints.
 */
#include "features/tasks/parsing/title_parse_result.h"

#include <QStringList>

namespace quellory {

namespace {

// ISODate stops at whole seconds, so two values a few milliseconds apart print alike though they
// compare unequal. A value that is set but invalid prints as empty text, not null.
QString dateText(const std::optional<QDateTime> &value)
{
    return value ? value->toString(Qt::ISODate) : QStringLiteral("null");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString toString(const QDateTime &value)
{
    return value.toString(Qt::ISODate);
}

QString toString(const TextRange &range)
{
    return QStringLiteral("(%1, %2)").arg(range.start).arg(range.end);
}

// QDateTime is declared outside this namespace, so lookup by argument type can't find its
// toString: that overload must stay above this template. The token overload is found through its
// argument's namespace. An empty list gives "[]".
template <typename T> QString listText(const std::vector<T> &items)
{
    QStringList parts;
    for (const auto &item : items) {
        parts << toString(item);
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QString toString(NaturalLanguageTokenType type)
{
    switch (type) {
    case NaturalLanguageTokenType::date:
        return QStringLiteral("date");
    case NaturalLanguageTokenType::start:
        return QStringLiteral("start");
    case NaturalLanguageTokenType::deadline:
        return QStringLiteral("deadline");
    case NaturalLanguageTokenType::recurrence:
        return QStringLiteral("recurrence");
    case NaturalLanguageTokenType::recurrenceBound:
        return QStringLiteral("recurrenceBound");
    case NaturalLanguageTokenType::priority:
        return QStringLiteral("priority");
    }
    // Reached only by a value no case lists; the null string prints as nothing.
    return {};
}

QString toString(NaturalLanguageWarning warning)
{
    switch (warning) {
    case NaturalLanguageWarning::tooManyDates:
        return QStringLiteral("tooManyDates");
    case NaturalLanguageWarning::relativeOffsetUnsupported:
        return QStringLiteral("relativeOffsetUnsupported");
    case NaturalLanguageWarning::repeatNotUnderstood:
        return QStringLiteral("repeatNotUnderstood");
    }
    return {};
}

QString toString(PriorityHint priority)
{
    switch (priority) {
    case PriorityHint::high:
        return QStringLiteral("high");
    case PriorityHint::medium:
        return QStringLiteral("medium");
    case PriorityHint::low:
        return QStringLiteral("low");
    }
    return {};
}

QString toString(const NaturalLanguageToken &token)
{
    // Each numeric call fills the lowest marker left, so start must come before end; the last call
    // fills %3 to %5 together.
    return QStringLiteral("NaturalLanguageToken(start: %1, end: %2, kind: %3, value: %4, hasTime: %5)")
        .arg(token.start)
        .arg(token.end)
        .arg(toString(token.kind), dateText(token.value), boolText(token.hasTime));
}

// For a blank title, parseTitle sets only the title, so the dates, recurrence and priority print
// null and the lists "[]".
QString toString(const TitleParseResult &result)
{
    return QStringLiteral("TitleParseResult(title: %1, tokenRanges: %2, date: %3, hasDate: %4, hasTime: %5, "
                          "deadline: %6, dates: %7, recurrence: %8, priority: %9, spans: %10, warnings: %11)")
        .arg(result.title, listText(result.tokenRanges), dateText(result.date), boolText(result.hasDate),
             boolText(result.hasTime), dateText(result.deadline), listText(result.dates),
             result.recurrence ? toString(*result.recurrence) : QStringLiteral("null"),
             result.priority ? toString(*result.priority) : QStringLiteral("null"))
        .arg(listText(result.spans), listText(result.warnings));
}

} // namespace quellory
