/*
 * Compares a location's raw segments one by one with those of the pattern and collects the decoded
 * parameters.
 */
#include "platform/router/route_pattern.h"

#include "platform/router/route_location.h"

namespace quellory {

// m_segments is split from m_text, so m_text must stay declared first.
RoutePattern::RoutePattern(QString pattern)
    : m_text(std::move(pattern)), m_segments(m_text.split(u'/', Qt::SkipEmptyParts))
{
}

std::optional<QHash<QString, QString>> RoutePattern::match(const QStringList &segments) const
{
    if (segments.size() != m_segments.size())
        return std::nullopt;
    QHash<QString, QString> parameters;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &expected = m_segments[i];
        if (expected.startsWith(u':')) {
            parameters.insert(expected.mid(1), decodePathSegment(segments[i]));
        } else if (expected != segments[i]) {
            // Literals are compared undecoded: "%74oday" does not match "today" and is left for a
            // ":id" pattern.
            return std::nullopt;
        }
    }
    return parameters;
}

} // namespace quellory
