/*
 * Compiles date patterns and turns a regular-expression match into a ParsedResult through the
 * extraction function a PatternParser was built with.
 */
#include "platform/dateparse/parser.h"

#include <stdexcept>

namespace quellory {

QRegularExpression compileDatePattern(const QString &pattern)
{
    QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid()) {
        throw std::invalid_argument("invalid date pattern: " + pattern.toStdString() + ": " +
                                    expression.errorString().toStdString());
    }
    expression.optimize();
    return expression;
}

QString toString(const ParsedResult &result)
{
    QString text = QStringLiteral("ParsedResult(index: %1, text: %2, start: %3")
                       .arg(result.index)
                       .arg(result.text, toString(result.start));
    if (result.end) {
        text += QStringLiteral(", end: ") + toString(*result.end);
    }
    return text + QLatin1Char(')');
}

// The lookbehind refuses a match that starts inside a word. The non-capturing group puts every
// alternative of the pattern under that check and leaves the capture numbers the extraction reads
// unchanged.
PatternParser::PatternParser(const QString &pattern, Extraction extraction, Triggers triggers)
    : m_pattern(compileDatePattern(QStringLiteral("(?<!\\w)(?:") + pattern + QLatin1Char(')'))),
      m_extraction(std::move(extraction)), m_triggers(std::move(triggers))
{
}

std::optional<ParsedResult> PatternParser::extract(const ParsingContext &context,
                                                   const QRegularExpressionMatch &match) const
{
    auto components = m_extraction(context, match);
    if (!components) {
        return std::nullopt;
    }
    // The end stays empty, so a PatternParser yields single dates and no ranges.
    return ParsedResult{match.capturedStart(), match.captured(0), std::move(*components), std::nullopt};
}

} // namespace quellory
